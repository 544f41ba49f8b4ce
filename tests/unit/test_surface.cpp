// The surface of revolution: the sweep of the Bezier curve about the y axis into 73 rows of
// 26 vertices with their normals, its reset, and its selection and dragging from the menus.
// Model units are window pixels; angles in degrees. The reference curve here is evaluated
// independently, in double precision, with de Casteljau's construction.

#include <gtest/gtest.h>

#include <GL/freeglut.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Bezier.h"
#include "GlobalsScope.h"
#include "Korvath.h"
#include "Matrix.h"
#include "Menu.h"
#include "RBM.h"
#include "UnitTestUtil.h"

namespace {

// Single-precision coordinates of a few hundred pixels after the Bernstein sums and a rotation.
constexpr double kModelTol = 1e-3;
// Unit vectors in single precision.
constexpr double kUnitTol = 1e-5;
// Cosines between a unit normal and directions rebuilt in double.
constexpr double kPerpendicularTol = 1e-4;
// Placement matrices after one drag step.
constexpr float kMatrixTol = 1e-6f;

constexpr int kRows = 73;
constexpr int kCols = 26;

struct D3 {
    double x, y, z;
};

D3 operator-(D3 a, D3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
D3 lerp(D3 a, D3 b, double u)
{
    return {a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u, a.z + (b.z - a.z) * u};
}
double dot(D3 a, D3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double length(D3 a) { return std::sqrt(dot(a, a)); }
D3 of(const Point& p) { return {p.x, p.y, p.z}; }
D3 of(const Vector& v) { return {v.x, v.y, v.z}; }

D3 deCasteljau(std::vector<D3> p, double u)
{
    if (p.empty())
        return {0, 0, 0};
    for (size_t n = p.size(); n > 1; --n)
        for (size_t k = 0; k + 1 < n; ++k)
            p[k] = lerp(p[k], p[k + 1], u);
    return p[0];
}

// The derivative with respect to u: the degree times the curve of the control differences.
D3 derivative(const std::vector<D3>& p, double u)
{
    if (p.size() < 2)
        return {0, 0, 0};
    std::vector<D3> diff;
    const double degree = static_cast<double>(p.size() - 1);
    for (size_t k = 0; k + 1 < p.size(); ++k) {
        const D3 d = p[k + 1] - p[k];
        diff.push_back({d.x * degree, d.y * degree, d.z * degree});
    }
    return deCasteljau(diff, u);
}

// About the y axis by the row's angle, as the sweep turns its curve.
D3 rotateY(D3 p, int row)
{
    const double t = 5.0 * row * kPi / 180.0;
    const double c = std::cos(t), s = std::sin(t);
    return {p.x * c + p.z * s, p.y, -p.x * s + p.z * c};
}

double u(int col) { return static_cast<double>(col) / (kCols - 1); }

void expectNear(D3 actual, D3 expected, double tol) { expectXyzNear(actual, expected, tol); }

void setControlPoints(Bezier& b, const std::vector<D3>& pts)
{
    b.reset();
    for (const D3& p : pts)
        ASSERT_TRUE(
            b.addCtrlPt(Point(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z))));
}

// The grid as plain values, to compare before and after.
std::vector<float> gridOf(const Surface& s)
{
    std::vector<float> g;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) {
            const Point& v = s.vertex[r][c];
            const Vector& n = s.normal[r][c];
            g.insert(g.end(), {v.x, v.y, v.z, n.x, n.y, n.z});
        }
    return g;
}

const std::vector<D3> kCylinder = {{100, -100, 0}, {100, 100, 0}};
// Runs upwards at positive x all along, bulging out and in.
const std::vector<D3> kVase = {{50, -150, 0}, {200, -50, 0}, {20, 60, 0}, {120, 180, 0}};
// A shallow dish: rises slowly while it widens far, so its normals are nearly vertical and lie
// well above the axis's plane; only their sideways part tells its outside (below) from its inside.
const std::vector<D3> kDish = {{10, 100, 0}, {100, 120, 0}, {200, 140, 0}};

// A surface of its own bound to a curve of its own.
class SweepTest : public ::testing::Test {
protected:
    std::unique_ptr<Bezier> curve = std::make_unique<Bezier>();
    std::unique_ptr<RBM> rbm = std::make_unique<RBM>();

