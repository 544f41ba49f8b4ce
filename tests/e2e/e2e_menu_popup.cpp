// The popup menu itself as the user meets it: a click outside the open menu dismisses it and
// runs nothing, and a pick on the menu runs its entry wherever on the screen the menu opened.

#include "E2EHarness.h"

#include <optional>
#include <string>
#include <vector>

namespace e2e {
namespace {

class MenuPopup : public E2ETest {};

// Whether screen point (x, y) lies on the window g.
bool onWindow(const WindowGeometry& g, int x, int y)
{
    return x >= g.x && x < g.x + g.width && y >= g.y && y < g.y + g.height;
}

// freeglut takes the window position of a click made while the menu is open for a screen
// position, so the click at the window point that equals an entry's screen point, which lies
// off the menu by the window's offset on the screen, was a pick of that entry. Such a click
// must only dismiss the menu: the program keeps running and its picture stays as it was.
TEST_F(MenuPopup, AClickOutsideTheMenuRunsNoEntry)
{
    struct Case {
        const char* entry;
        int index;  // in the main menu
    };
    const Case cases[] = {{"Quit", 10}, {"Reset", 0}};

    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        KorvathProcess app;
        ASSERT_TRUE(app.start()) << app.error();
        ASSERT_EQ(mainMenu()[size_t(c.index)].label, c.entry);
        Image start;
        ASSERT_TRUE(app.waitForScreen([](const Image&) { return true; }, kDefaultTimeout, &start))
            << app.error();
        // Texture shading, which a Reset would undo.
        ASSERT_TRUE(app.pickMenu("Shading", "Texture")) << app.error();
        Image before;
        ASSERT_TRUE(app.waitForScreen(
            [&start](const Image& img) { return img.countDifferent(start, kColorTolerance) > 10000; },
            kDefaultTimeout, &before))
            << app.error() << "\n  screenshot: " << saveArtifact(before, "menu-popup-textured");

        WindowGeometry main;
        ASSERT_TRUE(app.openMenu(&main)) << app.error();
        // The entry's right end, so that the spot is off the menu whatever the window's offset.
        const int x = main.x + main.width - 10;
        const int y = menuEntryCentre(main, int(mainMenu().size()), c.index).second;
        const WindowGeometry& window = app.window();
        ASSERT_FALSE(onWindow(main, window.x + x, window.y + y)) << "the spot is on the menu";
        ASSERT_TRUE(app.click(x, y)) << app.error();
        ASSERT_TRUE(app.waitForNoMenus()) << app.error();

        // The menu opens again once the program has handled the click, if it still runs; it is
        // dismissed left of its own place, which freeglut never mistakes for the menu.
        ASSERT_TRUE(app.openMenu(&main)) << c.entry << " ran: " << app.error();
        ASSERT_TRUE(app.click(2, app.window().height - 2)) << app.error();
        ASSERT_TRUE(app.waitForNoMenus()) << app.error();
        EXPECT_TRUE(app.running()) << c.entry << " ran:" << app.error();
        Image after;
        EXPECT_TRUE(app.waitForScreen(
            [&before](const Image& img) { return img.countDifferent(before, kColorTolerance) == 0; },
            kDefaultTimeout, &after))
            << app.error() << "\n  " << after.countDifferent(before, kColorTolerance)
            << " pixels changed\n  screenshot: "
            << saveArtifact(after, std::string("menu-popup-after-") + c.entry);
    }
}

// A pick on the menu runs the entry, also where freeglut moves the menu to keep it on the
// screen: left of and above the pointer near the screen's bottom-right corner.
TEST_F(MenuPopup, QuitOnTheMenuEndsTheProgramWhereverTheMenuOpens)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int anchorX;
        int anchorY;
    };
    const Case cases[] = {
        {"the menu right of and below the pointer", {}, 40, 40},
        {"near the screen's bottom-right corner", {"-geometry", "800x800+470+215"}, 780, 780},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KorvathProcess app;
        app.setArguments(c.args);
        app.setMenuAnchor(c.anchorX, c.anchorY);
        ASSERT_TRUE(app.start()) << app.error();
        ASSERT_TRUE(app.pickMenu("Quit")) << app.error();
        const std::optional<int> status = app.waitForExit();
        ASSERT_TRUE(status.has_value()) << "korvath did not end";
        EXPECT_EQ(*status, 0);
    }
}

}  // namespace
}  // namespace e2e
