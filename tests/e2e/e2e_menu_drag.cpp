// Menu commands and left-button drags as the user gives them: entries are picked by their
// place in the popup menu, drags are real button presses and pointer moves. Checked on
// screen: the scale drag, a world-frame move of the pyramid, a swing of the camera, texture
// mapping, and Reset bringing back the first frame.
// World points are projected with the start camera unless a test moves the camera.

#include "E2EHarness.h"

#include "Matrix.h"
#include "RGBpixmap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace e2e {
namespace {

// Where drags start: low in the window, clear of the menu's anchor.
constexpr int kPressX = 400;
constexpr int kPressY = 700;

// n positions stepping by step from the press point; every one is a motion event.
std::vector<int> steps(int n, int step)
{
    std::vector<int> xs;
    for (int i = 1; i <= n; ++i)
        xs.push_back(kPressX + i * step);
    return xs;
}

// Two silhouette corners of the cube of half-edge h at the origin.
bool cubeWithHalfEdge(const Image& img, double h, const ViewCamera& camera = {})
{
    const double corners[][3] = {{h, -h, h}, {-h, h, h}};
    for (const auto& c : corners)
        if (!lineAt(img, kWhite, c, camera))
            return false;
    return true;
}

// The pyramid's apex and base corners with its origin at (x, 0, 0).
bool pyramidAt(const Image& img, double x, const ViewCamera& camera = {})
{
    const double points[][3] = {{x, 0.0, kStartScale},
                                {x - kStartScale, -kStartScale, -kStartScale},
                                {x + kStartScale, -kStartScale, -kStartScale},
                                {x + kStartScale, kStartScale, -kStartScale},
                                {x - kStartScale, kStartScale, -kStartScale}};
    for (const auto& p : points)
        if (!lineAt(img, kYellow, p, camera))
            return false;
    return true;
}

bool startScene(const Image& img) { return cubeWithHalfEdge(img, kStartScale) && pyramidAt(img, -3.0); }

class MenuDrag : public E2ETest {};

// At start the drag scales the cube by 0.02 per motion event: up while the pointer is left of
// the press point, down while it is right of it, whichever way the pointer last moved.
TEST_F(MenuDrag, ScaleDragFollowsTheSideOfThePressPoint)
{
    struct Case {
        const char* name;
        std::vector<int> xs;
        double halfEdgeBefore;
        double halfEdgeAfter;
    };
    const Case cases[] = {
        {"right of the press point, out and back",
         {420, 440, 460, 480, 500, 490, 470, 450, 430, 410},
         0.8,
         0.6},
        {"left of the press point", steps(10, -10), 0.6, 0.8},
        {"left again", steps(10, -10), 0.8, 1.0},
    };

    KorvathProcess app;
    ASSERT_TRUE(app.start()) << app.error();
    Image frame;
    ASSERT_TRUE(app.waitForScreen(startScene, kDefaultTimeout, &frame))
        << app.error() << "\n  screenshot: " << saveArtifact(frame, "menu-drag-start");

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(app.drag(kPressX, kPressY, c.xs)) << app.error();
        const auto scaled = [&c](const Image& img) {
            const double old[3] = {c.halfEdgeBefore, -c.halfEdgeBefore, c.halfEdgeBefore};
            return cubeWithHalfEdge(img, c.halfEdgeAfter) && !lineAt(img, kWhite, old, {}, 1);
        };
        EXPECT_TRUE(app.waitForScreen(scaled, kDefaultTimeout, &frame))
            << app.error()
            << "\n  screenshot: " << saveArtifact(frame, std::string("menu-drag-scale-") + c.name);
    }
}

// WCS "Translate z" moves along the world x axis, 0.02 per motion event, and only the
// selected object.
TEST_F(MenuDrag, WcsTranslateZMovesTheSelectedPyramidAlongX)
{
    KorvathProcess app;
    ASSERT_TRUE(app.start()) << app.error();
    ASSERT_TRUE(app.waitForScreen(startScene)) << app.error();

    ASSERT_TRUE(app.pickMenu("Select Object", "Pyramid")) << app.error();
    ASSERT_TRUE(app.pickMenu("WCS Transformations", "Translate z")) << app.error();
    ASSERT_TRUE(app.drag(kPressX, kPressY, steps(25, -10))) << app.error();

    const double oldApex[3] = {-3.0, 0.0, kStartScale};
    const auto moved = [&](const Image& img) {
        return pyramidAt(img, -2.5) && !lineAt(img, kYellow, oldApex, {}, 1) &&
               cubeWithHalfEdge(img, kStartScale);
    };
    Image frame;
    EXPECT_TRUE(app.waitForScreen(moved, kDefaultTimeout, &frame))
        << app.error() << "\n  screenshot: " << saveArtifact(frame, "menu-drag-pyramid-moved");
}

