// The viewer's own options, read before freeglut: what each command line asks for, and
// which arguments are left for glutInit.

#include "CommandLine.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {

// Holds everything a test wants to know about one call. The remaining arguments are copied as
// strings because the argv pointers lead into storage that is gone once parse returns.
struct Parsed {
    CommandLine result;
    std::vector<std::string> left;  // argv after parsing, program name included
    // Read at the argc the parser hands back, so it turns false if arguments are taken out without
    // moving the null down behind the last one kept.
    bool terminated = false;        // argv[argc] is null
};

// Builds an argv like the one main receives, runs parseCommandLine on it and records what is left.
// The parser changes argc and argv in place: for {"-sync", "--help"} argc goes in as 3 and comes
// back as 2, leaving "korvath" and "-sync".
Parsed parse(const std::vector<std::string>& args)
{
    // A copy, since args is const and argv must hold writable char pointers.
    std::vector<std::string> storage = args;
    // The name has to go in before any pointer is taken: inserting moves the strings, and pointers
    // taken earlier would no longer lead to their text.
    storage.insert(storage.begin(), "korvath");
    std::vector<char*> argv;
    for (std::string& s : storage)
        argv.push_back(s.data());
    // The language promises main a null at argv[argc]. It also keeps the check of that slot below
    // within the vector when the parser removes nothing.
    argv.push_back(nullptr);
    // Counts the program name but not the null, so {"--help"} gives 2 while argv has 3 elements.
    int argc = int(storage.size());

    Parsed p;
    p.result = parseCommandLine(argc, argv.data());
    // argc is now the count after parsing, so only the arguments that were kept are copied, in
    // their order.
    for (int i = 0; i < argc; ++i)
        p.left.emplace_back(argv[std::size_t(i)]);
    p.terminated = argv[std::size_t(argc)] == nullptr;
    return p;
}

// The message expected for an option nobody knows. It quotes the whole argument, so "--help=all"
// is named with its value and not cut at the equals sign.
std::string unknown(const std::string& option)
{
    return "korvath: unknown option '" + option + "' (try 'korvath --help')";
}

