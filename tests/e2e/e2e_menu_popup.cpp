// The popup menu itself as the user meets it: every menu shows all its entries the first time
// it opens, a click outside the open menu dismisses it and runs nothing, and a pick on the menu
// runs its entry wherever on the screen the menu opened.

#include "E2EHarness.h"

#include <chrono>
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

// freeglut draws a menu's entries as black text on a grey face (the entry under the pointer on
// white) inside a 2-pixel border, in rows of equal height.
constexpr int kMenuBorder = 2;
constexpr Rgb kMenuFace{179, 179, 179};
constexpr Rgb kMenuHighlight{255, 255, 255};

// Whether each of the count rows of the menu image shows an entry: mostly face, with text on it.
// A menu drawn into a buffer of another size shows black instead.
std::string missingRows(const Image& menu, int count)
{
    std::string missing;
    const int rowHeight = (menu.height - 2 * kMenuBorder) / count;
    const int width = menu.width - 2 * kMenuBorder;
    for (int i = 0; i < count; ++i) {
        const int top = kMenuBorder + i * rowHeight;
        const int face = menu.countNear(kMenuFace, kColorTolerance, kMenuBorder, top, width, rowHeight) +
                         menu.countNear(kMenuHighlight, kColorTolerance, kMenuBorder, top, width, rowHeight);
        const int text = menu.countNear(kBlack, kColorTolerance, kMenuBorder, top, width, rowHeight);
        if (2 * face < width * rowHeight || text < 20)
            missing += " " + std::to_string(i);
    }
    return missing;
}

// The menu is drawn as it is shown, so the wait only covers the X server's delay; the pointer
// does not move meanwhile, since a move draws the menu again.
constexpr Millis kMenuDrawTimeout{5000};

