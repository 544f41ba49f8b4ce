#pragma once
// The GLUT subset's side facing the page: what the window system delivers (frames, mouse,
// resizes, menu picks) and what it asks of the page (a context, a frame, a canvas size). Glut.cpp
// keeps the window's state and calls the program's callbacks; the page's binding
// (GlutBrowser.cpp) implements the requests below and forwards the page's events to the
// deliver* functions. Sizes and positions are in canvas pixels, y down, as GLUT's.

#include <string>

namespace kglut {

// ---- requests to the page, implemented by the binding --------------------------------------
// Makes the drawing context for a canvas of this size; false when the browser gives none.
bool platformCreateWindow(const char* title, int width, int height);
void platformSetTitle(const char* title);
// Sets the canvas's size in pixels.
void platformResize(int width, int height);
// Asks for one call of deliverFrame at the next animation frame (several asks, one call).
void platformRequestFrame();
// Milliseconds since the page started.
double platformNow();
// Hands control to the page's event loop.
void platformMainLoop();

// ---- events from the page ------------------------------------------------------------------
// One animation frame: the idle callback, if any, then the display callback if a redisplay was
// asked for. Asks for the next frame while there is work left.
void deliverFrame();
// A button press or release. The button a menu is attached to opens the menu instead, in the
// page, and reaches no mouse callback.
void deliverMouse(int button, int state, int x, int y);
// The pointer moved; reaches the motion callback while a button is held.
void deliverMotion(int x, int y);
// The canvas has a new size: the reshape callback (or the default viewport), then a redraw.
void deliverReshape(int width, int height);
// An entry of a menu was picked: that menu's callback with the entry's value, then a redraw.
// False when there is no such menu.
bool deliverMenuPick(int menu, int value);
// The menu opened (true) or closed, at this pointer position.
void deliverMenuStatus(bool inUse, int x, int y);
// The window became visible (GLUT_FULLY_RETAINED) or hidden (GLUT_HIDDEN).
void deliverWindowStatus(int state);
// The drawing context was lost: from now until it is back, no frame is drawn and no event
// above reaches the program (a size is kept for then); a button held is taken as released.
void deliverContextLost();
// The context is back, current and holding the GL subset's objects again: the window is shaped
// and drawn again, as it was before the loss.
void deliverContextRestored();

// The menu attached to the button, as JSON: {"menu":ID,"entries":[E,...]} where E is
// {"label":TEXT,"value":N} for an entry and {"label":TEXT,"submenu":{...}} for a submenu; "null"
// when none is attached.
std::string menuTreeJson(int button);

}  // namespace kglut
