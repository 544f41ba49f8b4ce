// The OpenGL state that menu commands set, read back from a real context, and the pixels of
// the curves exercise's 2-D scenes.

#include <GL/glew.h>

#include <GL/freeglut.h>

#include <cmath>
#include <string>

#include "GlTestEnv.h"
#include "GlTestUtil.h"
#include "GlobalsScope.h"
#include "Korvath.h"
#include "Menu.h"

namespace {

// Values handed to GL as floats and read back as floats.
constexpr float kStateTol = 1e-6f;

void expectVec4(GLenum what, const GLfloat* actual, float x, float y, float z, float w)
{
    const float expected[4] = {x, y, z, w};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(actual[i], expected[i], kStateTol)
            << "parameter 0x" << std::hex << what << " component " << i;
}

void expectLight(GLenum pname, float x, float y, float z, float w)
{
    GLfloat v[4] = {-9.0f, -9.0f, -9.0f, -9.0f};
    glGetLightfv(GL_LIGHT0, pname, v);
    expectVec4(pname, v, x, y, z, w);
}

void expectMaterial(GLenum pname, float x, float y, float z, float w)
{
    GLfloat v[4] = {-9.0f, -9.0f, -9.0f, -9.0f};
    glGetMaterialfv(GL_FRONT, pname, v);
    expectVec4(pname, v, x, y, z, w);
}

bool enabled(GLenum cap) { return glIsEnabled(cap) == GL_TRUE; }

// Window pixel (x, y), origin top left as the mouse reports it, to a GL read row.
int readRow(int y) { return GlTest::kHeight - 1 - y; }

void click(int x, int y)
{
    mouseActionFcn(GLUT_LEFT_BUTTON, GLUT_DOWN, x, y);
    mouseActionFcn(GLUT_LEFT_BUTTON, GLUT_UP, x, y);
}

class GlMenuTest : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        startFromKnownState();
        glErrorsClear();
    }

    void TearDown() override
    {
        if (!hasContext())
            return;
        startFromKnownState();
    }

    // Reset leaves lighting, texturing, polygon mode and shade model alone, so they are put
    // back here as well.
    static void startFromKnownState()
    {
        reshape(kWidth, kHeight);
        myLight.reset();
        mainMenu(MainEntry::kReset);
        isInMove = 0;
        resetDrawingState();
        loadIdentityMatrices();
    }

private:
    GlobalsScope globals_;
};

// ---- Shading, culling and Reset ------------------------------------------------

TEST_F(GlMenuTest, PhongEntrySetsFixedFunctionLighting)
{
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glShadeModel(GL_FLAT);
    glEnable(GL_TEXTURE_2D);
    glColor4f(0.25f, 0.5f, 0.75f, 1.0f);

    shadeMenu(ShadeEntry::kGLSLPhong);

    EXPECT_TRUE(enabled(GL_LIGHTING));
    EXPECT_TRUE(enabled(GL_NORMALIZE));
    EXPECT_TRUE(enabled(GL_COLOR_MATERIAL));
    EXPECT_TRUE(enabled(GL_LIGHT0));
    EXPECT_FALSE(enabled(GL_TEXTURE_2D));
    expectPolygonModes(GL_FILL, GL_FILL);
    GLint shadeModel = 0;
    glGetIntegerv(GL_SHADE_MODEL, &shadeModel);
    EXPECT_EQ(shadeModel, GL_SMOOTH);

    expectLight(GL_AMBIENT, 0.1f, 0.1f, 0.3f, 1.0f);
    expectLight(GL_DIFFUSE, 0.6f, 0.6f, 1.0f, 1.0f);
    // Model-view is the identity here, so the stored position is the light's own.
    expectLight(GL_POSITION, 2.0f, 2.0f, 2.0f, 1.0f);

    GLfloat modelAmbient[4] = {};
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, modelAmbient);
    expectVec4(GL_LIGHT_MODEL_AMBIENT, modelAmbient, 0.5f, 0.5f, 0.5f, 1.0f);
    GLfloat localViewer = -1.0f;
    glGetFloatv(GL_LIGHT_MODEL_LOCAL_VIEWER, &localViewer);
    EXPECT_EQ(localViewer, 0.0f);

    expectMaterial(GL_SPECULAR, 0.7f, 0.7f, 0.7f, 1.0f);
    GLfloat shininess = -1.0f;
    glGetMaterialfv(GL_FRONT, GL_SHININESS, &shininess);
    EXPECT_NEAR(shininess, 100.0f, kStateTol);
    expectMaterial(GL_EMISSION, 0.0f, 0.0f, 0.0f, 1.0f);
    // Colour material (its default mode) tracks ambient and diffuse, so the current colour
    // stands in for the table's values there.
    expectMaterial(GL_AMBIENT, 0.25f, 0.5f, 0.75f, 1.0f);
    expectMaterial(GL_DIFFUSE, 0.25f, 0.5f, 0.75f, 1.0f);

    EXPECT_TRUE(glErrorsClear().empty());
}