// Each row is one command line and what must come of it. An error outranks help and version
// wherever it stands, as {"--help", "--bogus"} shows; between help and version the earlier one
// decides. The viewer's own options and the arguments it refuses are taken out of argv, but
// -direct and -indirect stay in it even when the pair is refused.
TEST(CommandLine, ActionsAndArgumentsLeftForFreeglut)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        CommandAction action;
        std::vector<std::string> left;  // after the program name
        std::string error;
    };
    // Shared by two rows because the wording is the same whichever of the two options comes first.
    const std::string bothRenderings =
        "korvath: -direct and -indirect cannot both be given (try 'korvath --help')";
    const Case cases[] = {
        {"nothing", {}, CommandAction::Run, {}, ""},
        {"help", {"--help"}, CommandAction::ShowHelp, {}, ""},
        {"version", {"--version"}, CommandAction::ShowVersion, {}, ""},
        {"freeglut's options pass untouched, -geometry is read here",
         {"-display", ":1", "-geometry", "400x400+0+0", "-sync", "-iconic"},
         CommandAction::Run,
         {"-display", ":1", "-sync", "-iconic"},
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
         {"-direct", "-iconic", "-gldebug", "-sync", "-direct"},
         CommandAction::Run,
         {"-direct", "-iconic", "-gldebug", "-sync", "-direct"},
         ""},
        {"-indirect passes",
         {"-indirect", "-sync", "-indirect"},
         CommandAction::Run,
         {"-indirect", "-sync", "-indirect"},
         ""},
        // freeglut would end the program over the pair with status 1, as for a display that fails.
        {"-direct with -indirect",
         {"-direct", "-sync", "-indirect"},
         CommandAction::Error,
         {"-direct", "-sync", "-indirect"},
         bothRenderings},
        {"-indirect with -direct, after help",
         {"--help", "-indirect", "-direct"},
         CommandAction::Error,
         {"-indirect", "-direct"},
         bothRenderings},
        // freeglut would take any other single-dash word as nothing at all, and open the viewer.
        {"a single-dash option freeglut does not know",
         {"-bogus"},
         CommandAction::Error,
         {},
         unknown("-bogus")},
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
        {"an unknown single-dash option wins over help",
         {"--help", "-x"},
         CommandAction::Error,
         {},
         unknown("-x")},
    };
    for (const Case& c : cases) {
        // Adds the row's name to any failure in this pass of the loop; without it a failed check
        // would not tell which command line it was about.
        SCOPED_TRACE(c.name);
        const Parsed p = parse(c.args);
        EXPECT_EQ(p.result.action, c.action);
        // Rows that succeed carry an empty error, so a message left behind by a successful parse
        // fails here too.
        EXPECT_EQ(p.result.error, c.error);
        // The table lists only what follows the program name, which is put back in front here:
        // {"-sync"} is compared as {"korvath", "-sync"}. A parser that dropped or moved argv[0]
        // would fail.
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
    // In the last row "-geometry" is the value of -display. A parser that searched for the word,
    // without stepping over option values, would wrongly report it as given.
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

// -geometry is read as X reads it; each part left out keeps its default, and anything else is
// refused with the form the value takes.
TEST(CommandLine, GeometryIsReadAsXReadsIt)
{
    // The order is x, y, width, height. Place and size differ from the values in most rows, so a
    // part wrongly kept or wrongly replaced shows up.
    const WindowPlace defaults{100, 100, 800, 800};
    // Width and height differ so that mixing up the axes gives wrong numbers. A negative offset
    // counts from the far edge: for "400x300-10+20" x is 1280 - 400 - 10 = 870, and for "-10-20"
    // the default size is used, so y is 1024 - 800 - 20 = 204.
    constexpr int screenWidth = 1280, screenHeight = 1024;
    struct Case {
        const char* text;
        bool valid;
        WindowPlace place;  // where the window goes, for a valid value
    };
    // Sizes run from 1 to 32767, and an offset of 32768 is refused. The twenty-digit width does
    // not fit in 64 bits either, so it checks that an overflowing number is refused and does not
    // wrap round to a usable one. The two offsets come together or not at all, and blanks are not
    // skipped.
    const Case cases[] = {
        {"400x300+10+20", true, {10, 20, 400, 300}},
        {"400X300+10+20", true, {10, 20, 400, 300}},
        {"=400x300+10+20", true, {10, 20, 400, 300}},
        {"400x300", true, {100, 100, 400, 300}},
        {"+50+60", true, {50, 60, 800, 800}},
        {"+0+0", true, {0, 0, 800, 800}},
        {"500", true, {100, 100, 500, 800}},
        {"x500", true, {100, 100, 800, 500}},
        {"", true, {100, 100, 800, 800}},
        {"=", true, {100, 100, 800, 800}},
        // From the right and bottom edges: "-0" puts the window in the corner.
        {"400x300-0-0", true, {880, 724, 400, 300}},
        {"400x300-10+20", true, {870, 20, 400, 300}},
        {"-10-20", true, {470, 204, 800, 800}},
        {"1x1+32767+32767", true, {32767, 32767, 1, 1}},
        {"32767x32767", true, {100, 100, 32767, 32767}},
        // Not a geometry.
        {"800x", false, {}},
        {"x", false, {}},
        {"400x300+10", false, {}},
        {"400x300+10+", false, {}},
        {"400x300+", false, {}},
        {"400x300 ", false, {}},
        {" 400x300", false, {}},
        {"400x300+10+20+30", false, {}},
        {"400*300", false, {}},
        {"abc", false, {}},
        {"-400x300", false, {}},
        {"400x-300", false, {}},
        {"400x300++10+20", false, {}},
        {"==400x300", false, {}},
        // No window has no pixels, or is beyond X's 16 bits.
        {"0x300", false, {}},
        {"400x0", false, {}},
        {"32768x100", false, {}},
        {"100x40000", false, {}},
        {"99999999999999999999x1", false, {}},
        {"+32768+0", false, {}},
        {"+0-32769", false, {}},
    };
    for (const Case& c : cases) {
        // The quotes make an empty value or a leading or trailing blank visible in the failure
        // text.
        SCOPED_TRACE(std::string("-geometry '") + c.text + "'");
        // The -sync in front shows that exactly the option and its value are removed, and that the
        // neighbouring argument stays.
        const Parsed p = parse({"-sync", "-geometry", c.text});
        // Holds for refused values as well: the flag says that the option was there, not that its
        // value was usable.
        EXPECT_TRUE(p.result.geometryGiven);
        EXPECT_EQ(p.left, (std::vector<std::string>{"korvath", "-sync"}));
        if (!c.valid) {
            EXPECT_EQ(p.result.action, CommandAction::Error);
            EXPECT_EQ(p.result.error, std::string("korvath: invalid -geometry '") + c.text +
                                          "': give [WIDTHxHEIGHT][{+-}X{+-}Y], e.g. 400x300+10+20 (try "
                                          "'korvath --help')");
            // A refused value has no place to compare, so the row ends before placeWindow is
            // called.
            continue;
        }
        // ASSERT leaves the whole test at the first failure, since the geometry of a refused value
        // would give meaningless places below. The parser's message is printed to explain it.
        ASSERT_EQ(p.result.action, CommandAction::Run) << p.result.error;
        // The text is kept exactly as typed, for example with the leading "=" or the capital X.
        EXPECT_EQ(p.result.geometryText, c.text);
        // Parsing works without a screen size. Only this step fills in the parts left out and
        // turns offsets from the right or bottom edge into coordinates.
        const WindowPlace place = placeWindow(p.result.geometry, defaults, screenWidth, screenHeight);
        EXPECT_EQ(place.x, c.place.x);
        EXPECT_EQ(place.y, c.place.y);
        EXPECT_EQ(place.width, c.place.width);
        EXPECT_EQ(place.height, c.place.height);
    }
}

// Given twice, the last -geometry counts, as in freeglut; an unusable one is refused wherever
// it stands. Without -geometry the window keeps its defaults.
TEST(CommandLine, LastGeometryCounts)
{
    const WindowPlace defaults{100, 100, 800, 800};
    // The second value has no size. The expected width is 800, the default, and not 400 from the
    // first value: a later -geometry replaces the earlier one whole and is not merged with it.
    const Parsed twice = parse({"-geometry", "400x300+1+2", "-geometry", "+50+60"});
    ASSERT_EQ(twice.result.action, CommandAction::Run);
    const WindowPlace place = placeWindow(twice.result.geometry, defaults, 1280, 1024);
    EXPECT_EQ(place.x, 50);
    EXPECT_EQ(place.y, 60);
    EXPECT_EQ(place.width, 800);
    EXPECT_EQ(place.height, 800);
    // The valid second value does not rescue the bad first one, so each value has to be checked
    // when it is read and not only the one that counts.
    EXPECT_EQ(parse({"-geometry", "800x", "-geometry", "400x300"}).result.action, CommandAction::Error);

    // With no option given, result.geometry must still be usable and mean that every part was left
    // out.
    const Parsed none = parse({"-sync"});
    const WindowPlace start = placeWindow(none.result.geometry, defaults, 1280, 1024);
    EXPECT_EQ(start.x, 100);
    EXPECT_EQ(start.y, 100);
    EXPECT_EQ(start.width, 800);
    EXPECT_EQ(start.height, 800);
}

// The display checked before start is the one freeglut opens: the last -display, and
// DISPLAY's when -display is absent or empty, as Xlib reads an empty name.
TEST(CommandLine, DisplayToOpenIsTheOneFreeglutOpens)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        // Handed to displayToOpen as an argument, so the rows can cover set, empty and unset
        // without touching the environment of the test process.
        const char* variable;  // DISPLAY, null when unset
        std::string expected;
        bool given;  // whether -display was given
    };
    const Case cases[] = {
        {"DISPLAY alone", {}, ":5", ":5", false},
        {"no display at all", {}, nullptr, "", false},
        {"-display over DISPLAY", {"-display", ":7"}, ":5", ":7", true},
        {"the last -display", {"-display", ":7", "-sync", "-display", ":8"}, ":5", ":8", true},
        {"an empty -display takes DISPLAY", {"-display", ""}, ":5", ":5", true},
        {"an empty last -display takes DISPLAY", {"-display", ":7", "-display", ""}, ":5", ":5", true},
        {"an empty -display and no DISPLAY", {"-display", ""}, nullptr, "", true},
        {"an empty DISPLAY", {}, "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Parsed p = parse(c.args);
        ASSERT_EQ(p.result.action, CommandAction::Run) << p.result.error;
        EXPECT_EQ(displayToOpen(p.result, c.variable), c.expected);
        // An empty -display still counts as given, although the name to open then comes from
        // DISPLAY. The optional therefore tells "not given" apart from "given but empty".
        EXPECT_EQ(p.result.display.has_value(), c.given);
    }
}

