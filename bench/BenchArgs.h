#pragma once
// The benchmarks' command lines, read in one place: one parser, and each benchmark's options
// with their defaults. Every benchmark answers a bad command line alike: it prints what is
// wrong and its usage line to standard error and exits with kUsageStatus, before measuring.

#include <string>
#include <utility>
#include <vector>

// The exit status of a benchmark given a command line it cannot use.
constexpr int kUsageStatus = 2;

class BenchArgs {
public:
    explicit BenchArgs(std::string program) : program_(std::move(program)) {}

    // `name N`: a whole number of at least 1, which placeholder stands for in the usage line.
    BenchArgs& count(const std::string& name, const std::string& placeholder, int* value);
    // `name TEXT`: any word, taken as it is.
    BenchArgs& text(const std::string& name, const std::string& placeholder, std::string* value);
    // `name` alone: sets *value to setTo.
    BenchArgs& flag(const std::string& name, bool* value, bool setTo);
    // Words the usage line lists for options that another parser has read already.
    BenchArgs& readElsewhere(const std::string& words);

    // Reads argv[1] to argv[argc - 1] into the values, a later repetition of an option taking
    // the place of an earlier one. False at the first word it cannot use, with error() saying
    // why; the values read before it are kept.
    bool read(int argc, const char* const* argv);
    // read(), and on failure prints "<program>: <error>" and the usage line to standard error.
    bool parse(int argc, const char* const* argv);

    const std::string& error() const { return error_; }
    // "usage: <program> [--name N] ...".
    std::string usage() const;

private:
    enum class Kind { Count, Text, Flag };
    struct Option {
        std::string name;
        std::string placeholder;
        Kind kind;
        void* value;
        bool setTo;
    };
    const Option* find(const std::string& name) const;

    std::string program_;
    std::vector<Option> options_;
    std::string elsewhere_;
    std::string error_;
};

// Each benchmark's options, with their defaults, and the parser that reads them.

struct FrameOptions {
    int rounds = 21;
    int frames = 20;
    std::string onlyCase;  // empty: every case
};
BenchArgs frameArgs(FrameOptions* options);

struct StartupOptions {
    int pairs = 20;
    bool phases = true;
};
BenchArgs startupArgs(StartupOptions* options);

struct BmpOptions {
    int rounds = 15;
    int side = 2048;
};
BenchArgs bmpArgs(BmpOptions* options);

// bench_pipeline's options are Google Benchmark's own, which benchmark::Initialize removes from
// the command line; this reads what it leaves, which must be nothing.
BenchArgs pipelineArgs();
