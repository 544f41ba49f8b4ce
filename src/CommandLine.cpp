/*
 * Sorts the program's arguments into those handled here and those left for freeglut, and turns the
 * former into one CommandLine. parseCommandLine walks argv once, moving kept arguments to the
 * front, and builds a candidate result for an argument that asks for an action or cannot be used;
 * a ranking at the end of the loop decides whether the candidate replaces the result so far. A
 * geometry's text goes through parseGeometry, and placeWindow can then combine the outcome with
 * defaults and the screen's size.
 */
#include "CommandLine.h"

#include <cctype>
#include <cstring>

namespace {

// freeglut's options that take the next argument as their value; that value is
// freeglut's, even when it begins with "--".
bool takesFreeglutValue(const char* arg)
{
    // The whole word must match, so "-geometry=400x300" is not recognised here and ends as an
    // unknown option.
    return std::strcmp(arg, "-display") == 0 || std::strcmp(arg, "-geometry") == 0;
}

// freeglut's options that stand alone.
bool freeglutFlag(const char* arg)
{
    for (const char* flag : {"-direct", "-indirect", "-iconic", "-gldebug", "-sync"})
        if (std::strcmp(arg, flag) == 0)
            return true;
    return false;
}

CommandLine failure(const std::string& message)
{
    // The other fields keep their defaults; parseCommandLine fills them in after its loop.
    CommandLine result;
    result.action = CommandAction::Error;
    result.error = "korvath: " + message + " (try 'korvath --help')";
    return result;
}

// Reads the digits at text[at] on into value; false when there are none or the number
// leaves X's 16 bits.
bool readNumber(const std::string& text, std::size_t& at, int& value)
{
    const std::size_t start = at;
    long long v = 0;
    // The cast matters because isdigit is undefined for negative values, which a plain char can
    // hold for non-ASCII bytes.
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0) {
        v = v * 10 + (text[at] - '0');
        // Testing after each digit stops a long run of digits before v can overflow. 32768 still
        // passes, because it is a valid magnitude after a minus sign; the callers apply the
        // tighter limit where it is not.
        if (v > kMaxWindowSide + 1LL)
            return false;
        ++at;
    }
    value = static_cast<int>(v);
    return at > start;
}

// An offset: its sign, which says the edge it counts from, then its digits.
bool readOffset(const std::string& text, std::size_t& at, int& value, bool& fromFarEdge)
{
    if (at >= text.size() || (text[at] != '+' && text[at] != '-'))
        return false;
    // The edge needs its own flag because the number alone cannot carry it: "-0" and "+0" both
    // store 0.
    fromFarEdge = text[at] == '-';
    ++at;
    // The range is that of a signed 16-bit number: "-32768" is accepted, "+32768" is refused.
    if (!readNumber(text, at, value) || value > kMaxWindowSide + (fromFarEdge ? 1 : 0))
        return false;
    if (fromFarEdge)
        value = -value;
    return true;
}

// A -geometry value that cannot be used, as one line with the value and the form it takes.
CommandLine geometryFailure(const std::string& text)
{
    return failure("invalid -geometry '" + text + "': give [WIDTHxHEIGHT][{+-}X{+-}Y], e.g. 400x300+10+20");
}

}  // namespace

// Reads from left to right, with `at` marking the first character not yet used. "=400x300-10+20"
// gives width 400, height 300, x = -10 from the right edge and y = 20 from the top. Empty text, or
// "=" alone, is accepted and sets nothing.
std::optional<WindowGeometry> parseGeometry(const std::string& text)
{
    WindowGeometry g;
    std::size_t at = 0;
    if (at < text.size() && text[at] == '=')
        ++at;
    int value = 0;
    // Anything other than a sign or an x has to start a width, so a stray letter fails in
    // readNumber.
    if (at < text.size() && text[at] != '+' && text[at] != '-' && text[at] != 'x' && text[at] != 'X') {
        if (!readNumber(text, at, value))
            return std::nullopt;
        g.width = value;
    }
    // Once the x is there its digits are required: "x300" gives a height alone, while "400x" is
    // refused.
    if (at < text.size() && (text[at] == 'x' || text[at] == 'X')) {
        ++at;
        if (!readNumber(text, at, value))
            return std::nullopt;
        g.height = value;
    }
    // Whatever follows the size must be both offsets. "400x300+10" is refused, because the second
    // readOffset finds no sign to read.
    if (at < text.size()) {
        if (!readOffset(text, at, g.x, g.xFromRight) || !readOffset(text, at, g.y, g.yFromBottom))
            return std::nullopt;
        g.positionGiven = true;
    }
    // Text left after the last offset, as in "+10+20z", makes the whole value invalid.
    if (at != text.size())
        return std::nullopt;
    // A window of no pixels is no window; one beyond 16 bits cannot be made.
    for (const std::optional<int>& side : {g.width, g.height})
        if (side && (*side < 1 || *side > kMaxWindowSide))
            return std::nullopt;
    return g;
}

