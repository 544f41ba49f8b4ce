// Modelling transforms of Shape, the camera's eye motions and the light's
// state. Everything here is pure arithmetic on matrices and fields; the GL
// side (ctmMultiply, setProjectionMatrix, Light::draw) is in gl/gl_frame.cpp.

#include "Camera.h"
#include "Light.h"
#include "Matrix.h"
#include "Shape.h"
#include "UnitTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The smallest drawable shape: only its modelling state matters here.
class Probe : public Shape {
public:
    using Shape::draw;
    // Shape's other draw overloads, if called through a Probe, are reachable because of the
    // using-declaration; this override alone would hide them.
    void draw() override {}
};

// ---- Shape -------------------------------------------------------------------

TEST(ShapeState, ResetRestoresIdentityScaleAndNoParentButKeepsId)
{
    Probe s;
    EXPECT_EQ(s.getId(), 0);
    EXPECT_FLOAT_EQ(s.s, 0.8f);
    EXPECT_EQ(s.pmc, nullptr);

    // Parent, id, scale and matrix are all moved off their defaults first, so that a field reset
    // forgets shows up below.
    Matrix parent;
    s.setId(5);
    s.setParentMC(&parent);
    s.setScale(2.0f);
    s.rotate(1, 2, 3, 40);
    s.translate(1, 2, 3);
    s.reset();

    // Tolerance 0 asks for the exact identity, which holds when the matrix is set afresh and not
    // when the moves are undone one by one with rounding.
    expectMatrixNear(s.getMC(), Matrix(), 0.0f);
    EXPECT_FLOAT_EQ(s.s, 0.8f);
    EXPECT_EQ(s.pmc, nullptr);
    EXPECT_EQ(s.getId(), 5);
}

TEST(ShapeState, ScaleIsNotClamped)
{
    Probe s;
    // scaleChange adds to s: 0.8 - 1.0 = -0.2. A negative scale is stored as it is, so a caller
    // that needs a positive one has to check for itself.
    s.scaleChange(-1.0f);
    EXPECT_FLOAT_EQ(s.s, -0.2f);
    s.setScale(0.5f);
    s.scaleChange(0.02f);
    EXPECT_FLOAT_EQ(s.s, 0.52f);
}

TEST(ShapeState, GetMCOfAPartIsItsOwnMatrixOnly)
{
    Probe parent;
    parent.translate(3, 0, 0);
    parent.rotate(0, 0, 1, 30);
    Probe part;
    // The part keeps the address of parent.mc, as the pmc check below shows, so the parent has to
    // outlive the part.
    part.setParentMC(&parent.mc);
    part.translate(0, 1, 0);
    EXPECT_EQ(part.pmc, &parent.mc);
    Matrix own;
    // mat is row-major with the translation in elements 3, 7 and 11, so 7 holds the y offset of 1.
    own.mat[7] = 1.0f;
    // Had the parent been multiplied in, its x offset of 3 and its 30 degree turn would show up
    // here.
    expectMatrixNear(part.getMC(), own, 0.0f);
}

TEST(ShapeTransform, TranslateAccumulatesAndKeepsOrientation)
{
    Probe s;
    // The turn comes first to show that translate moves along the world axes. Along the turned
    // axes one step would change x by cos 30 - 2 sin 30, about -0.13, instead of 1.
    s.rotate(0, 0, 1, 30);
    const Matrix turned = s.getMC();
    s.translate(1, 2, 3);
    s.translate(1, 2, 3);
    expectXyzNear(originOf(s), Point(2, 4, 6), 0.0f);
    expectSameApartFromOrigin(s.getMC(), turned);
}