TEST(CommandLine, VersionIsTheProjectVersion)
{
    // Checks the exact text, final newline included.
    EXPECT_EQ(versionText(), std::string("korvath ") + KORVATH_PROJECT_VERSION + "\n");
    // The comparison above would accept a malformed version, since both sides would hold it.
    // regex_match must cover the whole text, so "1.2" or "1.2.3-rc" fails here.
    EXPECT_TRUE(std::regex_match(versionText(), std::regex("korvath [0-9]+\\.[0-9]+\\.[0-9]+\n")))
        << versionText();
}

// --list-states, --state and --render: what each asks for, the text's steps read at once, and
// every way of giving them that is refused, with the message naming the option and the step.
TEST(CommandLine, StateOptions)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        CommandAction action;
        StateUse use;
        // Steps are compared through their printed form, which also shows the spacing being evened
        // out: "Reset;Shading > Texture" comes back as "Reset; Shading > Texture".
        std::string printedSteps;  // printStateText of the steps taken
        std::string renderFile;
        std::vector<std::string> left;  // after the program name
        std::string error;
    };
    // --state and --render share one limit, so giving one of each is refused with the same words
    // as giving --state twice.
    const std::string twice = "korvath: --state or --render is given more than once (try 'korvath --help')";
    // --render takes the next two arguments as they stand, even "--help". Steps and characters in
    // the messages count from 1: in "Reset; Shading > Flat" the semicolon is character 6 and the
    // blank 7, so step 2 starts at 8; in "Reset;;Reset" the empty step is at 7.
    const Case cases[] = {
        {"list", {"--list-states"}, CommandAction::ListStates, StateUse::None, "", "", {}, ""},
        {"help first", {"--help", "--list-states"}, CommandAction::ShowHelp, StateUse::None, "", "", {}, ""},
        {"state",
         {"-sync", "--state", "Reset;Shading > Texture", "-iconic"},
         CommandAction::Run,
         StateUse::Show,
         "Reset; Shading > Texture",
         "",
         {"-sync", "-iconic"},
         ""},
        {"render, with -geometry",
         {"--render", "Reset; click 3,4", "out.png", "-geometry", "300x200"},
         CommandAction::Run,
         StateUse::Render,
         "Reset; click 3,4",
         "out.png",
         {},
         ""},
        {"a render file that looks like an option is the file",
         {"--render", "Reset", "--help"},
         CommandAction::Run,
         StateUse::Render,
         "Reset",
         "--help",
         {},
         ""},
        {"state without its text",
         {"--state"},
         CommandAction::Error,
         StateUse::None,
         "",
         "",
         {},
         "korvath: --state needs a state's text: korvath --state TEXT (try 'korvath --help')"},
        {"render without its file",
         {"--render", "Reset"},
         CommandAction::Error,
         StateUse::None,
         "",
         "",
         {},
         "korvath: --render needs a state's text and a PNG file: korvath --render TEXT OUT.png (try 'korvath "
         "--help')"},
        {"render to an empty name",
         {"--render", "Reset", ""},
         CommandAction::Error,
         StateUse::None,
         "",
         "",
         {},
         "korvath: --render needs a PNG file to write: korvath --render TEXT OUT.png (try 'korvath --help')"},
        {"a bad state's text",
         {"--state", "Reset; Shading > Flat"},
         CommandAction::Error,
         StateUse::None,
         "",
         "",
         {},
         "korvath: --state: step 2 'Shading > Flat' (character 8): no entry 'Flat' in the submenu 'Shading'"},
        {"a bad render text wins over help",
         {"--help", "--render", "Reset;;Reset", "out.png"},
         CommandAction::Error,
         StateUse::None,
         "",
         "",
         {},
         "korvath: --render: step 2 '' (character 7): an empty step"},
        {"state twice",
         {"--state", "Reset", "--state", "Reset"},
         CommandAction::Error,
         StateUse::None,
         "",
         "",
         {},
         twice},
        {"state and render",
         {"--state", "Reset", "--render", "Reset", "a.png"},
         CommandAction::Error,
         StateUse::None,
         "",
         "",
         {},
         twice},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Parsed p = parse(c.args);
        EXPECT_EQ(p.result.action, c.action);
        EXPECT_EQ(p.result.error, c.error);
        // For a refused command line only the action and the message are checked; the columns for
        // use, steps, file and remaining arguments are not compared.
        if (c.action == CommandAction::Error)
            continue;
        EXPECT_EQ(p.result.stateUse, c.use);
        EXPECT_EQ(printStateText(p.result.stateSteps), c.printedSteps);
        EXPECT_EQ(p.result.renderFile, c.renderFile);
        std::vector<std::string> left = c.left;
        left.insert(left.begin(), "korvath");
        EXPECT_EQ(p.left, left);
        EXPECT_TRUE(p.terminated);
    }
}

