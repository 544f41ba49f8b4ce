// The idle-time animations: the single spinning object, the three models orbiting one another
// and the sun-earth-moon spheres, with the menu commands that start, stop and reset them.
// Angles in degrees; matrices row-major with the translation in elements 3, 7 and 11.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <iterator>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "GlobalsScope.h"
#include "Korvath.h"
#include "Matrix.h"
#include "Menu.h"
#include "MenuTable.h"
#include "Platform.h"
#include "Solar.h"
#include "Sphere.h"
#include "UnitTestUtil.h"

namespace {

// Single-precision rotation matrices built from a few float operations.
constexpr float kMatrixTol = 1e-5f;
// Positions a few units from the origin after a handful of pre-multiplied transforms.
constexpr float kPositionTol = 1e-4f;

// Positions in double, as the expected ones are computed; a shape's origin converts exactly.
struct Vec3 {
    Vec3() = default;
    Vec3(double px, double py, double pz) : x(px), y(py), z(pz) {}
    Vec3(Point p) : x(p.x), y(p.y), z(p.z) {}
    double x = 0.0, y = 0.0, z = 0.0;
};

// The affine matrix "rotate by deg about z, then translate to t", in doubles.
void expectRotZThenAt(const Matrix& m, double deg, Vec3 t, float tol = kMatrixTol)
{
    const double r = deg * kPi / 180.0;
    const double c = std::cos(r), s = std::sin(r);
    const double expected[16] = {c, -s, 0, t.x, s, c, 0, t.y, 0, 0, 1, t.z, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(m.mat[i], expected[i], tol) << "element " << i << " for " << deg << " degrees";
}

// Every test starts from a menu Reset and leaves the scene as Reset leaves it. Reset keeps the
// drag family, the surface's placement and the spheres: the scope puts back the drag family and
// the spheres, and the surface's placement is put back by hand.
class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override { mainMenu(MainEntry::kReset); }

    void TearDown() override
    {
        mainMenu(MainEntry::kReset);
        static_cast<Shape&>(myRBM).reset();
    }

    // The sun, the earth and the moon by index.
    static Sphere* body(int i)
    {
        Sphere* const bodies[3] = {mySolar.sun, mySolar.earth, mySolar.moon};
        return bodies[i];
    }

    static Shape* cube() { return myWorld.searchById(1); }
    static Shape* pyramid() { return myWorld.searchById(2); }
    static Shape* house() { return myWorld.searchById(3); }

private:
    GlobalsScope globals_;
};

// ---- move ------------------------------------------------------------------------------------

// Each selected object spins about z through its home position, whatever the user did to it
// before; the scale goes back to 0.8.
TEST_F(AnimationTest, MoveSpinsTheSelectedObjectAboutItsHome)
{
    struct Case {
        const char* name;
        Shape* (*select)();
        int calls;
        Vec3 home;
    };
    const Case cases[] = {
        {"cube, one call", [] { return myWorld.searchById(1); }, 1, {0, 0, 0}},
        {"pyramid, 37 calls", [] { return myWorld.searchById(2); }, 37, {-3, 0, 0}},
        {"house, 200 calls", [] { return myWorld.searchById(3); }, 200, {3, 0, 0}},
        {"surface, 5 calls", [] { return static_cast<Shape*>(&myRBM); }, 5, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mainMenu(MainEntry::kReset);
        selectObj = c.select();
        ASSERT_NE(selectObj, nullptr);
        selectObj->translate(1.5f, -2.0f, 0.5f);
        selectObj->rotate(1.0f, 0.0f, 0.0f, 30.0f);
        selectObj->scaleChange(0.3f);

        for (int i = 0; i < c.calls; ++i)
            move();

        EXPECT_EQ(singleRotationAngle, static_cast<float>(c.calls));
        expectRotZThenAt(selectObj->getMC(), c.calls, c.home);
        EXPECT_EQ(selectObj->s, 0.8f);
    }
}

TEST_F(AnimationTest, MoveWithoutSelectionChangesNothing)
{
    selectObj = nullptr;
    const Matrix before[3] = {cube()->getMC(), pyramid()->getMC(), house()->getMC()};
    move();
    EXPECT_EQ(singleRotationAngle, 0.0f);
    expectSameMatrix(cube()->getMC(), before[0]);
    expectSameMatrix(pyramid()->getMC(), before[1]);
    expectSameMatrix(house()->getMC(), before[2]);
}

// A newly selected object continues from the running angle; the previous one stays put.
TEST_F(AnimationTest, MoveAfterChangingSelectionContinuesTheAngle)
{
    animateMenu(AnimateEntry::kSingleObject);
    for (int i = 0; i < 10; ++i)
        currentIdleCallback();
    ObjSubMenu(ObjectEntry::kPyramid);
    currentIdleCallback();

    expectRotZThenAt(cube()->getMC(), 10.0, {0, 0, 0});
    expectRotZThenAt(pyramid()->getMC(), 11.0, {-3, 0, 0});
}

// "Single object" spins the selection when the world draws it; any other selection (the
// surface, selected by the curve exercise, or none) gives way to the cube, silently, and the
// surface stays where it was.
TEST_F(AnimationTest, SingleObjectSpinsAShapeOfTheWorld)
{
    struct Case {
        const char* name;
        void (*select)();
        Shape* (*spinning)();
        Vec3 home;
    };
    const Case cases[] = {
        {"cube", [] { ObjSubMenu(ObjectEntry::kCube); }, [] { return myWorld.searchById(1); }, {0, 0, 0}},
        {"pyramid", [] { ObjSubMenu(ObjectEntry::kPyramid); }, [] { return myWorld.searchById(2); }, {-3, 0, 0}},
        {"house", [] { ObjSubMenu(ObjectEntry::kHouse); }, [] { return myWorld.searchById(3); }, {3, 0, 0}},
        {"surface of the curve exercise", [] { curveSurfaceMenu(CurveEntry::kRotationSurface); },
         [] { return myWorld.searchById(1); }, {0, 0, 0}},
        {"surface by Select Object", [] { ObjSubMenu(ObjectEntry::kRBM); }, [] { return myWorld.searchById(1); },
         {0, 0, 0}},
        {"nothing", [] { selectObj = nullptr; }, [] { return myWorld.searchById(1); }, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mainMenu(MainEntry::kReset);
        c.select();
        const Matrix surfaceBefore = myRBM.getMC();
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        animateMenu(AnimateEntry::kSingleObject);
        for (int i = 0; i < 20; ++i)
            currentIdleCallback();
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

        EXPECT_EQ(selectObj, c.spinning());
        expectRotZThenAt(c.spinning()->getMC(), 20.0, c.home);
        expectSameMatrix(myRBM.getMC(), surfaceBefore);
        EXPECT_EQ(displayOption, DisplayOption::kWorld);
    }
}

TEST_F(AnimationTest, StopKeepsTheAngleAndResetClearsIt)
{
    animateMenu(AnimateEntry::kSingleObject);
    EXPECT_EQ(displayOption, DisplayOption::kWorld);
    ASSERT_EQ(currentIdleCallback, &move);
    for (int i = 0; i < 90; ++i)
        currentIdleCallback();
    expectRotZThenAt(cube()->getMC(), 90.0, {0, 0, 0});

    animateMenu(AnimateEntry::kStop);
    EXPECT_EQ(currentIdleCallback, nullptr);
    expectRotZThenAt(cube()->getMC(), 90.0, {0, 0, 0});

    animateMenu(AnimateEntry::kSingleObject);
    ASSERT_EQ(currentIdleCallback, &move);
    currentIdleCallback();
    EXPECT_EQ(singleRotationAngle, 91.0f);
    expectRotZThenAt(cube()->getMC(), 91.0, {0, 0, 0});

    mainMenu(MainEntry::kReset);
    EXPECT_EQ(currentIdleCallback, nullptr);
    EXPECT_EQ(singleRotationAngle, 0.0f);
    animateMenu(AnimateEntry::kSingleObject);
    currentIdleCallback();
    expectRotZThenAt(cube()->getMC(), 1.0, {0, 0, 0});
}

// Installing another animation replaces the running one.
TEST_F(AnimationTest, MenuInstallsOneAnimationAtATime)
{
    struct Case {
        const char* name;
        int entry;
        void (*callback)();
        int display;
    };
    const Case cases[] = {
        {"Single object", 1, &move, 0},
        {"Multiple objects", 2, &solar, 0},
        {"Simple solar system", 3, &solar2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        displayOption = DisplayOption::kSurface;
        animateMenu(c.entry);
        EXPECT_EQ(currentIdleCallback, c.callback);
        EXPECT_EQ(displayOption, c.display);
    }
    myLight.on = true;
    animateMenu(AnimateEntry::kSolarSystem);
    EXPECT_FALSE(myLight.on);
}

// ---- solar -----------------------------------------------------------------------------------

TEST_F(AnimationTest, SolarFirstCallPlacesTheThreeModels)
{
    cube()->scaleChange(0.5f);
    pyramid()->translate(0.0f, 0.0f, 2.0f);

    animateMenu(AnimateEntry::kMultipleObjects);
    ASSERT_EQ(currentIdleCallback, &solar);
    currentIdleCallback();

    const double orbit = 0.2 * kPi / 180.0;
    // The house spins in place at (3, 0, 0).
    expectRotZThenAt(house()->getMC(), 1.0, {3, 0, 0});
    // The cube has turned 1 degree about itself and 0.2 degrees about (3, 0, 0).
    expectRotZThenAt(cube()->getMC(), 1.2, {3 + 4 * std::cos(orbit), 4 * std::sin(orbit), 0});
    EXPECT_NEAR(cube()->getMC().mat[3], 6.99998, 1e-5);
    EXPECT_NEAR(cube()->getMC().mat[7], 0.01396, 1e-5);
    // The pyramid: 1 degree of its own, 0.8 about the cube, 0.2 with the cube.
    const double moon = (0.8 + 0.2) * kPi / 180.0;
    expectRotZThenAt(
        pyramid()->getMC(), 2.0,
        {3 + 4 * std::cos(orbit) + 2 * std::cos(moon), 4 * std::sin(orbit) + 2 * std::sin(moon), 0});
    EXPECT_EQ(cube()->s, 0.8f);
    EXPECT_EQ(pyramid()->s, 0.8f);
}

TEST_F(AnimationTest, SolarKeepsTheMoonAtDistanceTwoFromTheEarth)
{
    for (int i = 1; i <= 2000; ++i) {
        solar();
        const Vec3 earth = originOf(*cube());
        const Vec3 moon = originOf(*pyramid());
        ASSERT_NEAR(distance(earth, moon), 2.0, kPositionTol) << "call " << i;
        ASSERT_NEAR(distance(earth, Vec3(3, 0, 0)), 4.0, kPositionTol) << "call " << i;
        ASSERT_EQ(moon.z, 0.0) << "call " << i;
        ASSERT_EQ(earth.z, 0.0) << "call " << i;
    }
}

// The earth circles (3, 0, 0) once in 1800 calls, the moon circles the earth (seen along the
// sun-earth line) once in 450 calls and the house spins once in 360 calls.
TEST_F(AnimationTest, SolarOrbitPeriods)
{
    // The angles are sums of float steps of 0.2 and 0.8, so they drift a little from n * step.
    constexpr float kDriftTol = 2e-3f;
    struct Checkpoint {
        int calls;
        Vec3 earth;          // the cube's origin
        Vec3 moonFromEarth;  // pyramid minus cube, turned back by the earth's orbit angle
        double houseSpin;    // degrees
    };
    const Checkpoint checkpoints[] = {
        {180,
         {3 + 4 * std::cos(36 * kPi / 180), 4 * std::sin(36 * kPi / 180), 0},
         {2 * std::cos(144 * kPi / 180), 2 * std::sin(144 * kPi / 180), 0},
         180},
        {225, {3 + 4 * std::cos(45 * kPi / 180), 4 * std::sin(45 * kPi / 180), 0}, {-2, 0, 0}, 225},
        {360,
         {3 + 4 * std::cos(72 * kPi / 180), 4 * std::sin(72 * kPi / 180), 0},
         {2 * std::cos(288 * kPi / 180), 2 * std::sin(288 * kPi / 180), 0},
         0},
        {450, {3 + 4 * std::cos(90 * kPi / 180), 4 * std::sin(90 * kPi / 180), 0}, {2, 0, 0}, 90},
        {900, {-1, 0, 0}, {2, 0, 0}, 180},
        {1800, {7, 0, 0}, {2, 0, 0}, 0},
    };
    int done = 0;
    for (const Checkpoint& cp : checkpoints) {
        SCOPED_TRACE(std::to_string(cp.calls) + " calls");
        for (; done < cp.calls; ++done)
            solar();
        const Vec3 earth = originOf(*cube());
        EXPECT_NEAR(earth.x, cp.earth.x, kDriftTol);
        EXPECT_NEAR(earth.y, cp.earth.y, kDriftTol);

        const Vec3 moon = originOf(*pyramid());
        const double eo = -static_cast<double>(earthOrbitAngle) * kPi / 180.0;
        const double dx = moon.x - earth.x, dy = moon.y - earth.y;
        EXPECT_NEAR(dx * std::cos(eo) - dy * std::sin(eo), cp.moonFromEarth.x, kDriftTol);
        EXPECT_NEAR(dx * std::sin(eo) + dy * std::cos(eo), cp.moonFromEarth.y, kDriftTol);

        expectRotZThenAt(house()->getMC(), cp.houseSpin, {3, 0, 0}, kDriftTol);
    }
}

// With a model missing from the world the angles still advance but nothing is placed.
TEST_F(AnimationTest, SolarWithAModelMissingMovesNothing)
{
    Shape* const h = house();
    myWorld.objlist.remove(h);
    const Matrix cubeBefore = cube()->getMC();
    const Matrix pyramidBefore = pyramid()->getMC();

    solar();

    myWorld.objlist.push_back(h);
    expectSameMatrix(cube()->getMC(), cubeBefore);
    expectSameMatrix(pyramid()->getMC(), pyramidBefore);
    EXPECT_EQ(earthOrbitAngle, 0.2f);
    EXPECT_EQ(moonOrbitAngle, 0.8f);
}

// ---- solar2 ----------------------------------------------------------------------------------

class SolarSystemTest : public AnimationTest {
protected:
    void SetUp() override
    {
        AnimationTest::SetUp();
        // Start from the constructed placement, wherever another test left the bodies.
        const float y[3] = {0.0f, 2.0f, 2.4f};
        for (int i = 0; i < 3; ++i) {
            body(i)->mc.loadIdentity();
            body(i)->translate(0.0f, y[i], 0.0f);
        }
    }
};

TEST_F(SolarSystemTest, BodiesKeepTheirDistances)
{
    // The earth's distance is kept by 5000 float rotations of its position.
    constexpr double kOrbitTol = 1e-3;
    // The moon circles the earth's position before the step, so its distance from the earth
    // swings between 0.396528 and 0.403509 in exact arithmetic; 5000 float steps drift by a
    // few 1e-5 more.
    constexpr double kMoonDriftTol = 1e-4;
    constexpr double kMoonMin = 0.3965 - kMoonDriftTol;
    constexpr double kMoonMax = 0.4035 + kMoonDriftTol;
    double nearest = 1.0, farthest = 0.0;
    for (int i = 1; i <= 5000; ++i) {
        solar2();
        const Vec3 sun = originOf(*mySolar.sun);
        const Vec3 earth = originOf(*mySolar.earth);
        const Vec3 moon = originOf(*mySolar.moon);
        ASSERT_EQ(sun.x, 0.0) << "step " << i;
        ASSERT_EQ(sun.y, 0.0) << "step " << i;
        ASSERT_EQ(sun.z, 0.0) << "step " << i;
        ASSERT_NEAR(distance(sun, earth), 2.0, kOrbitTol) << "step " << i;
        const double m = distance(earth, moon);
        ASSERT_GE(m, kMoonMin) << "step " << i;
        ASSERT_LE(m, kMoonMax) << "step " << i;
        ASSERT_EQ(earth.z, 0.0) << "step " << i;
        ASSERT_EQ(moon.z, 0.0) << "step " << i;
        nearest = std::min(nearest, m);
        farthest = std::max(farthest, m);
    }
    // About the earth's new position the distance would stay 0.4 throughout.
    EXPECT_LT(nearest, 0.3970);
    EXPECT_GT(farthest, 0.4030);
}

// 900 steps: the earth has circled a quarter turn, the sun spun 90 degrees and the earth and
// the moon 180 degrees about themselves.
TEST_F(SolarSystemTest, SpinsAndOrbitRates)
{
    constexpr float kDriftTol = 2e-3f;
    animateMenu(AnimateEntry::kSolarSystem);
    ASSERT_EQ(currentIdleCallback, &solar2);
    for (int i = 0; i < 900; ++i)
        currentIdleCallback();

    const Vec3 earth = originOf(*mySolar.earth);
    EXPECT_NEAR(earth.x, -2.0, kDriftTol);
    EXPECT_NEAR(earth.y, 0.0, kDriftTol);
    expectOrientationRotZ(mySolar.sun->getMC(), 90.0, kDriftTol);
    expectOrientationRotZ(mySolar.earth->getMC(), 180.0, kDriftTol);
    expectOrientationRotZ(mySolar.moon->getMC(), 180.0, kDriftTol);
}

// The moon's first step: with the sun, about the sun by 0.1 degrees, then about the earth's
// old position by 0.2 degrees.
TEST_F(SolarSystemTest, FirstStepOfTheMoon)
{
    solar2();
    const double a = 0.1 * kPi / 180.0, b = 0.2 * kPi / 180.0;
    // (0, 2.4) about the origin by a, then about (0, 2) by b.
    const double x1 = -2.4 * std::sin(a), y1 = 2.4 * std::cos(a);
    const double dx = x1, dy = y1 - 2.0;
    const Vec3 moon = originOf(*mySolar.moon);
    EXPECT_NEAR(moon.x, dx * std::cos(b) - dy * std::sin(b), kMatrixTol);
    EXPECT_NEAR(moon.y, 2.0 + dx * std::sin(b) + dy * std::cos(b), kMatrixTol);
    const Vec3 earth = originOf(*mySolar.earth);
    EXPECT_NEAR(earth.x, -2.0 * std::sin(a), kMatrixTol);
    EXPECT_NEAR(earth.y, 2.0 * std::cos(a), kMatrixTol);
}

TEST_F(SolarSystemTest, ResetLeavesTheSpheresWhereTheyAre)
{
    animateMenu(AnimateEntry::kSolarSystem);
    for (int i = 0; i < 100; ++i)
        currentIdleCallback();
    const Matrix before[3] = {mySolar.sun->getMC(), mySolar.earth->getMC(), mySolar.moon->getMC()};

    mainMenu(MainEntry::kReset);
    EXPECT_EQ(currentIdleCallback, nullptr);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        expectSameMatrix(body(i)->getMC(), before[i]);
    }

    // Starting again continues from there: the earth moves on by 0.1 degrees about the sun.
    animateMenu(AnimateEntry::kSolarSystem);
    currentIdleCallback();
    const double a = 0.1 * kPi / 180.0;
    const double ex = before[1].mat[3], ey = before[1].mat[7];
    const Vec3 earth = originOf(*mySolar.earth);
    EXPECT_NEAR(earth.x, ex * std::cos(a) - ey * std::sin(a), kMatrixTol);
    EXPECT_NEAR(earth.y, ex * std::sin(a) + ey * std::cos(a), kMatrixTol);
}

// ---- Long runs -------------------------------------------------------------------------------

// A million idle calls is 4.6 hours at 60 frames a second. Every distance and scale stays within
// kLongRunTol of its exact value, and every spin and orbit keeps its rate within kLongRunTol
// (relative).
#if defined(__SANITIZE_ADDRESS__)
// The sanitizer build looks for memory faults, not drift, and runs these steps some twenty times
// slower; a tenth of the run keeps each test to seconds there.
constexpr int kLongRunSteps = 100000;
#else
constexpr int kLongRunSteps = 1000000;
#endif
constexpr double kLongRunTol = 1e-3;

// The largest deviation of one quantity from its exact value over a run; printed at the end.
class Deviation {
public:
    explicit Deviation(std::string what) : what_(std::move(what)) {}

    void see(double computed, double exact, int step)
    {
        double d = std::fabs(computed - exact);
        if (std::isnan(d))
            d = std::numeric_limits<double>::infinity();
        if (d > worst_) {
            worst_ = d;
            step_ = step;
        }
    }

    void report(double tol) const
    {
        std::printf("  %-34s worst deviation %.3g (step %d)\n", what_.c_str(), worst_, step_);
        EXPECT_LE(worst_, tol) << what_ << ", worst at step " << step_;
    }

private:
    std::string what_;
    double worst_ = 0.0;
    int step_ = 0;
};

// Follows a turning angle through a run whose steps are well under half a turn, and compares
// its average step with the designed one.
class Rate {
public:
    Rate(std::string what, double degreesPerStep) : what_(std::move(what)), designed_(degreesPerStep) {}

    void see(double radians)
    {
        if (started_)
            total_ += std::remainder(radians - last_, 2.0 * kPi);
        last_ = radians;
        started_ = true;
    }

    // Relative deviation of the average step over steps calls (the first angle seen was the
    // start).
    void report(int steps, double tol) const
    {
        const double average = total_ * 180.0 / kPi / steps;
        const double d = std::fabs(average / designed_ - 1.0);
        std::printf("  %-34s %.7f deg/step, designed %.1f: relative deviation %.3g\n", what_.c_str(), average,
                    designed_, d);
        EXPECT_LE(d, tol) << what_;
    }

private:
    std::string what_;
    double designed_;
    double last_ = 0.0;
    double total_ = 0.0;
    bool started_ = false;
};

// The turn about z of a shape's orientation, in radians.
double spinOf(const Shape& s)
{
    const Matrix m = s.getMC();
    return std::atan2(m.mat[4], m.mat[0]);
}

double directionOf(Vec3 from, Vec3 to) { return std::atan2(to.y - from.y, to.x - from.x); }

// The lengths of the orientation's three columns are the shape's drawn size (1 when rigid).
void seeColumnLengths(Deviation& scale, const Shape& s, int step)
{
    const Matrix m = s.getMC();
    for (int c = 0; c < 3; ++c) {
        const double x = m.mat[c], y = m.mat[4 + c], z = m.mat[8 + c];
        scale.see(std::sqrt(x * x + y * y + z * z), 1.0, step);
    }
}

TEST_F(AnimationTest, MoveStaysTrueOverALongRun)
{
    selectObj = pyramid();
    Deviation home("pyramid from its home (-3, 0, 0)");
    Deviation scale("column lengths");
    Deviation angleRange("angle outside [0, 360)");
    Rate spin("pyramid spin", 1.0);
    spin.see(spinOf(*pyramid()));
    for (int n = 1; n <= kLongRunSteps; ++n) {
        move();
        home.see(distance(originOf(*pyramid()), Vec3(-3, 0, 0)), 0.0, n);
        seeColumnLengths(scale, *pyramid(), n);
        angleRange.see(singleRotationAngle,
                       std::clamp(singleRotationAngle, 0.0f, std::nextafter(360.0f, 0.0f)), n);
        spin.see(spinOf(*pyramid()));
    }
    std::printf("Single object, %d steps:\n", kLongRunSteps);
    home.report(kLongRunTol);
    scale.report(kLongRunTol);
    angleRange.report(0.0);
    spin.report(kLongRunSteps, kLongRunTol);
}

TEST_F(AnimationTest, SolarStaysTrueOverALongRun)
{
    const Vec3 sunHome{3, 0, 0};
    Deviation houseHome("house from (3, 0, 0)");
    Deviation earth("cube from the house");
    Deviation moon("pyramid from the cube");
    Deviation scale("column lengths");
    Deviation angleRange("angles outside [0, 360)");
    Rate houseSpin("house spin", 1.0);
    Rate cubeSpin("cube spin (own + orbit)", 1.2);
    Rate cubeOrbit("cube orbit about the house", 0.2);
    Rate pyramidSpin("pyramid spin (own + orbits)", 2.0);
    Rate pyramidOrbit("pyramid orbit about the cube", 1.0);
    const auto seeRates = [&] {
        houseSpin.see(spinOf(*house()));
        cubeSpin.see(spinOf(*cube()));
        cubeOrbit.see(directionOf(sunHome, originOf(*cube())));
        pyramidSpin.see(spinOf(*pyramid()));
        pyramidOrbit.see(directionOf(originOf(*cube()), originOf(*pyramid())));
    };
    solar();
    seeRates();
    for (int n = 2; n <= kLongRunSteps + 1; ++n) {
        solar();
        houseHome.see(distance(originOf(*house()), sunHome), 0.0, n);
        earth.see(distance(originOf(*cube()), sunHome), 4.0, n);
        moon.see(distance(originOf(*pyramid()), originOf(*cube())), 2.0, n);
        for (const Shape* s : {house(), cube(), pyramid()})
            seeColumnLengths(scale, *s, n);
        for (const float a :
             {sunRotationAngle, earthRotationAngle, earthOrbitAngle, moonRotationAngle, moonOrbitAngle})
            angleRange.see(a, std::clamp(a, 0.0f, std::nextafter(360.0f, 0.0f)), n);
        seeRates();
    }
    std::printf("Multiple objects, %d steps:\n", kLongRunSteps);
    houseHome.report(kLongRunTol);
    earth.report(kLongRunTol);
    moon.report(kLongRunTol);
    scale.report(kLongRunTol);
    angleRange.report(0.0);
    for (const Rate* r : {&houseSpin, &cubeSpin, &cubeOrbit, &pyramidSpin, &pyramidOrbit})
        r->report(kLongRunSteps, kLongRunTol);
}

// Wrapping at 360 degrees keeps the part of the step beyond it.
TEST_F(AnimationTest, AnglesWrapWithoutLosingTheStep)
{
    struct Case {
        const char* name;
        float* angle;
        void (*step)();
        float before;
        float after;
    };
    const Case cases[] = {
        {"single rotation", &singleRotationAngle, &move, 359.0f, 0.0f},
        {"sun rotation", &sunRotationAngle, &solar, 359.5f, 0.5f},
        {"earth orbit", &earthOrbitAngle, &solar, 359.9f, 359.9f + 0.2f - 360.0f},
        {"moon orbit", &moonOrbitAngle, &solar, 359.7f, 359.7f + 0.8f - 360.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mainMenu(MainEntry::kReset);
        selectObj = cube();
        *c.angle = c.before;
        c.step();
        EXPECT_FLOAT_EQ(*c.angle, c.after);
    }
}

TEST_F(SolarSystemTest, StaysTrueOverALongRun)
{
    // The exact motion in the plane of the orbits, as complex numbers, with the sun at 0 and
    // a = 0.1 degrees: the earth is at E_n = E_0 e^{ina}. The moon circles the earth's position
    // before the step, so its offset from the earth is D_n = K e^{ina} + C e^{3ina}, with
    // K = (e^{-ia} - 1) E_0 and C = D_0 - K, and |D_n| = |K + C e^{2ina}|: the designed swing
    // of |K| = 3.5e-3 about 0.4.
    using Complex = std::complex<double>;
    const double a = 0.1 * kPi / 180.0;
    const Complex e0(0.0, 2.0);
    const Complex d0(0.0, 0.4);
    const Complex k = (std::polar(1.0, -a) - 1.0) * e0;
    const Complex c = d0 - k;

    Deviation earthDistance("earth from the sun");
    Deviation moonDistance("moon from the earth");
    Deviation scale("column lengths");
    Rate sunSpin("sun spin", 0.1);
    Rate earthSpin("earth spin", 0.2);
    Rate moonSpin("moon spin", 0.2);
    Rate earthOrbit("earth orbit about the sun", 0.1);
    Rate moonOrbit("moon orbit about the earth", 0.3);
    const auto seeRates = [&] {
        sunSpin.see(spinOf(*mySolar.sun));
        earthSpin.see(spinOf(*mySolar.earth));
        moonSpin.see(spinOf(*mySolar.moon));
        earthOrbit.see(directionOf(originOf(*mySolar.sun), originOf(*mySolar.earth)));
        moonOrbit.see(directionOf(originOf(*mySolar.earth), originOf(*mySolar.moon)));
    };
    seeRates();
    double nearest = 1.0, farthest = 0.0;
    for (int n = 1; n <= kLongRunSteps; ++n) {
        solar2();
        const Vec3 sun = originOf(*mySolar.sun);
        const Vec3 earth = originOf(*mySolar.earth);
        const Vec3 moon = originOf(*mySolar.moon);
        earthDistance.see(distance(sun, earth), 2.0, n);
        const double m = distance(earth, moon);
        moonDistance.see(m, std::abs(k + c * std::polar(1.0, 2.0 * n * a)), n);
        nearest = std::min(nearest, m);
        farthest = std::max(farthest, m);
        for (int i = 0; i < 3; ++i)
            seeColumnLengths(scale, *body(i), n);
        seeRates();
    }
    std::printf("Simple solar system, %d steps (moon from the earth between %.6f and %.6f):\n", kLongRunSteps,
                nearest, farthest);
    earthDistance.report(kLongRunTol);
    moonDistance.report(kLongRunTol);
    scale.report(kLongRunTol);
    for (const Rate* r : {&sunSpin, &earthSpin, &moonSpin, &earthOrbit, &moonOrbit})
        r->report(kLongRunSteps, kLongRunTol);
}

// ---- Solar construction ----------------------------------------------------------------------

TEST(SolarConstruction, BodiesAsBuilt)
{
    const Solar solar;
    struct Case {
        const char* name;
        const Sphere* body;
        double radius;
        float y;
        float color[3];
    };
    const Case cases[] = {
        {"sun", solar.sun, 1.0, 0.0f, {1, 0, 0}},
        {"earth", solar.earth, 0.25, 2.0f, {0, 1, 0}},
        {"moon", solar.moon, 0.1, 2.4f, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.body, nullptr);
        EXPECT_EQ(c.body->radius, c.radius);
        EXPECT_EQ(c.body->slices, 50);
        EXPECT_EQ(c.body->stacks, 50);
        EXPECT_EQ(c.body->color[0], c.color[0]);
        EXPECT_EQ(c.body->color[1], c.color[1]);
        EXPECT_EQ(c.body->color[2], c.color[2]);
        EXPECT_EQ(c.body->textureID, 0u);
        Matrix expected;
        expected.mat[7] = c.y;
        expectSameMatrix(c.body->getMC(), expected);
    }
    EXPECT_NE(solar.sun, solar.earth);
    EXPECT_NE(solar.earth, solar.moon);
}

TEST(SolarConstruction, SphereDefaults)
{
    const Sphere sphere(0.5);
    EXPECT_EQ(sphere.radius, 0.5);
    EXPECT_EQ(sphere.color[0], 1.0f);
    EXPECT_EQ(sphere.color[1], 1.0f);
    EXPECT_EQ(sphere.color[2], 1.0f);
    EXPECT_EQ(sphere.textureID, 0u);
    EXPECT_EQ(sphere.s, 0.8f);
    expectSameMatrix(sphere.getMC(), Matrix());
}

// ---- a window that cannot be seen -----------------------------------------------------------

// A platform that keeps only the idle callback the window system would now call.
class IdleRecorder final : public Platform {
public:
    void (*installed)() = nullptr;

    void redisplay() override {}
    void setIdle(void (*callback)()) override { installed = callback; }
    void buildMenu() override {}

    // What the window system's idle loop does in the given number of turns.
    void idleTurns(int turns) const
    {
        for (int i = 0; i < turns && installed != nullptr; ++i)
            installed();
    }
};

// Everything an animation step changes: the six angles and the matrices of the world's models
// and of the three spheres.
std::vector<float> animationState()
{
    std::vector<float> state = {singleRotationAngle, sunRotationAngle, earthRotationAngle,
                                moonRotationAngle,   earthOrbitAngle,  moonOrbitAngle};
    const Shape* shapes[] = {myWorld.searchById(1), myWorld.searchById(2), myWorld.searchById(3),
                             mySolar.sun,           mySolar.earth,         mySolar.moon};
    for (const Shape* shape : shapes) {
        const Matrix mc = shape->getMC();
        state.insert(state.end(), std::begin(mc.mat), std::end(mc.mat));
    }
    return state;
}

// While the window cannot be seen no animation step runs, so no core is kept busy and the
// animation stays where it was; when the window shows again it goes on from there.
TEST_F(AnimationTest, AnimationWaitsWhileTheWindowCannotBeSeen)
{
    struct Case {
        const char* name;
        int entry;
        void (*step)();
    };
    const Case cases[] = {
        {"Single object", AnimateEntry::kSingleObject, move},
        {"Multiple objects", AnimateEntry::kMultipleObjects, solar},
        {"Simple solar system", AnimateEntry::kSolarSystem, solar2},
    };
    IdleRecorder recorder;
    setPlatform(&recorder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        animateMenu(c.entry);
        recorder.idleTurns(7);
        const std::vector<float> before = animationState();

        // Iconified, then also reported as covered: nothing to call.
        setWindowSeen(false);
        setWindowSeen(false);
        EXPECT_EQ(recorder.installed, nullptr);
        recorder.idleTurns(1000);
        EXPECT_EQ(animationState(), before);

        setWindowSeen(true);
        EXPECT_EQ(recorder.installed, c.step);
        EXPECT_EQ(currentIdleCallback, c.step);
        EXPECT_EQ(animationState(), before);
        recorder.idleTurns(1);
        EXPECT_NE(animationState(), before) << "the animation goes on once the window shows";
        mainMenu(MainEntry::kReset);
    }
    setPlatform(nullptr);
}

}  // namespace
