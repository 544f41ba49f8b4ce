// The first frame in a real GL context: the camera's matrices against GLU's,
// ctmMultiply, the light marker, the world axes of scene 0, display() itself
// and the reshape callback.

#include "GlTestEnv.h"
#include "GlTestUtil.h"

#include "Camera.h"
#include "Korvath.h"
#include "Light.h"
#include "Matrix.h"
#include "Shape.h"

#include <GL/freeglut.h>
#include <GL/glu.h>

#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Matrices built by GLU from the same double arguments agree to float rounding
// of values up to about 12 (the view's translation).
constexpr float kMatrixTol = 1e-5f;

// True for a point at least margin pixels inside every window edge and strictly between the near
// and far planes. In the 800-pixel window a margin of 60 accepts x from 60 up to, but not
// including, 740. Callers pick a margin that keeps the block of pixels they read inside the
// window.
bool onScreen(const WindowPoint& p, int margin)
{
    return p.x >= margin && p.y >= margin && p.x < GlTest::kWidth - margin &&
           p.y < GlTest::kHeight - margin && p.z > 0.0 && p.z < 1.0;
}

// The program's drawing state between models: lighting, texturing and filling
// as every model's drawing leaves them.
class FrameTest : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be tested here before any GL call that needs the context.
        if (IsSkipped() || HasFatalFailure())
            return;
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    }
};

// ---- Camera::setProjectionMatrix --------------------------------------------