// Looks for fixed phrases in the usage text, then measures its layout. Rewording an option or a
// control in the usage means changing the list here too.
TEST(CommandLine, UsageNamesEveryOptionAndTheControls)
{
    const std::string usage = usageText();
    for (const char* word :
         {"Usage: korvath", "--help", "--version", "--list-states", "--state TEXT", "--render TEXT OUT.png",
          "-display", "-geometry", "-sync", "right button", "left drag", "Get control points", "texture/",
          "docs/tour.md", "share/doc/korvath/tour.md"}) {
        SCOPED_TRACE(word);
        EXPECT_NE(usage.find(word), std::string::npos);
    }
    // Short enough to read in one terminal screen, and every line fits 80 columns.
    size_t lines = 0, start = 0;
    // start is the first character of the current line and nl the newline that ends it. For
    // "ab\ncd\n" the pairs are 0 and 2, then 3 and 5, and start ends at 6, the size of the text.
    for (size_t nl = usage.find('\n'); nl != std::string::npos;
         start = nl + 1, nl = usage.find('\n', start)) {
        ++lines;
        // The length leaves out the newline, so a line of exactly 80 characters passes; a longer
        // one is printed with the failure.
        EXPECT_LE(nl - start, 80u) << usage.substr(start, nl - start);
    }
    // Text after the last newline would leave start short of the size, and that piece would have
    // escaped the width check above.
    EXPECT_EQ(start, usage.size()) << "the usage ends with a newline";
    EXPECT_LE(lines, 40u);
}

}  // namespace