// The size is settled before the position, because an offset from the far edge depends on the
// final size. With a width of 400 on a screen 1920 wide, "-10" gives x = 1920 - 400 - 10 = 1510.
// Without offsets the default position stays, even when the size changes.
WindowPlace placeWindow(const WindowGeometry& geometry, const WindowPlace& defaults, int screenWidth,
                        int screenHeight)
{
    WindowPlace place = defaults;
    place.width = geometry.width.value_or(defaults.width);
    place.height = geometry.height.value_or(defaults.height);
    if (geometry.positionGiven) {
        // "-10" puts the window's right edge 10 pixels left of the screen's.
        place.x = geometry.xFromRight ? screenWidth - place.width + geometry.x : geometry.x;
        place.y = geometry.yFromBottom ? screenHeight - place.height + geometry.y : geometry.y;
    }
    return place;
}

std::string displayToOpen(const CommandLine& commandLine, const char* displayVariable)
{
    // Xlib reads an empty name as no name, and then takes DISPLAY's.
    if (commandLine.display && !commandLine.display->empty())
        return *commandLine.display;
    // A null pointer must not reach std::string's constructor, so it becomes an empty string here.
    return displayVariable != nullptr ? displayVariable : "";
}

CommandLine parseCommandLine(int& argc, char** argv)
{
    // Holds the winning request so far. "--help --version" keeps the help request, while "--help
    // --bogus" ends as the error about --bogus.
    CommandLine result;
    bool geometry = false;
    std::string geometryText;
    std::optional<std::string> display;
    bool direct = false;
    bool indirect = false;
    StateUse stateUse = StateUse::None;
    std::vector<StateStep> stateSteps;
    std::string renderFile;
    // The next free slot in argv. It never passes i, so storing a kept argument overwrites only
    // slots already read. It starts at 1 to leave the program's name in place.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // Branches that merely record something use continue. Reaching the ranking below therefore
        // means that next holds a request or an error.
        CommandLine next;
        if (takesFreeglutValue(arg)) {
            if (i + 1 >= argc) {
                next = failure(std::string("option '") + arg + "' needs a value");
            } else if (std::strcmp(arg, "-geometry") == 0) {
                // Read here rather than by freeglut, which takes the parts X leaves out
                // from memory never set.
                geometry = true;
                geometryText = argv[++i];
                if (parseGeometry(geometryText))
                    continue;
                next = geometryFailure(geometryText);
            } else {
                display = argv[i + 1];
                argv[kept++] = argv[i];
                argv[kept++] = argv[++i];
                continue;
            }
        } else if (freeglutFlag(arg)) {
            direct = direct || std::strcmp(arg, "-direct") == 0;
            indirect = indirect || std::strcmp(arg, "-indirect") == 0;
            // Stored before the pair is checked, so both flags stay in argv even when the result
            // is an Error.
            argv[kept++] = argv[i];
            // freeglut would end the program over the pair, with status 1, as if the display
            // had failed.
            if (!direct || !indirect)
                continue;
            next = failure("-direct and -indirect cannot both be given");
        } else if (std::strcmp(arg, "--help") == 0) {
            next.action = CommandAction::ShowHelp;
        } else if (std::strcmp(arg, "--version") == 0) {
            next.action = CommandAction::ShowVersion;
        } else if (std::strcmp(arg, "--list-states") == 0) {
            next.action = CommandAction::ListStates;
        } else if (std::strcmp(arg, "--state") == 0 || std::strcmp(arg, "--render") == 0) {
            const bool render = std::strcmp(arg, "--render") == 0;
            const int values = render ? 2 : 1;
            // With --render at index 1, argc must be at least 4. When values are missing i stays
            // put, so a following word is examined as an argument of its own, but this error or an
            // earlier one already stands.
            if (i + values >= argc) {
                next = failure(
                    render ? "--render needs a state's text and a PNG file: korvath --render TEXT OUT.png"
                           : "--state needs a state's text: korvath --state TEXT");
            } else if (stateUse != StateUse::None) {
                next = failure("--state or --render is given more than once");
                // Steps over the repeated option's values so that they are not taken for stray
                // arguments.
                i += values;
            } else {
                // The text and the file name are fetched relative to the option, so both reads
                // must come before i moves past them.
                const StateParse parsed = parseStateText(argv[i + 1]);
                const char* file = render ? argv[i + 2] : "";
                i += values;
                if (!parsed.ok) {
                    // Names the step; help on the options would not say what is wrong with it.
                    next.action = CommandAction::Error;
                    next.error = std::string("korvath: ") + arg + ": " + parsed.error;
                } else if (render && file[0] == '\0') {
                    next = failure("--render needs a PNG file to write: korvath --render TEXT OUT.png");
                } else {
                    stateUse = render ? StateUse::Render : StateUse::Show;
                    stateSteps = parsed.steps;
                    renderFile = file;
                    continue;
                }
            }
        } else if (arg[0] == '-') {
            // Ours or freeglut-style alike: an option nobody takes.
            next = failure(std::string("unknown option '") + arg + "'");
        } else {
            next = failure(std::string("unexpected argument '") + arg + "'");
        }
        // An argument we cannot use always wins; otherwise the first request does.
        if (next.action == CommandAction::Error ? result.action != CommandAction::Error
                                                : result.action == CommandAction::Run)
            result = next;
    }
    // argc shrinks first so that the null lands just after the last kept argument. For "korvath
    // --state TEXT -iconic" argc goes from 4 to 2 and argv[2] becomes null.
    argc = kept;
    argv[argc] = nullptr;
    // These fields are set only now because `result = next` replaces the whole struct and would
    // wipe anything stored in it earlier.
    result.geometryGiven = geometry;
    if (geometry) {
        result.geometryText = geometryText;
        // The last text may be one that failed to parse. The result is an Error by then, and an
        // empty geometry takes its place.
        result.geometry = parseGeometry(geometryText).value_or(WindowGeometry{});
    }
    result.display = display;
    result.indirect = indirect;
    result.stateUse = stateUse;
    result.stateSteps = stateSteps;
    result.renderFile = renderFile;
    return result;
}

