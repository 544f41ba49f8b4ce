// Process entry: console, window, menu, one-time set-up, callbacks, main loop.

#include <GL/freeglut.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "CommandLine.h"
#include "Gallery.h"
#include "Korvath.h"
#include "Menu.h"

#ifndef _WIN32
namespace {
// freeglut ends the process with a terse message when there is no display;
// say what to do instead. (On Windows there is always a desktop.)
bool displayNamed(int argc, char** argv)
{
    const char* env = std::getenv("DISPLAY");
    if (env != nullptr && env[0] != '\0')
        return true;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-display") == 0)
            return true;
    return false;
}
}  // namespace
#endif

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::setvbuf(stderr, nullptr, _IONBF, 0);

    // The gallery's option is the program's own; it is taken out first so that
    // the rest of our options are read from what remains.
    const GalleryOption gallery = takeGalleryOption(argc, argv);
    if (!gallery.error.empty()) {
        std::fprintf(stderr, "korvath: %s (try 'korvath --help')\n", gallery.error.c_str());
        return kUsageExitStatus;
    }

    // Our own options are answered, and removed, before freeglut reads the rest;
    // none of them needs a display.
    const CommandLine commandLine = parseCommandLine(argc, argv);
    switch (commandLine.action) {
    case CommandAction::ShowHelp:
        std::fputs(usageText().c_str(), stdout);
        return 0;
    case CommandAction::ShowVersion:
        std::fputs(versionText().c_str(), stdout);
        return 0;
    case CommandAction::Error:
        std::fprintf(stderr, "%s\n", commandLine.error.c_str());
        return kUsageExitStatus;
    case CommandAction::Run:
        break;
    }

#ifndef _WIN32
    if (!displayNamed(argc, argv)) {
        std::fprintf(stderr, "korvath: no X display (DISPLAY is not set). Run it on a desktop, "
                             "or use scripts/run.sh, which starts a virtual display.\n");
        return 1;
    }
#endif

    std::string galleryError;
    if (gallery.requested && !prepareGalleryDir(gallery.dir, &galleryError)) {
        std::fprintf(stderr, "korvath: %s\n", galleryError.c_str());
        return 1;
    }

    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB | GLUT_DEPTH);
    glutInitWindowPosition(100, 100);
    glutInitWindowSize(winWidth, winHeight);
    glutCreateWindow("Korvath (Dunmere)");

    menu();
    init();

    if (gallery.requested)
        return runGallery(gallery.dir);

    glutDisplayFunc(display);
    glutMotionFunc(mouseMotionFcn);
    glutMouseFunc(mouseActionFcn);
    glutReshapeFunc(reshape);
    glutAttachMenu(GLUT_RIGHT_BUTTON);

    glutMainLoop();
    return 0;
}