// A shape at (3, 0, 0) swung by 90 degrees about z in the three ways a shape turns.
TEST(ShapeTransform, RotationsFromThreeZeroZero)
{
    struct Case {
        const char* name;
        // Lambdas without captures convert to this plain function pointer, so calls to different
        // overloads fit in one table.
        void (*apply)(Shape&);
        Point origin;
        double turn;  // degrees about z of the orientation afterwards
    };
    // The seven-argument calls take a point, an axis and an angle in degrees. About (2, 0, 0) the
    // origin's offset (1, 0, 0) turns into (0, 1, 0), which gives (2, 1, 0). About (3, 1, 0) the
    // offset (0, -1, 0) turns into (1, 0, 0), which gives (4, 1, 0).
    const Case cases[] = {
        {"about the world axis", [](Shape& s) { s.rotate(0, 0, 1, 90); }, {0, 3, 0}, 90},
        {"about an axis through its own origin",
         [](Shape& s) { s.rotate(3, 0, 0, 0, 0, 1, 90); },
         {3, 0, 0},
         90},
        {"about an axis through another point",
         [](Shape& s) { s.rotate(2, 0, 0, 0, 0, 1, 90); },
         {2, 1, 0},
         90},
        {"origin only", [](Shape& s) { s.rotateOrigin(0, 0, 0, 0, 0, 1, 90); }, {0, 3, 0}, 0},
        {"origin only, about another point",
         [](Shape& s) { s.rotateOrigin(3, 1, 0, 0, 0, 1, 90); },
         {4, 1, 0},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Probe s;
        s.translate(3, 0, 0);
        c.apply(s);
        expectXyzNear(originOf(s), c.origin, kGeomTol);
        expectOrientationRotZ(s.getMC(), c.turn, kGeomTol);
        // The corner element has to stay exactly 1, or the matrix would no longer be a plain
        // rotation and translation.
        EXPECT_EQ(s.getMC().mat[15], 1.0f);
    }
}

TEST(ShapeTransform, EachTransformActsAfterTheOnesBefore)
{
    const float a = 30.0f;
    const double rad = a * kPi / 180.0;

    // Turning a shape that still sits at the world origin leaves its position alone, so the later
    // move lands at exactly (3, 0, 0).
    Probe rotateFirst;
    rotateFirst.rotate(0, 0, 1, a);
    rotateFirst.translate(3, 0, 0);
    expectXyzNear(originOf(rotateFirst), Point(3, 0, 0), kGeomTol);
    expectOrientationRotZ(rotateFirst.getMC(), a, kGeomTol);

    // In this order the turn carries the position along a circle of radius 3, to about (2.598,
    // 1.5, 0). The orientation ends up the same in both orders.
    Probe translateFirst;
    translateFirst.translate(3, 0, 0);
    translateFirst.rotate(0, 0, 1, a);
    expectXyzNear(originOf(translateFirst),
                  Point(static_cast<float>(3 * std::cos(rad)), static_cast<float>(3 * std::sin(rad)), 0),
                  kGeomTol);
    expectOrientationRotZ(translateFirst.getMC(), a, kGeomTol);
}

TEST(ShapeTransform, RotateOriginKeepsAnExistingOrientation)
{
    Probe s;
    // A turn about x makes the orientation differ from the identity, so a rotateOrigin that
    // overwrote it would be noticed.
    s.rotate(1, 0, 0, 45);
    s.translate(3, 0, 0);
    const Matrix before = s.getMC();
    s.rotateOrigin(0, 0, 0, 0, 0, 1, 90);
    const Matrix after = s.getMC();
    // These nine indices are the upper-left 3x3 block. They are compared exactly, because
    // rotateOrigin must not recompute them, even with a result that is merely close.
    for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10})
        EXPECT_EQ(after.mat[i], before.mat[i]) << "element " << i;
    expectXyzNear(originOf(s), Point(0, 3, 0), kGeomTol);
}