// The position goes through whatever model-view is current when the entry is chosen.
TEST_F(GlMenuTest, PhongLightPositionIsTakenThroughTheCurrentModelView)
{
    struct Case {
        const char* name;
        void (*modelView)();
        int lightDragValue;  // 0: the light stays at its reset place (2, 2, 2)
        float x, y, z;
    };
    const Case cases[] = {
        {"identity", [] {}, 0, 2.0f, 2.0f, 2.0f},
        {"identity, light dragged along x", [] {}, 6, 2.1f, 2.0f, 2.0f},
        {"translated", [] { glTranslatef(1.0f, 2.0f, 3.0f); }, 0, 3.0f, 4.0f, 5.0f},
        {"quarter turn about z", [] { glRotatef(90.0f, 0.0f, 0.0f, 1.0f); }, 0, -2.0f, 2.0f, 2.0f},
        {"quarter turn, light dragged along y", [] { glRotatef(90.0f, 0.0f, 0.0f, 1.0f); }, 4, -2.1f, 2.0f,
         2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startFromKnownState();
        if (c.lightDragValue != 0) {
            lightMenu(c.lightDragValue);
            mouseActionFcn(GLUT_LEFT_BUTTON, GLUT_DOWN, 300, 300);
            mouseMotionFcn(250, 300);
            mouseActionFcn(GLUT_LEFT_BUTTON, GLUT_UP, 250, 300);
        }
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        c.modelView();

        shadeMenu(ShadeEntry::kGLSLPhong);

        GLfloat v[4] = {};
        glGetLightfv(GL_LIGHT0, GL_POSITION, v);
        EXPECT_NEAR(v[0], c.x, 1e-5f);
        EXPECT_NEAR(v[1], c.y, 1e-5f);
        EXPECT_NEAR(v[2], c.z, 1e-5f);
        EXPECT_EQ(v[3], 1.0f);
    }
}

TEST_F(GlMenuTest, CullingEntriesSetCullingAndDepthTest)
{
    struct Case {
        int value;
        bool cull;
        bool depth;
    };
    const Case cases[] = {{3, true, true}, {1, false, false}, {2, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("entry " + std::to_string(c.value));
        // Start from the opposite state.
        if (c.cull) {
            glDisable(GL_CULL_FACE);
            glDisable(GL_DEPTH_TEST);
        } else {
            glEnable(GL_CULL_FACE);
            glEnable(GL_DEPTH_TEST);
        }
        glCullFace(GL_FRONT);

        cullMenu(c.value);

        EXPECT_EQ(enabled(GL_CULL_FACE), c.cull);
        EXPECT_EQ(enabled(GL_DEPTH_TEST), c.depth);
        if (c.cull) {
            GLint face = 0;
            glGetIntegerv(GL_CULL_FACE_MODE, &face);
            EXPECT_EQ(face, GL_BACK);
        }
        EXPECT_TRUE(glErrorsClear().empty());
    }
}

// Of the shading entries only "No shading", "My constant shading" and "Texture" switch the
// lighting of "GLSL Phong shading" off; "Texture" also turns on the depth test by itself.
TEST_F(GlMenuTest, ShadingEntriesAfterPhong)
{
    struct Case {
        const char* name;
        int value;
        bool lighting;
        bool texture;
        bool depth;
    };
    const Case cases[] = {
        {"No shading", 1, false, false, false},
        {"My constant shading", 2, false, false, false},
        {"OpenGL flat shading", 3, true, false, false},
        {"OpenGL smooth shading", 4, true, false, false},
        {"Texture", 5, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startFromKnownState();
        ASSERT_EQ(cullMode, CullMode::kNone);
        shadeMenu(ShadeEntry::kGLSLPhong);
        glEnable(GL_TEXTURE_2D);

        shadeMenu(c.value);

        EXPECT_EQ(enabled(GL_LIGHTING), c.lighting);
        EXPECT_EQ(enabled(GL_LIGHT0), c.lighting);
        EXPECT_EQ(enabled(GL_TEXTURE_2D), c.texture);
        EXPECT_EQ(enabled(GL_DEPTH_TEST), c.depth);
        EXPECT_TRUE(glErrorsClear().empty());
    }
}

TEST_F(GlMenuTest, ResetSwitchesCullingAndDepthOffAndLeavesShadingState)
{
    shadeMenu(ShadeEntry::kGLSLPhong);
    glEnable(GL_TEXTURE_2D);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glShadeModel(GL_FLAT);
    cullMenu(CullEntry::kGLBackFaceDepth);

    mainMenu(MainEntry::kReset);

    EXPECT_FALSE(enabled(GL_CULL_FACE));
    EXPECT_FALSE(enabled(GL_DEPTH_TEST));
    for (GLenum cap : {GL_LIGHTING, GL_LIGHT0, GL_NORMALIZE, GL_COLOR_MATERIAL, GL_TEXTURE_2D})
        EXPECT_TRUE(enabled(cap)) << "capability 0x" << std::hex << cap;
    GLint polygonMode[2] = {0, 0};
    glGetIntegerv(GL_POLYGON_MODE, polygonMode);
    EXPECT_EQ(polygonMode[0], GL_LINE);
    GLint shadeModel = 0;
    glGetIntegerv(GL_SHADE_MODEL, &shadeModel);
    EXPECT_EQ(shadeModel, GL_FLAT);
    expectLight(GL_AMBIENT, 0.1f, 0.1f, 0.3f, 1.0f);
    expectMaterial(GL_SPECULAR, 0.7f, 0.7f, 0.7f, 1.0f);
    EXPECT_TRUE(glErrorsClear().empty());
}

// ---- The 2-D scenes --------------------------------------------------------------

TEST_F(GlMenuTest, ControlPointsAreYellowDotsWhereClicked)
{
    struct Click {
        int x, y;
    };
    const Click clicks[] = {{100, 150}, {620, 700}, {250, 600}, {700, 90}};

    curveSurfaceMenu(CurveEntry::kControlPoints);
    EXPECT_EQ(displayOption, DisplayOption::kControlPoints);
    EXPECT_EQ(countColor(0, 0, kWidth, kHeight, kYellow), 0) << "no points held yet";
    for (const Click& c : clicks)
        click(c.x, c.y);
    ASSERT_EQ(myBezier.nCtrlPts, 4);

    myBezier.displayCPts();
    for (const Click& c : clicks) {
        SCOPED_TRACE("click at (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")");
        EXPECT_EQ(readPixel(c.x, readRow(c.y)), kYellow);
        EXPECT_EQ(countColor(c.x - 3, readRow(c.y) - 3, 7, 7, kYellow), 9) << "one 3 x 3 dot";
    }
    EXPECT_EQ(countColor(0, 0, kWidth, kHeight, kYellow), 9 * 4);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW) << "the 2-D view leaves the model-view matrix current";
    EXPECT_TRUE(glErrorsClear().empty());

    // Choosing the entry again draws the held points straight away.
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    curveSurfaceMenu(CurveEntry::kControlPoints);
    EXPECT_EQ(countColor(0, 0, kWidth, kHeight, kYellow), 9 * 4);
    EXPECT_EQ(readPixel(5, 5), (Rgb{0, 0, 0})) << "the view starts from a cleared window";
}

// The axes cover the middle half of the 800 x 800 view: -200 to 200 in both directions.
TEST_F(GlMenuTest, TwoDimensionalViewDrawsHalfAxes)
{
    myBezier.displayCPts();

    // The red axis lies on the boundary between two rows; exactly one of them is lit.
    EXPECT_EQ(countColor(210, 396, 180, 8, kRed), 180);
    EXPECT_EQ(countColor(410, 396, 180, 8, kRed), 180);
    EXPECT_GE(countColor(200, 396, 3, 8, kRed), 1) << "left end";
    EXPECT_GE(countColor(597, 396, 3, 8, kRed), 1) << "right end";
    EXPECT_EQ(countColor(0, 390, 196, 20, kRed), 0) << "beyond the left end";
    EXPECT_EQ(countColor(604, 390, 196, 20, kRed), 0) << "beyond the right end";

    EXPECT_EQ(countColor(396, 210, 8, 180, kGreen), 180);
    EXPECT_EQ(countColor(396, 410, 8, 180, kGreen), 180);
    EXPECT_EQ(countColor(390, 0, 20, 196, kGreen), 0) << "below the bottom end";
    EXPECT_EQ(countColor(390, 604, 20, 196, kGreen), 0) << "above the top end";

    EXPECT_EQ(countColor(0, 0, kWidth, kHeight, kWhite), 0);
    EXPECT_TRUE(glErrorsClear().empty());
}

TEST_F(GlMenuTest, CurveIsAWhitePolylineThroughItsPoints)
{
    displayOption = DisplayOption::kControlPoints;
    click(100, 600);  // (-300, -200)
    click(400, 100);  // (0, 300)
    click(700, 600);  // (300, -200)
    curveSurfaceMenu(CurveEntry::kBezierCurve);
    ASSERT_EQ(displayOption, DisplayOption::kCurve);

    myBezier.display();

    for (int i : {3, 8, 12, 17, 22}) {
        SCOPED_TRACE("curve point " + std::to_string(i));
        const int px = static_cast<int>(std::floor(myBezier.curvePts[i].x + 400.0f));
        const int py = static_cast<int>(std::floor(myBezier.curvePts[i].y + 400.0f));
        EXPECT_GE(countColor(px - 1, py - 1, 3, 3, kWhite), 1);
    }
    // The curve peaks at (0, 50); nothing white below it on the axis.
    EXPECT_EQ(countColor(380, 250, 40, 40, kWhite), 0);
    EXPECT_GE(countColor(0, 0, kWidth, kHeight, kYellow), 1) << "the middle control point";
    EXPECT_TRUE(glErrorsClear().empty());
}

TEST_F(GlMenuTest, CurveOfFewerThanTwoPointsDrawsNothing)
{
    struct Case {
        const char* name;
        int n;
        int minWhite;  // at least this many white pixels; -1: none at all
    };
    const Case cases[] = {{"no points", 0, -1}, {"one point", 1, -1}, {"two points", 2, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Curve curve;
        curve.curvePts[0].set(-100.0f, -100.0f, 0.0f);
        curve.curvePts[1].set(100.0f, 100.0f, 0.0f);
        curve.nCurvePts = c.n;
        curve.set2DView(-400.0f, 400.0f, -400.0f, 400.0f);
        curve.drawCurve();
        const int white = countColor(0, 0, kWidth, kHeight, kWhite);
        if (c.minWhite < 0)
            EXPECT_EQ(white, 0);
        else
            EXPECT_GE(white, c.minWhite);
        EXPECT_TRUE(glErrorsClear().empty());
    }
}

// The halves of an odd window size are truncated before they become the view's bounds.
TEST_F(GlMenuTest, ViewOfOddSizedWindowUsesTruncatedHalves)
{
    reshape(801, 601);
    myBezier.displayCPts();

    // Column-major orthographic matrix of -400..400 x -300..300, depth -1..1.
    const Mat4 expected = {2.0f / 800.0f, 0, 0, 0, 0, 2.0f / 600.0f, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1};
    expectMatrixNear(readMatrix(GL_PROJECTION_MATRIX), expected, kStateTol);

    GLfloat mv[16] = {};
    glGetFloatv(GL_MODELVIEW_MATRIX, mv);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(mv[i], (i % 5 == 0) ? 1.0f : 0.0f) << "model-view element " << i;

    reshape(kWidth, kHeight);
    EXPECT_EQ(winWidth, kWidth);
    EXPECT_EQ(winHeight, kHeight);
}

}  // namespace
