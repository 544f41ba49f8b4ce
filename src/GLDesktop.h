#pragma once
// The viewer on an X11 desktop, beside what freeglut does itself:
// - displayProblem asks, before anything is created, whether the X display opens
//   and offers OpenGL (GLX), and indirectRenderingProblem whether it makes the
//   indirect context -indirect asks for, so that a failure gets one message that helps;
// - setWindowIdentity gives the window its WM_CLASS ("korvath", "Korvath"), its
//   _NET_WM_PID with WM_CLIENT_MACHINE and its icon (_NET_WM_ICON), so that a
//   taskbar ties the window to the desktop entry and shows the icon;
// - exitWhenWindowIsGone ends the program with a message and status 1 when
//   another program destroys the window or the display's connection breaks (a
//   gallery being written then says that it is incomplete); freeglut itself
//   would run on without a window, or die of a raw X error. The window
//   manager's close (freeglut destroys the window itself, then exits with
//   status 0) is told apart through freeglut's close callback.
// Without X11 (a Windows build) the checks pass and the rest does nothing.

#include <string>
#include <vector>

struct RgbaImage;

// Opens /dev/null onto each of the standard descriptors 0, 1 and 2 that is closed, so
// that no file or connection the program opens later takes one of their numbers (the X
// connection on 1 would receive every message printed).
void keepStandardStreamsOpen();

// Empty when the display displayName (as displayToOpen in CommandLine.h gives it; empty
// for none) opens and offers GLX; otherwise what is wrong, starting "no X display" when
// none opens. nameGiven says whether the name came from -display, for the message when
// there is none. The connection stays open until closeDisplayCheck: an X server that resets
// when its last client leaves would otherwise reset just as freeglut connects, and refuse it.
std::string displayProblem(const std::string& displayName, bool nameGiven);
// For -indirect, after displayProblem found the display usable: empty when the X server
// makes an indirect OpenGL context, otherwise one sentence saying that it offers none and to
// run without -indirect. (freeglut would end the program with a raw X error instead; a
// current X server refuses indirect contexts unless it was started to allow them.)
std::string indirectRenderingProblem(const std::string& displayName);
// Closes the connection displayProblem opened; call it once freeglut has its own.
void closeDisplayCheck();

// What to do about a display problem, for a program installed anywhere.
extern const char* const kDisplayAdvice;

// For the current window (just created); icons of any sizes, largest last.
void setWindowIdentity(const std::vector<RgbaImage>& icons);

// From now on, the current window's destruction by another program or a
// broken connection to its display ends the program with a message on
// standard error and exit status 1. A normal exit is not affected, nor the
// window manager's close, which ends the program with status 0 (this sets the
// current window's close callback).
void exitWhenWindowIsGone();
