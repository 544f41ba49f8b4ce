#pragma once
// The popup menu as one table: every entry the user can pick, in the order the menu shows it,
// with the handler and value a pick calls. The main menu's own entries ("Reset", "Quit") have
// an empty submenu text; a submenu's rows follow each other, and the submenus stand in the main
// menu in the order of their first rows. menu() builds the popup tree from this table; the
// gallery's steps, the tests that drive the handlers and the soak's picks take their entries
// from it too.

#include <string>
#include <string_view>
#include <vector>

using MenuHandler = void (*)(int);

struct MenuRow {
    const char* submenu;  // "" for an entry of the main menu itself
    const char* entry;
    MenuHandler handler;  // called with value when the entry is picked
    int value;
};

// Every row, in menu order.
const std::vector<MenuRow>& menuRows();

// One item of the main menu, in order: one of its own entries (its one row) or a submenu
// (its rows, in order).
struct MainMenuItem {
    const char* text;  // the entry's or the submenu's text
    bool submenu = false;
    std::vector<const MenuRow*> rows;
};
std::vector<MainMenuItem> mainMenuItems();

// The handler of the main menu's own entries; freeglut gives each menu one handler.
MenuHandler mainMenuHandler();

// The row with these texts (submenu "" for an entry of the main menu), or null.
const MenuRow* findMenuRow(std::string_view submenu, std::string_view entry);

// The rows of a submenu, in order; empty for a text that names none.
std::vector<const MenuRow*> submenuRows(std::string_view submenu);

// "Submenu > Entry", or the entry alone for an entry of the main menu.
std::string menuRowLabel(const MenuRow& row);
