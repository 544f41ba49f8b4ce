#pragma once
// The viewer's own command-line options, read before freeglut sees the
// arguments. Options of our own begin with "--"; freeglut's are the ones it
// documents (-display NAME, -geometry WxH+X+Y, -direct, -indirect, -iconic,
// -gldebug, -sync) and are passed on untouched. Any other argument, an option
// or a stray word, is an error. parseCommandLine removes what it consumed, so
// argv can go straight to glutInit afterwards.

#include <string>

// What main does after reading the command line.
enum class CommandAction {
    Run,          // open the window and run the viewer
    ShowHelp,     // print usageText() to standard output, exit 0
    ShowVersion,  // print versionText() to standard output, exit 0
    Error,        // print CommandLine::error to standard error, exit 2
};

struct CommandLine {
    CommandAction action = CommandAction::Run;
    // One line naming the offending argument and how to get help (for Error).
    std::string error;
    // Whether freeglut's -geometry is among the arguments left.
    bool geometryGiven = false;
};

// Exit status for a command line that cannot be used.
constexpr int kUsageExitStatus = 2;

// Reads argv[1..argc-1]. The options of our own are removed from argv (argc is
// updated and argv[argc] stays null), leaving the program name and freeglut's
// arguments in their order. The first unusable argument makes the result an
// Error, whatever else is given; otherwise the first --help or --version decides.
CommandLine parseCommandLine(int& argc, char** argv);

// "korvath 1.0.0" followed by a newline.
std::string versionText();
// A short usage: what the program is, its options and freeglut's, the mouse
// and the menu in brief.
std::string usageText();
