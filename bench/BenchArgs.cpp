/*
 * Keeps a table of command-line options: chained registration calls store each name, kind and an
 * untyped pointer to the caller's variable, and reading writes through that pointer. A variable no
 * argument touches keeps its earlier value, which is how defaults work. The variables must
 * therefore outlive the parser, and registration must come before reading. The functions at the
 * end build one such table per benchmark.
 */
#include "BenchArgs.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace {

// The whole of text as a whole number of at least 1; false for anything else (signs, spaces,
// trailing characters, values beyond int).
bool readCount(const std::string& text, int* out)
{
    // strtol would skip leading spaces and accept a sign, so the first character must already be a
    // digit.
    if (text.empty() || text[0] < '0' || text[0] > '9')
        return false;
    // strtol sets errno on overflow but never clears it, so a stale value would reject a good
    // number.
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // "12x" stops at the x and fails; 3000000000 fits a 64-bit long but exceeds INT_MAX.
    if (errno != 0 || *end != '\0' || v < 1 || v > INT_MAX)
        return false;
    *out = static_cast<int>(v);
    return true;
}

}  // namespace

BenchArgs& BenchArgs::count(const std::string& name, const std::string& placeholder, int* value)
{
    options_.push_back({name, placeholder, Kind::Count, value, false});
    return *this;
}

BenchArgs& BenchArgs::text(const std::string& name, const std::string& placeholder, std::string* value)
{
    options_.push_back({name, placeholder, Kind::Text, value, false});
    return *this;
}

BenchArgs& BenchArgs::flag(const std::string& name, bool* value, bool setTo)
{
    options_.push_back({name, "", Kind::Flag, value, setTo});
    return *this;
}

BenchArgs& BenchArgs::readElsewhere(const std::string& words)
{
    elsewhere_ = words;
    return *this;
}

const BenchArgs::Option* BenchArgs::find(const std::string& name) const
{
    // The first match wins, and the returned pointer holds only until another option is added.
    for (const Option& o : options_)
        if (o.name == name)
            return &o;
    return nullptr;
}

bool BenchArgs::read(int argc, const char* const* argv)
{
    error_.clear();
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        const Option* o = find(word);
        if (o == nullptr) {
            // rfind from position 0 can match only at the start, making this a prefix test.
            error_ = (word.rfind('-', 0) == 0 ? "unknown option " : "unexpected argument ") + word;
            return false;
        }
        if (o->kind == Kind::Flag) {
            *static_cast<bool*>(o->value) = o->setTo;
            continue;
        }
        if (i + 1 >= argc) {
            error_ = word + " needs a value (" + o->placeholder + ")";
            return false;
        }
        // The next word is consumed even if it looks like an option: "--case --rounds" stores
        // "--rounds".
        const std::string value = argv[++i];
        if (o->kind == Kind::Text) {
            *static_cast<std::string*>(o->value) = value;
        } else if (!readCount(value, static_cast<int*>(o->value))) {
            error_ = word + " needs a whole number of at least 1, not \"" + value + "\"";
            return false;
        }
    }
    return true;
}

bool BenchArgs::parse(int argc, const char* const* argv)
{
    if (read(argc, argv))
        return true;
    std::fprintf(stderr, "%s: %s\n%s\n", program_.c_str(), error_.c_str(), usage().c_str());
    return false;
}

std::string BenchArgs::usage() const
{
    std::string line = "usage: " + program_;
    for (const Option& o : options_)
        line += " [" + o.name + (o.kind == Kind::Flag ? "" : " " + o.placeholder) + "]";
    if (!elsewhere_.empty())
        line += " " + elsewhere_;
    return line;
}

BenchArgs frameArgs(FrameOptions* options)
{
    BenchArgs args("bench_frame");
    args.count("--rounds", "N", &options->rounds)
        .count("--frames", "M", &options->frames)
        .text("--case", "NAME", &options->onlyCase);
    return args;
}

BenchArgs startupArgs(StartupOptions* options)
{
    BenchArgs args("bench_startup");
    args.count("--pairs", "N", &options->pairs).flag("--no-phases", &options->phases, false);
    return args;
}

BenchArgs bmpArgs(BmpOptions* options)
{
    BenchArgs args("bench_bmp");
    args.count("--rounds", "N", &options->rounds).count("--size", "PIXELS", &options->side);
    return args;
}

BenchArgs pipelineArgs()
{
    BenchArgs args("bench_pipeline");
    // No option is registered, so read() fails at the first word; this text reaches only the usage
    // line.
    args.readElsewhere("[--benchmark_OPTION=VALUE...]");
    return args;
}
