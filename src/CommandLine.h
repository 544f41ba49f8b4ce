#pragma once
// The viewer's own command-line options, read before freeglut sees the
// arguments. Options of our own begin with "--"; freeglut's are the ones it
// documents (-display NAME, -geometry WxH+X+Y, -direct, -indirect, -iconic,
// -gldebug, -sync) and are passed on untouched. Any other argument, an option
// or a stray word, is an error. parseCommandLine removes what it consumed, so
// argv can go straight to glutInit afterwards.

#include <optional>
#include <string>
#include <vector>

#include "StateText.h"

// What main does after reading the command line.
enum class CommandAction {
    Run,          // open the window and run the viewer
    ShowHelp,     // print usageText() to standard output, exit 0
    ShowVersion,  // print versionText() to standard output, exit 0
    ListStates,   // print the gallery's states, one a line: file name, a tab, text; exit 0
    Error,        // print CommandLine::error to standard error, exit 2
};

// A -geometry value, [=][WIDTH][xHEIGHT][{+-}X{+-}Y], read as X reads it: each part may be
// left out, and a part left out keeps its default. An offset after '-' counts from the
// screen's right or bottom edge.
struct WindowGeometry {
    std::optional<int> width;
    std::optional<int> height;
    bool positionGiven = false;
    int x = 0;  // as written, sign included: "-0" is 0 from the right edge
    int y = 0;
    bool xFromRight = false;
    bool yFromBottom = false;
};

// X keeps window sizes and positions in 16 bits: no window is wider or higher than this.
constexpr int kMaxWindowSide = 32767;

// The window's place on the screen, top-left corner and size, in pixels.
struct WindowPlace {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// What the viewer does with a state's text (StateText.h) given on the command line.
enum class StateUse {
    None,
    Show,    // --state TEXT: the steps are taken before the first frame is shown
    Render,  // --render TEXT OUT.png: the state's frame is written to OUT.png, and the program ends
};

struct CommandLine {
    CommandAction action = CommandAction::Run;
    // One line naming the offending argument and how to get help (for Error).
    std::string error;
    // Whether -geometry was given. It is read here (the last one counts, as in freeglut)
    // and taken out of the arguments: the window is sized and placed from `geometry`.
    bool geometryGiven = false;
    std::string geometryText;
    WindowGeometry geometry;
    // The value of the last -display, which is the one freeglut opens; -display stays among
    // the arguments left.
    std::optional<std::string> display;
    // Whether -indirect was given (it stays among the arguments left): freeglut then asks the
    // X server for an indirect rendering context, which a server may refuse. -direct and
    // -indirect together are an Error.
    bool indirect = false;
    // --state or --render, with the text's steps, already read and checked.
    StateUse stateUse = StateUse::None;
    std::vector<StateStep> stateSteps;
    std::string renderFile;  // --render's OUT.png
};

// Exit status for a command line that cannot be used.
constexpr int kUsageExitStatus = 2;

// text read as X reads a geometry; nullopt when it is not one, or gives a size below 1 or
// a number beyond X's 16 bits.
std::optional<WindowGeometry> parseGeometry(const std::string& text);

// Where the window goes: the parts geometry gives over the defaults, an offset from the
// right or bottom edge measured on a screen of screenWidth x screenHeight.
WindowPlace placeWindow(const WindowGeometry& geometry, const WindowPlace& defaults, int screenWidth,
                        int screenHeight);

// The display that freeglut opens, as Xlib names it: the last -display's value, or the
// DISPLAY variable's (displayVariable, which may be null) when -display is absent or empty.
// Empty when neither names one.
std::string displayToOpen(const CommandLine& commandLine, const char* displayVariable);

// Reads argv[1..argc-1]. The options of our own are removed from argv (argc is
// updated and argv[argc] stays null), leaving the program name and freeglut's
// arguments in their order. The first unusable argument makes the result an
// Error, whatever else is given (-direct after -indirect, or the other way round,
// is one); otherwise the first --help, --version or --list-states decides. A state's text
// that cannot be used is an Error "korvath: --state: ..." (or "--render: ...") naming the step.
CommandLine parseCommandLine(int& argc, char** argv);

// "korvath 1.0.0" followed by a newline.
std::string versionText();
// A short usage: what the program is, its options and freeglut's, the mouse
// and the menu in brief.
std::string usageText();
