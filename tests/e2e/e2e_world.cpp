// The main scene as the user sees it: the three models in wire-frame at their start places,
// the viewer's own constant shading with the light off and on, the faces each mode of the
// Culling menu lets through, and the hidden edges of the wire cube.
// All positions are world points projected with the start camera; the models are drawn at
// their start scale 0.8, so the cube's corners lie at +-0.8.

#include "E2EHarness.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace e2e {
namespace {

// Half-size of the square probed inside a filled face, well clear of its edges.
constexpr int kFacePatch = 2;

struct Probe {
    std::string name;
    double point[3];
    Rgb color;
};

std::string describe(const double p[3])
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", p[0], p[1], p[2]);
    return buf;
}

std::optional<WindowPoint> onScreen(const double p[3]) { return project(ViewCamera{}, p); }

// Whether the whole square of half-size half around the projected point has the colour.
bool squareAt(const Image& img, Rgb color, const double p[3], int half = kFacePatch)
{
    const std::optional<WindowPoint> w = onScreen(p);
    const int side = 2 * half + 1;
    return w && img.countNear(color, kColorTolerance, int(w->x) - half, int(w->y) - half, side, side) ==
                    side * side;
}

// The wire-frame of the start scene: the white cube at the origin, the yellow pyramid at
// x = -3, and the house at x = 3 with its white body and its yellow roof resting on the body.
std::vector<Probe> startWireFrame()
{
    std::vector<Probe> probes;
    const int signs[] = {-1, 1};
    for (const int sx : signs)
        for (const int sy : signs) {
            const double x = kStartScale * sx;
            const double y = kStartScale * sy;
            for (const int sz : signs)
                probes.push_back(
                    {"cube corner " + std::to_string(sx) + std::to_string(sy) + std::to_string(sz),
                     {x, y, kStartScale * sz},
                     kWhite});
            probes.push_back({"pyramid base corner", {-3.0 + x, y, -kStartScale}, kYellow});
            probes.push_back({"house body bottom corner", {3.0 + x, y, -kStartScale}, kWhite});
            probes.push_back({"house body vertical edge", {3.0 + x, y, 0.0}, kWhite});
            // The roof is drawn after the body, so their shared corners show the roof's colour.
            probes.push_back({"house roof base corner", {3.0 + x, y, kStartScale}, kYellow});
        }
    probes.push_back({"pyramid apex", {-3.0, 0.0, kStartScale}, kYellow});
    // The roof's apex stands two model units above the body's centre, scaled with the house.
    probes.push_back({"house roof apex", {3.0, 0.0, 3.0 * kStartScale}, kYellow});
    return probes;
}

// Where the models would reach unscaled: nothing is drawn there.
const Probe kEmptyAtStart[] = {
    {"pyramid apex unscaled", {-3.0, 0.0, 1.0}, kBlack},
    {"house roof apex unscaled", {3.0, 0.0, 3.0}, kBlack},
};

bool showsStartWireFrame(const Image& img)
{
    for (const Probe& p : startWireFrame())
        if (!lineAt(img, p.color, p.point))
            return false;
    return true;
}

class World : public E2ETest {};

TEST_F(World, FirstFrameShowsTheThreeModelsInWireFrameAtTheirPlaces)
{
    KorvathProcess app;
    ASSERT_TRUE(app.start()) << app.error();

    Image frame;
    const bool drawn = app.waitForScreen(showsStartWireFrame, kDefaultTimeout, &frame);
    for (const Probe& p : startWireFrame()) {
        SCOPED_TRACE(p.name + " " + describe(p.point));
        EXPECT_TRUE(lineAt(frame, p.color, p.point)) << "expected a " << p.color << " line";
    }
    for (const Probe& p : kEmptyAtStart) {
        SCOPED_TRACE(p.name + " " + describe(p.point));
        EXPECT_TRUE(squareAt(frame, p.color, p.point, 1)) << "expected only " << p.color;
    }
    // Wire-frame only: every pixel is background, an outline or an axis.
    const Rgb palette[] = {kBlack, kWhite, kYellow, kRed, kGreen, kBlue};
    int others = frame.width * frame.height;
    for (const Rgb c : palette)
        others -= frame.countNear(c, 0);
    EXPECT_EQ(others, 0) << "pixels in none of the wire-frame colours";
    if (!drawn || HasFailure())
        ADD_FAILURE() << app.error() << "\n  screenshot: " << saveArtifact(frame, "world-first-frame");
}