// VCS "Rotate z" swings the eye about the line through the reference point parallel to the
// world x axis, 0.5 degrees per motion event; the camera keeps looking at the origin.
TEST_F(MenuDrag, VcsRotateZSwingsTheEyeAboutX)
{
    constexpr int kEvents = 20;
    const double angle = kEvents * 0.5 * kPi / 180.0;
    ViewCamera swung;
    swung.eye[1] = 5.0 * std::cos(angle) - 10.0 * std::sin(angle);
    swung.eye[2] = 10.0 * std::cos(angle) + 5.0 * std::sin(angle);

    KorvathProcess app;
    ASSERT_TRUE(app.start()) << app.error();
    ASSERT_TRUE(app.waitForScreen(startScene)) << app.error();

    ASSERT_TRUE(app.pickMenu("VCS Transformations", "Rotate z")) << app.error();
    ASSERT_TRUE(app.drag(kPressX, kPressY, steps(kEvents, -10))) << app.error();

    const double startApex[3] = {-3.0, 0.0, kStartScale};
    const auto swungView = [&](const Image& img) {
        return cubeWithHalfEdge(img, kStartScale, swung) && pyramidAt(img, -3.0, swung) &&
               !lineAt(img, kYellow, startApex, {}, 1);
    };
    Image frame;
    EXPECT_TRUE(app.waitForScreen(swungView, kDefaultTimeout, &frame))
        << app.error() << "\n  screenshot: " << saveArtifact(frame, "menu-drag-camera-swung");
}

// A front face of the cube in texture mode: its corners in drawing order carry the texture
// coordinates (0, 0), (0, 1), (1, 1), (1, 0), so the point with coordinates (s, t) is
// corner0 + s (corner3 - corner0) + t (corner1 - corner0).
struct TexturedFace {
    const char* name;
    const char* image;
    double corner0[3];
    double corner1[3];
    double corner3[3];
};

const TexturedFace kTexturedFaces[] = {
    {"top z = +1", "texture/mandrill.bmp", {1, -1, 1}, {1, 1, 1}, {-1, -1, 1}},
    {"side x = +1", "texture/icecream.bmp", {1, -1, -1}, {1, 1, -1}, {1, -1, 1}},
    {"side y = +1", "texture/moon.bmp", {-1, 1, -1}, {-1, 1, 1}, {1, 1, -1}},
};

// Texture coordinates probed on every face. The face centres, and (0.75, 0.25) on the top
// face, are left out: the axes run in front of them from the cube towards the eye.
struct TexCoord {
    double s;
    double t;
};
const TexCoord kFaceProbes[] = {{0.25, 0.25}, {0.25, 0.5}, {0.25, 0.75}, {0.5, 0.25},
                                {0.5, 0.75},  {0.75, 0.5}, {0.75, 0.75}};

// A window pixel covers about two texels, and its centre lies up to a pixel from the
// projected point, so its texel is looked for in a small neighbourhood.
constexpr double kTexCoordSlack = 0.012;

bool texelNear(const RGBpixmap& pix, double s, double t, Rgb color)
{
    const auto index = [](double u, int n) { return std::clamp(int(std::floor(u * n)), 0, n - 1); };
    for (int row = index(t - kTexCoordSlack, pix.nRows); row <= index(t + kTexCoordSlack, pix.nRows); ++row)
        for (int col = index(s - kTexCoordSlack, pix.nCols); col <= index(s + kTexCoordSlack, pix.nCols);
             ++col) {
            const mRGB& texel = pix.at(row, col);
            if (nearColor({texel.r, texel.g, texel.b}, color, kColorTolerance))
                return true;
        }
    return false;
}

