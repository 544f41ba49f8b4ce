// The window state of the GLUT subset: callbacks, redisplay and idle, menus, glutGet.

#include "Glut.h"

#include <GL/freeglut.h>

#include <cstdio>
#include <string>
#include <vector>

namespace kglut {
namespace {

constexpr int kButtons = 3;

struct MenuEntry {
    std::string label;
    int value = 0;
    int submenu = 0;  // a submenu's id, or 0 for an entry
};

struct Menu {
    void (*callback)(int) = nullptr;
    std::vector<MenuEntry> entries;
};

struct Window {
    bool initialised = false;
    int id = 0;  // 0 until the window exists; GLUT has one window here
    unsigned int displayMode = GLUT_RGB | GLUT_SINGLE;
    int initX = -1;
    int initY = -1;
    int initWidth = 300;  // GLUT's default size
    int initHeight = 300;
    int width = 0;
    int height = 0;

    void (*display)() = nullptr;
    void (*reshape)(int, int) = nullptr;
    void (*mouse)(int, int, int, int) = nullptr;
    void (*motion)(int, int) = nullptr;
    void (*idle)() = nullptr;
    void (*menuStatus)(int, int, int) = nullptr;
    void (*windowStatus)(int) = nullptr;

    bool redisplay = false;
    // The drawing context is lost: nothing is drawn and no event reaches the program.
    bool contextLost = false;
    bool buttonDown[kButtons] = {};
    // Menus by id - 1; the current menu is the one entries are added to.
    std::vector<Menu> menus;
    int currentMenu = 0;
    int attachedMenu[kButtons] = {};
};

Window& window()
{
    static Window w;
    return w;
}

Menu* menuById(int id)
{
    Window& w = window();
    if (id < 1 || id > static_cast<int>(w.menus.size()))
        return nullptr;
    return &w.menus[static_cast<size_t>(id - 1)];
}

bool validButton(int button) { return button >= 0 && button < kButtons; }

void askForFrame()
{
    if (window().id != 0)
        platformRequestFrame();
}

void appendJsonString(std::string& out, const std::string& text)
{
    out += '"';
    for (const char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

// depth guards against a menu that is (by mistake) its own submenu.
void appendMenuJson(std::string& out, int id, int depth)
{
    const Menu* m = menuById(id);
    if (m == nullptr || depth > 8) {
        out += "null";
        return;
    }
    out += "{\"menu\":" + std::to_string(id) + ",\"entries\":[";
    for (size_t i = 0; i < m->entries.size(); ++i) {
        const MenuEntry& e = m->entries[i];
        if (i > 0)
            out += ',';
        out += "{\"label\":";
        appendJsonString(out, e.label);
        if (e.submenu != 0) {
            out += ",\"submenu\":";
            appendMenuJson(out, e.submenu, depth + 1);
        } else {
            out += ",\"value\":" + std::to_string(e.value);
        }
        out += '}';
    }
    out += "]}";
}

}  // namespace

// ---- start-up and the window ---------------------------------------------------------------

void glutInit(int* /*argc*/, char** /*argv*/) { window().initialised = true; }
void glutInitDisplayMode(unsigned int mode) { window().displayMode = mode; }

void glutInitWindowSize(int width, int height)
{
    window().initWidth = width;
    window().initHeight = height;
}

void glutInitWindowPosition(int x, int y)
{
    window().initX = x;
    window().initY = y;
}

int glutCreateWindow(const char* title)
{
    Window& w = window();
    if (w.id != 0) {
        std::fprintf(stderr, "korvath: this page has one window only\n");
        return 0;
    }
    if (!platformCreateWindow(title, w.initWidth, w.initHeight))
        return 0;
    w.id = 1;
    w.width = w.initWidth;
    w.height = w.initHeight;
    // A new window is shaped and drawn once it is shown, as GLUT does.
    w.redisplay = true;
    return w.id;
}

int glutGetWindow() { return window().id; }
void glutSetWindowTitle(const char* title) { platformSetTitle(title); }

void glutReshapeWindow(int width, int height)
{
    if (window().id == 0 || width < 1 || height < 1)
        return;
    platformResize(width, height);
    deliverReshape(width, height);
}

void glutMainLoop()
{
    Window& w = window();
    if (w.id == 0)
        return;
    deliverReshape(w.width, w.height);
    if (w.windowStatus != nullptr)
        w.windowStatus(GLUT_FULLY_RETAINED);
    platformMainLoop();
}

int glutGet(unsigned int what)
{
    const Window& w = window();
    switch (what) {
    case GLUT_INIT_STATE:
        return w.initialised ? 1 : 0;
    case GLUT_WINDOW_X:
    case GLUT_WINDOW_Y:
        return 0;
    case GLUT_WINDOW_WIDTH:
        return w.width;
    case GLUT_WINDOW_HEIGHT:
        return w.height;
    case GLUT_WINDOW_RED_SIZE:
    case GLUT_WINDOW_GREEN_SIZE:
    case GLUT_WINDOW_BLUE_SIZE:
        return w.id != 0 ? 8 : 0;
    case GLUT_WINDOW_ALPHA_SIZE:
    case GLUT_WINDOW_STENCIL_SIZE:
        return 0;
    case GLUT_WINDOW_DEPTH_SIZE:
        return w.id != 0 && (w.displayMode & GLUT_DEPTH) != 0 ? 24 : 0;
    case GLUT_WINDOW_DOUBLEBUFFER:
        return w.id != 0 && (w.displayMode & GLUT_DOUBLE) != 0 ? 1 : 0;
    case GLUT_INIT_WINDOW_X:
        return w.initX;
    case GLUT_INIT_WINDOW_Y:
        return w.initY;
    case GLUT_INIT_WINDOW_WIDTH:
        return w.initWidth;
    case GLUT_INIT_WINDOW_HEIGHT:
        return w.initHeight;
    case GLUT_INIT_DISPLAY_MODE:
        return static_cast<int>(w.displayMode);
    case GLUT_ELAPSED_TIME:
        return static_cast<int>(platformNow());
    default:
        std::fprintf(stderr, "korvath: glutGet(0x%04x) is not part of this build\n", what);
        return -1;
    }
}

// ---- callbacks -----------------------------------------------------------------------------

void glutDisplayFunc(void (*callback)()) { window().display = callback; }
void glutReshapeFunc(void (*callback)(int, int)) { window().reshape = callback; }
void glutMouseFunc(void (*callback)(int, int, int, int)) { window().mouse = callback; }
void glutMotionFunc(void (*callback)(int, int)) { window().motion = callback; }
void glutMenuStatusFunc(void (*callback)(int, int, int)) { window().menuStatus = callback; }
void glutWindowStatusFunc(void (*callback)(int)) { window().windowStatus = callback; }

void glutIdleFunc(void (*callback)())
{
    window().idle = callback;
    if (callback != nullptr)
        askForFrame();
}

// ---- drawing requests ----------------------------------------------------------------------

void glutPostRedisplay()
{
    window().redisplay = true;
    askForFrame();
}

// The page shows what was drawn when the frame's callback returns.
void glutSwapBuffers() {}

// ---- menus ---------------------------------------------------------------------------------

int glutCreateMenu(void (*callback)(int))
{
    Window& w = window();
    Menu m;
    m.callback = callback;
    w.menus.push_back(m);
    w.currentMenu = static_cast<int>(w.menus.size());
    return w.currentMenu;
}

int glutGetMenu() { return window().currentMenu; }

void glutSetMenu(int menu)
{
    if (menuById(menu) != nullptr)
        window().currentMenu = menu;
}

void glutAddMenuEntry(const char* label, int value)
{
    Menu* m = menuById(window().currentMenu);
    if (m != nullptr)
        m->entries.push_back({label, value, 0});
}

void glutAddSubMenu(const char* label, int submenu)
{
    Menu* m = menuById(window().currentMenu);
    if (m != nullptr && menuById(submenu) != nullptr)
        m->entries.push_back({label, 0, submenu});
}

void glutAttachMenu(int button)
{
    if (validButton(button))
        window().attachedMenu[button] = window().currentMenu;
}

void glutDetachMenu(int button)
{
    if (validButton(button))
        window().attachedMenu[button] = 0;
}

// ---- events from the page ------------------------------------------------------------------

void deliverFrame()
{
    Window& w = window();
    // The frame asked for is drawn once the context is back.
    if (w.contextLost)
        return;
    if (w.idle != nullptr)
        w.idle();
    if (w.redisplay && w.display != nullptr) {
        w.redisplay = false;
        w.display();
    }
    if (w.idle != nullptr || (w.redisplay && w.display != nullptr))
        askForFrame();
}

void deliverMouse(int button, int state, int x, int y)
{
    Window& w = window();
    if (w.contextLost || !validButton(button) || (state != GLUT_DOWN && state != GLUT_UP))
        return;
    if (w.attachedMenu[button] != 0)
        return;
    // A release without its press (it began outside the canvas) is not delivered.
    if (state == GLUT_UP && !w.buttonDown[button])
        return;
    w.buttonDown[button] = state == GLUT_DOWN;
    if (w.mouse != nullptr)
        w.mouse(button, state, x, y);
}

void deliverMotion(int x, int y)
{
    Window& w = window();
    if (w.contextLost)
        return;
    bool held = false;
    for (const bool down : w.buttonDown)
        held = held || down;
    if (held && w.motion != nullptr)
        w.motion(x, y);
}

void deliverReshape(int width, int height)
{
    Window& w = window();
    if (w.id == 0 || width < 1 || height < 1)
        return;
    w.width = width;
    w.height = height;
    // The program is told the size it has when the context is back.
    if (w.contextLost)
        return;
    if (w.reshape != nullptr)
        w.reshape(width, height);
    else
        glViewport(0, 0, width, height);
    glutPostRedisplay();
}

bool deliverMenuPick(int menu, int value)
{
    const Menu* m = menuById(menu);
    if (m == nullptr || m->callback == nullptr || window().contextLost)
        return false;
    // GLUT calls a menu's callback with that menu current.
    window().currentMenu = menu;
    m->callback(value);
    // The window is drawn again once the menu has gone, as after GLUT's own popup.
    glutPostRedisplay();
    return true;
}

void deliverMenuStatus(bool inUse, int x, int y)
{
    Window& w = window();
    if (!w.contextLost && w.menuStatus != nullptr)
        w.menuStatus(inUse ? GLUT_MENU_IN_USE : GLUT_MENU_NOT_IN_USE, x, y);
}

void deliverWindowStatus(int state)
{
    Window& w = window();
    if (w.contextLost)
        return;
    if (w.windowStatus != nullptr)
        w.windowStatus(state);
    if (state != GLUT_HIDDEN)
        glutPostRedisplay();
}

void deliverContextLost()
{
    Window& w = window();
    w.contextLost = true;
    // Its release may come while the context is lost, and would not be delivered; a drag ends
    // with the loss, and the next press begins afresh.
    for (bool& down : w.buttonDown)
        down = false;
}

void deliverContextRestored()
{
    Window& w = window();
    if (!w.contextLost)
        return;
    w.contextLost = false;
    // The program sets its viewport and projection for the window's size again, and the same
    // view is drawn: what the program holds did not change while the context was away.
    deliverReshape(w.width, w.height);
}

std::string menuTreeJson(int button)
{
    std::string out;
    if (!validButton(button) || window().attachedMenu[button] == 0)
        return "null";
    appendMenuJson(out, window().attachedMenu[button], 0);
    return out;
}

}  // namespace kglut
