// The benchmarks' command-line parser, with each benchmark's own options: the defaults and
// usage lines they have always had, and the answer to words they cannot use.

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "BenchArgs.h"

namespace {

// argv for words, with a program name in front as main() gets it.
struct Argv {
    // The pointers must be taken from the member and not from w, which has already been moved from
    // when the body runs. They borrow the strings' own storage, so words may not change
    // afterwards, and a copied Argv would still point into the original.
    explicit Argv(std::vector<std::string> w) : words(std::move(w))
    {
        pointers.push_back("bench");
        for (const std::string& word : words)
            pointers.push_back(word.c_str());
    }
    // Counts the program name too: {"--rounds", "3"} gives 3. Unlike the argv of main(), the array
    // has no null pointer after its last entry, so a reader has to stop at this count.
    int argc() const { return static_cast<int>(pointers.size()); }
    std::vector<std::string> words;
    std::vector<const char*> pointers;
};

// The parser is taken by value so that a temporary such as frameArgs(&frame) can be passed and
// then read. The parsed values still reach the caller, through the options pointer the parser was
// built with. When error is given it is overwritten on success as well as on failure.
bool readInto(BenchArgs args, const std::vector<std::string>& words, std::string* error = nullptr)
{
    const Argv argv(words);
    const bool ok = args.read(argv.argc(), argv.pointers.data());
    if (error != nullptr)
        *error = args.error();
    return ok;
}

// ASSERT_TRUE ends the test when a line is refused, since the field checks after it would then
// mean nothing.
TEST(BenchArgs, WithoutArgumentsEachBenchmarkKeepsItsDefaults)
{
    FrameOptions frame;
    ASSERT_TRUE(readInto(frameArgs(&frame), {}));
    EXPECT_EQ(frame.rounds, 21);
    EXPECT_EQ(frame.frames, 20);
    EXPECT_EQ(frame.onlyCase, "");

    StartupOptions startup;
    ASSERT_TRUE(readInto(startupArgs(&startup), {}));
    EXPECT_EQ(startup.pairs, 20);
    EXPECT_TRUE(startup.phases);

    BmpOptions bmp;
    ASSERT_TRUE(readInto(bmpArgs(&bmp), {}));
    EXPECT_EQ(bmp.rounds, 15);
    EXPECT_EQ(bmp.side, 2048);

    EXPECT_TRUE(readInto(pipelineArgs(), {}));
}

TEST(BenchArgs, ReadsEveryOptionAndTheLastRepetitionWins)
{
    FrameOptions frame;
    // --rounds comes first with 3 and last with 5, with other options between, so 5 shows that a
    // later value replaces an earlier one.
    ASSERT_TRUE(readInto(frameArgs(&frame),
                         {"--rounds", "3", "--frames", "4", "--case", "world_wire", "--rounds", "5"}));
    EXPECT_EQ(frame.rounds, 5);
    EXPECT_EQ(frame.frames, 4);
    EXPECT_EQ(frame.onlyCase, "world_wire");

    StartupOptions startup;
    // The flag stands before --pairs on purpose: if it took the next word as its value, 1 would be
    // left over as a stray argument.
    ASSERT_TRUE(readInto(startupArgs(&startup), {"--no-phases", "--pairs", "1"}));
    EXPECT_EQ(startup.pairs, 1);
    EXPECT_FALSE(startup.phases);

    BmpOptions bmp;
    ASSERT_TRUE(readInto(bmpArgs(&bmp), {"--size", "256", "--rounds", "2"}));
    EXPECT_EQ(bmp.rounds, 2);
    EXPECT_EQ(bmp.side, 256);
}

TEST(BenchArgs, UsageLinesNameEachBenchmarksOptions)
{
    FrameOptions frame;
    StartupOptions startup;
    BmpOptions bmp;
    EXPECT_EQ(frameArgs(&frame).usage(), "usage: bench_frame [--rounds N] [--frames M] [--case NAME]");
    EXPECT_EQ(startupArgs(&startup).usage(), "usage: bench_startup [--pairs N] [--no-phases]");
    EXPECT_EQ(bmpArgs(&bmp).usage(), "usage: bench_bmp [--rounds N] [--size PIXELS]");
    EXPECT_EQ(pipelineArgs().usage(), "usage: bench_pipeline [--benchmark_OPTION=VALUE...]");
}

// Words no benchmark can use, and what it says about them.
struct BadLine {
    // Also the source of the test's name, so it must stay unique once every character other than a
    // letter or digit has become an underscore.
    const char* what;
    std::vector<std::string> words;
    const char* error;
};

// Every row is read with bench_frame's options, which is why --pairs is unknown here. 2147483648
// is one more than a 32-bit int holds, and the longer number overflows 64 bits too, so neither may
// wrap or be cut to a usable value.
const BadLine kBadLines[] = {
    {"letters", {"--rounds", "abc"}, "--rounds needs a whole number of at least 1, not \"abc\""},
    {"trailing letters", {"--frames", "12x"}, "--frames needs a whole number of at least 1, not \"12x\""},
    {"zero", {"--rounds", "0"}, "--rounds needs a whole number of at least 1, not \"0\""},
    {"negative", {"--frames", "-3"}, "--frames needs a whole number of at least 1, not \"-3\""},
    {"signed", {"--frames", "+3"}, "--frames needs a whole number of at least 1, not \"+3\""},
    {"empty", {"--rounds", ""}, "--rounds needs a whole number of at least 1, not \"\""},
    {"beyond int",
     {"--rounds", "2147483648"},
     "--rounds needs a whole number of at least 1, not \"2147483648\""},
    {"beyond long",
     {"--rounds", "99999999999999999999999"},
     "--rounds needs a whole number of at least 1, not \"99999999999999999999999\""},
    {"unknown option", {"--round", "3"}, "unknown option --round"},
    {"another benchmark's option", {"--pairs", "3"}, "unknown option --pairs"},
    {"a word that is no option", {"3"}, "unexpected argument 3"},
    {"missing number", {"--frames", "2", "--rounds"}, "--rounds needs a value (N)"},
    {"missing text", {"--case"}, "--case needs a value (NAME)"},
};

// gtest names the case by what it shows.
void PrintTo(const BadLine& line, std::ostream* out) { *out << line.what; }

class BenchArgsBadLine : public ::testing::TestWithParam<BadLine> {};

TEST_P(BenchArgsBadLine, IsRefusedWithTheReason)
{
    FrameOptions frame;
    std::string error;
    EXPECT_FALSE(readInto(frameArgs(&frame), GetParam().words, &error));
    EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(Frame, BenchArgsBadLine, ::testing::ValuesIn(kBadLines),
                         [](const ::testing::TestParamInfo<BadLine>& param) {
                             // gtest accepts only letters, digits and underscores here: "another
                             // benchmark's option" becomes another_benchmark_s_option. The cast is
                             // needed because isalnum is undefined for negative char values.
                             std::string name;
                             for (const char c : std::string(param.param.what))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

TEST(BenchArgs, TheOtherBenchmarksRefuseBadLinesToo)
{
    StartupOptions startup;
    std::string error;
    EXPECT_FALSE(readInto(startupArgs(&startup), {"--pairs", "x"}, &error));
    EXPECT_EQ(error, "--pairs needs a whole number of at least 1, not \"x\"");
    // Only the negative form, --no-phases, is an option.
    EXPECT_FALSE(readInto(startupArgs(&startup), {"--phases"}, &error));
    EXPECT_EQ(error, "unknown option --phases");

    BmpOptions bmp;
    EXPECT_FALSE(readInto(bmpArgs(&bmp), {"--size"}, &error));
    EXPECT_EQ(error, "--size needs a value (PIXELS)");
    EXPECT_FALSE(readInto(bmpArgs(&bmp), {"--size", "256", "--frames", "2"}, &error));
    EXPECT_EQ(error, "unknown option --frames");

    // In bench_pipeline, benchmark::Initialize first removes the flags it knows from argv, so a
    // --benchmark_ word that reaches this parser is one the library did not recognise.
    EXPECT_FALSE(readInto(pipelineArgs(), {"--benchmark_nonsense=1"}, &error));
    EXPECT_EQ(error, "unknown option --benchmark_nonsense=1");
}

}  // namespace
