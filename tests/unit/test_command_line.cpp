// The viewer's own options, read before freeglut: what each command line asks for, and
// which arguments are left for glutInit.

#include "CommandLine.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {

struct Parsed {
    CommandLine result;
    std::vector<std::string> left;  // argv after parsing, program name included
    bool terminated = false;        // argv[argc] is null
};

Parsed parse(const std::vector<std::string>& args)
{
    std::vector<std::string> storage = args;
    storage.insert(storage.begin(), "korvath");
    std::vector<char*> argv;
    for (std::string& s : storage)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    int argc = int(storage.size());

    Parsed p;
    p.result = parseCommandLine(argc, argv.data());
    for (int i = 0; i < argc; ++i)
        p.left.emplace_back(argv[std::size_t(i)]);
    p.terminated = argv[std::size_t(argc)] == nullptr;
    return p;
}

std::string unknown(const std::string& option)
{
    return "korvath: unknown option '" + option + "' (try 'korvath --help')";
}

TEST(CommandLine, ActionsAndArgumentsLeftForFreeglut)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        CommandAction action;
        std::vector<std::string> left;  // after the program name
        std::string error;
    };
    const Case cases[] = {
        {"nothing", {}, CommandAction::Run, {}, ""},
        {"help", {"--help"}, CommandAction::ShowHelp, {}, ""},
        {"version", {"--version"}, CommandAction::ShowVersion, {}, ""},
        {"freeglut's options pass untouched",
         {"-display", ":1", "-geometry", "400x400+0+0", "-sync", "-iconic"},
         CommandAction::Run,
         {"-display", ":1", "-geometry", "400x400+0+0", "-sync", "-iconic"},
         ""},
        {"help among freeglut's options",
         {"-sync", "--help", "-display", ":3"},
         CommandAction::ShowHelp,
         {"-sync", "-display", ":3"},
         ""},
        {"a display name that looks like an option is freeglut's",
         {"-display", "--odd-name"},
         CommandAction::Run,
         {"-display", "--odd-name"},
         ""},
        {"the first request decides", {"--version", "--help"}, CommandAction::ShowVersion, {}, ""},
        {"unknown option", {"--fullscreen"}, CommandAction::Error, {}, unknown("--fullscreen")},
        {"an option with a value we do not take",
         {"--help=all"},
         CommandAction::Error,
         {},
         unknown("--help=all")},
        {"a bare double dash", {"--"}, CommandAction::Error, {}, unknown("--")},
        {"an unknown option wins over an earlier help",
         {"--help", "--bogus"},
         CommandAction::Error,
         {},
         unknown("--bogus")},
        {"the first unknown option is named",
         {"--first", "--version", "--second"},
         CommandAction::Error,
         {},
         unknown("--first")},
        {"every option freeglut documents passes",
         {"-direct", "-iconic", "-gldebug", "-sync", "-indirect"},
         CommandAction::Run,
         {"-direct", "-iconic", "-gldebug", "-sync", "-indirect"},
         ""},
        // freeglut would take any other single-dash word as nothing at all, and open the viewer.
        {"a single-dash option freeglut does not know", {"-bogus"}, CommandAction::Error, {}, unknown("-bogus")},
        {"-h is not --help", {"-h"}, CommandAction::Error, {}, unknown("-h")},
        {"a lone dash", {"-"}, CommandAction::Error, {}, unknown("-")},
        {"a stray word",
         {"-sync", "picture.bmp"},
         CommandAction::Error,
         {"-sync"},
         "korvath: unexpected argument 'picture.bmp' (try 'korvath --help')"},
        {"-display without its value",
         {"-display"},
         CommandAction::Error,
         {},
         "korvath: option '-display' needs a value (try 'korvath --help')"},
        {"-geometry without its value",
         {"-sync", "-geometry"},
         CommandAction::Error,
         {"-sync"},
         "korvath: option '-geometry' needs a value (try 'korvath --help')"},
        {"an unknown single-dash option wins over help", {"--help", "-x"}, CommandAction::Error, {}, unknown("-x")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Parsed p = parse(c.args);
        EXPECT_EQ(p.result.action, c.action);
        EXPECT_EQ(p.result.error, c.error);
        std::vector<std::string> expected = c.left;
        expected.insert(expected.begin(), "korvath");
        EXPECT_EQ(p.left, expected);
        EXPECT_TRUE(p.terminated);
    }
}

// The gallery renders at a fixed size, so main refuses -geometry with it.
TEST(CommandLine, SaysWhetherGeometryIsGiven)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        bool geometry;
    };
    const Case cases[] = {
        {"none", {"-sync"}, false},
        {"given", {"-geometry", "400x300+10+20"}, true},
        {"the display's name only looks like it", {"-display", "-geometry"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parse(c.args).result.geometryGiven, c.geometry);
    }
}

TEST(CommandLine, VersionIsTheProjectVersion)
{
    EXPECT_EQ(versionText(), std::string("korvath ") + KORVATH_PROJECT_VERSION + "\n");
    EXPECT_TRUE(std::regex_match(versionText(), std::regex("korvath [0-9]+\\.[0-9]+\\.[0-9]+\n")))
        << versionText();
}

TEST(CommandLine, UsageNamesEveryOptionAndTheControls)
{
    const std::string usage = usageText();
    for (const char* word : {"Usage: korvath", "--help", "--version", "-display", "-geometry", "-sync",
                             "right button", "left drag", "Get control points", "texture/",
                             "docs/tour.md", "share/doc/korvath/tour.md"}) {
        SCOPED_TRACE(word);
        EXPECT_NE(usage.find(word), std::string::npos);
    }
    // Short enough to read in one terminal screen, and every line fits 80 columns.
    size_t lines = 0, start = 0;
    for (size_t nl = usage.find('\n'); nl != std::string::npos;
         start = nl + 1, nl = usage.find('\n', start)) {
        ++lines;
        EXPECT_LE(nl - start, 80u) << usage.substr(start, nl - start);
    }
    EXPECT_EQ(start, usage.size()) << "the usage ends with a newline";
    EXPECT_LE(lines, 40u);
}

}  // namespace
