// The popup menu tree as freeglut shows it, built from the menu table (buildMenuTree, which the
// platforms' buildMenu calls); the handlers it calls are in Menu.cpp. Two faults of freeglut 3.4's menus
// (with Mesa's software path) are worked around here: the first opening of a menu drawn at a stale size (see
// sizeMenuWindows), and a click outside the menu taken for a click on it (below).
//
// freeglut 3.4 tests a button event that reaches the program's window while a menu is open
// against the menus' places as if the event's window position were a screen position. A click
// outside the menu, at the window's own offset from the screen's corner below and right of an
// entry, therefore counted as a click on that entry: a pick of "Quit" or "Reset", or, on an
// entry with a submenu, the opening of that submenu with the menu left open. So the program's
// window's button events are corrected as Xlib reads them, before freeglut sees them (see
// onInputEvent). As a second guard, a pick of the main menu counts only when the pointer, where
// freeglut closed the menu, lies on the main menu's box, which is worked out here from the
// opening point and freeglut's layout.

#include "GLMenuTree.h"

#include <GL/freeglut.h>
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xlibint.h>
#include <X11/extensions/XI2proto.h>
// Xlib's internal header defines these as macros, which would break the standard library's.
#undef min
#undef max
#endif

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Menu.h"
#include "MenuTable.h"

namespace {
#if !defined(__EMSCRIPTEN__)
// freeglut's menu layout: this font (set on every menu, so that the measures below are the
// menu's), a border of 2 pixels around the entries, entries the font's height plus the border
// high and as wide as the widest text, a submenu's text widened by an underscore for its arrow.
void* const kMenuFont = GLUT_BITMAP_HELVETICA_18;
constexpr int kMenuBorder = 2;

int textWidth(const char* text)
{
    return glutBitmapLength(kMenuFont, reinterpret_cast<const unsigned char*>(text));
}

// The main menu's size in pixels.
int mainMenuWidth = 0;
int mainMenuHeight = 0;

// A menu's window, by freeglut's window number, and the size freeglut gives it when it opens.
struct MenuWindow {
    int window;
    int width;
    int height;
};
std::vector<MenuWindow> menuWindows;

// freeglut makes each menu's window at a first size of its own, gives it the menu's size when
// the menu first opens and draws it at once; Mesa's software path then still draws into a
// buffer of the first size, so that the first opening of each submenu showed it blank and the
// main menu without "Quit". A window's buffer takes the window's size at its next buffer swap.
// So when the main menu first opens, before freeglut shows and draws it, each menu's window is
// given its size and its buffers swapped once (the windows are not shown yet, so nothing
// appears): every opening draws at full size. Start-up pays nothing for it.
bool menuWindowsSized = false;

void sizeMenuWindows()
{
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
    const int program = glutGetWindow();
    for (const MenuWindow& m : menuWindows) {
        glutSetWindow(m.window);
        if (glutGetWindow() != 0)
            continue;  // not a menu's window: those belong to no window of the program
        XResizeWindow(glXGetCurrentDisplay(), glXGetCurrentDrawable(), static_cast<unsigned>(m.width),
                      static_cast<unsigned>(m.height));
        glutSwapBuffers();
    }
    glutSetWindow(program);
#endif
}

// Where the main menu last opened, in window pixels, and whether the pointer lay on its box
// when freeglut last closed it.
int openX = 0;
int openY = 0;
bool closedOnMainMenu = false;

// The size of a menu of count entries whose widest text (with its arrow) is widest pixels.
MenuWindow menuSize(int window, int widest, size_t count)
{
    return {window, widest + 4 * kMenuBorder,
            static_cast<int>(count) * (glutBitmapHeight(kMenuFont) + kMenuBorder) + 2 * kMenuBorder};
}

// Whether window point (x, y) lies on the main menu opened at window point (openX, openY).
// freeglut puts the menu's corner at the opening point, moved left by its width if it would
// pass the screen's right edge, and up by its height (not above the screen's top) if it would
// pass the bottom.
bool onMainMenu(int x, int y)
{
    const int windowX = glutGet(GLUT_WINDOW_X);
    const int windowY = glutGet(GLUT_WINDOW_Y);
    int left = windowX + openX;
    int top = windowY + openY;
    if (left + mainMenuWidth > glutGet(GLUT_SCREEN_WIDTH))
        left -= mainMenuWidth;
    if (top + mainMenuHeight > glutGet(GLUT_SCREEN_HEIGHT))
        top = std::max(0, top - mainMenuHeight);
    const int px = windowX + x;
    const int py = windowY + y;
    return px >= left && px < left + mainMenuWidth && py >= top && py < top + mainMenuHeight;
}

#if !defined(_WIN32)
// Whether a menu is open, as far as the events handled and read so far tell, and the program's
// window, whose button events are corrected while one is.
bool menuOpen = false;
Window programWindow = None;
Bool (*previousInputConversion)(Display*, XGenericEventCookie*, xEvent*) = nullptr;

// A window position that freeglut's test puts off every menu (menus lie on the screen, whose
// coordinates X keeps within 16 bits) and off the window, so that freeglut opens no menu there
// either: the least position an event can carry, in the X Input extension's 16.16 fixed point.
constexpr std::int32_t kOffEveryMenu = INT32_MIN;

// freeglut reads the pointer's buttons through the X Input extension (version 2) and hands each
// on to its menus and callbacks as a core event with the same positions. Every such event passes
// here as Xlib takes it off the connection, before the extension's library decodes it and before
// freeglut sees it. A press in the program's window while a menu is open is outside every menu
// (a press on a menu reaches the menu's own window), so it is moved off every menu for freeglut,
// which then only closes the menus: it neither takes it for an entry nor opens the menu again
// where the press was. A release there (the end of a drag begun in the window, which the window
// keeps) gets its screen position, which freeglut's test wants, so that a release on an entry
// picks it and one elsewhere does nothing.
Bool onInputEvent(Display* display, XGenericEventCookie* cookie, xEvent* wire)
{
    auto* const event = reinterpret_cast<xXIDeviceEvent*>(wire);
    const bool press = event->evtype == XI_ButtonPress;
    if (menuOpen && (press || event->evtype == XI_ButtonRelease) && event->event == programWindow) {
        if (press) {
            event->event_x = kOffEveryMenu;
            event->event_y = kOffEveryMenu;
            // freeglut closes the menus on it; events read with it that come after it are the
            // window's own.
            menuOpen = false;
        } else {
            event->event_x = event->root_x;
            event->event_y = event->root_y;
        }
    }
    return previousInputConversion != nullptr ? previousInputConversion(display, cookie, wire) : False;
}

// The extension's library registers its decoder when freeglut selects the extension's events
// for the program's window, which freeglut makes before any menu.
void correctButtonEvents()
{
    Display* display = glXGetCurrentDisplay();
    programWindow = glXGetCurrentDrawable();
    int opcode = 0;
    int firstEvent = 0;
    int firstError = 0;
    if (display == nullptr || programWindow == None || previousInputConversion != nullptr ||
        XQueryExtension(display, "XInputExtension", &opcode, &firstEvent, &firstError) == False)
        return;
    previousInputConversion = XESetWireToEventCookie(display, opcode, onInputEvent);
}
#endif

// freeglut reports the menu's opening before it shows and draws the main menu, and its closing,
// with the pointer's window position, before it calls the handler of a picked entry.
void menuStatus(int status, int x, int y)
{
    if (status == GLUT_MENU_IN_USE) {
        if (!menuWindowsSized) {
            sizeMenuWindows();
            menuWindowsSized = true;
        }
        openX = x;
        openY = y;
        closedOnMainMenu = false;
    } else {
        closedOnMainMenu = onMainMenu(x, y);
    }
#if !defined(_WIN32)
    menuOpen = status == GLUT_MENU_IN_USE;
#endif
}

void mainMenuPicked(int v)
{
    if (!closedOnMainMenu)
        return;  // a click outside the menu, which freeglut took for this entry
    closedOnMainMenu = false;
    mainMenuHandler()(v);
}
#else
// The page's own menu closes on a click outside it without a pick, so every pick counts.
void mainMenuPicked(int v) { mainMenuHandler()(v); }
#endif
}  // namespace