    void sweep(const std::vector<D3>& pts)
    {
        setControlPoints(*curve, pts);
        rbm->setRotationCurve(curve.get());
        rbm->RotateCurve();
    }
};

TEST_F(SweepTest, ConstructedSurfaceIsAnEmptyFullGrid)
{
    EXPECT_EQ(rbm->totalAngle, 360);
    EXPECT_EQ(rbm->angleStep, 5);
    EXPECT_EQ(rbm->nSegments, 25);
    EXPECT_EQ(rbm->rows, kRows);
    EXPECT_EQ(rbm->cols, kCols);
    EXPECT_EQ(rbm->rotationCurve, nullptr);
    for (float v : gridOf(*rbm))
        ASSERT_EQ(v, 0.0f);

    const auto plain = std::make_unique<Surface>();
    EXPECT_EQ(plain->rows, 0);
    EXPECT_EQ(plain->cols, 0);
    for (float v : gridOf(*plain))
        ASSERT_EQ(v, 0.0f);
}

TEST_F(SweepTest, ResetRestoresTheSweepButKeepsGridCurveAndPlacement)
{
    sweep(kVase);
    rbm->translate(1.0f, 2.0f, 3.0f);
    rbm->rotate(0.0f, 1.0f, 0.0f, 30.0f);
    const Matrix placement = rbm->getMC();
    const std::vector<float> grid = gridOf(*rbm);
    rbm->totalAngle = 90;
    rbm->angleStep = 10;
    rbm->nSegments = 4;
    rbm->rows = 10;
    rbm->cols = 5;

    rbm->reset();

    EXPECT_EQ(rbm->totalAngle, 360);
    EXPECT_EQ(rbm->angleStep, 5);
    EXPECT_EQ(rbm->nSegments, 25);
    EXPECT_EQ(rbm->rows, kRows);
    EXPECT_EQ(rbm->cols, kCols);
    EXPECT_EQ(rbm->rotationCurve, curve.get());
    EXPECT_EQ(gridOf(*rbm), grid);
    expectSameMatrix(rbm->getMC(), placement);
}

TEST_F(SweepTest, CylinderFromTwoControlPoints)
{
    sweep(kCylinder);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) {
            SCOPED_TRACE("row " + std::to_string(r) + " col " + std::to_string(c));
            const D3 v = of(rbm->vertex[r][c]);
            ASSERT_NEAR(std::hypot(v.x, v.z), 100.0, kModelTol);
            ASSERT_NEAR(v.y, -100.0 + 200.0 * u(c), kModelTol);
            // Radial and outwards: the outside is the front, though the curve runs upwards.
            const D3 n = of(rbm->normal[r][c]);
            expectNear(n, {v.x / 100.0, 0.0, v.z / 100.0}, kUnitTol);
        }
    EXPECT_NEAR(rbm->vertex[0][0].y, -100.0, kModelTol);
    EXPECT_NEAR(rbm->vertex[0][kCols - 1].y, 100.0, kModelTol);
}

// Row 0 is the curve itself, row 18 is turned a quarter (x goes to -z), the last row closes
// onto the first, and every row between is the curve turned by 5 degrees per row.
TEST_F(SweepTest, RowsAreTheCurveTurnedAboutY)
{
    sweep(kVase);
    for (int c = 0; c < kCols; ++c) {
        SCOPED_TRACE("col " + std::to_string(c));
        const D3 p = deCasteljau(kVase, u(c));
        expectNear(of(rbm->vertex[0][c]), p, kModelTol);
        expectNear(of(rbm->vertex[18][c]), {0.0, p.y, -p.x}, kModelTol);
        expectNear(of(rbm->vertex[72][c]), of(rbm->vertex[0][c]), kModelTol);
        for (int r = 0; r < kRows; ++r) {
            SCOPED_TRACE("row " + std::to_string(r));
            expectNear(of(rbm->vertex[r][c]), rotateY(p, r), kModelTol);
        }
    }
}

