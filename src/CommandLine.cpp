#include "CommandLine.h"

#include <cstring>

namespace {

// freeglut's options that take the next argument as their value; that value is
// freeglut's, even when it begins with "--".
bool takesFreeglutValue(const char* arg)
{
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
    CommandLine result;
    result.action = CommandAction::Error;
    result.error = "korvath: " + message + " (try 'korvath --help')";
    return result;
}

}  // namespace

CommandLine parseCommandLine(int& argc, char** argv)
{
    CommandLine result;
    bool geometry = false;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        CommandLine next;
        if (takesFreeglutValue(arg)) {
            if (i + 1 >= argc) {
                next = failure(std::string("option '") + arg + "' needs a value");
            } else {
                geometry = geometry || std::strcmp(arg, "-geometry") == 0;
                argv[kept++] = argv[i];
                argv[kept++] = argv[++i];
                continue;
            }
        } else if (freeglutFlag(arg)) {
            argv[kept++] = argv[i];
            continue;
        } else if (std::strcmp(arg, "--help") == 0) {
            next.action = CommandAction::ShowHelp;
        } else if (std::strcmp(arg, "--version") == 0) {
            next.action = CommandAction::ShowVersion;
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
    argc = kept;
    argv[argc] = nullptr;
    result.geometryGiven = geometry;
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
           "                    index.html contact sheet, and exit (always 800 x 800)\n"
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
           "from the installed share/korvath/texture/ beside the program's bin/ folder.\n"
           "\n"
           "New to it? The tour walks through a first session in eleven steps: docs/tour.md\n"
           "in the source tree, installed as share/doc/korvath/tour.md beside the program's\n"
           "bin/ folder (/usr/share/doc/korvath/tour.md from the Debian package).\n";
}
