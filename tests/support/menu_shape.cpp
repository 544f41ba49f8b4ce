// Prints the popup menu's shape for the soak (tests/soak/run.sh), which picks entries by their
// position on the screen: one line per main-menu item, in order, with the number of entries of
// its submenu (0 for an entry of the main menu itself) and its text, then the submenu's entry
// texts in order, all separated by tabs.

#include <cstdio>

#include "MenuTable.h"

int main()
{
    for (const MainMenuItem& item : mainMenuItems()) {
        std::printf("%zu\t%s", item.submenu ? item.rows.size() : static_cast<size_t>(0), item.text);
        if (item.submenu)
            for (const MenuRow* row : item.rows)
                std::printf("\t%s", row->entry);
        std::printf("\n");
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
