#pragma once
// What the program asks of the window system, apart from the drawing: a redisplay, the idle
// callback of an animation, and the popup menu. freeglut provides it natively (GLPlatform); in
// the browser build the same GLPlatform runs over the page's GLUT subset. Until one is
// installed, as in the unit tests, every request does nothing, as it would without a window.
// The mouse callbacks (mouseActionFcn, mouseMotionFcn) take the program's own button values
// (Korvath.h); the platform hands its events over in them.

class Platform {
public:
    // Asks for the window to be drawn again; nothing before a window exists.
    virtual void redisplay() = 0;
    // Runs callback whenever there is nothing else to do; null stops it.
    virtual void setIdle(void (*callback)()) = 0;
    // Builds the popup menu tree from the menu table and attaches it to the right button.
    virtual void buildMenu() = 0;

protected:
    // A platform lives for the whole run, and none is destroyed through this interface.
    ~Platform() = default;
};

// The platform installed, or one that does nothing.
Platform& platform();
// Installs p (not owned; it must outlive every request), or the one that does nothing for null.
void setPlatform(Platform* p);