std::string versionText() { return std::string("korvath ") + KORVATH_VERSION + "\n"; }

std::string usageText()
{
    // Adjacent literals join into one string, so each printed line needs its own newline at the
    // end.
    return "Usage: korvath [OPTION] [FREEGLUT OPTION]...\n"
           "An interactive 3-D viewer for learning the graphics pipeline: a cube, a pyramid\n"
           "and a house, transformed, culled, shaded and textured by hand and by OpenGL.\n"
           "\n"
           "Options:\n"
           "  --help            print this help and exit\n"
           "  --version         print the version and exit\n"
           "  --gallery DIR     render every scene and mode to PNG files in DIR, with an\n"
           "                    index.html contact sheet, and exit (always 800 x 800)\n"
           "  --list-states     print the gallery's states, one a line: file, tab, text\n"
           "  --state TEXT      take the state's steps before the first frame is shown\n"
           "  --render TEXT OUT.png  write the state's frame (800 x 800, or -geometry's)\n"
           "  A state's TEXT is its steps from a fresh start, separated by ';': 'Reset',\n"
           "  'Submenu > Entry', 'click X,Y', 'drag X0,Y0 X1,Y1', 'steps N' (animation)\n"
           "\n"
           "Window-system options (read as X reads them):\n"
           "  -display NAME     the X display to open\n"
           "  -geometry WxH+X+Y window size and position\n"
           "  -direct, -indirect, -iconic, -gldebug, -sync\n"
           "\n"
           "Mouse:\n"
           "  right button      opens the menu, which holds every command\n"
           "  left drag         applies the transformation chosen in the menu, one step per\n"
           "                    motion event: left of the press point forwards, right of it\n"
           "                    backwards (at start a drag scales the cube)\n"
           "  left click        adds a control point in \"Get control points\"\n"
           "\n"
           "Menu: Reset; Select Object; MCS, WCS and VCS Transformations; Culling;\n"
           "Lighting; Shading; Animation; Curve & Surface; Quit.\n"
           "\n"
           "The six texture images are read from texture/ in the working folder, or else\n"
           "from the installed share/korvath/texture/ beside the program's bin/ folder.\n"
           "\n"
           "New to it? The tour walks through a first session in eleven steps: docs/tour.md\n"
           "in the source tree, installed as share/doc/korvath/tour.md beside the program's\n"
           "bin/ folder (/usr/share/doc/korvath/tour.md from the Debian package), and beside\n"
           "it as tour.html, a page for a web browser.\n";
}
