// Start-up of the real viewer: its window, its first frame, start-up without the texture
// images, a drag straight after start, and Quit.

#include "E2EHarness.h"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace e2e {
namespace {

const char* const kTextureFiles[] = {"mandrill.bmp", "sun.bmp",  "earth.bmp",
                                     "moon.bmp",     "draw.bmp", "icecream.bmp"};

struct AxisSample {
    const char* name;
    Rgb color;
    double point[3];
};

// Points on the world axes where no model's outline crosses them in the start-up view (the
// cube's nearest vertical edge hides the negative z axis below z = -0.8).
const AxisSample kAxisSamples[] = {
    {"x axis, positive side", kRed, {1.5, 0.0, 0.0}},   {"x axis, negative side", kRed, {-1.5, 0.0, 0.0}},
    {"y axis, positive side", kGreen, {0.0, 2.5, 0.0}}, {"y axis, negative side", kGreen, {0.0, -1.5, 0.0}},
    {"z axis, positive side", kBlue, {0.0, 0.0, 2.5}},  {"z axis, negative side", kBlue, {0.0, 0.0, -0.5}},
};

bool axesVisible(const Image& img)
{
    for (const AxisSample& s : kAxisSamples)
        if (!lineAt(img, s.color, s.point))
            return false;
    return true;
}

// Explains which expectation on the first frame a screenshot misses.
void expectFirstFrame(const Image& img)
{
    ASSERT_EQ(img.width, 800);
    ASSERT_EQ(img.height, 800);
    for (const AxisSample& s : kAxisSamples) {
        SCOPED_TRACE(s.name);
        EXPECT_TRUE(lineAt(img, s.color, s.point)) << "expected " << s.color << " near the projected point";
    }
    // The background is black: the corners, and most of the window.
    const std::pair<int, int> corners[] = {{0, 0}, {799, 0}, {0, 799}, {799, 799}};
    for (const auto& [x, y] : corners)
        EXPECT_EQ(img.at(x, y), kBlack) << "corner " << x << ", " << y;
    EXPECT_GT(img.countNear(kBlack, 0), 800 * 800 * 9 / 10);
}

class Startup : public E2ETest {};

TEST_F(Startup, WindowHasTitlePositionAndSize)
{
    KorvathProcess app;
    ASSERT_TRUE(app.start()) << app.error();

    std::string title;
    ASSERT_EQ(runCommand("xdotool getwindowname " + app.window().id, &title), 0);
    EXPECT_EQ(title, "Korvath (Dunmere)\n");
    EXPECT_EQ(app.window().x, 100);
    EXPECT_EQ(app.window().y, 100);
    EXPECT_EQ(app.window().width, 800);
    EXPECT_EQ(app.window().height, 800);
}

TEST_F(Startup, FirstFrameShowsColoredAxesOnBlack)
{
    KorvathProcess app;
    ASSERT_TRUE(app.start()) << app.error();

    Image frame;
    const bool drawn = app.waitForScreen(axesVisible, kDefaultTimeout, &frame);
    expectFirstFrame(frame);
    if (!drawn || HasFailure()) {
        ADD_FAILURE() << app.error() << "\n  screenshot: " << saveArtifact(frame, "startup-first-frame");
    }

    // The images are read relative to the working directory, here the source tree.
    for (const char* file : kTextureFiles) {
        const bool present = std::filesystem::exists(KorvathProcess::sourceDir() + "/texture/" + file);
        if (present) {
            EXPECT_EQ(app.output().find(missingMessage(file)), std::string::npos) << file;
        } else {
            EXPECT_TRUE(app.waitForOutput(missingMessage(file))) << app.error();
        }
    }
}

TEST_F(Startup, StartsWithoutTextureImages)
{
    struct Case {
        const char* name;
        bool makeTextureDir;
    };
    const Case cases[] = {
        {"no texture directory", false},
        {"empty texture directory", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        ASSERT_FALSE(dir.path().empty());
        if (c.makeTextureDir) {
            ASSERT_TRUE(std::filesystem::create_directory(dir.path() + "/texture"));
        }

        KorvathProcess app(dir.path());
        ASSERT_TRUE(app.start()) << app.error();

        // Every image is reported, in the order they are read.
        size_t previous = 0;
        for (const char* file : kTextureFiles) {
            ASSERT_TRUE(app.waitForOutput(missingMessage(file))) << app.error();
            const std::string out = app.output();
            const size_t at = out.find(missingMessage(file));
            EXPECT_GE(at, previous) << file << " reported out of order:\n" << out;
            EXPECT_EQ(out.find(missingMessage(file), at + 1), std::string::npos) << file << " reported twice";
            previous = at;
        }

        Image frame;
        const bool drawn = app.waitForScreen(axesVisible, kDefaultTimeout, &frame);
        expectFirstFrame(frame);
        if (!drawn || HasFailure()) {
            ADD_FAILURE() << app.error() << "\n  screenshot: "
                          << saveArtifact(frame,
                                          std::string("startup-") + (c.makeTextureDir ? "empty" : "none"));
        }
        EXPECT_TRUE(app.running());
    }
}

// At start a drag scales the selected object, the cube: each motion event left of the press
// point adds 0.02 to its half-edge of 0.8.
TEST_F(Startup, LeftDragRightAfterStartScalesTheCube)
{
    const double cornerAtStart[3] = {0.8, -0.8, 0.8};
    const double cornerAfterTenSteps[3] = {1.0, -1.0, 1.0};

    KorvathProcess app;
    ASSERT_TRUE(app.start()) << app.error();

    Image frame;
    const auto startCube = [&](const Image& img) {
        return lineAt(img, kWhite, cornerAtStart) && !lineAt(img, kWhite, cornerAfterTenSteps);
    };
    ASSERT_TRUE(app.waitForScreen(startCube, kDefaultTimeout, &frame))
        << app.error() << "\n  screenshot: " << saveArtifact(frame, "startup-cube-before-drag");

    // Ten motion events, all left of the press point.
    ASSERT_TRUE(app.drag(700, 700, {690, 680, 670, 660, 650, 640, 630, 620, 610, 600})) << app.error();

    const auto grownCube = [&](const Image& img) {
        return lineAt(img, kWhite, cornerAfterTenSteps) && !lineAt(img, kWhite, cornerAtStart, {}, 1);
    };
    EXPECT_TRUE(app.waitForScreen(grownCube, kDefaultTimeout, &frame))
        << app.error() << "\n  screenshot: " << saveArtifact(frame, "startup-cube-after-drag");
}

TEST_F(Startup, QuitEndsTheProgramWithStatusZero)
{
    KorvathProcess app;
    ASSERT_TRUE(app.start()) << app.error();
    ASSERT_TRUE(app.waitForScreen(axesVisible)) << app.error();

    ASSERT_TRUE(app.pickMenu("Quit")) << app.error();
    const std::optional<int> status = app.waitForExit();
    ASSERT_TRUE(status.has_value()) << app.error();
    EXPECT_EQ(*status, 0) << app.errorOutput();
}

}  // namespace
}  // namespace e2e