// The first opening of the main menu and of each submenu shows every entry: freeglut sizes a
// menu's window when it first opens, and a first drawing at the window's old size showed the
// submenus blank and the main menu without its last rows.
TEST_F(MenuPopup, EveryMenuShowsAllItsEntriesTheFirstTimeItOpens)
{
    KorvathProcess app;
    ASSERT_TRUE(app.start()) << app.error();
    const std::vector<MenuEntry>& menu = mainMenu();

    WindowGeometry main;
    ASSERT_TRUE(app.openMenu(&main)) << app.error();
    Image shot;
    const auto shows = [&](const WindowGeometry& g, int count) {
        const auto whole = [&](const Image& img) { return missingRows(img, count).empty(); };
        const auto deadline = std::chrono::steady_clock::now() + kMenuDrawTimeout;
        for (;;) {
            shot = app.screenshotOf(g);
            if (!shot.empty() && whole(shot))
                return true;
            if (std::chrono::steady_clock::now() > deadline)
                return false;
        }
    };
    EXPECT_TRUE(shows(main, int(menu.size())))
        << "rows without their entry:" << missingRows(shot, int(menu.size()))
        << "\n  screenshot: " << saveArtifact(shot, "menu-popup-first-main");

    WindowGeometry previous;
    for (size_t i = 0; i < menu.size(); ++i) {
        if (menu[i].entries.empty())
            continue;
        SCOPED_TRACE(menu[i].label);
        // Hovering the entry opens its submenu, for the first time.
        const auto [x, y] = menuEntryCentre(main, int(menu.size()), int(i));
        ASSERT_TRUE(app.pointerAt(x - app.window().x, y - app.window().y)) << app.error();
        WindowGeometry sub;
        ASSERT_TRUE(app.waitForNewMenu({main.id, previous.id}, &sub)) << app.error();
        const int count = int(menu[i].entries.size());
        EXPECT_TRUE(shows(sub, count))
            << "rows without their entry:" << missingRows(shot, count)
            << "\n  screenshot: " << saveArtifact(shot, "menu-popup-first-" + std::to_string(i));
        previous = sub;
    }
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

// The same fault over the whole menu: a click at the window point that equals a screen point
// of any entry (on an entry with a submenu it opened that submenu and left the menu open), or
// that lies just beside the menu, closes every menu and runs nothing. Each spot is off the menu
// and on the window; the menu opens at the same place before every click.
TEST_F(MenuPopup, EveryClickOffTheOpenMenuOnlyClosesIt)
{
    KorvathProcess app;
    app.setMenuAnchor(200, 200);
    ASSERT_TRUE(app.start()) << app.error();
    const std::vector<MenuEntry>& menu = mainMenu();
    const int count = int(menu.size());
    Image start;
    ASSERT_TRUE(app.waitForScreen([](const Image&) { return true; }, kDefaultTimeout, &start)) << app.error();
    // Texture shading, which a Reset would undo.
    ASSERT_TRUE(app.pickMenu("Shading", "Texture")) << app.error();
    Image before;
    ASSERT_TRUE(app.waitForScreen(
        [&start](const Image& img) { return img.countDifferent(start, kColorTolerance) > 10000; },
        kDefaultTimeout, &before))
        << app.error();

    WindowGeometry main;
    ASSERT_TRUE(app.openMenu(&main)) << app.error();
    const WindowGeometry& window = app.window();
    const auto offMenu = [&](int x, int y) {
        return !onWindow(main, window.x + x, window.y + y) && x < window.width && y < window.height;
    };
    // Window points on every entry's row of screen points, at its right end (off the menu
    // whatever the window's offset) and in its middle where that is off the menu; then one
    // right of the menu and one below it.
    std::vector<std::pair<int, int>> spots;
    for (int i = 0; i < count; ++i) {
        const int y = menuEntryCentre(main, count, i).second;
        ASSERT_TRUE(offMenu(main.x + main.width - 4, y))
            << "the spot for " << menu[size_t(i)].label << " is on the menu";
        spots.emplace_back(main.x + main.width - 4, y);
        if (offMenu(main.x + main.width / 2, y))
            spots.emplace_back(main.x + main.width / 2, y);
    }
    spots.emplace_back(main.x + main.width + 6, main.y + main.height / 2);
    spots.emplace_back(main.x + main.width / 2, main.y + main.height + 6);

    bool first = true;
    for (const auto& [x, y] : spots) {
        SCOPED_TRACE("click at window point (" + std::to_string(x) + ", " + std::to_string(y) + ")");
        if (!first) {
            ASSERT_TRUE(app.openMenu(&main)) << app.error();
        }
        first = false;
        ASSERT_TRUE(app.click(x, y)) << app.error();
        ASSERT_TRUE(app.waitForNoMenus()) << app.error();
        ASSERT_TRUE(app.running()) << "an entry ran:" << app.error();
    }
    // No entry ran meanwhile: the picture is still the textured one.
    Image after;
    EXPECT_TRUE(app.waitForScreen(
        [&before](const Image& img) { return img.countDifferent(before, kColorTolerance) == 0; },
        kDefaultTimeout, &after))
        << app.error() << "\n  " << after.countDifferent(before, kColorTolerance)
        << " pixels changed\n  screenshot: " << saveArtifact(after, "menu-popup-off-menu");

    // The menu still picks, from a submenu and from the main menu.
    ASSERT_TRUE(app.pickMenu("Shading", "No shading")) << app.error();
    Image wire;
    EXPECT_TRUE(app.waitForScreen(
        [&before](const Image& img) { return img.countDifferent(before, kColorTolerance) > 10000; },
        kDefaultTimeout, &wire))
        << app.error() << "\n  screenshot: " << saveArtifact(wire, "menu-popup-off-menu-then-wire");
    ASSERT_TRUE(app.pickMenu("Quit")) << app.error();
    const std::optional<int> status = app.waitForExit();
    ASSERT_TRUE(status.has_value()) << "korvath did not end";
    EXPECT_EQ(*status, 0);
}

// A pick on the menu runs the entry, also where freeglut moves the menu to keep it on the
// screen (left of and above the pointer near the screen's bottom-right corner), and anywhere
// along the entry's row: near its left end and 3 pixels from the menu's right edge, which is on
// the row only when the menu's box is taken as wide as freeglut makes it (widened for the
// submenus' arrows).
TEST_F(MenuPopup, QuitOnTheMenuEndsTheProgramWhereverTheMenuOpens)
{
    struct Placement {
        const char* name;
        std::vector<std::string> args;
        int anchorX;
        int anchorY;
    };
    const Placement placements[] = {
        {"the menu right of and below the pointer", {}, 40, 40},
        {"near the screen's bottom-right corner", {"-geometry", "800x800+470+215"}, 780, 780},
    };
    // Where on the row the click lands, from the menu's left and right edges.
    struct Spot {
        const char* name;
        bool fromRight;
        int inset;
    };
    const Spot spots[] = {{"near the row's left end", false, 10}, {"at the row's right end", true, 3}};
    const std::vector<MenuEntry>& menu = mainMenu();
    const int quit = int(menu.size()) - 1;
    ASSERT_EQ(menu[size_t(quit)].label, "Quit");

    for (const Placement& p : placements) {
        for (const Spot& spot : spots) {
            SCOPED_TRACE(std::string(p.name) + ", " + spot.name);
            KorvathProcess app;
            app.setArguments(p.args);
            app.setMenuAnchor(p.anchorX, p.anchorY);
            ASSERT_TRUE(app.start()) << app.error();
            WindowGeometry main;
            ASSERT_TRUE(app.openMenu(&main)) << app.error();
            const int x = spot.fromRight ? main.x + main.width - spot.inset : main.x + spot.inset;
            const int y = menuEntryCentre(main, int(menu.size()), quit).second;
            ASSERT_TRUE(app.click(x - app.window().x, y - app.window().y)) << app.error();
            const std::optional<int> status = app.waitForExit();
            ASSERT_TRUE(status.has_value()) << "korvath did not end";
            EXPECT_EQ(*status, 0);
        }
    }
}

}  // namespace
}  // namespace e2e