// A front face of a model under "My constant shading": its colour with the light off, and
// with the light on at its start place (2, 2, 3), intensity 1 and reflectance 0.5, darkened
// by the cosine to the light times 0.5 (0.1 for a face turned away).
struct ShadedFace {
    const char* name;
    double centre[3];
    Rgb unlit;
    Rgb lit;
};

// The centre of a pyramid side lies two thirds of the half-base out from the axis and a
// third of the half-height below the origin.
constexpr double kSideOut = kStartScale * 2.0 / 3.0;
constexpr double kSideDown = -kStartScale / 3.0;

const ShadedFace kShadedFaces[] = {
    {"cube top z = +1 (factor 0.288675)", {0.0, 0.0, kStartScale}, kGreen, {0, 74, 0}},
    {"cube side x = +1 (factor 0.133631)", {kStartScale, 0.0, 0.0}, kMagenta, {34, 0, 34}},
    {"cube side y = +1 (factor 0.133631)", {0.0, kStartScale, 0.0}, kYellow, {34, 34, 0}},
    {"pyramid side towards +x (factor 0.460933)", {-3.0 + kSideOut, 0.0, kSideDown}, kGreen, {0, 118, 0}},
    {"pyramid side towards +y (factor 0.217962)", {-3.0, kSideOut, kSideDown}, kBlue, {0, 0, 56}},
    // The house's body is shaded where the house stands, at x = 3: its side x = +1 is turned
    // away from the light, and its side y = +1 sees the light at cos = 1/sqrt(11).
    {"house body side x = +1 (factor 0.1)", {3.0 + kStartScale, 0.0, 0.0}, kMagenta, {26, 0, 26}},
    {"house body side y = +1 (factor 0.150756)", {3.0, kStartScale, 0.0}, kYellow, {38, 38, 0}},
};

// A point of the cube's top face whose image also lies inside the image of the back face
// y = -1, which is drawn after the top face.
const double kTopFaceUnderBackFace[3] = {0.3, -0.5, kStartScale};

// The light's marker: a white sphere of radius 0.2 at (2, 2, 3), about 27 pixels across on
// screen; the square probed lies well inside it.
const double kLightPosition[3] = {2.0, 2.0, 3.0};
constexpr int kLightPatch = 10;

int whiteAroundLight(const Image& img)
{
    const std::optional<WindowPoint> w = onScreen(kLightPosition);
    if (!w)
        return 0;
    return img.countNear(kWhite, kColorTolerance, int(w->x) - kLightPatch, int(w->y) - kLightPatch,
                         2 * kLightPatch + 1, 2 * kLightPatch + 1);
}