TEST_F(FrameTest, CameraMatricesMatchGluAndLeaveModelViewCurrent)
{
    // place turns a new camera into the one under test; the other fields give the same view as GLU
    // arguments, worked out by hand.
    struct Case {
        const char* name;
        void (*place)(Camera&);
        double fovy, aspect, zNear, zFar;
        double eye[3], ref[3], up[3];
    };
    // The expected eyes follow from the start eye (5, 5, 10). A quarter turn about x takes (x, y,
    // z) to (x, -z, y), which gives (5, -10, 5). The translation by 2 along z moves the eye to (5,
    // 5, 12) and leaves the reference point at the origin.
    const Case cases[] = {
        {"defaults", [](Camera&) {}, 40, 1, 1, 25, {5, 5, 10}, {0, 0, 0}, {0, 0, 1}},
        {"swung about x",
         [](Camera& c) { c.rotate(1, 0, 0, 90); },
         40,
         1,
         1,
         25,
         {5, -10, 5},
         {0, 0, 0},
         {0, 0, 1}},
        {"moved, wide and clipped",
         [](Camera& c) {
             c.translate(0, 0, 2);
             c.aspect = 1.5f;
             c.viewAngle = 60.0f;
             c.nearDist = 0.5f;
             c.farDist = 40.0f;
         },
         60,
         1.5,
         0.5,
         40,
         {5, 5, 12},
         {0, 0, 0},
         {0, 0, 1}},
        {"placed by set",
         [](Camera& c) { c.set(Point(0, -4, 3), Point(0, 0, 3), Vector(0, 0, 1)); },
         40,
         1,
         1,
         25,
         {0, -4, 3},
         {0, 0, 3},
         {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reference matrices are built on the same stacks and read back before the camera
        // runs. Both GLU calls multiply the current matrix, so each needs an identity loaded
        // first.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(c.fovy, c.aspect, c.zNear, c.zFar);
        const Mat4 expectedProjection = readMatrix(GL_PROJECTION_MATRIX);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        gluLookAt(c.eye[0], c.eye[1], c.eye[2], c.ref[0], c.ref[1], c.ref[2], c.up[0], c.up[1], c.up[2]);
        const Mat4 expectedView = readMatrix(GL_MODELVIEW_MATRIX);

        // Leftovers of an earlier frame in both matrices, projection current.
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(1, 2, 3);
        // Projection stays current on purpose: the matrix mode check below then passes only if
        // setProjectionMatrix itself switches to model-view. The scale and the translation would
        // show up in the results if it multiplied without loading an identity first.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glScalef(2, 2, 2);

        Camera cam;
        c.place(cam);
        cam.setProjectionMatrix();

        EXPECT_EQ(readInt(GL_MATRIX_MODE), GL_MODELVIEW);
        EXPECT_EQ(readInt(GL_MODELVIEW_STACK_DEPTH), 1);
        EXPECT_EQ(readInt(GL_PROJECTION_STACK_DEPTH), 1);
        {
            SCOPED_TRACE("projection");
            expectMatrixNear(readMatrix(GL_PROJECTION_MATRIX), expectedProjection, kMatrixTol);
        }
        {
            SCOPED_TRACE("model-view");
            expectMatrixNear(readMatrix(GL_MODELVIEW_MATRIX), expectedView, kMatrixTol);
        }
        EXPECT_TRUE(glErrorsClear().empty());
    }
}

// ---- Shape::ctmMultiply ------------------------------------------------------

class Probe : public Shape {
public:
    using Shape::draw;
    // The empty override makes a shape that can be created and draws nothing. Without the
    // using-declaration it would hide any other draw overloads of the base.
    void draw() override {}
};

TEST_F(FrameTest, CtmMultiplyMultipliesTheCurrentMatrixOnTheRight)
{
    // Current matrix: scale by 2, then move by (10, 20, 30) (column-major).
    const GLfloat current[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 10, 20, 30, 1};
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(current);

    // mc: a quarter turn about z, then a move by (1, 2, 3); the scale is not mc's.
    Probe shape;
    shape.rotate(0, 0, 1, 90);
    shape.translate(1, 2, 3);
    // A scale of 3 that leaked into the product would turn the 2s of the expected matrix into 6s.
    shape.setScale(3.0f);
    shape.ctmMultiply();

    // current * mc. On the left (mc * current) the move would be (-19, 12, 33).
    const Mat4 expected = {0, 2, 0, 0, -2, 0, 0, 0, 0, 0, 2, 0, 12, 24, 36, 1};
    // The expected move is the current scale applied to mc's move, plus the current move: 2 * (1,
    // 2, 3) + (10, 20, 30) = (12, 24, 36). The quarter turn sends x to y and y to -x, hence the 2
    // and the -2 in the first two columns.
    expectMatrixNear(readMatrix(GL_MODELVIEW_MATRIX), expected, kMatrixTol);
    EXPECT_EQ(readInt(GL_MODELVIEW_STACK_DEPTH), 1);
    EXPECT_EQ(readInt(GL_MATRIX_MODE), GL_MODELVIEW);
    EXPECT_TRUE(glErrorsClear().empty());
}

// ---- Light::draw -------------------------------------------------------------

TEST_F(FrameTest, LightSwitchedOffDrawsNothing)
{
    const Camera cam;
    cam.setProjectionMatrix();
    const Mat4 view = readMatrix(GL_MODELVIEW_MATRIX);
    // Three different components, none of them 0 or 1, so that a colour set by the draw would be
    // noticed below.
    glColor3f(0.25f, 0.5f, 0.75f);

    Light light;
    light.draw();

    EXPECT_EQ(countColor(0, 0, kWidth, kHeight, kBlack, 0), kWidth * kHeight);
    EXPECT_EQ(readInt(GL_MODELVIEW_STACK_DEPTH), 1);
    // A tolerance of 0 asks for the very same values, not merely close ones.
    expectMatrixNear(readMatrix(GL_MODELVIEW_MATRIX), view, 0.0f);
    // Not even the current colour changes.
    GLfloat color[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, color);
    EXPECT_FLOAT_EQ(color[0], 0.25f);
    EXPECT_FLOAT_EQ(color[1], 0.5f);
    EXPECT_FLOAT_EQ(color[2], 0.75f);
    EXPECT_TRUE(glErrorsClear().empty());
}

TEST_F(FrameTest, LightSwitchedOnDrawsAGreySphereAtItsPosition)
{
    struct Case {
        const char* name;
        float intensity;
        void (*place)(Light&);
        float position[3];
        std::uint8_t grey;
    };
    // Positions start from (2, 2, 3): the move gives (2-4, 2-1, 3-3) = (-2, 1, 0), and a quarter
    // turn about z through the origin gives (-2, 2, 3). Grey is the intensity times 255, so 0.5
    // gives 127.5, read back as about 128, and 2.0 is clamped to 255.
    const Case cases[] = {
        {"full intensity", 1.0f, [](Light&) {}, {2, 2, 3}, 255},
        {"half intensity", 0.5f, [](Light&) {}, {2, 2, 3}, 128},
        {"over-bright, clamped by GL", 2.0f, [](Light&) {}, {2, 2, 3}, 255},
        {"moved", 1.0f, [](Light& l) { l.translate(-4, -1, -3); }, {-2, 1, 0}, 255},
        {"swung about z", 1.0f, [](Light& l) { l.rotate(0, 0, 0, 0, 0, 1, 90); }, {-2, 2, 3}, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an empty window, since the last check counts every pixel that is not
        // black and would include the sphere of the case before.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        const Camera cam;
        cam.setProjectionMatrix();
        const Mat4 view = readMatrix(GL_MODELVIEW_MATRIX);

        Light light;
        c.place(light);
        light.on = true;
        light.intensity = c.intensity;
        light.draw();

        EXPECT_EQ(readInt(GL_MODELVIEW_STACK_DEPTH), 1);
        expectMatrixNear(readMatrix(GL_MODELVIEW_MATRIX), view, 0.0f);
        EXPECT_TRUE(glErrorsClear().empty());

        const float* p = c.position;
        const WindowPoint centre = project(p[0], p[1], p[2]);
        // The margin must exceed half, the reach of the counting box below. The nearest light lies
        // about 8.2 units down the view, where 0.2 units cover about 27 pixels, so half is about
        // 53 and the box stays inside the window.
        ASSERT_TRUE(onScreen(centre, 60)) << centre.x << ", " << centre.y;
        const int cx = static_cast<int>(std::lround(centre.x));
        const int cy = static_cast<int>(std::lround(centre.y));
        const Rgb grey{c.grey, c.grey, c.grey};
        EXPECT_TRUE(nearColor(readPixel(cx, cy), grey, kColorTolerance)) << readPixel(cx, cy);

        // The silhouette of a sphere of radius 0.2 (not scaled by s): its
        // radius on screen, taken across the view at the light's distance.
        const Vector right = cam.viewNorm.cross(cam.viewup);
        // The up vector is not at right angles to the view direction, so the cross product is not
        // of unit length. Dividing by rl makes the step to the rim exactly 0.2.
        const float rl = std::sqrt(right.dot(right));
        const WindowPoint rim =
            project(p[0] + 0.2 * right.x / rl, p[1] + 0.2 * right.y / rl, p[2] + 0.2 * right.z / rl);
        const double radius = std::hypot(rim.x - centre.x, rim.y - centre.y);
        const double disc = kPi * radius * radius;
        // The box reaches two radii each way from the centre, so the whole sphere fits with room
        // for rounding.
        const int half = static_cast<int>(radius * 2.0);
        const int inside = countColor(cx - half, cy - half, 2 * half, 2 * half, grey, kColorTolerance);
        // Ten slices and stacks make a polygon a little smaller than the disc.
        EXPECT_GT(inside, 0.8 * disc);
        EXPECT_LT(inside, 1.2 * disc);
        // Nothing else on screen.
        const int unlit = countColor(0, 0, kWidth, kHeight, kBlack, 0);
        // Holds only if every pixel that is not black is grey and inside the box, so a stray
        // primitive or a shaded part of the sphere fails it.
        EXPECT_EQ(kWidth * kHeight - unlit, inside);
    }
}

// ---- Scene 0 at start ----------------------------------------------------------

// Runs init() once per process, as main does, in an empty directory: the
// texture files are missing there, which start-up reports and survives.
class SceneZeroTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Static because googletest creates a new fixture object for each test, while init() may
        // run only once in the process.
        static bool initialised = false;
        if (!initialised) {
            runInitInEmptyDirectory();
            initialised = true;
        }
        // The errors are recorded once but checked before each test of this fixture, so none runs
        // on a context that init() left in error. The message, with its call to front(), is
        // evaluated only when the list is not empty.
        ASSERT_TRUE(initErrors().empty()) << "first GL error after init(): " << initErrors().front();
    }

    static std::vector<unsigned>& initErrors()
    {
        static std::vector<unsigned> errors;
        return errors;
    }

private:
    // Returns void because the ASSERT macros need it. The steps after init() use EXPECT, so that a
    // failure in one still lets the working directory be restored and the temporary one removed.
    static void runInitInEmptyDirectory()
    {
        char here[PATH_MAX];
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        // A writable array, since mkdtemp replaces the X characters in place with the unique name.
        char dir[] = "/tmp/korvath_gl_frame_XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        ASSERT_EQ(chdir(dir), 0);
        init();
        initErrors() = glErrorsClear();
        EXPECT_EQ(chdir(here), 0);
        // rmdir removes only an empty directory, so this also checks that init() wrote no files
        // there. It has to follow the change back to the old directory.
        EXPECT_EQ(rmdir(dir), 0);
    }
};

TEST_F(SceneZeroTest, InitSelectsTheCubeAndAttachesTheLight)
{
    EXPECT_EQ(selectObj, myWorld.searchById(1));
    ASSERT_NE(selectObj, nullptr);
    EXPECT_EQ(selectObj->getId(), 1);
    EXPECT_EQ(myWorld.getLight(), &myLight);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    // Starts at -1, which matches no expected component, so a query that wrote nothing would fail.
    GLfloat clear[4] = {-1, -1, -1, -1};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_EQ(clear[0], 0.0f);
    EXPECT_EQ(clear[1], 0.0f);
    EXPECT_EQ(clear[2], 0.0f);
    EXPECT_EQ(clear[3], 1.0f);
}

// display()'s first steps in scene 0, read from the back buffer before any swap.
TEST_F(SceneZeroTest, AxesAreDrawnWhereTheyProject)
{
    // These globals are shared by the whole process. The samples below count on the start scene
    // with the light off, so a changed value stops the test here and not at a puzzling pixel.
    ASSERT_EQ(displayOption, 0);
    ASSERT_EQ(renderMode, 0);
    ASSERT_FALSE(myLight.on);

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    myCamera.setProjectionMatrix();
    drawWCSAxes();
    EXPECT_TRUE(glErrorsClear().empty());

    GLfloat color[4] = {};
    // Blue as the current colour shows that the z axis was the last one drawn.
    glGetFloatv(GL_CURRENT_COLOR, color);
    EXPECT_EQ(color[0], 0.0f);
    EXPECT_EQ(color[1], 0.0f);
    EXPECT_EQ(color[2], 1.0f);

    struct Axis {
        const char* name;
        Rgb color;
        double dir[3];
    };
    const Axis axes[] = {
        {"x, red", {255, 0, 0}, {1, 0, 0}},
        {"y, green", {0, 255, 0}, {0, 1, 0}},
        {"z, blue", {0, 0, 255}, {0, 0, 1}},
    };
    // Points along each axis: on the segment from -2 to 4, and past either end.
    struct Sample {
        double t;
        bool drawn;
    };
    // The origin is left out, because all three axes meet there and the pixel's colour would
    // depend on the drawing order. The outside samples lie 0.6 past the ends at 4 and -2.
    const Sample samples[] = {{3.0, true}, {1.0, true}, {-1.5, true}, {4.6, false}, {-2.6, false}};

    for (const Axis& a : axes) {
        SCOPED_TRACE(a.name);
        for (const Sample& pr : samples) {
            SCOPED_TRACE(pr.t);
            const WindowPoint p = project(a.dir[0] * pr.t, a.dir[1] * pr.t, a.dir[2] * pr.t);
            // The 5 x 5 block below reaches two pixels to each side of the sample's pixel, so a
            // margin of 3 keeps it in the window.
            ASSERT_TRUE(onScreen(p, 3));
            if (!pr.drawn) {
                // Far enough past the end that the neighbourhood misses the segment.
                const double end = pr.t > 0 ? 4.0 : -2.0;
                const WindowPoint e = project(a.dir[0] * end, a.dir[1] * end, a.dir[2] * end);
                // The block reaches at most 3 pixels from the sample in x and in y, about 4.2
                // along the diagonal. More than 6 pixels to the end of the segment therefore
                // leaves room for the line's own width.
                ASSERT_GT(std::hypot(p.x - e.x, p.y - e.y), 6.0);
            }
            const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
            const int hits = countColor(x - 2, y - 2, 5, 5, a.color, kColorTolerance);
            if (pr.drawn)
                EXPECT_GT(hits, 0);
            else
                EXPECT_EQ(hits, 0);
        }
    }
}

TEST_F(SceneZeroTest, DisplayLeavesNoErrorAndTheViewLoaded)
{
    ASSERT_EQ(displayOption, 0);
    display();
    EXPECT_TRUE(glErrorsClear().empty());
    EXPECT_EQ(readInt(GL_MATRIX_MODE), GL_MODELVIEW);
    EXPECT_EQ(readInt(GL_MODELVIEW_STACK_DEPTH), 1);
    EXPECT_EQ(readInt(GL_PROJECTION_STACK_DEPTH), 1);

    // Every model popped what it pushed: the camera's view is what remains.
    glMatrixMode(GL_PROJECTION);
    // The expected matrix is built on a pushed copy, so the one display() left returns with the
    // pop and can be compared afterwards.
    glPushMatrix();
    glLoadIdentity();
    gluPerspective(40, 1, 1, 25);
    const Mat4 projection = readMatrix(GL_PROJECTION_MATRIX);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    // Read before the push and the identity below, while the frame's own view is still on top.
    const Mat4 frameView = readMatrix(GL_MODELVIEW_MATRIX);
    glPushMatrix();
    glLoadIdentity();
    gluLookAt(5, 5, 10, 0, 0, 0, 0, 0, 1);
    const Mat4 view = readMatrix(GL_MODELVIEW_MATRIX);
    glPopMatrix();
    expectMatrixNear(readMatrix(GL_PROJECTION_MATRIX), projection, kMatrixTol);
    expectMatrixNear(frameView, view, kMatrixTol);
}

// ---- reshape -------------------------------------------------------------------

class ReshapeTest : public FrameTest {
protected:
    // The window size and the camera's aspect are globals that later tests rely on, so the start
    // size is put back even after a failed test. This comes before the base TearDown, while the
    // context can still be used. Without a context reshape is not called, and the globals should
    // still hold their start values.
    void TearDown() override
    {
        if (hasContext())
            reshape(kWidth, kHeight);
        EXPECT_EQ(winWidth, 800);
        EXPECT_EQ(winHeight, 800);
        EXPECT_EQ(myCamera.aspect, 1.0f);
        FrameTest::TearDown();
    }
};

TEST_F(ReshapeTest, TracksTheWindowSize)
{
    struct Case {
        int w, h;
        float aspect;
    };
    // The callback is called directly, without resizing the window. A viewport of 1024 can still
    // be read back from an 800-pixel window, because GL limits it only to the implementation's
    // maximum. The sizes cover wide, tall and square, with aspect as width over height: 300 / 600
    // = 0.5.
    const Case cases[] = {{400, 300, 400.0f / 300.0f}, {1024, 512, 2.0f}, {300, 600, 0.5f}, {800, 800, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        reshape(c.w, c.h);
        EXPECT_EQ(winWidth, c.w);
        EXPECT_EQ(winHeight, c.h);
        EXPECT_FLOAT_EQ(myCamera.aspect, c.aspect);
        GLint vp[4] = {};
        glGetIntegerv(GL_VIEWPORT, vp);
        EXPECT_EQ(vp[0], 0);
        EXPECT_EQ(vp[1], 0);
        EXPECT_EQ(vp[2], c.w);
        EXPECT_EQ(vp[3], c.h);
        EXPECT_TRUE(glErrorsClear().empty());
    }
}

// A minimised window must not leave the frustum with an infinite or NaN aspect.
TEST_F(ReshapeTest, ZeroSizeKeepsAUsableFrustum)
{
    // Plain division would give 0 / 0 here, which is NaN. Both sizes must come out as at least 1.
    reshape(0, 0);
    EXPECT_GE(winWidth, 1);
    EXPECT_GE(winHeight, 1);
    EXPECT_TRUE(std::isfinite(myCamera.aspect));
    // Finite is not enough: gluPerspective divides by the aspect, so zero would spoil the matrix
    // too.
    EXPECT_GT(myCamera.aspect, 0.0f);
    EXPECT_TRUE(glErrorsClear().empty());
}

}  // namespace
