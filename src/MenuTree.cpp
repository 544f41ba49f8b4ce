// The popup menu tree as freeglut shows it, built from the menu table; the
// handlers it calls are in Menu.cpp.

#include <GL/freeglut.h>

#include <cstddef>
#include <vector>

#include "Menu.h"
#include "MenuTable.h"

void menu()
{
    // freeglut attaches a submenu by its id, so every submenu is made before the main menu.
    const std::vector<MainMenuItem> items = mainMenuItems();
    std::vector<int> submenuIds(items.size(), 0);
    for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i].submenu)
            continue;
        submenuIds[i] = glutCreateMenu(items[i].rows.front()->handler);
        for (const MenuRow* row : items[i].rows)
            glutAddMenuEntry(row->entry, row->value);
    }

    glutCreateMenu(mainMenuHandler());
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].submenu)
            glutAddSubMenu(items[i].text, submenuIds[i]);
        else
            glutAddMenuEntry(items[i].text, items[i].rows.front()->value);
    }
}
