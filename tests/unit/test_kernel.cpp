// The geometry kernel: Point, Vector and the row-major 4x4 Matrix (points as
// column vectors, translation in elements 3, 7, 11, angles in degrees).

#include "Matrix.h"
#include "Point.h"
#include "UnitTestUtil.h"
#include "Vector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Sines and cosines of float angles: cos(90 deg) comes out as about -4.4e-8.
constexpr float kTrigTol = 1e-6f;

// The leading newline is part of the compared text and there is no trailing one, so two failing
// calls in a row give two copies placed end to end.
const char* const kZeroVectorMessage = "\nnormalize() sees vector (0,0,0)!";

// The two streams are kept apart so that a test can check not just that a message appears but that
// it goes to standard error and leaves standard output empty.
struct Printed {
    std::string out;
    std::string err;
};

// Runs f with standard output and standard error captured.
template <typename F>
Printed capturePrinted(F f)
{
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    // gtest keeps one capturer per stream, so f must not start a capture of its own.
    f();
    Printed p;
    // Fetching the text is also what ends a capture. Both streams have to be fetched even when a
    // test looks at one of them, or the next capturePrinted would find a capture still running.
    p.err = ::testing::internal::GetCapturedStderr();
    p.out = ::testing::internal::GetCapturedStdout();
    return p;
}

// The array reference accepts exactly 16 floats, so a table of another size does not compile. Row
// r, column c is element 4 * r + c, which lets the tables below be read as rows of four.
Matrix fromRows(const float (&m)[16])
{
    Matrix r;
    for (int i = 0; i < 16; ++i)
        r.mat[i] = m[i];
    return r;
}

// Column c of the upper-left 3 x 3 part: the image of axis c.
Vector column(const Matrix& m, int c) { return Vector(m.mat[c], m.mat[4 + c], m.mat[8 + c]); }

// Built on Vector::dot, so a wrong dot product also shows up in the matrix tests that measure
// columns with it.
float length(const Vector& v) { return std::sqrt(v.dot(v)); }

// ---- Point -------------------------------------------------------------------

TEST(KernelValues, DefaultsAreOriginAndIdentity)
{
    // Exact comparison is right here: the values are set, not calculated.
    const Point p;
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_EQ(p.y, 0.0f);
    EXPECT_EQ(p.z, 0.0f);
    const Vector v;
    EXPECT_EQ(v.x, 0.0f);
    EXPECT_EQ(v.y, 0.0f);
    EXPECT_EQ(v.z, 0.0f);

    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    expectMatrixNear(Matrix(), identity, 0.0f);

    // Filled with 2 to 17, so no element starts with the 0 or 1 it must hold afterwards. An
    // element that loadIdentity skipped would therefore be seen.
    Matrix m;
    for (int i = 0; i < 16; ++i)
        m.mat[i] = static_cast<float>(i + 2);
    m.loadIdentity();
    expectMatrixNear(m, identity, 0.0f);
}