// The normal runs across the surface: unit length, perpendicular to the turned tangent and to
// the circle of revolution, away from the axis (the vase's outside is its front), and on the
// side that GL fills: each quad of a strip runs [r][c], [r][c+1], [r+1][c+1], [r+1][c],
// counter-clockwise seen from that side, or clockwise when the front is reversed. Whichever way
// the curve was clicked, for a tall profile (the vase) and a flat one (the dish).
TEST_F(SweepTest, NormalsArePerpendicularToTheSurfaceOnItsFrontSide)
{
    const std::vector<D3> vaseDownwards(kVase.rbegin(), kVase.rend());
    const std::vector<D3> dishInwards(kDish.rbegin(), kDish.rend());
    struct Case {
        const char* name;
        const std::vector<D3>& curve;
    };
    const Case cases[] = {{"vase clicked bottom to top", kVase},
                          {"vase clicked top to bottom", vaseDownwards},
                          {"dish clicked from the axis outwards", kDish},
                          {"dish clicked from the rim inwards", dishInwards}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        sweep(k.curve);
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c) {
                SCOPED_TRACE("row " + std::to_string(r) + " col " + std::to_string(c));
                const D3 v = of(rbm->vertex[r][c]);
                const D3 n = of(rbm->normal[r][c]);
                const D3 tangent = rotateY(derivative(k.curve, u(c)), r);
                const D3 circle = {v.z, 0.0, -v.x};
                ASSERT_NEAR(length(n), 1.0, kUnitTol);
                ASSERT_NEAR(dot(n, tangent) / length(tangent), 0.0, kPerpendicularTol);
                ASSERT_NEAR(dot(n, circle) / length(circle), 0.0, kPerpendicularTol);
                // The front of the quad the vertex starts: along the curve, then to the next row.
                const int c1 = c < kCols - 1 ? c + 1 : c - 1;
                const int r1 = r < kRows - 1 ? r + 1 : r - 1;
                const double flip = (c1 > c ? 1.0 : -1.0) * (r1 > r ? 1.0 : -1.0);
                const D3 along = of(rbm->vertex[r][c1]) - v;
                const D3 across = of(rbm->vertex[r1][c]) - v;
                const D3 front = {along.y * across.z - along.z * across.y,
                                  along.z * across.x - along.x * across.z,
                                  along.x * across.y - along.y * across.x};
                const double reversed = rbm->frontReversed ? -1.0 : 1.0;
                ASSERT_GT(reversed * flip * dot(n, front), 0.0);
                ASSERT_GT(dot(n, {v.x, 0.0, v.z}), 0.0) << "the normal points towards the axis";
            }
    }
}

// One control point: the curve is a point, so every row is one point repeated and the rows
// trace a circle; there is no direction to make a normal from.
TEST_F(SweepTest, OneControlPointGivesACircleWithZeroNormals)
{
    sweep({{100, 50, 0}});
    for (int r = 0; r < kRows; ++r) {
        SCOPED_TRACE("row " + std::to_string(r));
        const D3 expected = rotateY({100, 50, 0}, r);
        for (int c = 0; c < kCols; ++c) {
            expectNear(of(rbm->vertex[r][c]), expected, kModelTol);
            EXPECT_EQ(rbm->vertex[r][c].x, rbm->vertex[r][0].x);
            EXPECT_EQ(rbm->vertex[r][c].z, rbm->vertex[r][0].z);
            EXPECT_EQ(rbm->normal[r][c].x, 0.0f);
            EXPECT_EQ(rbm->normal[r][c].y, 0.0f);
            EXPECT_EQ(rbm->normal[r][c].z, 0.0f);
        }
        EXPECT_NEAR(std::hypot(rbm->vertex[r][0].x, rbm->vertex[r][0].z), 100.0, kModelTol);
    }
}

// A sweep overwrites every vertex: after a cylinder, a curve without control points leaves
// only zeros.
TEST_F(SweepTest, NoControlPointsGiveAllZeros)
{
    sweep(kCylinder);
    sweep({});
    for (float v : gridOf(*rbm))
        ASSERT_EQ(v, 0.0f);
}

TEST_F(SweepTest, WithoutACurveTheGridIsKept)
{
    sweep(kVase);
    const std::vector<float> grid = gridOf(*rbm);
    rbm->setRotationCurve(nullptr);
    rbm->RotateCurve();
    EXPECT_EQ(gridOf(*rbm), grid);
}

// The global surface through the menus: "Bezier curve rotation surface" builds and selects it,
// the drags move it, "RBM" selects it again without a rebuild, "Reset" keeps grid and placement.
class SurfaceMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mainMenu(MainEntry::kReset);
        static_cast<Shape&>(myRBM).reset();
        // As start-up binds them.
        myRBM.setRotationCurve(&myBezier);
        setControlPoints(myBezier, kVase);
    }

    void TearDown() override
    {
        mouseActionFcn(GLUT_LEFT_BUTTON, GLUT_UP, 0, 0);
        mainMenu(MainEntry::kReset);
        static_cast<Shape&>(myRBM).reset();
    }

