#include "GLDesktop.h"

#include "GalleryInterrupt.h"
#include "Icon.h"

#ifndef _WIN32

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xlibint.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// The display check's connection, open until freeglut has its own.
Display* checkedDisplay = nullptr;

// The window watched by exitWhenWindowIsGone; None once the program is ending
// on its own (its window closed through the window manager, or an exit).
Window watchedWindow = None;
int glxErrorBase = 0;
// GLX's error number for a drawable that does not exist (GLXBadDrawable), after its base.
constexpr int kGlxBadDrawable = 2;
Bool (*previousDestroyConversion)(Display*, XEvent*, xEvent*) = nullptr;
XErrorHandler previousErrorHandler = nullptr;

// Only async-signal-safe calls: this runs inside Xlib, with its lock held.
[[noreturn]] void endWith(const char* message)
{
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, message, std::strlen(message));
    // A gallery being written is left incomplete, and says so.
    abandonGalleryRun();
    _exit(1);
}

constexpr const char* kWindowGone = "korvath: the window was closed by another program; exiting\n";

// Every DestroyNotify passes here as Xlib takes it off the connection. freeglut
// ignores the event, so without this the program would run on with no window.
Bool onDestroyNotify(Display* display, XEvent* event, xEvent* wire)
{
    const Bool converted =
        previousDestroyConversion != nullptr ? previousDestroyConversion(display, event, wire) : False;
    if (watchedWindow != None && event->type == DestroyNotify &&
        event->xdestroywindow.window == watchedWindow)
        endWith(kWindowGone);
    return converted;
}

// A drawing request that reaches the window after it is gone fails before its
// DestroyNotify is read; that failure means the same.
int onXError(Display* display, XErrorEvent* error)
{
    const bool aboutWindow = error->error_code == BadWindow || error->error_code == BadDrawable ||
                             (glxErrorBase != 0 && error->error_code == glxErrorBase + kGlxBadDrawable);
    if (watchedWindow != None && aboutWindow && error->resourceid == watchedWindow)
        endWith(kWindowGone);
    return previousErrorHandler != nullptr ? previousErrorHandler(display, error) : 0;
}

int onIOError(Display* /*display*/)
{
    endWith("korvath: the connection to the X display was lost; exiting\n");
}

void stopWatching() { watchedWindow = None; }

}  // namespace

const char* const kDisplayAdvice =
    "korvath: it needs an X display with OpenGL (GLX): set DISPLAY, pass -display NAME, "
    "or run it under xvfb-run (xvfb-run -a -s '-screen 0 1280x1024x24' korvath ...).";

void keepStandardStreamsOpen()
{
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lowest free number is fd itself, as the ones below it are open by now.
        const int opened = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
}

std::string displayProblem(const std::string& displayName, bool nameGiven)
{
    closeDisplayCheck();
    if (displayName.empty())
        return nameGiven ? "no X display (-display names none, and DISPLAY is not set)"
                         : "no X display (DISPLAY is not set)";
    Display* display = XOpenDisplay(displayName.c_str());
    if (display == nullptr)
        return "no X display: failed to open display '" + displayName + "'";
    int errorBase = 0;
    int eventBase = 0;
    if (glXQueryExtension(display, &errorBase, &eventBase) == False) {
        XCloseDisplay(display);
        return "the X display '" + displayName + "' offers no OpenGL (no GLX extension)";
    }
    checkedDisplay = display;
    return {};
}

namespace {
// Set by onContextError when the X server refuses the context asked for.
bool contextRefused = false;

int onContextError(Display* /*display*/, XErrorEvent* /*error*/)
{
    contextRefused = true;
    return 0;
}
}  // namespace

