#include "CommandLine.h"

#include <cstring>

namespace {

// freeglut's options that take the next argument as their value; that value is
// freeglut's, even when it begins with "--".
bool takesFreeglutValue(const char* arg)
{
    return std::strcmp(arg, "-display") == 0 || std::strcmp(arg, "-geometry") == 0;
}

CommandLine failure(const std::string& message)
{
    CommandLine result;
    result.action = CommandAction::Error;
    result.error = "korvath: " + message + " (try 'korvath --help')";
    return result;
}

}  // namespace

CommandLine parseCommandLine(int& argc, char** argv)
{
    CommandLine result;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strncmp(arg, "--", 2) != 0) {
            argv[kept++] = argv[i];
            if (takesFreeglutValue(arg) && i + 1 < argc)
                argv[kept++] = argv[++i];
            continue;
        }
        // Ours: consumed whatever it is. Options that take a value read it here
        // from argv[i + 1] (and skip it), or report it missing.
        CommandLine next;
        if (std::strcmp(arg, "--help") == 0)
            next.action = CommandAction::ShowHelp;
        else if (std::strcmp(arg, "--version") == 0)
            next.action = CommandAction::ShowVersion;
        else
            next = failure(std::string("unknown option '") + arg + "'");
        // An argument we cannot use always wins; otherwise the first request does.
        if (next.action == CommandAction::Error ? result.action != CommandAction::Error
                                                : result.action == CommandAction::Run)
            result = next;
    }
    argc = kept;
    argv[argc] = nullptr;
    return result;
}

std::string versionText() { return std::string("korvath ") + KORVATH_VERSION + "\n"; }

std::string usageText()
{
    return "Usage: korvath [OPTION] [FREEGLUT OPTION]...\n"
           "An interactive 3-D viewer for learning the graphics pipeline: a cube, a pyramid\n"
           "and a house, transformed, culled, shaded and textured by hand and by OpenGL.\n"
           "\n"
           "Options:\n"
           "  --help            print this help and exit\n"
           "  --version         print the version and exit\n"
           "  --gallery DIR     render every scene and mode to PNG files in DIR, with an\n"
           "                    index.html contact sheet, and exit\n"
           "\n"
           "freeglut options (passed on to the window system):\n"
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
           "from the installed share/korvath/texture/ beside the program's bin/ folder.\n";
}