private:
    GlobalsScope globals_;
};

TEST_F(SurfaceMenuTest, RotationSurfaceEntryBuildsShowsAndSelects)
{
    curveSurfaceMenu(CurveEntry::kRotationSurface);
    EXPECT_EQ(displayOption, DisplayOption::kSurface);
    EXPECT_EQ(selectObj, &myRBM);
    expectNear(of(myRBM.vertex[18][kCols - 1]), {0.0, 180.0, -120.0}, kModelTol);

    // "RBM" shows and selects the surface as it is, even though the curve has changed.
    const std::vector<float> grid = gridOf(myRBM);
    setControlPoints(myBezier, kCylinder);
    ObjSubMenu(ObjectEntry::kCube);
    EXPECT_NE(selectObj, &myRBM);
    EXPECT_EQ(displayOption, DisplayOption::kWorld);
    ObjSubMenu(ObjectEntry::kRBM);
    EXPECT_EQ(displayOption, DisplayOption::kSurface);
    EXPECT_EQ(selectObj, &myRBM);
    EXPECT_EQ(gridOf(myRBM), grid);
}

// One motion event after a left press at x = 400, with the surface first moved to (1, 0, 0).
TEST_F(SurfaceMenuTest, DragStepsMoveTheSelectedSurface)
{
    const double a = 0.5 * kPi / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    struct Case {
        const char* name;
        void (*menu)(int);
        int entry;
        int x;
        float scale;
        double expected[12];  // the first three rows of the placement
    };
    const Case cases[] = {
        {"MCS Scale, left of the press", MCSTransMenu, 4, 390, 0.82f, {1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0}},
        {"MCS Scale, right of the press", MCSTransMenu, 4, 410, 0.78f, {1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0}},
        {"MCS Rotate x: about its own vertical axis",
         MCSTransMenu,
         1,
         390,
         0.8f,
         {c, 0, s, 1, 0, 1, 0, 0, -s, 0, c, 0}},
        {"WCS Rotate x: its origin about the world's y axis",
         WCSTransMenu,
         1,
         390,
         0.8f,
         {1, 0, 0, c, 0, 1, 0, 0, 0, 0, 1, -s}},
        {"WCS Translate x, right of the press",
         WCSTransMenu,
         6,
         410,
         0.8f,
         {1, 0, 0, 0.98, 0, 1, 0, 0, 0, 0, 1, 0}},
        {"WCS Translate y, left of the press",
         WCSTransMenu,
         4,
         390,
         0.8f,
         {1, 0, 0, 1, 0, 1, 0, 0.02, 0, 0, 1, 0}},
    };
    curveSurfaceMenu(CurveEntry::kRotationSurface);
    ASSERT_EQ(selectObj, &myRBM);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        static_cast<Shape&>(myRBM).reset();
        myRBM.translate(1.0f, 0.0f, 0.0f);
        k.menu(k.entry);
        mouseActionFcn(GLUT_LEFT_BUTTON, GLUT_DOWN, 400, 300);
        mouseMotionFcn(k.x, 300);
        mouseActionFcn(GLUT_LEFT_BUTTON, GLUT_UP, k.x, 300);

        EXPECT_NEAR(myRBM.s, k.scale, kMatrixTol);
        for (int i = 0; i < 12; ++i)
            EXPECT_NEAR(myRBM.getMC().mat[i], k.expected[i], kMatrixTol) << "element " << i;
    }
}

TEST_F(SurfaceMenuTest, ResetKeepsGridAndPlacement)
{
    curveSurfaceMenu(CurveEntry::kRotationSurface);
    WCSTransMenu(DragStep::kMoveX);
    mouseActionFcn(GLUT_LEFT_BUTTON, GLUT_DOWN, 400, 300);
    for (int x = 399; x > 390; --x)
        mouseMotionFcn(x, 300);
    const Matrix placement = myRBM.getMC();
    ASSERT_NE(placement.mat[3], 0.0f);
    const std::vector<float> grid = gridOf(myRBM);

    mainMenu(MainEntry::kReset);

    EXPECT_EQ(gridOf(myRBM), grid);
    expectSameMatrix(myRBM.getMC(), placement);
    EXPECT_EQ(myRBM.rows, kRows);
    EXPECT_EQ(myRBM.cols, kCols);
    EXPECT_EQ(myRBM.rotationCurve, &myBezier);
    EXPECT_EQ(myBezier.nCtrlPts, 0);
}

}  // namespace