std::string indirectRenderingProblem(const std::string& displayName)
{
    Display* display = checkedDisplay;
    if (display == nullptr)
        return {};
    // A visual of the kind the window asks for; without one freeglut says what is missing.
    int attributes[] = {GLX_RGBA, GLX_DOUBLEBUFFER, GLX_DEPTH_SIZE, 1, None};
    XVisualInfo* visual = glXChooseVisual(display, DefaultScreen(display), attributes);
    if (visual == nullptr)
        return {};
    // The server answers the request with an error, which Xlib would print and die of; it is
    // caught here instead, with nothing else pending on this connection.
    XSync(display, False);
    contextRefused = false;
    const XErrorHandler previous = XSetErrorHandler(onContextError);
    GLXContext context = glXCreateContext(display, visual, nullptr, False);
    XSync(display, False);
    const bool refused = contextRefused || context == nullptr;
    if (context != nullptr) {
        glXDestroyContext(display, context);
        XSync(display, False);
    }
    XSetErrorHandler(previous);
    XFree(visual);
    if (!refused)
        return {};
    return "the X display '" + displayName +
           "' offers no indirect OpenGL rendering; run korvath without -indirect";
}

void closeDisplayCheck()
{
    if (checkedDisplay != nullptr)
        XCloseDisplay(checkedDisplay);
    checkedDisplay = nullptr;
}

void setWindowIdentity(const std::vector<RgbaImage>& icons)
{
    Display* display = glXGetCurrentDisplay();
    const Window window = glXGetCurrentDrawable();
    if (display == nullptr || window == None)
        return;

    // The instance and class names; the desktop entry's StartupWMClass names the class.
    char instance[] = "korvath";
    char windowClass[] = "Korvath";
    XClassHint hint;
    hint.res_name = instance;
    hint.res_class = windowClass;
    XSetClassHint(display, window, &hint);

    // The process that owns the window, with the machine it runs on, as the
    // window-manager conventions ask for together.
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) == 0) {
        XChangeProperty(display, window, XA_WM_CLIENT_MACHINE, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<unsigned char*>(host), static_cast<int>(std::strlen(host)));
        const unsigned long pid = static_cast<unsigned long>(getpid());
        XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
    }

    // Each icon as its width, its height and its pixels in ARGB, one 32-bit
    // value each, which Xlib takes as an array of long.
    std::vector<unsigned long> data;
    for (const RgbaImage& icon : icons) {
        data.push_back(static_cast<unsigned long>(icon.width));
        data.push_back(static_cast<unsigned long>(icon.height));
        for (std::size_t i = 0; i + 3 < icon.pixels.size(); i += 4)
            data.push_back((static_cast<unsigned long>(icon.pixels[i + 3]) << 24) |
                           (static_cast<unsigned long>(icon.pixels[i]) << 16) |
                           (static_cast<unsigned long>(icon.pixels[i + 1]) << 8) |
                           static_cast<unsigned long>(icon.pixels[i + 2]));
    }
    if (!data.empty())
        XChangeProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(data.data()),
                        static_cast<int>(data.size()));
    XFlush(display);
}

void exitWhenWindowIsGone()
{
    Display* display = glXGetCurrentDisplay();
    const Window window = glXGetCurrentDrawable();
    if (display == nullptr || window == None)
        return;
    watchedWindow = window;
    int eventBase = 0;
    if (glXQueryExtension(display, &glxErrorBase, &eventBase) == False)
        glxErrorBase = 0;
    previousDestroyConversion = XESetWireToEvent(display, DestroyNotify, onDestroyNotify);
    previousErrorHandler = XSetErrorHandler(onXError);
    XSetIOErrorHandler(onIOError);
    // The window manager's close (its close button): freeglut announces it before it destroys
    // the window, closes the display and exits with status 0, all on the program's own account.
    glutCloseFunc(stopWatching);
    // freeglut destroys the window itself at exit, after this handler has run
    // (handlers run in reverse order of registration, and freeglut's came first).
    std::atexit(stopWatching);
}

#else

const char* const kDisplayAdvice = "";

void keepStandardStreamsOpen() {}

std::string displayProblem(const std::string& /*displayName*/, bool /*nameGiven*/) { return {}; }

std::string indirectRenderingProblem(const std::string& /*displayName*/) { return {}; }

void closeDisplayCheck() {}

void setWindowIdentity(const std::vector<RgbaImage>& /*icons*/) {}

void exitWhenWindowIsGone() {}

#endif
