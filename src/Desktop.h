#pragma once
// The viewer on an X11 desktop, beside what freeglut does itself:
// - displayProblem asks, before anything is created, whether the X display opens
//   and offers OpenGL (GLX), so that a failure gets one message that helps;
// - setWindowIdentity gives the window its WM_CLASS ("korvath", "Korvath"), its
//   _NET_WM_PID with WM_CLIENT_MACHINE and its icon (_NET_WM_ICON), so that a
//   taskbar ties the window to the desktop entry and shows the icon;
// - exitWhenWindowIsGone ends the program with a message and status 1 when
//   another program destroys the window or the display's connection breaks (a
//   gallery being written then says that it is incomplete); freeglut itself
//   would run on without a window, or die of a raw X error.
// Without X11 (a Windows build) the checks pass and the rest does nothing.

#include <string>
#include <vector>

struct RgbaImage;

// Empty when the display named displayName (or by DISPLAY when null) opens and
// offers GLX; otherwise what is wrong, starting "no X display" when none opens.
std::string displayProblem(const char* displayName);

// What to do about a display problem, for a program installed anywhere.
extern const char* const kDisplayAdvice;

// For the current window (just created); icons of any sizes, largest last.
void setWindowIdentity(const std::vector<RgbaImage>& icons);

// From now on, the current window's destruction by another program or a
// broken connection to its display ends the program with a message on
// standard error and exit status 1. A normal exit is not affected.
void exitWhenWindowIsGone();
