// The Bezier curve's evaluation: curve points, derivatives and coefficient tables, on local
// curves (the global one belongs to the mouse and menu tests).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Bezier.h"
#include "UnitTestUtil.h"

namespace {

// Curve coordinates are pixels of up to a few hundred; single-precision rounding of the
// Bernstein sums stays well inside a thousandth of a pixel.
constexpr float kPixelTol = 1e-3f;

Bezier curveThrough(const std::vector<Point>& pts)
{
    Bezier b;
    for (const Point& p : pts)
        EXPECT_TRUE(b.addCtrlPt(p));
    return b;
}

// A curve point or a tangent, each coordinate within kPixelTol.
template <typename V>
void expectXyz(const V& actual, float x, float y, float z, const std::string& what)
{
    expectXyzNear(actual, Point(x, y, z), kPixelTol, what);
}

TEST(Bezier, StartsWithoutControlPointsAndTwentySixZeroCurvePoints)
{
    const Bezier b;
    EXPECT_EQ(b.nCtrlPts, 0);
    EXPECT_EQ(b.nCurvePts, 26);
    for (int i = 0; i < Curve::kMaxCurvePts; ++i) {
        EXPECT_EQ(b.curvePts[i].x, 0.0f);
        EXPECT_EQ(b.curvePts[i].y, 0.0f);
        EXPECT_EQ(b.curvePts[i].z, 0.0f);
    }
    for (int i = 0; i < Bezier::kMaxCtrlPts; ++i)
        EXPECT_EQ(b.ctrlPts[i].x, 0.0f);

    Curve c;
    EXPECT_EQ(c.nCurvePts, 0);
    c.nCurvePts = 5;
    c.reset();
    EXPECT_EQ(c.nCurvePts, 0);
}

TEST(Bezier, BinomialCoefficients)
{
    struct Case {
        int n;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {9, {1, 9, 36, 84, 126, 126, 84, 36, 9, 1}},
        {3, {1, 3, 3, 1}},
        {1, {1, 1}},
        {0, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("degree " + std::to_string(c.n));
        int table[12];
        for (int& v : table)
            v = -7;
        Bezier::binomialCoeffs(c.n, table);
        for (size_t k = 0; k < c.expected.size(); ++k)
            EXPECT_EQ(table[k], c.expected[k]) << "k = " << k;
        EXPECT_EQ(table[c.expected.size()], -7) << "nothing written past degree n";
    }
}

// No control points: the degree is -1 and only the first entry is written.
TEST(Bezier, BinomialCoefficientsOfNegativeDegreeWriteOnlyTheFirst)
{
    int table[3] = {-7, -7, -7};
    Bezier::binomialCoeffs(-1, table);
    EXPECT_EQ(table[0], 1);
    EXPECT_EQ(table[1], -7);
}

TEST(Bezier, TwoControlPointsGiveEvenlySpacedSegment)
{
    Bezier b = curveThrough({Point(-100.0f, 0.0f, 0.0f), Point(100.0f, 0.0f, 0.0f)});
    b.computeBezCurvePts();
    ASSERT_EQ(b.nCurvePts, 26);
    for (int i = 0; i < 26; ++i)
        expectXyz(b.curvePts[i], -100.0f + 8.0f * static_cast<float>(i), 0.0f, 0.0f,
                  "i = " + std::to_string(i));

    Point pts[26];
    Vector tans[26];
    b.computeBezPtsTan(26, pts, tans);
    for (int i = 0; i < 26; ++i) {
        const std::string at = "i = " + std::to_string(i);
        expectXyz(pts[i], b.curvePts[i].x, b.curvePts[i].y, b.curvePts[i].z, at);
        expectXyz(tans[i], 200.0f, 0.0f, 0.0f, at);
    }
}

TEST(Bezier, ThreeControlPointsPointAndEndDerivatives)
{
    Bezier b =
        curveThrough({Point(0.0f, 0.0f, 0.0f), Point(100.0f, 100.0f, 0.0f), Point(200.0f, 0.0f, 0.0f)});
    b.computeBezCurvePts();
    expectXyz(b.curvePts[12], 96.0f, 49.92f, 0.0f, "u = 0.48");
    expectXyz(b.curvePts[13], 104.0f, 49.92f, 0.0f, "u = 0.52");

    Point pts[26];
    Vector tans[26];
    b.computeBezPtsTan(26, pts, tans);
    expectXyz(tans[0], 200.0f, 200.0f, 0.0f, "u = 0");
    expectXyz(tans[25], 200.0f, -200.0f, 0.0f, "u = 1");
    // Halfway the curve runs level: 2 ((1 - u)(P1 - P0) + u (P2 - P1)) at u = 0.5.
    int C[3];
    Bezier::binomialCoeffs(2, C);
    Point mid;
    Vector midTan;
    Bezier::computeBezPtTan(0.5f, 3, b.ctrlPts, C, &mid, &midTan);
    expectXyz(mid, 100.0f, 50.0f, 0.0f, "u = 0.5");
    expectXyz(midTan, 200.0f, 0.0f, 0.0f, "u = 0.5");
}

// The derivative of a cubic against its closed form
// 3 ((1 - u)^2 (P1 - P0) + 2 u (1 - u) (P2 - P1) + u^2 (P3 - P2)).
TEST(Bezier, CubicDerivativeMatchesClosedForm)
{
    const Point p[4] = {Point(-150.0f, -80.0f, 0.0f), Point(-40.0f, 220.0f, 10.0f),
                        Point(90.0f, -170.0f, -20.0f), Point(180.0f, 60.0f, 5.0f)};
    Bezier b = curveThrough({p[0], p[1], p[2], p[3]});
    constexpr int kSamples = 11;
    Point pts[kSamples];
    Vector tans[kSamples];
    b.computeBezPtsTan(kSamples, pts, tans);
    for (int i = 0; i < kSamples; ++i) {
        const double u = i / 10.0;
        const double a = 3.0 * (1.0 - u) * (1.0 - u);
        const double m = 6.0 * u * (1.0 - u);
        const double e = 3.0 * u * u;
        const double dx = a * (p[1].x - p[0].x) + m * (p[2].x - p[1].x) + e * (p[3].x - p[2].x);
        const double dy = a * (p[1].y - p[0].y) + m * (p[2].y - p[1].y) + e * (p[3].y - p[2].y);
        const double dz = a * (p[1].z - p[0].z) + m * (p[2].z - p[1].z) + e * (p[3].z - p[2].z);
        expectXyz(tans[i], static_cast<float>(dx), static_cast<float>(dy), static_cast<float>(dz),
                  "u = " + std::to_string(u));
    }
}

// u = 0 and u = 1 are exact: every other Bernstein weight is exactly 0 there.
TEST(Bezier, CurveStartsAndEndsExactlyAtFirstAndLastControlPoint)
{
    for (int n = 2; n <= Bezier::kMaxCtrlPts; ++n) {
        SCOPED_TRACE(std::to_string(n) + " control points");
        Bezier b;
        for (int k = 0; k < n; ++k) {
            const float fk = static_cast<float>(k);
            b.addCtrlPt(Point(-333.3f + 71.7f * fk, 17.1f * fk * fk - 250.9f, 0.5f * fk));
        }
        b.computeBezCurvePts();
        EXPECT_EQ(b.curvePts[0].x, b.ctrlPts[0].x);
        EXPECT_EQ(b.curvePts[0].y, b.ctrlPts[0].y);
        EXPECT_EQ(b.curvePts[0].z, b.ctrlPts[0].z);
        EXPECT_EQ(b.curvePts[25].x, b.ctrlPts[n - 1].x);
        EXPECT_EQ(b.curvePts[25].y, b.ctrlPts[n - 1].y);
        EXPECT_EQ(b.curvePts[25].z, b.ctrlPts[n - 1].z);
    }
}

TEST(Bezier, NoOrOneControlPoint)
{
    struct Case {
        const char* name;
        std::vector<Point> ctrl;
        Point expected;
    };
    const Case cases[] = {
        {"none", {}, Point(0.0f, 0.0f, 0.0f)},
        {"one", {Point(37.0f, -12.0f, 4.0f)}, Point(37.0f, -12.0f, 4.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bezier b = curveThrough(c.ctrl);
        // Left-overs of an earlier curve are overwritten.
        for (int i = 0; i < 26; ++i)
            b.curvePts[i].set(9.0f, 9.0f, 9.0f);
        b.computeBezCurvePts();
        for (int i = 0; i < 26; ++i)
            expectXyz(b.curvePts[i], c.expected.x, c.expected.y, c.expected.z, "i = " + std::to_string(i));

        Point pts[5];
        Vector tans[5];
        for (int i = 0; i < 5; ++i)
            tans[i].set(9.0f, 9.0f, 9.0f);
        b.computeBezPtsTan(5, pts, tans);
        for (int i = 0; i < 5; ++i) {
            const std::string at = "sample " + std::to_string(i);
            expectXyz(pts[i], c.expected.x, c.expected.y, c.expected.z, at);
            EXPECT_EQ(tans[i].x, 0.0f) << at;
            EXPECT_EQ(tans[i].y, 0.0f) << at;
            EXPECT_EQ(tans[i].z, 0.0f) << at;
        }
    }
}

TEST(Bezier, ResetDropsControlPointsAndKeepsTheCurve)
{
    Bezier b =
        curveThrough({Point(-100.0f, 0.0f, 0.0f), Point(0.0f, 100.0f, 0.0f), Point(100.0f, 0.0f, 0.0f)});
    b.computeBezCurvePts();
    const Point mid = b.curvePts[12];
    b.nCurvePts = 7;

    b.reset();

    EXPECT_EQ(b.nCtrlPts, 0);
    EXPECT_EQ(b.nCurvePts, 26);
    EXPECT_EQ(b.curvePts[12].x, mid.x);
    EXPECT_EQ(b.curvePts[12].y, mid.y);
    EXPECT_EQ(b.curvePts[25].x, 100.0f);
}

TEST(Bezier, SamplingWithTangentsLeavesTheCurvePointsAlone)
{
    Bezier b = curveThrough({Point(-100.0f, 0.0f, 0.0f), Point(100.0f, 0.0f, 0.0f)});
    b.computeBezCurvePts();
    b.addCtrlPt(Point(100.0f, 300.0f, 0.0f));

    Point pts[5];
    Vector tans[5];
    b.computeBezPtsTan(5, pts, tans);

    EXPECT_EQ(b.nCurvePts, 26);
    for (int i = 0; i < 26; ++i)
        expectXyz(b.curvePts[i], -100.0f + 8.0f * static_cast<float>(i), 0.0f, 0.0f,
                  "i = " + std::to_string(i));
    // The samples come from the three points now held, at u = 0, 0.25, ..., 1.
    expectXyz(pts[2], 50.0f, 75.0f, 0.0f, "u = 0.5");
    expectXyz(pts[4], 100.0f, 300.0f, 0.0f, "u = 1");
}

TEST(Bezier, HoldsAtMostTenControlPoints)
{
    Bezier b;
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(b.addCtrlPt(Point(static_cast<float>(i), 0.0f, 0.0f)));
    EXPECT_FALSE(b.addCtrlPt(Point(99.0f, 99.0f, 0.0f)));
    EXPECT_EQ(b.nCtrlPts, 10);
    EXPECT_EQ(b.ctrlPts[9].x, 9.0f);
}

// The static evaluation takes its control points from the caller, who may hold more than a
// Bezier does. Evenly spaced points on a line make the uniform line P0 + u (n - 1) step, whose
// derivative is (n - 1) step everywhere, for every number n of points.
TEST(Bezier, EvaluatesAnyNumberOfCallersControlPoints)
{
    const Point start(-100.0f, 40.0f, 0.0f);
    const Vector step(10.0f, -5.0f, 2.0f);
    for (const int n : {Bezier::kMaxCtrlPts, Bezier::kMaxCtrlPts + 1, Bezier::kMaxCtrlPts + 2, 24}) {
        SCOPED_TRACE(std::to_string(n) + " control points");
        std::vector<Point> ctrl;
        for (int k = 0; k < n; ++k)
            ctrl.emplace_back(start.x + k * step.x, start.y + k * step.y, start.z + k * step.z);
        std::vector<int> C(n);
        Bezier::binomialCoeffs(n - 1, C.data());
        const float span = static_cast<float>(n - 1);
        for (const float u : {0.0f, 0.3f, 1.0f}) {
            const std::string at = "u = " + std::to_string(u);
            Point pt;
            Vector tan;
            Bezier::computeBezPtTan(u, n, ctrl.data(), C.data(), &pt, &tan);
            expectXyz(pt, start.x + u * span * step.x, start.y + u * span * step.y,
                      start.z + u * span * step.z, at);
            expectXyz(tan, span * step.x, span * step.y, span * step.z, at);
        }
    }
}

}  // namespace