TEST_F(MenuDrag, TextureShowsEachFrontFaceItsImage)
{
    RGBpixmap images[std::size(kTexturedFaces)];
    for (size_t i = 0; i < std::size(kTexturedFaces); ++i)
        ASSERT_EQ(images[i].readBMPFile(KorvathProcess::sourceDir() + "/" + kTexturedFaces[i].image), 1)
            << kTexturedFaces[i].image;

    const auto probePixel = [](const TexturedFace& f, const TexCoord& tc) {
        double p[3];
        for (int k = 0; k < 3; ++k)
            p[k] = kStartScale * (f.corner0[k] + tc.s * (f.corner3[k] - f.corner0[k]) +
                                  tc.t * (f.corner1[k] - f.corner0[k]));
        return project(ViewCamera{}, p);
    };
    const auto faceMatches = [&](const Image& img, size_t i, const TexCoord& tc) {
        const std::optional<WindowPoint> w = probePixel(kTexturedFaces[i], tc);
        return w && texelNear(images[i], tc.s, tc.t, img.at(int(w->x), int(w->y)));
    };
    const auto textured = [&](const Image& img) {
        for (size_t i = 0; i < std::size(kTexturedFaces); ++i)
            for (const TexCoord& tc : kFaceProbes)
                if (!faceMatches(img, i, tc))
                    return false;
        return true;
    };

    KorvathProcess app;
    ASSERT_TRUE(app.start()) << app.error();
    ASSERT_TRUE(app.waitForScreen(startScene)) << app.error();

    // Back faces culled and the depth buffer on, so each front face shows whole.
    ASSERT_TRUE(app.pickMenu("Culling", "OpenGL back-face & depth buffer")) << app.error();
    ASSERT_TRUE(app.pickMenu("Shading", "Texture")) << app.error();
    Image frame;
    const bool shown = app.waitForScreen(textured, kDefaultTimeout, &frame);
    for (size_t i = 0; i < std::size(kTexturedFaces); ++i)
        for (const TexCoord& tc : kFaceProbes) {
            SCOPED_TRACE(std::string(kTexturedFaces[i].name) + " at (" + std::to_string(tc.s) + ", " +
                         std::to_string(tc.t) + ")");
            const std::optional<WindowPoint> w = probePixel(kTexturedFaces[i], tc);
            ASSERT_TRUE(w.has_value());
            EXPECT_TRUE(faceMatches(frame, i, tc)) << "pixel " << frame.at(int(w->x), int(w->y))
                                                   << " is not a texel of " << kTexturedFaces[i].image;
        }
    if (!shown || HasFailure())
        ADD_FAILURE() << app.error() << "\n  screenshot: " << saveArtifact(frame, "menu-drag-texture");
}

// Reset after drags on the cube, the pyramid and the camera and changes of culling and
// shading brings back the first frame, within kResetPixelTolerance.
TEST_F(MenuDrag, ResetBringsBackTheFirstFrame)
{
    KorvathProcess app;
    ASSERT_TRUE(app.start()) << app.error();
    Image first;
    ASSERT_TRUE(app.waitForScreen(startScene, kDefaultTimeout, &first)) << app.error();

    ASSERT_TRUE(app.drag(kPressX, kPressY, steps(10, -10))) << app.error();
    ASSERT_TRUE(app.pickMenu("Select Object", "Pyramid")) << app.error();
    ASSERT_TRUE(app.pickMenu("WCS Transformations", "Translate z")) << app.error();
    ASSERT_TRUE(app.drag(kPressX, kPressY, steps(10, 10))) << app.error();
    ASSERT_TRUE(app.pickMenu("VCS Transformations", "Rotate z")) << app.error();
    ASSERT_TRUE(app.drag(kPressX, kPressY, steps(10, -10))) << app.error();
    ASSERT_TRUE(app.pickMenu("Culling", "OpenGL back-face & depth buffer")) << app.error();
    ASSERT_TRUE(app.pickMenu("Shading", "Texture")) << app.error();
    Image frame;
    ASSERT_TRUE(app.waitForScreen(
        [&first](const Image& img) { return img.countDifferent(first, kColorTolerance) > 10000; },
        kDefaultTimeout, &frame))
        << app.error() << "\n  screenshot: " << saveArtifact(frame, "menu-drag-before-reset");

    ASSERT_TRUE(app.pickMenu("Reset")) << app.error();
    const bool reset = app.waitForScreen(
        [&first](const Image& img) {
            return img.countDifferent(first, kColorTolerance) <= kResetPixelTolerance;
        },
        kDefaultTimeout, &frame);
    EXPECT_TRUE(reset) << app.error() << "\n  " << frame.countDifferent(first, kColorTolerance)
                       << " pixels differ from the first frame\n  screenshot: "
                       << saveArtifact(frame, "menu-drag-after-reset")
                       << "\n  first frame: " << saveArtifact(first, "menu-drag-first-frame");
}

}  // namespace
}  // namespace e2e