TEST(ShapeTransform, ZeroAxisLeavesTheMatrixUnchanged)
{
    struct Case {
        const char* name;
        void (*apply)(Shape&);
    };
    // A zero vector has no direction, and dividing it by its length would fill the matrix with
    // NaN. All three ways of turning have to treat it as no turn at all.
    const Case cases[] = {
        {"rotate", [](Shape& s) { s.rotate(0, 0, 0, 45); }},
        {"rotate about a point", [](Shape& s) { s.rotate(2, 3, 4, 0, 0, 0, 45); }},
        {"rotateOrigin", [](Shape& s) { s.rotateOrigin(2, 3, 4, 0, 0, 0, 45); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Probe s;
        // The start has both a turn and an offset, so an unwanted change to either part is
        // visible.
        s.rotate(1, 1, 0, 25);
        s.translate(1.5f, -2.0f, 0.25f);
        const Matrix before = s.getMC();
        c.apply(s);
        expectMatrixNear(s.getMC(), before, 1e-6f);
    }
}

TEST(ShapeGLMatrix, IsTheColumnMajorFormOfMC)
{
    Probe s;
    s.translate(1, 2, 3);
    // The caller supplies room for 16 floats. In column-major order the offset sits in 12 to 14,
    // where the row-major mat has it in 3, 7 and 11.
    float gl[16];
    s.getGLMatrix(gl);
    EXPECT_EQ(gl[12], 1.0f);
    EXPECT_EQ(gl[13], 2.0f);
    EXPECT_EQ(gl[14], 3.0f);
    EXPECT_EQ(gl[15], 1.0f);

    // Turned by 90 degrees about z and moved: the columns of mc in order.
    Probe t;
    t.rotate(0, 0, 1, 90);
    t.translate(1, 2, 3);
    t.getGLMatrix(gl);
    // Read it in fours: x axis turned onto +y, y axis onto -x, z axis unchanged, then the offset.
    // A missed transposition would put the -1 at position 1 instead of 4.
    const float expected[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(gl[i], expected[i], kGeomTol) << "position " << i;
}

TEST(ShapeGLMatrix, NeitherScaleNorParentEnter)
{
    Probe parent;
    parent.translate(10, 0, 0);
    Probe s;
    s.setParentMC(&parent.mc);
    s.setScale(3.0f);
    s.translate(0, 1, 0);
    float gl[16];
    s.getGLMatrix(gl);
    // Just the shape's own y offset appears, at position 13. The parent's 10 would show at 12 and
    // the scale of 3 on the diagonal.
    const float expected[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(gl[i], expected[i]) << "position " << i;
}

// ---- Camera ------------------------------------------------------------------

void expectViewNormTowardsRef(const Camera& cam)
{
    // The expected direction is worked out in double from eye to ref and has length 1. The two
    // points must differ, or len is 0 and the division yields no direction.
    const double dx = cam.ref.x - cam.eye.x, dy = cam.ref.y - cam.eye.y, dz = cam.ref.z - cam.eye.z;
    const double len = std::sqrt(dx * dx + dy * dy + dz * dz);
    EXPECT_NEAR(cam.viewNorm.x, dx / len, kGeomTol);
    EXPECT_NEAR(cam.viewNorm.y, dy / len, kGeomTol);
    EXPECT_NEAR(cam.viewNorm.z, dz / len, kGeomTol);
}

// Values that are assigned are compared exactly, while viewNorm is computed through a square root
// and gets a tolerance.
void expectDefaults(const Camera& cam)
{
    expectXyzNear(cam.eye, Point(5, 5, 10), 0.0f);
    expectXyzNear(cam.ref, Point(0, 0, 0), 0.0f);
    EXPECT_EQ(cam.viewup.x, 0.0f);
    EXPECT_EQ(cam.viewup.y, 0.0f);
    EXPECT_EQ(cam.viewup.z, 1.0f);
    EXPECT_EQ(cam.aspect, 1.0f);
    EXPECT_EQ(cam.nearDist, 1.0f);
    EXPECT_EQ(cam.farDist, 25.0f);
    EXPECT_EQ(cam.viewAngle, 40.0f);
    // (-5, -5, -10) / sqrt(150)
    EXPECT_NEAR(cam.viewNorm.x, -0.40824829f, kGeomTol);
    EXPECT_NEAR(cam.viewNorm.y, -0.40824829f, kGeomTol);
    EXPECT_NEAR(cam.viewNorm.z, -0.81649658f, kGeomTol);
}

TEST(CameraState, DefaultsAfterConstructionAndAfterReset)
{
    Camera cam;
    {
        // The trace lasts until the end of its block, so a failure inside the shared helper tells
        // which of the two stages it belongs to.
        SCOPED_TRACE("constructed");
        expectDefaults(cam);
    }
    cam.rotate(0, 0, 1, 37);
    cam.translate(1, -2, 3);
    cam.aspect = 1.6f;
    // A near distance of 0 and a negative far distance make no usable frustum, but reset has to
    // replace whatever the fields hold.
    cam.nearDist = 0.0f;
    cam.farDist = -3.0f;
    cam.viewAngle = 70.0f;
    cam.reset();
    {
        SCOPED_TRACE("reset");
        expectDefaults(cam);
    }
}

TEST(CameraState, SetCopiesThePlacementAndRestoresTheFrustum)
{
    Camera cam;
    cam.aspect = 2.0f;
    cam.nearDist = 0.5f;
    cam.farDist = 7.0f;
    cam.viewAngle = 60.0f;
    // The eye looks along +y: the difference (0, 4, 0) divided by its length 4 gives the viewNorm
    // (0, 1, 0) expected below.
    cam.set(Point(0, -4, 3), Point(0, 0, 3), Vector(0, 0, 1));
    expectXyzNear(cam.eye, Point(0, -4, 3), 0.0f);
    expectXyzNear(cam.ref, Point(0, 0, 3), 0.0f);
    // Because set puts the frustum back to its defaults, a caller wanting its own aspect or angle
    // must assign it after set, not before.
    EXPECT_EQ(cam.aspect, 1.0f);
    EXPECT_EQ(cam.nearDist, 1.0f);
    EXPECT_EQ(cam.farDist, 25.0f);
    EXPECT_EQ(cam.viewAngle, 40.0f);
    EXPECT_NEAR(cam.viewNorm.x, 0.0f, kGeomTol);
    EXPECT_NEAR(cam.viewNorm.y, 1.0f, kGeomTol);
    EXPECT_NEAR(cam.viewNorm.z, 0.0f, kGeomTol);
}

TEST(CameraMotion, RotateSwingsTheEyeAboutTheChosenAxisThroughRef)
{
    struct Case {
        const char* name;
        float rx, ry, rz, angle;
        Point eye;
    };
    // An axis is chosen by a component that equals 1 exactly, tried in the order x, y, z; with
    // none, the eye stays put. From (5, 5, 10), +90 about x maps (y, z) to (-z, y), which gives
    // (5, -10, 5).
    const Case cases[] = {
        {"x +90", 1, 0, 0, 90, {5, -10, 5}},
        {"y +90", 0, 1, 0, 90, {10, 5, -5}},
        {"z +90", 0, 0, 1, 90, {-5, 5, 10}},
        {"z -90", 0, 0, 1, -90, {5, -5, 10}},
        {"x and y both 1: x decides", 1, 1, 0, 90, {5, -10, 5}},
        {"y and z both 1: y decides", 0, 1, 1, 90, {10, 5, -5}},
        {"no component exactly 1", 0.5f, 0, 0, 90, {5, 5, 10}},
        {"zero axis", 0, 0, 0, 90, {5, 5, 10}},
        {"a full turn", 0, 0, 1, 360, {5, 5, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Camera cam;
        const double before = distance(cam.eye, cam.ref);
        cam.rotate(c.rx, c.ry, c.rz, c.angle);
        // The coordinates reach 10, where float rounding is coarser than near 1, hence the wider
        // tolerance.
        expectXyzNear(cam.eye, c.eye, kGeomTol * 10.0f);
        expectXyzNear(cam.ref, Point(0, 0, 0), 0.0f);
        // viewup is not turned along with the eye.
        EXPECT_EQ(cam.viewup.x, 0.0f);
        EXPECT_EQ(cam.viewup.y, 0.0f);
        EXPECT_EQ(cam.viewup.z, 1.0f);
        EXPECT_NEAR(distance(cam.eye, cam.ref), before, kGeomTol * 10.0f);
        expectViewNormTowardsRef(cam);
    }
}

TEST(CameraMotion, RotateAboutARefAwayFromTheOrigin)
{
    Camera cam;
    // The offset from ref is (1, 0, 0) and turns into (0, 1, 0), so the eye goes to (1, 2, 1).
    // Turning about the world origin would give (-1, 2, 1).
    cam.set(Point(2, 1, 1), Point(1, 1, 1), Vector(0, 0, 1));
    cam.rotate(0, 0, 1, 90);
    expectXyzNear(cam.eye, Point(1, 2, 1), kGeomTol);
    expectXyzNear(cam.ref, Point(1, 1, 1), 0.0f);
    expectViewNormTowardsRef(cam);
}

TEST(CameraMotion, TranslateMovesTheEyeOnly)
{
    Camera cam;
    cam.translate(0, 0.02f, 0);
    EXPECT_EQ(cam.eye.x, 5.0f);
    EXPECT_FLOAT_EQ(cam.eye.y, 5.02f);
    EXPECT_EQ(cam.eye.z, 10.0f);
    expectXyzNear(cam.ref, Point(0, 0, 0), 0.0f);
    // Since ref stays behind, the direction changes with each move and translate has to work out
    // viewNorm again.
    expectViewNormTowardsRef(cam);

    cam.translate(-5, -5.02f, -5);
    expectXyzNear(cam.eye, Point(0, 0, 5), kGeomTol);
    EXPECT_NEAR(cam.viewNorm.z, -1.0f, kGeomTol);
}

TEST(CameraMotion, GetEyePointWritesThreeValues)
{
    Camera cam;
    // The fourth slot is a marker: it must still be -1 afterwards, so callers may pass an array of
    // just three floats.
    float out[4] = {-1, -1, -1, -1};
    cam.getEyePoint(out);
    EXPECT_EQ(out[0], 5.0f);
    EXPECT_EQ(out[1], 5.0f);
    EXPECT_EQ(out[2], 10.0f);
    EXPECT_EQ(out[3], -1.0f);
}

// ---- Light -------------------------------------------------------------------

TEST(LightState, NewLightIsOffAtTwoTwoThree)
{
    const Light light;
    EXPECT_FALSE(light.on);
    expectXyzNear(originOf(light), Point(2, 2, 3), 0.0f);
    EXPECT_EQ(light.intensity, 1.0f);
    EXPECT_EQ(light.reflectance, 0.5f);
    EXPECT_EQ(light.size, 0.2f);
    EXPECT_EQ(light.s, 0.8f);
    EXPECT_EQ(light.getId(), 0);
    EXPECT_EQ(light.pmc, nullptr);
    // Orientation is the identity.
    const Matrix m = light.getMC();
    for (int i : {0, 5, 10, 15})
        EXPECT_EQ(m.mat[i], 1.0f);
    // These are the remaining elements outside the translation, with 12 to 14 forming the bottom
    // row; 3, 7 and 11 were checked through originOf.
    for (int i : {1, 2, 4, 6, 8, 9, 12, 13, 14})
        EXPECT_EQ(m.mat[i], 0.0f);
}

TEST(LightState, ResetRestoresThePositionAndSwitchesButKeepsTheRotation)
{
    struct Case {
        const char* name;
        void (*reset)(Light&);
    };
    // Both entry points go through the same checks, so a change to one has to be matched in the
    // other.
    const Case cases[] = {
        {"Reset", [](Light& l) { l.Reset(); }},
        {"LightReset", [](Light& l) { l.LightReset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Light light;
        light.rotate(0, 0, 0, 0, 1, 0, 30);
        light.translate(1, -1, 4);
        light.Increment(-0.3f);
        light.on = true;
        light.reflectance = 0.9f;
        light.size = 1.0f;
        light.setScale(2.0f);
        light.setId(7);
        // Taken after the moves and before the reset, this is the orientation that has to survive.
        const Matrix turned = light.getMC();

        c.reset(light);

        // Both resets write (2, 2, 2), whereas a newly built light starts with z at 3.
        expectXyzNear(originOf(light), Point(2, 2, 2), 0.0f);
        EXPECT_FALSE(light.on);
        EXPECT_EQ(light.intensity, 1.0f);
        EXPECT_EQ(light.reflectance, 0.5f);
        EXPECT_EQ(light.size, 0.2f);
        // Scale and id are outside what these resets touch; Shape's own reset, by contrast, puts
        // the scale back to 0.8.
        EXPECT_EQ(light.s, 2.0f);
        EXPECT_EQ(light.getId(), 7);
        expectSameApartFromOrigin(light.getMC(), turned);
    }
}

TEST(LightState, IncrementKeepsIntensityWithinZeroToTwo)
{
    struct Case {
        const char* name;
        float start, d, expected;
    };
    // Results are compared exactly: the halves are exact in binary, and a step past a bound must
    // land on the bound itself, as 2.0 + 0.01 gives 2.0.
    const Case cases[] = {
        {"far down", 1.0f, -5.0f, 0.0f},
        {"far up", 1.0f, 5.0f, 2.0f},
        {"up at the top", 2.0f, 0.01f, 2.0f},
        {"nothing at the bottom", 0.0f, 0.0f, 0.0f},
        {"down at the bottom", 0.0f, -0.01f, 0.0f},
        {"within range up", 1.0f, 0.5f, 1.5f},
        {"within range down", 2.0f, -0.5f, 1.5f},
        {"exactly to the top", 1.5f, 0.5f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Light light;
        light.intensity = c.start;
        light.Increment(c.d);
        EXPECT_EQ(light.intensity, c.expected);
    }
}

TEST(LightState, SwingingAboutTheWorldAxisMovesThePosition)
{
    Light light;
    // A quarter turn about y maps (x, z) to (z, -x), so (2, 2, 3) goes to (3, 2, -2).
    light.rotate(0, 0, 0, 0, 1, 0, 90);
    expectXyzNear(originOf(light), Point(3, 2, -2), kGeomTol);
}

}  // namespace