TEST(PointNormalize, ScalesToUnitLengthAndZeroStaysZeroSilently)
{
    struct Case {
        const char* name;
        Point in;
        Point expected;
    };
    // The tiny case has a squared length of 1e-40, below the smallest normal float (about
    // 1.2e-38), yet must still come out as (1, 0, 0). The default point must stay zero; dividing
    // it by its length would give NaN.
    const Case cases[] = {
        {"3-4-5", {3.0f, 4.0f, 0.0f}, {0.6f, 0.8f, 0.0f}},
        {"negative axis", {0.0f, 0.0f, -2.0f}, {0.0f, 0.0f, -1.0f}},
        {"tiny but not zero", {1e-20f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},
        {"default point", {}, {0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Point p = c.in;
        // Captured to show that Point::Normalize says nothing even for zero, unlike
        // Vector::normalize, which reports a vector that is too short on standard error.
        const Printed printed = capturePrinted([&] { p.Normalize(); });
        expectXyzNear(p, c.expected, kGeomTol);
        EXPECT_EQ(printed.out, "");
        EXPECT_EQ(printed.err, "");
    }
}

TEST(PointCalcNormal, UnitNormalFollowsWindingAndLeavesThisUnchanged)
{
    struct Case {
        const char* name;
        Point a, b, c;
        Point expected;
    };
    // The expected normal is (b - a) x (c - a) scaled to length 1. For the long edges, (2,0,0) x
    // (0,0,5) = (0,-10,0), which becomes (0,-1,0). The last case has edges (0,2,0) and (0,0,3), so
    // using the points themselves instead of the edges would give another direction.
    const Case cases[] = {
        {"counter-clockwise in xy", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {"clockwise in xy", {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
        // Edges of different lengths: the normal is still of unit length.
        {"long edges in xz", {0, 0, 0}, {2, 0, 0}, {0, 0, 5}, {0, -1, 0}},
        {"away from the origin", {1, 1, 1}, {1, 3, 1}, {1, 1, 4}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A const copy, so the call compiles only while CalcNormal is a const member; the three
        // comparisons after it check the values as well.
        const Point base = c.a;
        const Point n = base.CalcNormal(c.b, c.c);
        expectXyzNear(n, c.expected, kGeomTol);
        EXPECT_EQ(base.x, c.a.x);
        EXPECT_EQ(base.y, c.a.y);
        EXPECT_EQ(base.z, c.a.z);
    }
}

TEST(PointCrossProduct, IsNotNormalised)
{
    // Starts at 9, 9, 9 to show that the old contents are overwritten and play no part in the
    // result.
    Point p(9.0f, 9.0f, 9.0f);
    p.CrossProduct(Point(2.0f, 0.0f, 0.0f), Point(0.0f, 3.0f, 0.0f));
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_EQ(p.y, 0.0f);
    EXPECT_EQ(p.z, 6.0f);
    // Worked out as 2*6 - 3*5 = -3, 3*4 - 1*6 = 6 and 1*5 - 2*4 = -3. The same operands appear in
    // the Vector cross test, so both classes are held to one convention.
    p.CrossProduct(Point(1.0f, 2.0f, 3.0f), Point(4.0f, 5.0f, 6.0f));
    EXPECT_EQ(p.x, -3.0f);
    EXPECT_EQ(p.y, 6.0f);
    EXPECT_EQ(p.z, -3.0f);
}

TEST(KernelPrinting, PointAndVectorFormats)
{
    // The coordinates are exact in binary, so the six printed decimals involve no rounding and the
    // text can be compared literally.
    const Point p(1.0f, -2.5f, 0.125f);
    const Vector v(1.0f, -2.5f, 0.0f);
    Printed printed = capturePrinted([&] { p.printPoint(); });
    EXPECT_EQ(printed.out, "(1.000000, -2.500000, 0.125000)\n");
    EXPECT_EQ(printed.err, "");
    printed = capturePrinted([&] { v.printVector(); });
    EXPECT_EQ(printed.out, "(x:1.000000, y:-2.500000, z:0.000000)\n");
    EXPECT_EQ(printed.err, "");
}

// ---- Vector ------------------------------------------------------------------

TEST(VectorProducts, CrossIsRightHandedAndLeavesThisUnchanged)
{
    struct Case {
        const char* name;
        Vector a, b, expected;
    };
    // Swapping the operands must flip the sign, which the first two rows pin down; the general row
    // makes all six products count.
    const Case cases[] = {
        {"x cross y", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {"y cross x", {0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
        {"y cross z", {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {"general", {1, 2, 3}, {4, 5, 6}, {-3, 6, -3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector a = c.a;
        const Vector r = a.cross(c.b);
        EXPECT_EQ(r.x, c.expected.x);
        EXPECT_EQ(r.y, c.expected.y);
        EXPECT_EQ(r.z, c.expected.z);
        EXPECT_EQ(a.x, c.a.x);
        EXPECT_EQ(a.y, c.a.y);
        EXPECT_EQ(a.z, c.a.z);
    }
}

// Pins the order of the additions, not just the sum. Floats near 1e8 are 8 apart, so adding 1
// there is lost, and regrouping the terms or widening them to double changes the second result.
TEST(VectorProducts, DotSumsXYFirstInSinglePrecision)
{
    // 4 + 10 + 18 = 32, with no rounding on the way.
    EXPECT_EQ(Vector(1, 2, 3).dot(Vector(4, 5, 6)), 32.0f);
    // In float, 1 + 1e8 rounds to 1e8, so (x + y) + z is 0; x + (y + z), or
    // a sum in double, gives 1.
    EXPECT_EQ(Vector(1.0f, 1e8f, -1e8f).dot(Vector(1, 1, 1)), 0.0f);
}

TEST(VectorHelpers, Build4tupleSetDiffFlipAndSet)
{
    // Filled with 7 so that the fourth element is seen to be written. Its 0 marks a direction,
    // which multiplyVector does not translate.
    float out[4] = {7.0f, 7.0f, 7.0f, 7.0f};
    Vector(1.5f, -2.0f, 3.0f).build4tuple(out);
    EXPECT_EQ(out[0], 1.5f);
    EXPECT_EQ(out[1], -2.0f);
    EXPECT_EQ(out[2], 3.0f);
    EXPECT_EQ(out[3], 0.0f);

    Vector d;
    const Point a(5.0f, 7.0f, 9.0f);
    const Point b(1.0f, 2.0f, 3.0f);
    // The first argument minus the second: 5-1, 7-2, 9-3. The same d is then flipped and copied,
    // so the later checks depend on this result.
    d.setDiff(a, b);
    EXPECT_EQ(d.x, 4.0f);
    EXPECT_EQ(d.y, 5.0f);
    EXPECT_EQ(d.z, 6.0f);

    d.flip();
    EXPECT_EQ(d.x, -4.0f);
    EXPECT_EQ(d.y, -5.0f);
    EXPECT_EQ(d.z, -6.0f);

    Vector copy;
    copy.set(d);
    EXPECT_EQ(copy.x, -4.0f);
    EXPECT_EQ(copy.y, -5.0f);
    EXPECT_EQ(copy.z, -6.0f);
}

TEST(VectorNormalize, UnitLengthUnlessSquaredLengthBelowThreshold)
{
    struct Case {
        const char* name;
        Vector in;
        bool tooShort;
        Vector expected;  // when not too short
    };
    // Squared lengths decide: 0.000317 gives about 1.005e-7, just over the limit, and 0.000316
    // gives about 0.9986e-7, just under. Three components of 0.0002 add up to 3 * 4e-8 = 1.2e-7
    // and pass, although 4e-8 alone would not; 1e-8 + 4e-8 + 1e-8 = 6e-8 fails.
    const Case cases[] = {
        {"3-0-4", {3, 0, 4}, false, {0.6f, 0.0f, 0.8f}},
        {"length 0.001", {0.001f, 0, 0}, false, {1, 0, 0}},
        {"length 0.0001", {0.0001f, 0, 0}, true, {}},
        {"zero", {0, 0, 0}, true, {}},
        // The threshold is on the squared length 1e-7 (length about 0.000316).
        {"just above the threshold", {0.000317f, 0, 0}, false, {1, 0, 0}},
        {"just below the threshold", {0, -0.000316f, 0}, true, {}},
        // Each component alone is too short; together they are not.
        {"short components, long enough sum",
         {0.0002f, 0.0002f, 0.0002f},
         false,
         {0.57735027f, 0.57735027f, 0.57735027f}},
        {"short components, short sum", {0.0001f, 0.0002f, 0.0001f}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vector v = c.in;
        const Printed printed = capturePrinted([&] { v.normalize(); });
        // Checked for both outcomes, because the report belongs on standard error.
        EXPECT_EQ(printed.out, "");
        if (c.tooShort) {
            EXPECT_EQ(printed.err, kZeroVectorMessage);
            // Compared exactly: a vector that is too short keeps its values and is not set to
            // zero.
            EXPECT_EQ(v.x, c.in.x);
            EXPECT_EQ(v.y, c.in.y);
            EXPECT_EQ(v.z, c.in.z);
        } else {
            EXPECT_EQ(printed.err, "");
            expectXyzNear(v, c.expected, kGeomTol);
        }
    }
}

TEST(VectorNormalize, ZeroVectorReportsOncePerCallAndNeverDivides)
{
    Vector v;
    const Printed printed = capturePrinted([&] {
        v.normalize();
        v.normalize();
    });
    EXPECT_EQ(printed.err, std::string(kZeroVectorMessage) + kZeroVectorMessage);
    EXPECT_EQ(printed.out, "");
    // A division by the zero length would leave NaN here, and NaN compares unequal to 0.
    EXPECT_EQ(v.x, 0.0f);
    EXPECT_EQ(v.y, 0.0f);
    EXPECT_EQ(v.z, 0.0f);
}

// ---- Matrix ------------------------------------------------------------------

TEST(MatrixRotate, PositiveAnglesTurnCounterClockwiseAboutTheAxis)
{
    // The angle is in degrees and the fourth component is w, 1 for a point and 0 for a direction.
    struct Case {
        const char* name;
        float ux, uy, uz, angle;
        float in[4];
        float expected[4];
    };
    const Case cases[] = {
        {"z +90 takes x to y", 0, 0, 1, 90, {1, 0, 0, 1}, {0, 1, 0, 1}},
        {"x +90 takes y to z", 1, 0, 0, 90, {0, 1, 0, 1}, {0, 0, 1, 1}},
        {"y +90 takes z to x", 0, 1, 0, 90, {0, 0, 1, 1}, {1, 0, 0, 1}},
        {"z -90 takes x to -y", 0, 0, 1, -90, {1, 0, 0, 1}, {0, -1, 0, 1}},
        {"non-unit axis", 0, 0, 2, 90, {1, 0, 0, 1}, {0, 1, 0, 1}},
        // About the diagonal, a third of a turn cycles the axes.
        {"diagonal +120 takes x to y", 1, 1, 1, 120, {1, 0, 0, 1}, {0, 1, 0, 1}},
        {"diagonal +120 takes y to z", 1, 1, 1, 120, {0, 1, 0, 0}, {0, 0, 1, 0}},
        {"z +180 of a point", 0, 0, 1, 180, {2, 3, 4, 1}, {-2, -3, 4, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Matrix m;
        m.rotateMatrix(c.ux, c.uy, c.uz, c.angle);
        // multiplyVector writes its result over its argument, so the constant table entry is
        // copied first.
        float v[4] = {c.in[0], c.in[1], c.in[2], c.in[3]};
        m.multiplyVector(v);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(v[i], c.expected[i], kTrigTol) << "component " << i;
    }
}

TEST(MatrixRotate, AxisIsNormalised)
{
    Matrix unit;
    unit.rotateMatrix(0, 0, 1, 90);
    // The length of the axis must change neither the angle nor the scale: (0, 0, 2) stands for the
    // same axis as (0, 0, 1).
    Matrix longAxis;
    longAxis.rotateMatrix(0, 0, 2, 90);
    expectSameMatrix(longAxis, unit);
}

TEST(MatrixRotate, ZeroAxisLeavesTheMatrixUntouched)
{
    // Deliberately not an identity, so that falling back to the identity would fail just as NaN
    // from dividing by a zero axis length would.
    const float held[16] = {2, 0, 0, 5, 0, 3, 0, -6, 0, 0, 4, 7, 0, 0, 0, 1};
    Matrix m = fromRows(held);
    const Printed printed = capturePrinted([&] { m.rotateMatrix(0, 0, 0, 45); });
    expectMatrixNear(m, held, 0.0f);
    EXPECT_EQ(printed.out, "");
    EXPECT_EQ(printed.err, "");
}

TEST(MatrixRotate, OverwritesTheWholeMatrix)
{
    const float held[16] = {2, 1, 1, 5, 1, 3, 1, -6, 1, 1, 4, 7, 9, 9, 9, 9};
    Matrix m = fromRows(held);
    m.rotateMatrix(1, 0, 0, 90);
    // Column 1 is (0, 0, 1), so y goes to z; column 2 is (0, -1, 0), so z goes to -y. The held
    // translation and the row of nines must be gone.
    const float expected[16] = {1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1};
    expectMatrixNear(m, expected, kTrigTol);
    // Exact, although the check above allows a tolerance: these elements take no part in the sines
    // and cosines.
    EXPECT_EQ(m.mat[3], 0.0f);
    EXPECT_EQ(m.mat[7], 0.0f);
    EXPECT_EQ(m.mat[11], 0.0f);
    EXPECT_EQ(m.mat[15], 1.0f);
}

TEST(MatrixPreMultiply, PutsTheArgumentOnTheLeft)
{
    // A new Matrix is the identity, so setting element 3 alone makes a pure translation by 1 along
    // x.
    Matrix translateX;
    translateX.mat[3] = 1.0f;
    Matrix rotateZ;
    rotateZ.rotateMatrix(0, 0, 1, 90);

    struct Case {
        const char* name;
        Matrix self;
        // Points at one of the two local matrices above, which outlive the table.
        const Matrix* left;
        float expected[16];
    };
    const Case cases[] = {
        {"translation on identity", Matrix(), &translateX, {1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        // T * R: the rotation part stays, the translation is not turned.
        {"translation after rotation",
         rotateZ,
         &translateX,
         {0, -1, 0, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        // R * T: the translation is turned onto y.
        {"rotation after translation",
         translateX,
         &rotateZ,
         {0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Matrix m = c.self;
        // m becomes left * m, so the argument's transformation is applied to a point after the one
        // m already held.
        m.matrixPreMultiply(c.left);
        expectMatrixNear(m, c.expected, kTrigTol);
    }
}

TEST(MatrixPreMultiply, ByItselfGivesTheSquare)
{
    const float rows[16] = {1, 2, 0, 1, 0, 1, 3, 0, 2, 0, 1, 4, 1, 1, 0, 2};
    // Worked out by hand; an update in place would corrupt later rows.
    const float square[16] = {2, 5, 6, 3, 6, 1, 6, 12, 8, 8, 1, 14, 3, 5, 3, 5};
    Matrix m = fromRows(rows);
    // The argument is the object being changed, so the product has to be complete before an
    // element is overwritten. The first element is 1*1 + 2*0 + 0*2 + 1*1 = 2.
    m.matrixPreMultiply(&m);
    expectMatrixNear(m, square, 0.0f);
}

TEST(MatrixMultiplyVector, UsesAllFourRows)
{
    // Translation (10, 20, 30) with a bottom row that mixes z into w.
    const float rows[16] = {1, 0, 0, 10, 0, 2, 0, 20, 0, 0, 3, 30, 0, 0, 1, 1};
    const Matrix m = fromRows(rows);

    // The rows give 1 + 10 = 11, 2*2 + 20 = 24, 3*3 + 30 = 39 and 3 + 1 = 4. The result is not
    // divided by w, which is why x stays 11.
    float point[4] = {1, 2, 3, 1};
    m.multiplyVector(point);
    EXPECT_EQ(point[0], 11.0f);
    EXPECT_EQ(point[1], 24.0f);
    EXPECT_EQ(point[2], 39.0f);
    EXPECT_EQ(point[3], 4.0f);

    // A direction (w = 0) is not translated.
    float direction[4] = {1, 2, 3, 0};
    m.multiplyVector(direction);
    EXPECT_EQ(direction[0], 1.0f);
    EXPECT_EQ(direction[1], 4.0f);
    EXPECT_EQ(direction[2], 9.0f);
    EXPECT_EQ(direction[3], 3.0f);
}

TEST(MatrixTranspose, SwapsRowsAndColumns)
{
    Matrix m;
    // Each element holds its own index, so a misplaced one is recognised. After the transpose, row
    // 0, column 1 must hold 4; exchanging each pair twice would bring back 1.
    for (int i = 0; i < 16; ++i)
        m.mat[i] = static_cast<float>(i);
    m.transpose();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(m.mat[4 * r + c], static_cast<float>(4 * c + r)) << "row " << r << " column " << c;
}

TEST(MatrixNormalize, GramSchmidtOnAxisImages)
{
    // Columns (2,0,0), (1,1,0), (1,1,1) orthonormalise to the world axes.
    const float skewed[16] = {2, 1, 1, 7, 0, 1, 1, 8, 0, 0, 1, 9, 0.5f, 0.25f, 3, 2};
    Matrix m = fromRows(skewed);
    const Printed printed = capturePrinted([&] { m.normalize(); });
    // Column 0 is scaled to (1,0,0), column 1 loses its x part and column 2 its x and y parts. The
    // translation 7, 8, 9 stays, while the bottom row is replaced by 0, 0, 0, 1.
    const float expected[16] = {1, 0, 0, 7, 0, 1, 0, 8, 0, 0, 1, 9, 0, 0, 0, 1};
    expectMatrixNear(m, expected, kGeomTol);
    // No column shrinks to nearly zero on the way, so the zero vector message must not appear.
    EXPECT_EQ(printed.err, "");
}

TEST(MatrixNormalize, SkewedColumnsBecomeOrthonormalAndKeepTranslation)
{
    const float skewed[16] = {0.9f,  0.4f, -0.3f, -1.5f, 0.2f, 1.3f, 0.6f, 2.25f,
                              -0.1f, 0.3f, 0.8f,  4.0f,  0.0f, 0.0f, 0.0f, 1.0f};
    const Matrix before = fromRows(skewed);
    Matrix m = before;
    m.normalize();

    const Vector u = column(m, 0), v = column(m, 1), w = column(m, 2);
    EXPECT_NEAR(length(u), 1.0f, kGeomTol);
    EXPECT_NEAR(length(v), 1.0f, kGeomTol);
    EXPECT_NEAR(length(w), 1.0f, kGeomTol);
    EXPECT_NEAR(u.dot(v), 0.0f, kGeomTol);
    EXPECT_NEAR(u.dot(w), 0.0f, kGeomTol);
    EXPECT_NEAR(v.dot(w), 0.0f, kGeomTol);

    // Column 0 keeps its direction; each later column keeps its side.
    const Vector u0 = column(before, 0), v0 = column(before, 1), w0 = column(before, 2);
    // The cross product of parallel vectors is zero, but so is that of opposite ones; the positive
    // dot product that follows rules those out.
    const Vector c = u.cross(u0);
    EXPECT_NEAR(length(c), 0.0f, kGeomTol);
    EXPECT_GT(u.dot(u0), 0.0f);
    EXPECT_GT(v.dot(v0), 0.0f);
    EXPECT_GT(w.dot(w0), 0.0f);
    // Column 1 stays in the plane of the old columns 0 and 1.
    EXPECT_NEAR(v.dot(u0.cross(v0)), 0.0f, kGeomTol);

    // Exact, because the translation is carried over without arithmetic.
    EXPECT_EQ(m.mat[3], -1.5f);
    EXPECT_EQ(m.mat[7], 2.25f);
    EXPECT_EQ(m.mat[11], 4.0f);
    EXPECT_EQ(m.mat[15], 1.0f);
}

}  // namespace
