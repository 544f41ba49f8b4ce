// Menu commands and left-button drags, run without a window: the handlers only change the
// globals and the scene objects, which is what these tests read back.

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "GlobalsScope.h"
#include "Korvath.h"
#include "Matrix.h"
#include "Menu.h"
#include "MenuTable.h"
#include "Shape.h"
#include "UnitTestUtil.h"

namespace {

// Pointer columns for the drags. A motion event left of the press column steps by +1 and one right
// of it by -1; the distance of 50 pixels has no influence on the size of the step.
constexpr int kPress = 300;
constexpr int kLeftOfPress = 250;
constexpr int kRightOfPress = 350;

// Everything a drag step may change, so that a step can be checked for what it leaves alone too.
struct Snapshot {
    // The shape with a given id sits at index id - 1, here and in s.
    Matrix mc[3];  // the world's shapes, ids 1 to 3
    float s[3];
    Point eye;
    Point ref;
    float nearDist;
    float farDist;
    Matrix lightMC;
    float intensity;
    bool lightOn;
};

// Copies values rather than keeping pointers, so a snapshot stays usable after Reset has replaced
// the shapes. Ids 1 to 3 must be in the world when it is called.
Snapshot takeSnapshot()
{
    Snapshot snap;
    for (int id = 1; id <= 3; ++id) {
        const Shape* shape = myWorld.searchById(id);
        snap.mc[id - 1] = shape->getMC();
        snap.s[id - 1] = shape->s;
    }
    snap.eye = myCamera.eye;
    snap.ref = myCamera.ref;
    snap.nearDist = myCamera.nearDist;
    snap.farDist = myCamera.farDist;
    snap.lightMC = myLight.getMC();
    snap.intensity = myLight.intensity;
    snap.lightOn = myLight.on;
    return snap;
}

// Floats are compared within a tolerance, because the expected side is often calculated by the
// double precision rotation below and rounded. Unchanged fields go through the same comparison,
// which is how a step that touches too much is caught.
void expectSnapshotNear(const Snapshot& actual, const Snapshot& expected)
{
    for (int i = 0; i < 3; ++i) {
        const std::string shape = "shape " + std::to_string(i + 1);
        expectMatrixNear(actual.mc[i], expected.mc[i], kGeomTol, shape + " matrix");
        EXPECT_NEAR(actual.s[i], expected.s[i], kGeomTol) << shape << " scale";
    }
    expectXyzNear(actual.eye, expected.eye, kGeomTol, "eye");
    expectXyzNear(actual.ref, expected.ref, kGeomTol, "ref");
    EXPECT_NEAR(actual.nearDist, expected.nearDist, kGeomTol);
    EXPECT_NEAR(actual.farDist, expected.farDist, kGeomTol);
    expectMatrixNear(actual.lightMC, expected.lightMC, kGeomTol, "light matrix");
    EXPECT_NEAR(actual.intensity, expected.intensity, kGeomTol);
    EXPECT_EQ(actual.lightOn, expected.lightOn);
}

// Right-handed rotation about a world axis, row-major 3 x 3, in double.
enum class Axis { X, Y, Z };

// Calculated here and not through Matrix::rotateMatrix, so that an error there cannot cancel out
// in the expected values. For Z and 90 degrees the first column is (0, 1, 0): x goes to y.
std::array<double, 9> rotation(Axis axis, double degrees)
{
    const double c = std::cos(degrees * kPi / 180.0);
    const double s = std::sin(degrees * kPi / 180.0);
    switch (axis) {
    case Axis::X:
        return {1, 0, 0, 0, c, -s, 0, s, c};
    case Axis::Y:
        return {c, 0, s, 0, 1, 0, -s, 0, c};
    // Z shares the default label so that the function returns a value on every path.
    case Axis::Z:
    default:
        return {c, -s, 0, s, c, 0, 0, 0, 1};
    }
}

Point rotated(const std::array<double, 9>& r, Point p)
{
    // The sums are formed in double and rounded to float once per coordinate.
    return Point(static_cast<float>(r[0] * p.x + r[1] * p.y + r[2] * p.z),
                 static_cast<float>(r[3] * p.x + r[4] * p.y + r[5] * p.z),
                 static_cast<float>(r[6] * p.x + r[7] * p.y + r[8] * p.z));
}

// Replaces the orientation part of an affine matrix.
void setOrientation(Matrix& m, const std::array<double, 9>& r)
{
    // Maps 3 x 3 indices to 4 x 4 ones: row 1, column 2 goes from r[5] to m.mat[6]. Column 3 and
    // the bottom row are not written, so the translation survives.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            m.mat[4 * row + col] = static_cast<float>(r[3 * row + col]);
}

// The counterpart of setOrientation: it moves the object and leaves its orientation alone. The
// drag cases combine the two to describe a turn about the world origin that takes the orientation
// along.
void setOrigin(Matrix& m, Point p)
{
    m.mat[3] = p.x;
    m.mat[7] = p.y;
    m.mat[11] = p.z;
}

// y has a default because the drag tests depend on x alone; the control point tests pass it, since
// there it becomes a coordinate.
void leftPress(int x, int y = 400) { mouseActionFcn(GLUT_LEFT_BUTTON, GLUT_DOWN, x, y); }
void leftRelease(int x, int y = 400) { mouseActionFcn(GLUT_LEFT_BUTTON, GLUT_UP, x, y); }

// Reset puts every global back except the drag family and a few things it leaves alone
// on purpose (the light's orientation, the solar system); the fixture takes care of those.
class MenuMouseTest : public ::testing::Test {
protected:
    // Runs after globals_ has been constructed, so what is changed here is undone when the fixture
    // is destroyed.
    void SetUp() override
    {
        // The surface must sweep the curve that receives the clicked points, because the curve
        // test compares the swept grid with myBezier.
        myRBM.setRotationCurve(&myBezier);
        freshScene();
    }

