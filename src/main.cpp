// Process entry: console, window, menu, one-time set-up, callbacks, main loop.

#include <GL/freeglut.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "GLDesktop.h"
#include "GLGallery.h"
#include "GLPlatform.h"
#include "Icon.h"
#include "Korvath.h"
#include "Menu.h"

namespace {
// Writes text to standard output; a write that fails (a full disk, a closed
// pipe) is reported and makes the exit status 1.
int printAndExit(const std::string& text)
{
    errno = 0;
    if (std::fputs(text.c_str(), stdout) == EOF || std::fflush(stdout) != 0) {
        const int err = errno;
        std::fprintf(stderr, "korvath: cannot write to standard output: %s\n",
                     err != 0 ? std::strerror(err) : "write error");
        return 1;
    }
    return 0;
}

// The window's icons, drawn from the textures as the installed icon is.
std::vector<RgbaImage> windowIcons()
{
    std::vector<RgbaImage> icons;
    for (const int size : {32, 64, 128})
        icons.push_back(drawIcon(pix[1], pix[6], pix[4], size));
    return icons;
}
}  // namespace

int main(int argc, char** argv)
{
    keepStandardStreamsOpen();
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
        return printAndExit(usageText());
    case CommandAction::ShowVersion:
        return printAndExit(versionText());
    case CommandAction::ListStates:
        return printAndExit(galleryStateList());
    case CommandAction::Error:
        std::fprintf(stderr, "%s\n", commandLine.error.c_str());
        return kUsageExitStatus;
    case CommandAction::Run:
        break;
    }
    if (gallery.requested && commandLine.stateUse != StateUse::None) {
        std::fprintf(stderr, "korvath: --gallery renders its own states and takes no --state or --render "
                             "(try 'korvath --help')\n");
        return kUsageExitStatus;
    }
    // The gallery's frames and file names are all 800 x 800.
    if (gallery.requested && commandLine.geometryGiven) {
        std::fprintf(stderr,
                     "korvath: --gallery renders at %d x %d and takes no -geometry "
                     "(try 'korvath --help')\n",
                     winWidth, winHeight);
        return kUsageExitStatus;
    }

    // freeglut ends the process with a terse line when the display is missing,
    // refuses the connection or has no OpenGL; say what to do instead, before
    // anything (the gallery's folder) is made.
    const std::string displayName = displayToOpen(commandLine, std::getenv("DISPLAY"));
    const std::string displayError = displayProblem(displayName, commandLine.display.has_value());
    if (!displayError.empty()) {
        std::fprintf(stderr, "korvath: %s.\n%s\n", displayError.c_str(), kDisplayAdvice);
        return 1;
    }
    const std::string indirectError =
        commandLine.indirect ? indirectRenderingProblem(displayName) : std::string();
    if (!indirectError.empty()) {
        std::fprintf(stderr, "korvath: %s.\n", indirectError.c_str());
        return 1;
    }

    if (gallery.requested)
        holdGalleryInterruptions();

    glutInit(&argc, argv);
    closeDisplayCheck();
    // The window's place from -geometry over the defaults; an offset from the right or
    // bottom edge needs the screen's size, which freeglut knows once it is connected.
    WindowPlace defaults;
    defaults.x = 100;
    defaults.y = 100;
    defaults.width = winWidth;
    defaults.height = winHeight;
    const WindowPlace place =
        placeWindow(commandLine.geometry, defaults, glutGet(GLUT_SCREEN_WIDTH), glutGet(GLUT_SCREEN_HEIGHT));
    glutInitWindowPosition(place.x, place.y);
    glutInitWindowSize(place.width, place.height);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB | GLUT_DEPTH);
    glutCreateWindow("Korvath (Dunmere)");
    // A window larger than GL can draw into crashes the driver at the first frame; nothing
    // has been drawn yet.
    GLint largest[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, largest);
    if (largest[0] > 0 && largest[1] > 0 && (place.width > largest[0] || place.height > largest[1])) {
        std::fprintf(stderr, "korvath: -geometry '%s': this display draws at most %d x %d pixels\n",
                     commandLine.geometryText.c_str(), static_cast<int>(largest[0]),
                     static_cast<int>(largest[1]));
        return kUsageExitStatus;
    }
    exitWhenWindowIsGone();

    // Redisplay, idle and the menu through freeglut, from the menu's building on.
    installGLPlatform();
    menu();
    init();
    setWindowIdentity(windowIcons());

    if (gallery.requested)
        return runGallery(gallery.dir);

    if (commandLine.stateUse != StateUse::None) {
        // The steps' clicks and the 2-D view need the window's size now, before the first
        // reshape event brings it.
        reshape(place.width, place.height);
        if (commandLine.stateUse == StateUse::Render)
            return renderState(commandLine.stateSteps, commandLine.renderFile);
        // A frame after every pick, as the main loop would draw one.
        StateProgress progress;
        applyStateSteps(commandLine.stateSteps, progress, drawFrame);
    }

    glutDisplayFunc(display);
    glutMotionFunc(mouseMotionFcn);
    glutMouseFunc(glutMouseAction);
    glutReshapeFunc(reshape);
    glutWindowStatusFunc(windowStatus);
    glutAttachMenu(GLUT_RIGHT_BUTTON);

    glutMainLoop();
    return 0;
}
