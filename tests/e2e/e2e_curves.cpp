// The curves exercise driven with the mouse: the 2-D control-point view, control points
// clicked into it, their Bezier curve, the limit of ten points, and the surface swept from
// the curve about the y axis.
// The 2-D view maps window pixel (x, y) to (x - 400, 400 - y) in the 800 x 800 window, so a
// control point is drawn where it was clicked.

#include "E2EHarness.h"

#include "Matrix.h"

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace e2e {
namespace {

constexpr int kCentre = 400;

const std::string kLimitMessage = "Reach to the max control points \n";

struct Pixel {
    int x;
    int y;
};

// Four control points clear of the axes and of each other.
const std::vector<Pixel> kFourPoints = {{150, 650}, {250, 150}, {560, 120}, {700, 580}};

// A click adds a control point and redraws, so its dot shows with no other input.
bool addControlPoint(KorvathProcess& app, Pixel p) { return app.click(p.x, p.y); }

bool dotsAt(const Image& img, const std::vector<Pixel>& points)
{
    for (const Pixel& p : points)
        if (!img.anyNear(kYellow, kColorTolerance, p.x, p.y, kLineRadius))
            return false;
    return true;
}

// The 2-D view's axes cover the middle half of the window: from 200 to 600 in each direction.
bool twoDimensionalAxes(const Image& img)
{
    const int inside[] = {220, 300, 500, 580};
    const int outside[] = {150, 650};
    for (const int v : inside)
        if (!img.anyNear(kRed, kColorTolerance, v, kCentre, 1) ||
            !img.anyNear(kGreen, kColorTolerance, kCentre, v, 1))
            return false;
    for (const int v : outside)
        if (img.anyNear(kRed, kColorTolerance, v, kCentre, 1) ||
            img.anyNear(kGreen, kColorTolerance, kCentre, v, 1))
            return false;
    return true;
}

// The Bezier curve of the control points (in 2-D view coordinates, y up) at parameter u.
std::pair<double, double> bezier(const std::vector<std::pair<double, double>>& ctrl, double u)
{
    const int n = int(ctrl.size()) - 1;
    double x = 0.0;
    double y = 0.0;
    double binomial = 1.0;
    for (int k = 0; k <= n; ++k) {
        const double blend = binomial * std::pow(u, k) * std::pow(1.0 - u, n - k);
        x += ctrl[size_t(k)].first * blend;
        y += ctrl[size_t(k)].second * blend;
        binomial = binomial * (n - k) / (k + 1);
    }
    return {x, y};
}

std::vector<std::pair<double, double>> viewCoordinates(const std::vector<Pixel>& points)
{
    std::vector<std::pair<double, double>> ctrl;
    for (const Pixel& p : points)
        ctrl.emplace_back(p.x - kCentre, kCentre - p.y);
    return ctrl;
}

// The curve is drawn through its points at u = 0, 0.04, ..., 1; these samples are among them.
const double kCurveSamples[] = {0.0, 0.2, 0.48, 0.52, 0.8, 1.0};

bool curveThrough(const Image& img, const std::vector<Pixel>& points)
{
    const std::vector<std::pair<double, double>> ctrl = viewCoordinates(points);
    for (const double u : kCurveSamples) {
        const auto [x, y] = bezier(ctrl, u);
        if (!img.anyNear(kWhite, kColorTolerance, int(std::lround(kCentre + x)),
                         int(std::lround(kCentre - y)), kLineRadius))
            return false;
    }
    return true;
}

class Curves : public E2ETest {};

TEST_F(Curves, ClickedControlPointsAndTheirBezierCurve)
{
    KorvathProcess app;
    ASSERT_TRUE(app.start()) << app.error();

    ASSERT_TRUE(app.pickMenu("Curve & Surface", "Get control points")) << app.error();
    Image frame;
    const auto emptyView = [](const Image& img) {
        return twoDimensionalAxes(img) && img.countNear(kYellow, kColorTolerance) == 0 &&
               img.countNear(kWhite, kColorTolerance) == 0;
    };
    ASSERT_TRUE(app.waitForScreen(emptyView, kDefaultTimeout, &frame))
        << app.error() << "\n  screenshot: " << saveArtifact(frame, "curves-empty-view");

    for (const Pixel& p : kFourPoints)
        ASSERT_TRUE(addControlPoint(app, p)) << app.error();
    const auto dots = [](const Image& img) {
        return twoDimensionalAxes(img) && dotsAt(img, kFourPoints) &&
               img.countNear(kWhite, kColorTolerance) == 0;
    };
    ASSERT_TRUE(app.waitForScreen(dots, kDefaultTimeout, &frame))
        << app.error() << "\n  screenshot: " << saveArtifact(frame, "curves-four-points");

    ASSERT_TRUE(app.pickMenu("Curve & Surface", "Bezier curve")) << app.error();
    const auto curve = [](const Image& img) {
        return twoDimensionalAxes(img) && dotsAt(img, kFourPoints) && curveThrough(img, kFourPoints);
    };
    EXPECT_TRUE(app.waitForScreen(curve, kDefaultTimeout, &frame))
        << app.error() << "\n  screenshot: " << saveArtifact(frame, "curves-bezier");
}

// One click and nothing else: the dot appears, as the only yellow in the view.
TEST_F(Curves, OneClickShowsItsDotAtOnce)
{
    KorvathProcess app;
    ASSERT_TRUE(app.start()) << app.error();
    ASSERT_TRUE(app.pickMenu("Curve & Surface", "Get control points")) << app.error();
    Image frame;
    ASSERT_TRUE(app.waitForScreen(twoDimensionalAxes, kDefaultTimeout, &frame))
        << app.error() << "\n  screenshot: " << saveArtifact(frame, "curves-before-click");

    const Pixel p = kFourPoints.front();
    ASSERT_TRUE(app.click(p.x, p.y)) << app.error();
    const auto oneDot = [&p](const Image& img) {
        return dotsAt(img, {p}) && img.countNear(kYellow, kColorTolerance) == 9;
    };
    EXPECT_TRUE(app.waitForScreen(oneDot, kDefaultTimeout, &frame))
        << app.error() << "\n  screenshot: " << saveArtifact(frame, "curves-one-click");
}

// Ten control points on a circle about the window centre, clear of the axes, and one more.
std::vector<Pixel> circlePoints(int n, double firstDegrees)
{
    std::vector<Pixel> points;
    for (int i = 0; i < n; ++i) {
        const double a = (firstDegrees + 36.0 * i) * kPi / 180.0;
        points.push_back({int(std::lround(kCentre + 300.0 * std::cos(a))),
                          int(std::lround(kCentre - 300.0 * std::sin(a)))});
    }
    return points;
}

size_t occurrences(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST_F(Curves, TheEleventhControlPointIsRefusedWithAMessage)
{
    const std::vector<Pixel> ten = circlePoints(10, 18.0);
    const Pixel eleventh{kCentre + 100, kCentre + 100};

    KorvathProcess app;
    ASSERT_TRUE(app.start()) << app.error();
    ASSERT_TRUE(app.pickMenu("Curve & Surface", "Get control points")) << app.error();
    for (const Pixel& p : ten)
        ASSERT_TRUE(addControlPoint(app, p)) << app.error();
    Image frame;
    ASSERT_TRUE(
        app.waitForScreen([&ten](const Image& img) { return dotsAt(img, ten); }, kDefaultTimeout, &frame))
        << app.error() << "\n  screenshot: " << saveArtifact(frame, "curves-ten-points");
    EXPECT_EQ(occurrences(app.output(), kLimitMessage), 0u) << app.output();

    ASSERT_TRUE(addControlPoint(app, eleventh)) << app.error();
    ASSERT_TRUE(app.waitForOutput(kLimitMessage)) << app.error();

    // The curve still runs from the first to the tenth point, and the refused point has no dot.
    ASSERT_TRUE(app.pickMenu("Curve & Surface", "Bezier curve")) << app.error();
    const auto curveOfTen = [&](const Image& img) {
        return curveThrough(img, ten) && dotsAt(img, ten) &&
               !img.anyNear(kYellow, kColorTolerance, eleventh.x, eleventh.y, kLineRadius);
    };
    EXPECT_TRUE(app.waitForScreen(curveOfTen, kDefaultTimeout, &frame))
        << app.error() << "\n  screenshot: " << saveArtifact(frame, "curves-ten-point-curve");

    // Back in the control-point view every further press is refused the same way.
    ASSERT_TRUE(app.pickMenu("Curve & Surface", "Get control points")) << app.error();
    ASSERT_TRUE(addControlPoint(app, eleventh)) << app.error();
    ASSERT_TRUE(app.waitForOutput(kLimitMessage + kLimitMessage)) << app.error();
    EXPECT_EQ(occurrences(app.output(), kLimitMessage), 2u) << app.output();
}

// The swept surface is drawn in wire-frame in cyan, one hundredth of a pixel unit per world
// unit times the default scale 0.8, about the world y axis, seen with the start camera.
constexpr double kSurfaceScale = 0.008;

TEST_F(Curves, RotationSurfaceIsSweptAboutTheYAxis)
{
    KorvathProcess app;
    ASSERT_TRUE(app.start()) << app.error();
    ASSERT_TRUE(app.pickMenu("Curve & Surface", "Get control points")) << app.error();
    for (const Pixel& p : kFourPoints)
        ASSERT_TRUE(addControlPoint(app, p)) << app.error();
    ASSERT_TRUE(app.waitForScreen([](const Image& img) { return dotsAt(img, kFourPoints); })) << app.error();

    ASSERT_TRUE(app.pickMenu("Curve & Surface", "Bezier curve rotation surface")) << app.error();

    // Grid vertices: curve points at u = j / 25 turned about y by multiples of 5 degrees.
    const std::vector<std::pair<double, double>> ctrl = viewCoordinates(kFourPoints);
    std::vector<std::vector<double>> vertices;
    for (const int j : {0, 5, 10, 15, 20, 25})
        for (const int degrees : {0, 90, 180, 270}) {
            const auto [x, y] = bezier(ctrl, j / 25.0);
            const double a = degrees * kPi / 180.0;
            vertices.push_back(
                {kSurfaceScale * x * std::cos(a), kSurfaceScale * y, -kSurfaceScale * x * std::sin(a)});
        }
    const auto surface = [&](const Image& img) {
        for (const std::vector<double>& v : vertices) {
            const std::optional<WindowPoint> w = project(ViewCamera{}, v.data());
            if (!w || !img.anyNear(kCyan, kColorTolerance, int(w->x), int(w->y), kLineRadius))
                return false;
        }
        // Nothing of the 2-D view remains.
        return img.countNear(kYellow, kColorTolerance) == 0 && img.at(0, 0) == kBlack;
    };
    Image frame;
    EXPECT_TRUE(app.waitForScreen(surface, kDefaultTimeout, &frame))
        << app.error() << "\n  screenshot: " << saveArtifact(frame, "curves-rotation-surface");
}

}  // namespace
}  // namespace e2e