    void TearDown() override
    {
        // The window size has to be back before freshScene runs: Reset takes the camera's aspect
        // from it, and 800 by 800 gives 1.
        winWidth = 800;
        winHeight = 800;
        freshScene();
    }

    // Also called inside the loops of table tests, so that a case does not start from what the
    // previous one left. It does not touch the window size.
    static void freshScene()
    {
        myLight.reset();  // the orientation a light rotation leaves behind
        mainMenu(MainEntry::kReset);
        // Set after Reset, which keeps the drag family and step as they are. MCS with scale is the
        // state the program starts in.
        csType = DragFamily::kMCS;
        transType = DragStep::kScale;
        // Drops a press that an earlier case left without a release; otherwise the next motion
        // event would still count as a drag.
        isInMove = 0;
        xbegin = 0;
    }

    // Pixel clicks as control points, in scene 2.
    static void clickControlPoints(int n)
    {
        // A press stores a point in this scene alone. The scene stays selected afterwards, so
        // callers that need another one must switch.
        displayOption = DisplayOption::kControlPoints;
        for (int i = 0; i < n; ++i) {
            // In an 800 by 800 window the first click lands at (-300, -300) from the centre and
            // the second at (-250, -260), so no two points coincide. The release ends the drag
            // that the press also starts.
            leftPress(100 + 50 * i, 700 - 40 * i);
            leftRelease(100 + 50 * i, 700 - 40 * i);
        }
    }

private:
    // As a member it is constructed before SetUp and destroyed after TearDown, so it records the
    // globals before the fixture changes them and has the last word when they are put back.
    GlobalsScope globals_;
};

// ---- Menu commands -----------------------------------------------------------

TEST_F(MenuMouseTest, SelectObjectSetsSelectionAndScene)
{
    struct Case {
        int value;
        int expectedId;  // 0: the surface of revolution
        int expectedDisplay;
    };
    const Case cases[] = {{1, 1, 0}, {2, 2, 0}, {3, 3, 0}, {4, 0, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE("entry " + std::to_string(c.value));
        // Null and scene 3 are results that no case expects, so a handler that does nothing fails.
        selectObj = nullptr;
        displayOption = DisplayOption::kCurve;
        ObjSubMenu(c.value);
        // The cast gives both branches the type Shape*, since &myRBM points to another class.
        const Shape* expected =
            c.expectedId == 0 ? static_cast<Shape*>(&myRBM) : myWorld.searchById(c.expectedId);
        // Without this check a missing shape would pass, because selectObj starts as null and
        // would equal it.
        ASSERT_NE(expected, nullptr);
        EXPECT_EQ(selectObj, expected);
        EXPECT_EQ(displayOption, c.expectedDisplay);
    }
}

TEST_F(MenuMouseTest, TransformMenusSetFamilyAndStepWithoutMovingAnything)
{
    struct Case {
        const char* name;
        void (*handler)(int);
        int family;
        int lastValue;
    };
    // The last number is the highest entry value of the menu, and values from 1 up to it are
    // tried.
    const Case cases[] = {
        {"MCS", MCSTransMenu, 1, 4},
        {"WCS", WCSTransMenu, 2, 6},
        {"VCS", VCSTransMenu, 3, 8},
    };
    const Snapshot before = takeSnapshot();
    for (const Case& c : cases) {
        for (int v = 1; v <= c.lastValue; ++v) {
            SCOPED_TRACE(std::string(c.name) + " entry " + std::to_string(v));
            // 0 is neither a family nor an entry, so a handler that forgets to set one of the two
            // is noticed.
            csType = 0;
            transType = 0;
            c.handler(v);
            EXPECT_EQ(csType, c.family);
            EXPECT_EQ(transType, v);
        }
    }
    // One comparison after the whole loop is enough, as a movement caused by an entry would still
    // be there.
    expectSnapshotNear(takeSnapshot(), before);
}

TEST_F(MenuMouseTest, LightMenuSetsLightFamilyAndSwitchesOnlyForEightAndNine)
{
    struct Case {
        int value;
        bool startOn;
        bool expectedOn;
    };
    // Entries 8 and 9 are tried from both light states, so that switching on twice is seen not to
    // toggle. The others must keep the state they find.
    const Case cases[] = {
        {8, false, true}, {8, true, true},   {9, true, false}, {9, false, false},
        {7, true, true},  {7, false, false}, {1, true, true},  {2, false, false},
        {3, true, true},  {4, false, false}, {5, true, true},  {6, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("entry " + std::to_string(c.value) + (c.startOn ? " light on" : " light off"));
        myLight.on = c.startOn;
        csType = DragFamily::kMCS;
        transType = 0;
        lightMenu(c.value);
        EXPECT_EQ(csType, DragFamily::kLight);
        // Entries 8 and 9 are recorded as the drag step too, although they act at once.
        EXPECT_EQ(transType, c.value);
        EXPECT_EQ(myLight.on, c.expectedOn);
    }
}

TEST_F(MenuMouseTest, CullingEntriesSetCullMode)
{
    struct Case {
        int value;
        int start;
        int expected;
    };
    // Entry 3 gives mode 4, not 2, so the value cannot be calculated from the entry number. In the
    // last three rows the value has no entry, and the expected mode is the starting one.
    const Case cases[] = {
        {1, 4, 0}, {2, 0, 1}, {3, 1, 4}, {0, 1, 1}, {4, 4, 4}, {-1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("entry " + std::to_string(c.value));
        cullMode = c.start;
        cullMenu(c.value);
        EXPECT_EQ(cullMode, c.expected);
    }
}

// Entries 1-4 give modes 0-3, "Texture" (5) gives 5 and "GLSL Phong shading" (6) gives 4.
TEST_F(MenuMouseTest, ShadingEntriesMapToRenderModes)
{
    struct Case {
        int value;
        int start;
        int expected;
    };
    // The first six rows start from a mode other than the expected one; the last two have no entry
    // and must keep 2 and 3.
    const Case cases[] = {
        {1, 3, 0}, {2, 0, 1}, {3, 0, 2}, {4, 0, 3}, {5, 0, 5}, {6, 0, 4}, {0, 2, 2}, {7, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("entry " + std::to_string(c.value));
        renderMode = c.start;
        shadeMenu(c.value);
        EXPECT_EQ(renderMode, c.expected);
    }
}

TEST_F(MenuMouseTest, AnimationEntriesChooseSceneIdleCallbackAndLight)
{
    // Rows 0 and 5 describe values without an entry, so they expect the starting state: solar,
    // scene 3, light on. Row 4 clears the callback but keeps the scene, and row 3 is the one that
    // turns the light off.
    struct Case {
        int value;
        void (*expectedIdle)();
        int expectedDisplay;
        bool expectedLightOn;
    };
    // Each case starts in scene 3 with the light on and the solar animation running.
    const Case cases[] = {
        {1, move, 0, true},    {2, solar, 0, true}, {3, solar2, 1, false},
        {4, nullptr, 3, true}, {0, solar, 3, true}, {5, solar, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("entry " + std::to_string(c.value));
        displayOption = DisplayOption::kCurve;
        myLight.on = true;
        setIdleCallback(solar);
        animateMenu(c.value);
        EXPECT_EQ(currentIdleCallback, c.expectedIdle);
        EXPECT_EQ(displayOption, c.expectedDisplay);
        EXPECT_EQ(myLight.on, c.expectedLightOn);
    }
}

TEST_F(MenuMouseTest, StoppingAnimationKeepsAccumulatedAngles)
{
    // No main loop runs here, so the test calls the idle callback itself. Each call adds 1 degree
    // to an angle that Reset set to 0, which gives 5 after five calls.
    animateMenu(AnimateEntry::kSingleObject);
    for (int i = 0; i < 5; ++i)
        currentIdleCallback();
    // Stopping removes the callback and leaves the angle, so a restarted animation goes on from
    // where it was.
    animateMenu(AnimateEntry::kStop);
    EXPECT_EQ(currentIdleCallback, nullptr);
    EXPECT_FLOAT_EQ(singleRotationAngle, 5.0f);
}

TEST_F(MenuMouseTest, CurveEntriesDriveTheCurvesExercise)
{
    clickControlPoints(3);
    // Remembered to show that the first two entries leave the selection alone, while the surface
    // entry moves it to myRBM.
    Shape* const cube = selectObj;

    // The clicks left scene 2 selected; moving away first shows that the entry itself brings it
    // back.
    displayOption = DisplayOption::kWorld;
    curveSurfaceMenu(CurveEntry::kControlPoints);
    EXPECT_EQ(displayOption, DisplayOption::kControlPoints);
    EXPECT_EQ(myBezier.nCtrlPts, 3) << "points already held stay";
    EXPECT_EQ(selectObj, cube);

    // Reset left the curve points at the origin; the command evaluates the clicked points.
    curveSurfaceMenu(CurveEntry::kBezierCurve);
    EXPECT_EQ(displayOption, DisplayOption::kCurve);
    // A Bezier curve starts at its first control point and ends at its last, so curve point 0 must
    // equal control point 0 and curve point 25, the last of 26, control point 2.
    EXPECT_EQ(myBezier.curvePts[0].x, myBezier.ctrlPts[0].x);
    EXPECT_EQ(myBezier.curvePts[25].y, myBezier.ctrlPts[2].y);
    EXPECT_EQ(selectObj, cube);

    curveSurfaceMenu(CurveEntry::kRotationSurface);
    EXPECT_EQ(displayOption, DisplayOption::kSurface);
    EXPECT_EQ(selectObj, &myRBM);
    // The first column of the first row is the first curve point, unturned.
    EXPECT_NEAR(myRBM.vertex[0][0].x, myBezier.ctrlPts[0].x, kGeomTol);
    EXPECT_NEAR(myRBM.vertex[0][0].y, myBezier.ctrlPts[0].y, kGeomTol);
}

TEST_F(MenuMouseTest, ValuesWithoutAnEntryChangeNothing)
{
    struct Case {
        const char* name;
        void (*handler)(int);
        int value;
    };
    // Mostly the values just outside a menu's range, where an off-by-one in a handler would reach
    // a real entry.
    const Case cases[] = {
        {"main 0", mainMenu, 0},       {"main 3", mainMenu, 3},          {"select 0", ObjSubMenu, 0},
        {"select 5", ObjSubMenu, 5},   {"cull 0", cullMenu, 0},          {"cull 4", cullMenu, 4},
        {"shade 0", shadeMenu, 0},     {"shade 7", shadeMenu, 7},        {"animate 0", animateMenu, 0},
        {"animate 5", animateMenu, 5}, {"curve 0", curveSurfaceMenu, 0}, {"curve 4", curveSurfaceMenu, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case first builds a state away from the defaults, so that a stray value running a
        // neighbouring entry, or Reset, changes something that is checked below.
        freshScene();
        // Has to follow freshScene, because Reset drops the control points.
        clickControlPoints(2);
        ObjSubMenu(ObjectEntry::kPyramid);
        cullMenu(CullEntry::kGLBackFaceDepth);
        shadeMenu(ShadeEntry::kGLFlat);
        animateMenu(AnimateEntry::kMultipleObjects);
        // Set after ObjSubMenu and animateMenu, since both of those calls switch to scene 0.
        displayOption = DisplayOption::kCurve;
        csType = DragFamily::kWCS;
        transType = DragStep::kMoveZ;
        const Snapshot before = takeSnapshot();

        c.handler(c.value);

        expectSnapshotNear(takeSnapshot(), before);
        // Id 2 is the pyramid selected above.
        EXPECT_EQ(selectObj, myWorld.searchById(2));
        EXPECT_EQ(cullMode, CullMode::kGLBackFaceDepth);
        EXPECT_EQ(renderMode, RenderMode::kGLFlat);
        EXPECT_EQ(displayOption, DisplayOption::kCurve);
        EXPECT_EQ(currentIdleCallback, solar);
        EXPECT_EQ(csType, DragFamily::kWCS);
        EXPECT_EQ(transType, DragStep::kMoveZ);
        EXPECT_EQ(myBezier.nCtrlPts, 2);
    }
}

TEST_F(MenuMouseTest, QuitEndsTheProcessWithStatusZero)
{
    // gtest runs the statement in a child process, so the exit does not end the test program and
    // this process keeps its globals.
    EXPECT_EXIT(mainMenu(MainEntry::kQuit), ::testing::ExitedWithCode(0), "");
}

// ---- Reset -------------------------------------------------------------------

TEST_F(MenuMouseTest, ResetRestoresTheSceneAndKeepsTheDragFamily)
{
    // Disturb everything Reset is responsible for.
    winWidth = 1000;
    // 1000 by 500 gives the aspect 2 checked further down, which tells a recalculated aspect from
    // a constant 1.
    winHeight = 500;
    clickControlPoints(3);
    curveSurfaceMenu(CurveEntry::kBezierCurve);
    curveSurfaceMenu(CurveEntry::kRotationSurface);
    // Copied after the sweep and before Reset, to show afterwards that the last curve and the grid
    // are still the same.
    const Point curveMid = myBezier.curvePts[12];
    const Point gridCorner = myRBM.vertex[40][20];
    const Vector gridNormal = myRBM.normal[40][20];

    for (int id = 1; id <= 3; ++id) {
        Shape* shape = myWorld.searchById(id);
        shape->translate(1.0f, 2.0f, 3.0f);
        shape->rotate(0.0f, 0.0f, 1.0f, 30.0f);
        shape->scaleChange(0.5f);
    }
    // A shape other than the cube, so that the cube must be selected anew for the check to pass.
    ObjSubMenu(ObjectEntry::kHouse);
    myCamera.translate(1.0f, 1.0f, 1.0f);
    myCamera.nearDist = 3.0f;
    myCamera.farDist = 7.0f;
    myLight.translate(1.0f, 0.0f, 0.0f);
    myLight.intensity = 1.7f;
    myLight.on = true;
    cullMenu(CullEntry::kGLBackFaceDepth);
    shadeMenu(ShadeEntry::kTexture);
    animateMenu(AnimateEntry::kSingleObject);
    // Six different values other than zero, so an angle that Reset forgets fails its own check.
    singleRotationAngle = 1.0f;
    sunRotationAngle = 2.0f;
    earthRotationAngle = 3.0f;
    moonRotationAngle = 4.0f;
    earthOrbitAngle = 5.0f;
    moonOrbitAngle = 6.0f;
    // Chosen last and expected to survive: Reset does not touch the drag family or step.
    VCSTransMenu(DragStep::kNearClip);

    mainMenu(MainEntry::kReset);

    // The three models are new, at their start placement.
    const float startX[3] = {0.0f, -3.0f, 3.0f};
    for (int id = 1; id <= 3; ++id) {
        SCOPED_TRACE("shape " + std::to_string(id));
        // Looked up again because Reset deletes the old shapes; pointers taken before it must not
        // be used any more.
        const Shape* shape = myWorld.searchById(id);
        ASSERT_NE(shape, nullptr);
        Matrix expected;
        expected.loadIdentity();
        expected.mat[3] = startX[id - 1];
        // The complete matrix is compared, so the 30 degree turn has to be gone as well as the
        // translation.
        expectMatrixNear(shape->getMC(), expected, kGeomTol, "matrix");
        EXPECT_FLOAT_EQ(shape->s, 0.8f);
    }
    EXPECT_EQ(selectObj, myWorld.searchById(1)) << "the new cube is selected";

    expectXyzNear(myCamera.eye, Point(5.0f, 5.0f, 10.0f), kGeomTol, "eye");
    expectXyzNear(myCamera.ref, Point(0.0f, 0.0f, 0.0f), kGeomTol, "ref");
    EXPECT_FLOAT_EQ(myCamera.nearDist, 1.0f);
    EXPECT_FLOAT_EQ(myCamera.farDist, 25.0f);
    EXPECT_FLOAT_EQ(myCamera.aspect, 2.0f) << "the frustum keeps the window's shape";

    expectXyzNear(originOf(myLight.getMC()), Point(2.0f, 2.0f, 2.0f), kGeomTol, "light position");
    EXPECT_FLOAT_EQ(myLight.intensity, 1.0f);
    EXPECT_FALSE(myLight.on);

    EXPECT_EQ(cullMode, CullMode::kNone);
    EXPECT_EQ(renderMode, RenderMode::kWire);
    EXPECT_EQ(displayOption, DisplayOption::kWorld);
    EXPECT_EQ(currentIdleCallback, nullptr);
    EXPECT_EQ(singleRotationAngle, 0.0f);
    EXPECT_EQ(sunRotationAngle, 0.0f);
    EXPECT_EQ(earthRotationAngle, 0.0f);
    EXPECT_EQ(moonRotationAngle, 0.0f);
    EXPECT_EQ(earthOrbitAngle, 0.0f);
    EXPECT_EQ(moonOrbitAngle, 0.0f);

    // The control points are gone; the last curve and the swept grid stay.
    EXPECT_EQ(myBezier.nCtrlPts, 0);
    // Reset empties the control points without recalculating what was derived from them, so the
    // curve keeps its 26 points and the grid its 73 by 26 layout.
    EXPECT_EQ(myBezier.nCurvePts, 26);
    EXPECT_EQ(myBezier.curvePts[12].x, curveMid.x);
    EXPECT_EQ(myBezier.curvePts[12].y, curveMid.y);
    EXPECT_EQ(myRBM.rows, 73);
    EXPECT_EQ(myRBM.cols, 26);
    EXPECT_EQ(myRBM.vertex[40][20].x, gridCorner.x);
    EXPECT_EQ(myRBM.vertex[40][20].z, gridCorner.z);
    EXPECT_EQ(myRBM.normal[40][20].x, gridNormal.x);

    EXPECT_EQ(csType, DragFamily::kVCS);
    EXPECT_EQ(transType, DragStep::kNearClip);
}

TEST_F(MenuMouseTest, DragAfterResetActsOnTheNewCube)
{
    MCSTransMenu(DragStep::kTurnX);
    // Reset replaces the cube and selects the new one. The drag choice made before it still holds,
    // so the motion below turns the new cube without another menu pick.
    mainMenu(MainEntry::kReset);
    leftPress(kPress);
    mouseMotionFcn(kLeftOfPress, 400);

    Matrix expected;
    expected.loadIdentity();
    // One motion event left of the press is +0.5 degrees about x; the cube's position at the
    // origin does not change.
    setOrientation(expected, rotation(Axis::X, 0.5));
    expectMatrixNear(myWorld.searchById(1)->getMC(), expected, kGeomTol, "cube");
}

// ---- Drags -------------------------------------------------------------------

TEST_F(MenuMouseTest, DragDirectionIsTheSideOfThePressPoint)
{
    struct Case {
        int x;
        float expected;
    };
    // A pointer exactly on the press column counts as right of it and gives -1; 0 and 799 are the
    // edges of the window.
    const Case cases[] = {
        {kLeftOfPress, 1.0f}, {kRightOfPress, -1.0f}, {kPress, -1.0f}, {0, 1.0f}, {799, -1.0f}};
    // The press stores its x in xbegin, which dragDirection compares with the current x.
    leftPress(kPress);
    EXPECT_EQ(isInMove, 1);
    EXPECT_EQ(xbegin, kPress);
    for (const Case& c : cases) {
        SCOPED_TRACE("x = " + std::to_string(c.x));
        EXPECT_EQ(dragDirection(c.x), c.expected);
    }
}

// The start-up family (MCS scale): every motion event is one step of 0.02, however far the
// pointer moved, with the sign of the side of the press point.
TEST_F(MenuMouseTest, ScaleDragStepsByFixedAmountPerEvent)
{
    struct Case {
        const char* name;
        // Slots without a value are filled with 0, which is a valid column, so count says how many
        // of them are events.
        std::array<int, 3> moves;
        int count;
        float expected;
    };
    // From the starting scale 0.8, three events to the left give 0.8 + 3 * 0.02 = 0.86, although x
    // is 250, 0 and 299. Back and forth is +1 - 1 + 1 steps, so 0.82.
    const Case cases[] = {
        {"left", {kLeftOfPress}, 1, 0.82f},
        {"right", {kRightOfPress}, 1, 0.78f},
        {"at the press point", {kPress}, 1, 0.78f},
        {"three events left, far and near", {kLeftOfPress, 0, kPress - 1}, 3, 0.86f},
        {"back and forth", {kLeftOfPress, kRightOfPress, kLeftOfPress}, 3, 0.82f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshScene();
        leftPress(kPress);
        for (int i = 0; i < c.count; ++i)
            mouseMotionFcn(c.moves[i], 400);
        // freshScene has selected a new cube with scale 0.8, so the cases do not add up.
        EXPECT_NEAR(selectObj->s, c.expected, 1e-6f);
    }
}

// One drag step of each entry, both directions, each entry picked as the menu picks it: the
// handler and value its row in the menu table gives, found by the entry's text, so that a row
// whose value belongs to another entry is caught. The pyramid is selected and placed at
// (-3, 1, 2); the camera and the light are at their reset places (eye (5, 5, 10) looking at the
// origin, light at (2, 2, 2)). "Rotate x", "Rotate y", "Rotate z" act about y, z, x and
// "Translate x", "Translate y", "Translate z" along y, z, x. Values no entry has come last.
TEST_F(MenuMouseTest, EveryDragStepChangesOneThingByItsStep)
{
    using Expect = void (*)(Snapshot&, float d);
    // expect receives the state taken just before the drag and changes what the entry may change;
    // the whole snapshot is then compared. The lambdas capture nothing, which lets them convert to
    // plain function pointers.
    struct Case {
        const char* submenu;
        const char* entry;  // the row's text, or null for a value no entry has
        void (*menu)(int);  // with entry null: the handler given value
        int value;
        Expect expect;
    };
    // A compile-time constant, so the lambdas can use it as an index without capturing it; with a
    // capture they would not convert to Expect.
    constexpr int kPyramid = 1;  // index of id 2 in the snapshot
    const Case cases[] = {
        {"MCS Transformations", "Rotate x", nullptr, 0,
         [](Snapshot& e, float d) { setOrientation(e.mc[kPyramid], rotation(Axis::Y, 0.5 * d)); }},
        {"MCS Transformations", "Rotate y", nullptr, 0,
         [](Snapshot& e, float d) { setOrientation(e.mc[kPyramid], rotation(Axis::Z, 0.5 * d)); }},
        {"MCS Transformations", "Rotate z", nullptr, 0,
         [](Snapshot& e, float d) { setOrientation(e.mc[kPyramid], rotation(Axis::X, 0.5 * d)); }},
        {"MCS Transformations", "Scale", nullptr, 0,
         [](Snapshot& e, float d) { e.s[kPyramid] += 0.02f * d; }},
        {"MCS Transformations", nullptr, MCSTransMenu, 5, [](Snapshot&, float) {}},

        {"WCS Transformations", "Rotate x", nullptr, 0,
         [](Snapshot& e, float d) {
             // The position turns about the world axis and the orientation stays. From (-3, 1, 2),
             // half a degree about y gives roughly (-2.982, 1, 2.026).
             setOrigin(e.mc[kPyramid], rotated(rotation(Axis::Y, 0.5 * d), originOf(e.mc[kPyramid])));
         }},
        {"WCS Transformations", "Rotate y", nullptr, 0,
         [](Snapshot& e, float d) {
             // About z the height changes instead: (-3, 1, 2) goes to roughly (-3.009, 0.974, 2).
             setOrigin(e.mc[kPyramid], rotated(rotation(Axis::Z, 0.5 * d), originOf(e.mc[kPyramid])));
         }},
        {"WCS Transformations", "Rotate z", nullptr, 0,
         [](Snapshot& e, float d) {
             // About x the first coordinate stays: (-3, 1, 2) goes to roughly (-3, 0.983, 2.009).
             setOrigin(e.mc[kPyramid], rotated(rotation(Axis::X, 0.5 * d), originOf(e.mc[kPyramid])));
         }},
        {"WCS Transformations", "Translate x", nullptr, 0,
         [](Snapshot& e, float d) { e.mc[kPyramid].mat[7] += 0.02f * d; }},
        {"WCS Transformations", "Translate y", nullptr, 0,
         [](Snapshot& e, float d) { e.mc[kPyramid].mat[11] += 0.02f * d; }},
        {"WCS Transformations", "Translate z", nullptr, 0,
         [](Snapshot& e, float d) { e.mc[kPyramid].mat[3] += 0.02f * d; }},
        {"WCS Transformations", nullptr, WCSTransMenu, 7, [](Snapshot&, float) {}},

        {"VCS Transformations", "Rotate x", nullptr, 0,
         [](Snapshot& e, float d) { e.eye = rotated(rotation(Axis::Y, 0.5 * d), e.eye); }},
        {"VCS Transformations", "Rotate y", nullptr, 0,
         [](Snapshot& e, float d) { e.eye = rotated(rotation(Axis::Z, 0.5 * d), e.eye); }},
        {"VCS Transformations", "Rotate z", nullptr, 0,
         [](Snapshot& e, float d) { e.eye = rotated(rotation(Axis::X, 0.5 * d), e.eye); }},
        {"VCS Transformations", "Translate x", nullptr, 0,
         [](Snapshot& e, float d) { e.eye.y += 0.02f * d; }},
        {"VCS Transformations", "Translate y", nullptr, 0,
         [](Snapshot& e, float d) { e.eye.z += 0.02f * d; }},
        {"VCS Transformations", "Translate z", nullptr, 0,
         [](Snapshot& e, float d) { e.eye.x += 0.02f * d; }},
        {"VCS Transformations", "Clipping Near", nullptr, 0,
         [](Snapshot& e, float d) { e.nearDist += 0.1f * d; }},
        {"VCS Transformations", "Clipping Far", nullptr, 0,
         [](Snapshot& e, float d) { e.farDist += 0.1f * d; }},
        {"VCS Transformations", nullptr, VCSTransMenu, 9, [](Snapshot&, float) {}},

        {"Lighting", "Rotate x", nullptr, 0,
         [](Snapshot& e, float d) {
             // The light turns as a whole, orientation and position together. The orientation can
             // be set rather than multiplied because freshScene starts from an unturned light.
             setOrientation(e.lightMC, rotation(Axis::Y, 0.5 * d));
             // From (2, 2, 2), half a degree about y gives roughly (2.017, 2, 1.982).
             setOrigin(e.lightMC, rotated(rotation(Axis::Y, 0.5 * d), originOf(e.lightMC)));
         }},
        {"Lighting", "Rotate y", nullptr, 0,
         [](Snapshot& e, float d) {
             setOrientation(e.lightMC, rotation(Axis::Z, 0.5 * d));
             setOrigin(e.lightMC, rotated(rotation(Axis::Z, 0.5 * d), originOf(e.lightMC)));
         }},
        {"Lighting", "Rotate z", nullptr, 0,
         [](Snapshot& e, float d) {
             setOrientation(e.lightMC, rotation(Axis::X, 0.5 * d));
             setOrigin(e.lightMC, rotated(rotation(Axis::X, 0.5 * d), originOf(e.lightMC)));
         }},
        {"Lighting", "Translate x", nullptr, 0, [](Snapshot& e, float d) { e.lightMC.mat[7] += 0.1f * d; }},
        {"Lighting", "Translate y", nullptr, 0, [](Snapshot& e, float d) { e.lightMC.mat[11] += 0.1f * d; }},
        {"Lighting", "Translate z", nullptr, 0, [](Snapshot& e, float d) { e.lightMC.mat[3] += 0.1f * d; }},
        {"Lighting", "Change intensity", nullptr, 0, [](Snapshot& e, float d) { e.intensity += 0.01f * d; }},
        {"Lighting", "Turn on light", nullptr, 0, [](Snapshot&, float) {}},
        {"Lighting", "Turn off light", nullptr, 0, [](Snapshot&, float) {}},
        {"Lighting", nullptr, lightMenu, 10, [](Snapshot&, float) {}},
    };
    struct Side {
        const char* name;
        int x;
        float d;
    };
    // d is the factor handed to expect, so one table describes both directions.
    const Side sides[] = {{"left of the press", kLeftOfPress, 1.0f},
                          {"right of the press", kRightOfPress, -1.0f}};

    for (const Case& c : cases) {
        const std::string name = std::string(c.submenu) + " > " +
                                 (c.entry != nullptr ? c.entry : "value " + std::to_string(c.value));
        // Looked up by the text the user sees, so the handler and value come from the menu table
        // and not from this test.
        const MenuRow* row = c.entry != nullptr ? findMenuRow(c.submenu, c.entry) : nullptr;
        if (c.entry != nullptr) {
            ASSERT_NE(row, nullptr) << "no menu entry " << name;
        } else {
            // Makes sure that a value listed as having no entry really has none. If the menu grows
            // to use it, the case fails here and must be given another value.
            for (const MenuRow* r : submenuRows(c.submenu))
                ASSERT_NE(r->value, c.value) << name << " is the value of \"" << r->entry << "\"";
        }
        for (const Side& side : sides) {
            SCOPED_TRACE(name + ", " + side.name);
            // Repeated for each side. Without it the right step would start where the left one
            // ended, and the two could cancel out.
            freshScene();
            ObjSubMenu(ObjectEntry::kPyramid);
            // Reset puts the pyramid at (-3, 0, 0); this moves it to (-3, 1, 2). With no
            // coordinate at zero, a turn about each of the axes changes its position.
            selectObj->translate(0.0f, 1.0f, 2.0f);
            if (row != nullptr)
                row->handler(row->value);
            else
                c.menu(c.value);
            // Taken after the menu pick, so the light switched by "Turn on light" or "Turn off
            // light" belongs to the starting state and the drag itself is expected to change
            // nothing.
            Snapshot expected = takeSnapshot();
            c.expect(expected, side.d);

            leftPress(kPress);
            // The height differs from that of the press, which shows that vertical movement plays
            // no part.
            mouseMotionFcn(side.x, 123);

            expectSnapshotNear(takeSnapshot(), expected);
        }
    }
}

TEST_F(MenuMouseTest, NearClippingTenStepsLeftFromDefault)
{
    VCSTransMenu(DragStep::kNearClip);
    leftPress(kPress);
    for (int i = 0; i < 10; ++i)
        mouseMotionFcn(kLeftOfPress, 400);
    // The near distance starts at 1, and ten steps of 0.1 add 1.
    EXPECT_NEAR(myCamera.nearDist, 2.0f, kGeomTol);

    // Nothing bounds the near distance: it may pass 0.
    leftPress(kPress);
    for (int i = 0; i < 25; ++i)
        mouseMotionFcn(kRightOfPress, 400);
    // 2 - 25 * 0.1 = -0.5, so the value passes 0 without being held there.
    EXPECT_NEAR(myCamera.nearDist, -0.5f, kGeomTol);
}

TEST_F(MenuMouseTest, IntensityDragStaysWithinZeroAndTwo)
{
    lightMenu(DragStep::kIntensity);
    leftPress(kPress);
    // From 1, the limit is reached after 100 steps of 0.01; the other 50 must have no effect.
    for (int i = 0; i < 150; ++i)
        mouseMotionFcn(kLeftOfPress, 400);
    EXPECT_EQ(myLight.intensity, 2.0f);
    mouseMotionFcn(kRightOfPress, 400);
    // One step back shows at once, so the steps beyond the limit were not stored up.
    EXPECT_NEAR(myLight.intensity, 1.99f, kGeomTol);

    // More than the 199 steps that lead from 1.99 to 0, so the lower limit is met with steps to
    // spare.
    for (int i = 0; i < 250; ++i)
        mouseMotionFcn(kRightOfPress, 400);
    EXPECT_EQ(myLight.intensity, 0.0f);
    mouseMotionFcn(kLeftOfPress, 400);
    EXPECT_NEAR(myLight.intensity, 0.01f, kGeomTol);
}

TEST_F(MenuMouseTest, TurnOnLightThenDragChangesNothing)
{
    lightMenu(DragStep::kLightOn);
    ASSERT_TRUE(myLight.on);
    // Taken after the entry has switched the light on. The same value is now the drag step, and as
    // a step it must do nothing, in particular not switch the light again.
    const Snapshot before = takeSnapshot();
    leftPress(kPress);
    mouseMotionFcn(kLeftOfPress, 400);
    mouseMotionFcn(kRightOfPress, 400);
    expectSnapshotNear(takeSnapshot(), before);
}

TEST_F(MenuMouseTest, MotionWithoutLeftButtonHeldChangesNothing)
{
    struct Case {
        const char* name;
        void (*prepare)();
    };
    const Case cases[] = {
        {"never pressed", [] {}},
        {"pressed and released",
         [] {
             // Released at another column than the press, so the end of a drag cannot depend on
             // where the button goes up.
             leftPress(kPress);
             leftRelease(kLeftOfPress);
         }},
        {"middle button pressed", [] { mouseActionFcn(GLUT_MIDDLE_BUTTON, GLUT_DOWN, kPress, 400); }},
        {"right button pressed", [] { mouseActionFcn(GLUT_RIGHT_BUTTON, GLUT_DOWN, kPress, 400); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshScene();
        // Taken before prepare, so the button events themselves are checked along with the motion
        // that follows.
        const Snapshot before = takeSnapshot();
        c.prepare();
        EXPECT_EQ(isInMove, 0);
        mouseMotionFcn(kLeftOfPress, 400);
        mouseMotionFcn(kRightOfPress, 400);
        expectSnapshotNear(takeSnapshot(), before);
    }
}

TEST_F(MenuMouseTest, OtherButtonsLeaveTheDragStateAlone)
{
    leftPress(kPress);
    // Different columns from the left press: had one of these events been taken for a drag press,
    // xbegin would no longer be kPress, and a release would have cleared isInMove.
    mouseActionFcn(GLUT_MIDDLE_BUTTON, GLUT_DOWN, 10, 10);
    mouseActionFcn(GLUT_MIDDLE_BUTTON, GLUT_UP, 20, 20);
    mouseActionFcn(GLUT_RIGHT_BUTTON, GLUT_UP, 30, 30);
    EXPECT_EQ(isInMove, 1);
    EXPECT_EQ(xbegin, kPress);
}

TEST_F(MenuMouseTest, DragFamilyWithoutMeaningDoesNothing)
{
    for (int family : {0, 5, -1}) {
        SCOPED_TRACE("csType " + std::to_string(family));
        freshScene();
        // Written directly, since no menu handler sets these values, and after freshScene, which
        // puts the start-up family back.
        csType = family;
        transType = DragStep::kTurnY;
        const Snapshot before = takeSnapshot();
        leftPress(kPress);
        mouseMotionFcn(kLeftOfPress, 400);
        expectSnapshotNear(takeSnapshot(), before);
    }
}

// ---- Control points ------------------------------------------------------------

TEST_F(MenuMouseTest, PressInControlPointSceneStoresPixelOffsetFromCentre)
{
    struct Case {
        int width, height, x, y;
        Point expected;
    };
    // The stored point is x - width / 2 and height / 2 - y, with whole number division. For 801 by
    // 601 the centre is (400, 300), so a press at (800, 600) gives (400, -300). Window y grows
    // downwards, hence the change of sign.
    const Case cases[] = {
        {800, 800, 400, 400, Point(0.0f, 0.0f, 0.0f)},      {800, 800, 0, 0, Point(-400.0f, 400.0f, 0.0f)},
        {800, 800, 799, 799, Point(399.0f, -399.0f, 0.0f)}, {801, 601, 0, 0, Point(-400.0f, 300.0f, 0.0f)},
        {801, 601, 800, 600, Point(400.0f, -300.0f, 0.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " press at (" +
                     std::to_string(c.x) + ", " + std::to_string(c.y) + ")");
        freshScene();
        // Each case sets both sizes itself, because freshScene leaves them as they are.
        winWidth = c.width;
        winHeight = c.height;
        displayOption = DisplayOption::kControlPoints;
        leftPress(c.x, c.y);
        // Stops the test if nothing was stored, as the comparisons below would then read an old
        // point.
        ASSERT_EQ(myBezier.nCtrlPts, 1);
        // Whole pixels: exact.
        EXPECT_EQ(myBezier.ctrlPts[0].x, c.expected.x);
        EXPECT_EQ(myBezier.ctrlPts[0].y, c.expected.y);
        EXPECT_EQ(myBezier.ctrlPts[0].z, c.expected.z);
    }
}

TEST_F(MenuMouseTest, PressesBeyondTenControlPointsAreReportedAndIgnored)
{
    clickControlPoints(10);
    ASSERT_EQ(myBezier.nCtrlPts, 10);
    Point held[10];
    // Copies of the full set, to show that a refused press does not overwrite a point, such as the
    // last one.
    for (int i = 0; i < 10; ++i)
        held[i] = myBezier.ctrlPts[i];

    ::testing::internal::CaptureStdout();
    leftPress(5, 5);
    const std::string once = ::testing::internal::GetCapturedStdout();
    // The eleventh press prints the line exactly once; the text is compared with its trailing
    // space.
    EXPECT_EQ(once, "Reach to the max control points \n");

    ::testing::internal::CaptureStdout();
    // The release is inside the capture on purpose: two lines for three events show that it prints
    // nothing.
    leftRelease(5, 5);
    leftPress(6, 6);
    leftPress(7, 7);
    const std::string twice = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(twice, "Reach to the max control points \nReach to the max control points \n");

    EXPECT_EQ(myBezier.nCtrlPts, 10);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE("point " + std::to_string(i));
        EXPECT_EQ(myBezier.ctrlPts[i].x, held[i].x);
        EXPECT_EQ(myBezier.ctrlPts[i].y, held[i].y);
    }
}

TEST_F(MenuMouseTest, OnlyALeftPressInControlPointSceneStoresAPoint)
{
    struct Case {
        const char* name;
        int display;
        int button;
        int state;
    };
    // Each row differs from a left press in scene 2 in one respect: the scene, the button or the
    // direction of the click.
    const Case cases[] = {
        {"scene 0", 0, GLUT_LEFT_BUTTON, GLUT_DOWN}, {"scene 1", 1, GLUT_LEFT_BUTTON, GLUT_DOWN},
        {"scene 3", 3, GLUT_LEFT_BUTTON, GLUT_DOWN}, {"scene 4", 4, GLUT_LEFT_BUTTON, GLUT_DOWN},
        {"release", 2, GLUT_LEFT_BUTTON, GLUT_UP},   {"middle", 2, GLUT_MIDDLE_BUTTON, GLUT_DOWN},
        {"right", 2, GLUT_RIGHT_BUTTON, GLUT_DOWN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshScene();
        // Has to follow freshScene, since Reset goes back to scene 0.
        displayOption = c.display;
        ::testing::internal::CaptureStdout();
        mouseActionFcn(c.button, c.state, 100, 100);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(myBezier.nCtrlPts, 0);
    }
}

TEST_F(MenuMouseTest, PressInControlPointSceneAlsoStartsADrag)
{
    displayOption = DisplayOption::kControlPoints;
    // One press does both jobs: it stores a control point and records the column from which a drag
    // is measured.
    leftPress(kPress, 200);
    EXPECT_EQ(myBezier.nCtrlPts, 1);
    EXPECT_EQ(isInMove, 1);
    EXPECT_EQ(xbegin, kPress);

    // The start-up family scales the cube though scene 2 does not show it.
    mouseMotionFcn(kLeftOfPress, 200);
    // One step to the left of the press: 0.8 + 0.02.
    EXPECT_NEAR(myWorld.searchById(1)->s, 0.82f, 1e-6f);
    EXPECT_EQ(myBezier.nCtrlPts, 1) << "motion adds no control point";
}

}  // namespace