void buildMenuTree()
{
#if !defined(__EMSCRIPTEN__)
    // freeglut makes a window for each menu, numbered on from the last window made, which is
    // the program's window.
    int window = glutGetWindow();
    menuWindows.clear();
    menuWindowsSized = false;
#endif

    // freeglut attaches a submenu by its id, so every submenu is made before the main menu.
    const std::vector<MainMenuItem> items = mainMenuItems();
    std::vector<int> submenuIds(items.size(), 0);
    for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i].submenu)
            continue;
        submenuIds[i] = glutCreateMenu(items[i].rows.front()->handler);
#if !defined(__EMSCRIPTEN__)
        glutSetMenuFont(submenuIds[i], kMenuFont);
        int widest = 0;
        for (const MenuRow* row : items[i].rows)
            widest = std::max(widest, textWidth(row->entry));
        menuWindows.push_back(menuSize(++window, widest, items[i].rows.size()));
#endif
        for (const MenuRow* row : items[i].rows)
            glutAddMenuEntry(row->entry, row->value);
    }

    const int mainMenu = glutCreateMenu(mainMenuPicked);
#if !defined(__EMSCRIPTEN__)
    glutSetMenuFont(mainMenu, kMenuFont);
    int widest = 0;
    for (const MainMenuItem& item : items)
        widest = std::max(widest, textWidth(item.text) + (item.submenu ? textWidth("_") : 0));
    const MenuWindow main = menuSize(++window, widest, items.size());
    menuWindows.push_back(main);
    mainMenuWidth = main.width;
    mainMenuHeight = main.height;
#else
    (void)mainMenu;
#endif
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].submenu)
            glutAddSubMenu(items[i].text, submenuIds[i]);
        else
            glutAddMenuEntry(items[i].text, items[i].rows.front()->value);
    }
#if !defined(__EMSCRIPTEN__)
    glutMenuStatusFunc(menuStatus);
#if !defined(_WIN32)
    correctButtonEvents();
#endif
#endif
}
