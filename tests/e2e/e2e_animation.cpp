// The idle-time animations seen from outside: the textured solar system turns, the selected
// object spins, "Stop animation" freezes the picture, and Reset stops an animation and shows
// the start scene again.
// Nothing here depends on the animation's speed: the tests wait for the picture to change or
// to settle, polling screenshots.

#include "E2EHarness.h"

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

namespace e2e {
namespace {

// The cube's corners, the pyramid's apex and the house's roof apex where the start scene
// draws them.
bool startScene(const Image& img)
{
    const double cubeCorners[][3] = {{kStartScale, -kStartScale, kStartScale},
                                     {-kStartScale, kStartScale, kStartScale},
                                     {kStartScale, kStartScale, -kStartScale}};
    for (const auto& c : cubeCorners)
        if (!lineAt(img, kWhite, c))
            return false;
    const double pyramidApex[3] = {-3.0, 0.0, kStartScale};
    const double roofApex[3] = {3.0, 0.0, 3.0 * kStartScale};
    return lineAt(img, kYellow, pyramidApex) && lineAt(img, kYellow, roofApex);
}

// Waits until two screenshots in a row are identical, then takes a few more and checks that
// they still are.
constexpr int kStillScreenshots = 5;

bool settles(KorvathProcess& app, Image* last)
{
    Image previous = app.screenshot();
    if (previous.empty() || !app.waitForScreen(
                                [&previous](const Image& img) {
                                    const bool same = img.countDifferent(previous, 0) == 0;
                                    previous = img;
                                    return same;
                                },
                                kDefaultTimeout, last))
        return false;
    for (int i = 0; i < kStillScreenshots; ++i) {
        const Image img = app.screenshot();
        if (img.countDifferent(*last, 0) != 0) {
            *last = img;
            return false;
        }
    }
    return true;
}

// The sun's image is a glowing surface from orange to pale yellow: red strongest, blue
// weakest, and never the plain red of the untextured sun.
bool warm(Rgb c) { return c.r >= 200 && c.g >= 40 && c.r >= c.g && c.g >= c.b; }
bool orange(Rgb c) { return warm(c) && c.g <= 210 && c.b <= 80; }

// The sun sphere of radius 1 at the origin, seen from about 12 units, covers a disc of about
// 90 pixels radius at the window centre; the square probed lies well inside it.
constexpr int kSunPatch = 40;

double fractionAtCentre(const Image& img, bool (*color)(Rgb))
{
    int n = 0;
    for (int y = 400 - kSunPatch; y <= 400 + kSunPatch; ++y)
        for (int x = 400 - kSunPatch; x <= 400 + kSunPatch; ++x)
            if (color(img.at(x, y)))
                ++n;
    return double(n) / double((2 * kSunPatch + 1) * (2 * kSunPatch + 1));
}

// All of the centre in the sun's colours, most of it orange (the rest is pale faculae).
bool texturedSun(const Image& img)
{
    return fractionAtCentre(img, warm) > 0.98 && fractionAtCentre(img, orange) > 0.6;
}

class Animation : public E2ETest {};

TEST_F(Animation, SimpleSolarSystemShowsTheTexturedSunAndTurns)
{
    KorvathProcess app;
    ASSERT_TRUE(app.start()) << app.error();
    ASSERT_TRUE(app.waitForScreen(startScene)) << app.error();

    ASSERT_TRUE(app.pickMenu("Shading", "Texture")) << app.error();
    ASSERT_TRUE(app.pickMenu("Animation", "Simple solar system")) << app.error();
    Image frame;
    EXPECT_TRUE(app.waitForScreen(texturedSun, kDefaultTimeout, &frame))
        << app.error() << "\n  at the centre: " << fractionAtCentre(frame, warm) << " in the sun's colours, "
        << fractionAtCentre(frame, orange)
        << " orange\n  screenshot: " << saveArtifact(frame, "animation-solar-system");
    EXPECT_TRUE(keepsChanging(app, 3, &frame))
        << app.error() << "\n  screenshot: " << saveArtifact(frame, "animation-solar-system-still");
}

TEST_F(Animation, StopAnimationFreezesTheSpinningCube)
{
    KorvathProcess app;
    ASSERT_TRUE(app.start()) << app.error();
    ASSERT_TRUE(app.waitForScreen(startScene)) << app.error();

    ASSERT_TRUE(app.pickMenu("Animation", "Single object")) << app.error();
    Image frame;
    ASSERT_TRUE(keepsChanging(app, 3, &frame))
        << app.error() << "\n  screenshot: " << saveArtifact(frame, "animation-single-object");
    // Only the selected cube moves: the pyramid and the house stay where they started.
    const double pyramidApex[3] = {-3.0, 0.0, kStartScale};
    const double roofApex[3] = {3.0, 0.0, 3.0 * kStartScale};
    EXPECT_TRUE(lineAt(frame, kYellow, pyramidApex) && lineAt(frame, kYellow, roofApex))
        << "screenshot: " << saveArtifact(frame, "animation-single-object-others");

    ASSERT_TRUE(app.pickMenu("Animation", "Stop animation")) << app.error();
    EXPECT_TRUE(settles(app, &frame))
        << app.error() << "\n  screenshot: " << saveArtifact(frame, "animation-stopped");
}

// While its window is unmapped (as when iconified) a running animation takes no steps, so the
// viewer sleeps instead of keeping a core busy; mapped again, the animation goes on. Running,
// the animation takes all the processor time it is given; sleeping, the viewer takes none, so
// the bound below leaves room for a few X events and nothing more.
constexpr long kSleepingTicksPerSecond = 5;

TEST_F(Animation, AnimationSleepsWhileTheWindowIsUnmapped)
{
    KorvathProcess app;
    ASSERT_TRUE(app.start()) << app.error();
    ASSERT_TRUE(app.waitForScreen(startScene)) << app.error();
    ASSERT_TRUE(app.pickMenu("Animation", "Single object")) << app.error();
    Image frame;
    ASSERT_TRUE(keepsChanging(app, 2, &frame)) << app.error();

    ASSERT_EQ(runCommand("xdotool windowunmap --sync " + app.window().id), 0);
    // Give the viewer time to hear of it, then watch it for a second.
    std::this_thread::sleep_for(Millis(300));
    const long before = cpuTicks(app.pid());
    std::this_thread::sleep_for(Millis(1000));
    const long after = cpuTicks(app.pid());
    ASSERT_GE(before, 0);
    EXPECT_LE(after - before, kSleepingTicksPerSecond) << "the viewer kept running while unmapped";

    ASSERT_EQ(runCommand("xdotool windowmap --sync " + app.window().id), 0);
    EXPECT_TRUE(keepsChanging(app, 2, &frame))
        << app.error() << "\n  screenshot: " << saveArtifact(frame, "animation-after-map");
}

// Reset stops whichever animation runs and brings back the start scene, which then stays
// (within kResetPixelTolerance of the first frame).
TEST_F(Animation, ResetStopsTheAnimationAndShowsTheStartScene)
{
    struct Case {
        const char* name;
        const char* shading;  // chosen before the animation; null for none
        const char* animation;
    };
    const Case cases[] = {
        {"spinning cube", nullptr, "Single object"},
        {"orbiting models", nullptr, "Multiple objects"},
        {"textured solar system", "Texture", "Simple solar system"},
    };

    KorvathProcess app;
    ASSERT_TRUE(app.start()) << app.error();
    Image first;
    ASSERT_TRUE(app.waitForScreen(startScene, kDefaultTimeout, &first)) << app.error();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.shading != nullptr) {
            ASSERT_TRUE(app.pickMenu("Shading", c.shading)) << app.error();
        }
        ASSERT_TRUE(app.pickMenu("Animation", c.animation)) << app.error();
        Image frame;
        ASSERT_TRUE(keepsChanging(app, 2, &frame))
            << app.error()
            << "\n  screenshot: " << saveArtifact(frame, std::string("animation-running-") + c.name);

        ASSERT_TRUE(app.pickMenu("Reset")) << app.error();
        const auto firstFrame = [&first](const Image& img) {
            return img.countDifferent(first, kColorTolerance) <= kResetPixelTolerance;
        };
        EXPECT_TRUE(app.waitForScreen(firstFrame, kDefaultTimeout, &frame))
            << app.error() << "\n  " << frame.countDifferent(first, kColorTolerance)
            << " pixels differ from the first frame\n  screenshot: "
            << saveArtifact(frame, std::string("animation-reset-") + c.name);
        EXPECT_TRUE(settles(app, &frame))
            << app.error()
            << "\n  screenshot: " << saveArtifact(frame, std::string("animation-after-reset-") + c.name);
    }
}

}  // namespace
}  // namespace e2e
