// The menu table against the menu as the user sees it (support/MenuListing.h, written out by
// hand), and the rules freeglut's menus put on it: one handler a menu, one value an entry.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Menu.h"
#include "MenuListing.h"
#include "MenuTable.h"

namespace {

TEST(MenuTableTest, ListsTheMenuAsTheUserSeesIt)
{
    const std::vector<MainMenuItem> items = mainMenuItems();
    const std::vector<MenuEntry>& shown = menuAsShown();
    ASSERT_EQ(items.size(), shown.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(shown[i].label);
        EXPECT_EQ(items[i].text, shown[i].label);
        EXPECT_EQ(items[i].submenu, !shown[i].entries.empty());
        std::vector<std::string> entries;
        for (const MenuRow* row : items[i].rows)
            entries.push_back(row->entry);
        if (items[i].submenu)
            EXPECT_EQ(entries, shown[i].entries);
        else
            EXPECT_EQ(entries, std::vector<std::string>{shown[i].label});
    }
}

// freeglut calls one handler for every entry of a menu with the entry's value, so the rows of
// a menu share their handler and no two of them share a value; and a handler serves one menu,
// since the value alone does not say which menu it came from.
TEST(MenuTableTest, EachMenuHasOneHandlerOfItsOwnAndOneValueAnEntry)
{
    std::set<MenuHandler> handlers;
    const MenuHandler main = mainMenuHandler();
    ASSERT_NE(main, nullptr);
    handlers.insert(main);
    std::set<int> mainValues;
    for (const MainMenuItem& item : mainMenuItems()) {
        SCOPED_TRACE(item.text);
        ASSERT_FALSE(item.rows.empty());
        if (!item.submenu) {
            EXPECT_EQ(item.rows.front()->handler, main);
            EXPECT_TRUE(mainValues.insert(item.rows.front()->value).second) << "a value twice";
            continue;
        }
        const MenuHandler handler = item.rows.front()->handler;
        EXPECT_TRUE(handlers.insert(handler).second) << "a handler of another menu";
        std::set<int> values;
        for (const MenuRow* row : item.rows) {
            SCOPED_TRACE(row->entry);
            EXPECT_EQ(row->handler, handler);
            EXPECT_TRUE(values.insert(row->value).second) << "a value twice";
        }
    }
}

TEST(MenuTableTest, FindsARowByItsTextsOnly)
{
    struct Case {
        const char* submenu;
        const char* entry;
        const char* label;  // null: no such row
    };
    const Case cases[] = {
        {"", "Reset", "Reset"},
        {"", "Quit", "Quit"},
        {"Culling", "OpenGL back-face & depth buffer", "Culling > OpenGL back-face & depth buffer"},
        {"VCS Transformations", "Clipping Far", "VCS Transformations > Clipping Far"},
        {"Lighting", "Rotate x", "Lighting > Rotate x"},
        {"Shading", "Reset", nullptr},
        {"", "Texture", nullptr},
        {"Culling", "No Culling", nullptr},
        {"Select Object", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.submenu) + " / " + c.entry);
        const MenuRow* row = findMenuRow(c.submenu, c.entry);
        if (c.label == nullptr) {
            EXPECT_EQ(row, nullptr);
            continue;
        }
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(menuRowLabel(*row), c.label);
    }
    EXPECT_EQ(findMenuRow("", "Reset")->handler, &mainMenu);
    EXPECT_TRUE(submenuRows("").empty()) << "the main menu's own entries are not a submenu";
    EXPECT_TRUE(submenuRows("Quit").empty());
}

}  // namespace