TEST_F(World, ConstantShadingShowsFaceColorsThenTheLightDarkensThem)
{
    KorvathProcess app;
    ASSERT_TRUE(app.start()) << app.error();
    ASSERT_TRUE(app.waitForScreen(showsStartWireFrame)) << app.error();

    // Filled faces show which faces each hidden-surface mode draws. Without culling every
    // face is filled in turn with no depth test, so the back face y = -1, drawn after the top
    // face, covers part of it; both back-face modes leave the top face uncovered.
    struct CullingCase {
        const char* entry;
        Rgb topFaceShows;
    };
    const CullingCase cullingCases[] = {
        {"No culling", kCyan},
        {"OpenGL back-face & depth buffer", kGreen},
        {"No culling", kCyan},
        {"My back-face", kGreen},
    };
    ASSERT_TRUE(app.pickMenu("Shading", "My constant shading")) << app.error();
    Image frame;
    for (const CullingCase& c : cullingCases) {
        SCOPED_TRACE(c.entry);
        ASSERT_TRUE(app.pickMenu("Culling", c.entry)) << app.error();
        const Rgb expected = c.topFaceShows;
        EXPECT_TRUE(app.waitForScreen(
            [expected](const Image& img) { return squareAt(img, expected, kTopFaceUnderBackFace); },
            kDefaultTimeout, &frame))
            << app.error()
            << "\n  screenshot: " << saveArtifact(frame, std::string("world-shading-") + c.entry);
    }

    // The last mode, the viewer's own back-face test, fills only the front faces.
    const auto unlit = [](const Image& img) {
        for (const ShadedFace& f : kShadedFaces)
            if (!squareAt(img, f.unlit, f.centre))
                return false;
        return true;
    };
    const bool unlitShown = app.waitForScreen(unlit, kDefaultTimeout, &frame);
    for (const ShadedFace& f : kShadedFaces) {
        SCOPED_TRACE(std::string(f.name) + ", light off");
        EXPECT_TRUE(squareAt(frame, f.unlit, f.centre)) << "expected " << f.unlit;
    }
    EXPECT_EQ(whiteAroundLight(frame), 0) << "the light's marker shows while the light is off";
    if (!unlitShown || HasFailure())
        ADD_FAILURE() << app.error() << "\n  screenshot: " << saveArtifact(frame, "world-shading-light-off");

    ASSERT_TRUE(app.pickMenu("Lighting", "Turn on light")) << app.error();
    const int markerArea = (2 * kLightPatch + 1) * (2 * kLightPatch + 1);
    const auto lit = [&](const Image& img) {
        for (const ShadedFace& f : kShadedFaces)
            if (!squareAt(img, f.lit, f.centre))
                return false;
        return whiteAroundLight(img) == markerArea;
    };
    const bool litShown = app.waitForScreen(lit, kDefaultTimeout, &frame);
    for (const ShadedFace& f : kShadedFaces) {
        SCOPED_TRACE(std::string(f.name) + ", light on");
        EXPECT_TRUE(squareAt(frame, f.lit, f.centre)) << "expected " << f.lit;
    }
    EXPECT_EQ(whiteAroundLight(frame), markerArea) << "the light's marker is missing";
    if (!litShown || HasFailure())
        ADD_FAILURE() << app.error() << "\n  screenshot: " << saveArtifact(frame, "world-shading-light-on");
}

// Edges of the cube that belong to back faces only: on the edges from the hidden corner
// (-0.8, -0.8, -0.8), three quarters of the way along, where their images lie more than
// 15 pixels from every front edge and every axis in the start view.
const double kHiddenEdgePoints[][3] = {
    {-kStartScale, 0.4, -kStartScale},
    {0.4, -kStartScale, -kStartScale},
};

// Midpoints of edges of front faces.
const double kFrontEdgePoints[][3] = {
    {kStartScale, kStartScale, 0.0},
    {0.0, kStartScale, kStartScale},
    {kStartScale, 0.0, kStartScale},
    {-kStartScale, kStartScale, 0.0},
};

bool hiddenEdgesShown(const Image& img, bool shown)
{
    for (const auto& p : kHiddenEdgePoints)
        if (lineAt(img, kWhite, p) != shown)
            return false;
    for (const auto& p : kFrontEdgePoints)
        if (!lineAt(img, kWhite, p))
            return false;
    return true;
}

// OpenGL's culling does not apply here: the wire-frame is drawn as line loops, not polygons.
TEST_F(World, MyBackFaceRemovesTheHiddenEdgesOfTheWireCube)
{
    KorvathProcess app;
    ASSERT_TRUE(app.start()) << app.error();
    Image frame;
    ASSERT_TRUE(app.waitForScreen([](const Image& img) { return hiddenEdgesShown(img, true); },
                                  kDefaultTimeout, &frame))
        << app.error() << "\n  screenshot: " << saveArtifact(frame, "world-hidden-edges-at-start");

    ASSERT_TRUE(app.pickMenu("Culling", "My back-face")) << app.error();
    EXPECT_TRUE(app.waitForScreen([](const Image& img) { return hiddenEdgesShown(img, false); },
                                  kDefaultTimeout, &frame))
        << app.error() << "\n  screenshot: " << saveArtifact(frame, "world-hidden-edges-removed");

    ASSERT_TRUE(app.pickMenu("Culling", "No culling")) << app.error();
    EXPECT_TRUE(app.waitForScreen([](const Image& img) { return hiddenEdgesShown(img, true); },
                                  kDefaultTimeout, &frame))
        << app.error() << "\n  screenshot: " << saveArtifact(frame, "world-hidden-edges-restored");
}

}  // namespace
}  // namespace e2e
