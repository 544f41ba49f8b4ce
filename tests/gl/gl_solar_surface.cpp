// The solar-system spheres and the surface of revolution drawn in a real GL context: what each
// shading mode draws (pixels, and feedback mode for the primitives GL would draw), where it
// lands, and the GL state and matrix stack each draw leaves behind.

#include "GlTestEnv.h"
#include "GlTestUtil.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Bezier.h"
#include "GlobalsScope.h"
#include "Korvath.h"
#include "Menu.h"
#include "RBM.h"
#include "Solar.h"
#include "Sphere.h"

namespace {

// Feedback coordinates of vertices a few world units across, in single precision.
constexpr float kNdcTol = 1e-4f;

// ---- Feedback ---------------------------------------------------------------------------------

int countTokens(const std::vector<FbPrimitive>& prims, GLenum token)
{
    int n = 0;
    for (const FbPrimitive& p : prims)
        n += p.token == token ? 1 : 0;
    return n;
}

int countLines(const std::vector<FbPrimitive>& prims)
{
    return countTokens(prims, GL_LINE_TOKEN) + countTokens(prims, GL_LINE_RESET_TOKEN);
}

// ---- State snapshots --------------------------------------------------------------------------

void expectCurrentColor(float r, float g, float b)
{
    GLfloat c[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, c);
    EXPECT_TRUE(sameColor(c, r, g, b)) << "current colour " << c[0] << ", " << c[1] << ", " << c[2];
}

// A 2 x 2 texture of one colour under a given name, usable without mipmaps.
void uploadSolidTexture(GLuint name, GlTest::Rgb color)
{
    const GLubyte texels[12] = {color.r, color.g, color.b, color.r, color.g, color.b,
                                color.r, color.g, color.b, color.r, color.g, color.b};
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, texels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

// The window pixel a world point lands in under the current matrices.
void windowOf(float x, float y, float z, int* wx, int* wy)
{
    const WindowPoint w = project(x, y, z);
    *wx = static_cast<int>(std::floor(w.x));
    *wy = static_cast<int>(std::floor(w.y));
}

// Puts back the globals the drawing reads, and the GL state the draws change.
class SolarSurfaceGl : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        resetDrawingState();
    }

    void TearDown() override
    {
        glDisable(GL_TEXTURE_2D);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glBindTexture(GL_TEXTURE_2D, 0);
    }

    struct Body {
        const char* name;
        const Sphere* sphere;
        Rgb color;
    };

    static std::vector<Body> bodies()
    {
        return {{"sun", mySolar.sun, {255, 0, 0}},
                {"earth", mySolar.earth, {0, 255, 0}},
                {"moon", mySolar.moon, {0, 0, 255}}};
    }

    // The centre of a body in the window, under the camera of the solar-system scene.
    static void centreOf(const Sphere* s, int* wx, int* wy)
    {
        const Matrix m = s->getMC();
        windowOf(m.mat[3], m.mat[7], m.mat[11], wx, wy);
    }

private:
    GlobalsScope globals_;
};

// ---- Spheres ----------------------------------------------------------------------------------

// Modes 1 to 4 draw every body solid in its own colour where its matrix puts it.
TEST_F(SolarSurfaceGl, SolidModesShowEachBodyInItsColor)
{
    for (int mode = RenderMode::kOwnConstant; mode <= RenderMode::kFixedLighting; ++mode) {
        SCOPED_TRACE("renderMode " + std::to_string(mode));
        renderMode = mode;
        myCamera.setProjectionMatrix();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        const StackState before = stackState();
        mySolar.draw();
        expectSameStack(before);
        EXPECT_TRUE(glErrorsClear().empty());

        for (const Body& b : bodies()) {
            SCOPED_TRACE(b.name);
            int x = 0, y = 0;
            centreOf(b.sphere, &x, &y);
            EXPECT_TRUE(nearColor(readPixel(x, y), b.color, kColorTolerance)) << readPixel(x, y);
        }
        EXPECT_EQ(readPixel(2, 2), (Rgb{0, 0, 0}));

        // Filled, never outlined.
        const std::vector<FbPrimitive> prims = feedback(GL_3D_COLOR, [] { mySolar.draw(); });
        EXPECT_GT(countTokens(prims, GL_POLYGON_TOKEN), 0);
        EXPECT_EQ(countLines(prims), 0);
    }
}

// Mode 0: wire spheres in the bodies' colours, sun first and moon last.
TEST_F(SolarSurfaceGl, WireModeOutlinesEachBodyInItsColor)
{
    myCamera.setProjectionMatrix();
    renderMode = RenderMode::kWire;
    const StackState before = stackState();
    const std::vector<FbPrimitive> prims = feedback(GL_3D_COLOR, [] { mySolar.draw(); });
    expectSameStack(before);
    EXPECT_TRUE(glErrorsClear().empty());

    ASSERT_FALSE(prims.empty());
    EXPECT_EQ(countTokens(prims, GL_POLYGON_TOKEN), 0);
    EXPECT_EQ(countLines(prims), static_cast<int>(prims.size()));
    int red = 0, green = 0, blue = 0;
    for (const FbPrimitive& p : prims)
        for (const FbVertex& v : p.vertices) {
            red += sameColor(v.color, 1, 0, 0) ? 1 : 0;
            green += sameColor(v.color, 0, 1, 0) ? 1 : 0;
            blue += sameColor(v.color, 0, 0, 1) ? 1 : 0;
        }
    EXPECT_GT(red, 0);
    EXPECT_GT(green, 0);
    EXPECT_GT(blue, 0);
    EXPECT_EQ(red + green + blue, 2 * static_cast<int>(prims.size()));
    EXPECT_TRUE(sameColor(prims.front().vertices[0].color, 1, 0, 0));
    EXPECT_TRUE(sameColor(prims.back().vertices[0].color, 0, 0, 1));

    // A wire frame leaves gaps: the sun covers fewer pixels than when solid.
    int x = 0, y = 0;
    centreOf(mySolar.sun, &x, &y);
    glClear(GL_COLOR_BUFFER_BIT);
    mySolar.draw();
    const int wire = countColor(x - 60, y - 60, 120, 120, {255, 0, 0});
    renderMode = RenderMode::kOwnConstant;
    glClear(GL_COLOR_BUFFER_BIT);
    mySolar.draw();
    const int solid = countColor(x - 60, y - 60, 120, 120, {255, 0, 0});
    EXPECT_GT(wire, 0);
    EXPECT_LT(wire, solid * 3 / 4);
}

// Mode 5: each body shows its own texture under a white base colour, so the texture's colour
// arrives unchanged; texturing is put back as the drawing found it (off).
TEST_F(SolarSurfaceGl, TextureModeShowsEachBodysOwnTexture)
{
    const Rgb textures[3] = {{255, 255, 0}, {255, 0, 255}, {0, 255, 255}};
    const unsigned int savedIds[3] = {mySolar.sun->textureID, mySolar.earth->textureID,
                                      mySolar.moon->textureID};
    for (GLuint id = 2; id <= 4; ++id)
        uploadSolidTexture(id, textures[id - 2]);
    // As start-up assigns them.
    mySolar.sun->setTextureID(2);
    mySolar.earth->setTextureID(3);
    mySolar.moon->setTextureID(4);
    glBindTexture(GL_TEXTURE_2D, 0);

    renderMode = RenderMode::kTexture;
    myCamera.setProjectionMatrix();
    const StackState before = stackState();
    mySolar.draw();
    expectSameStack(before);
    EXPECT_TRUE(glErrorsClear().empty());
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    expectCurrentColor(1, 1, 1);

    const std::vector<Body> all = bodies();
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(all[i].name);
        int x = 0, y = 0;
        centreOf(all[i].sphere, &x, &y);
        EXPECT_TRUE(nearColor(readPixel(x, y), textures[i], kColorTolerance)) << readPixel(x, y);
    }

    mySolar.sun->setTextureID(savedIds[0]);
    mySolar.earth->setTextureID(savedIds[1]);
    mySolar.moon->setTextureID(savedIds[2]);
    const GLuint names[3] = {2, 3, 4};
    glDeleteTextures(3, names);
}

TEST_F(SolarSurfaceGl, UnknownModeDrawsNoSphere)
{
    for (int mode : {6, -1, 42}) {
        SCOPED_TRACE("renderMode " + std::to_string(mode));
        renderMode = mode;
        myCamera.setProjectionMatrix();
        glClear(GL_COLOR_BUFFER_BIT);
        const StackState before = stackState();
        mySolar.draw();
        expectSameStack(before);
        EXPECT_TRUE(glErrorsClear().empty());
        EXPECT_EQ(countColor(0, 0, kWidth, kHeight, {0, 0, 0}, 0), kWidth * kHeight);
    }
}

// A filled sphere hides its far half by depth under every culling choice; the wire frame takes
// the depth test only where the culling (or texture mode) gives one. Read from the depth buffer:
// GL writes depths only while the depth test is on, so after a clear to 1 the sun leaves depths
// below 1 exactly when its drawing had the test on.
TEST_F(SolarSurfaceGl, SphereDepthTestByRenderModeAndCulling)
{
    constexpr int kPatch = 40;  // a square about the sun's centre, inside its disc
    for (int mode = RenderMode::kWire; mode <= RenderMode::kTexture; ++mode)
        for (int cull = CullMode::kNone; cull <= CullMode::kGLBackFaceDepth; ++cull) {
            SCOPED_TRACE("renderMode " + std::to_string(mode) + ", cullMode " + std::to_string(cull));
            renderMode = mode;
            cullMode = cull;
            myCamera.setProjectionMatrix();
            glDisable(GL_DEPTH_TEST);
            glClearDepth(1.0);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            mySolar.sun->draw();
            EXPECT_TRUE(glErrorsClear().empty());
            // The drawing puts the depth test back as it found it.
            EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));

            int x = 0, y = 0;
            centreOf(mySolar.sun, &x, &y);
            std::vector<float> depth(static_cast<std::size_t>(kPatch * kPatch));
            glReadPixels(x - kPatch / 2, y - kPatch / 2, kPatch, kPatch, GL_DEPTH_COMPONENT, GL_FLOAT,
                         depth.data());
            const float nearest = *std::min_element(depth.begin(), depth.end());
            const bool depthTested = mode != RenderMode::kWire || cull == CullMode::kDepthTest ||
                                     cull == CullMode::kGLBackFaceDepth;
            EXPECT_EQ(nearest < 1.0f, depthTested) << "nearest depth " << nearest;
        }
}

// ---- Surface ----------------------------------------------------------------------------------

constexpr int kRows = 73;
constexpr int kCols = 26;

// The cylinder of radius 100 from y = -100 to 100, drawn by a surface of its own.
class SurfaceGl : public SolarSurfaceGl {
protected:
    std::unique_ptr<Bezier> curve = std::make_unique<Bezier>();
    std::unique_ptr<RBM> rbm = std::make_unique<RBM>();

    void SetUp() override
    {
        SolarSurfaceGl::SetUp();
        curve->addCtrlPt(Point(100.0f, -100.0f, 0.0f));
        curve->addCtrlPt(Point(100.0f, 100.0f, 0.0f));
        rbm->setRotationCurve(curve.get());
        rbm->RotateCurve();
    }

    // Normalised device coordinates of a feedback vertex (identity projection and view).
    static void ndc(const FbVertex& v, float* x, float* y, float* z)
    {
        *x = v.pos[0] / (kWidth / 2.0f) - 1.0f;
        *y = v.pos[1] / (kHeight / 2.0f) - 1.0f;
        *z = 2.0f * v.pos[2] - 1.0f;
    }

    // The feedback vertex is grid point g drawn at 0.01 of the default scale 0.8.
    static ::testing::AssertionResult atGridPoint(const FbVertex& v, const Point& g)
    {
        float x = 0, y = 0, z = 0;
        ndc(v, &x, &y, &z);
        const float ex = g.x * 0.008f, ey = g.y * 0.008f, ez = g.z * 0.008f;
        if (std::fabs(x - ex) <= kNdcTol && std::fabs(y - ey) <= kNdcTol && std::fabs(z - ez) <= kNdcTol)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "at (" << x << ", " << y << ", " << z << "), expected (" << ex
                                             << ", " << ey << ", " << ez << ")";
    }
};

// The grid is in pixels; it is drawn at 0.01 of the surface's scale, after its placement.
TEST_F(SurfaceGl, DrawScalesByOneHundredthOfTheScale)
{
    struct Case {
        const char* name;
        float scale;
        float shiftX;
    };
    const Case cases[] = {
        {"default scale 0.8", 0.8f, 0.0f}, {"scale 0.5", 0.5f, 0.0f}, {"moved by 0.1 in x", 0.8f, 0.1f}};
    renderMode = RenderMode::kWire;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        static_cast<Shape&>(*rbm).reset();
        rbm->setScale(c.scale);
        rbm->translate(c.shiftX, 0.0f, 0.0f);

        const StackState before = stackState();
        const std::vector<FbPrimitive> prims = feedback(GL_3D_COLOR, [&] { rbm->draw(); });
        expectSameStack(before);
        EXPECT_TRUE(glErrorsClear().empty());
        ASSERT_FALSE(prims.empty());

        float minY = 10.0f, maxY = -10.0f;
        for (const FbPrimitive& p : prims)
            for (const FbVertex& v : p.vertices) {
                float x = 0, y = 0, z = 0;
                ndc(v, &x, &y, &z);
                ASSERT_NEAR(std::hypot(x - c.shiftX, z), c.scale, kNdcTol);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        EXPECT_NEAR(minY, -c.scale, kNdcTol);
        EXPECT_NEAR(maxY, c.scale, kNdcTol);
    }
}

// Mode 0: one closed loop of four edges per cell, column by column and row by row within a
// column, through [r][c], [r+1][c], [r+1][c+1], [r][c+1]; in the surface's cyan, not the
// caller's colour; the polygon modes put back as found.
TEST_F(SurfaceGl, WireModeDrawsOneLoopPerCell)
{
    renderMode = RenderMode::kWire;
    glPolygonMode(GL_FRONT, GL_POINT);
    glPolygonMode(GL_BACK, GL_FILL);
    glColor3f(1.0f, 0.5f, 0.0f);
    std::vector<FbPrimitive> prims = feedback(GL_3D_COLOR, [&] { rbm->draw(); });
    EXPECT_TRUE(glErrorsClear().empty());
    expectPolygonModes(GL_POINT, GL_FILL);
    // Where Mesa's vertex store fills up inside a loop, it reports the edge before the break
    // twice (the same pixels drawn again); where that happens depends on what was drawn
    // before, so a repeat of the edge just before is dropped.
    const auto sameEdge = [](const FbPrimitive& a, const FbPrimitive& b) {
        if (a.token != b.token || a.vertices.size() != 2 || b.vertices.size() != 2)
            return false;
        for (int k = 0; k < 2; ++k)
            for (int i = 0; i < 3; ++i)
                if (a.vertices[k].pos[i] != b.vertices[k].pos[i])
                    return false;
        return true;
    };
    prims.erase(std::unique(prims.begin(), prims.end(), sameEdge), prims.end());
    expectCurrentColor(0.0f, 1.0f, 1.0f);

    // Mesa reports every edge of a loop as a line token.
    EXPECT_EQ(countTokens(prims, GL_POLYGON_TOKEN), 0);
    ASSERT_EQ(countLines(prims), 4 * (kRows - 1) * (kCols - 1));
    for (const FbPrimitive& p : prims)
        for (const FbVertex& v : p.vertices)
            ASSERT_TRUE(sameColor(v.color, 0.0f, 1.0f, 1.0f));

    size_t edge = 0;
    for (int c = 0; c < kCols - 1; ++c)
        for (int r = 0; r < kRows - 1; ++r) {
            const Point* corners[4] = {&rbm->vertex[r][c], &rbm->vertex[r + 1][c], &rbm->vertex[r + 1][c + 1],
                                       &rbm->vertex[r][c + 1]};
            for (int k = 0; k < 4; ++k, ++edge) {
                const FbPrimitive& line = prims[edge];
                ASSERT_TRUE(atGridPoint(line.vertices[0], *corners[k]))
                    << "row " << r << " col " << c << " edge " << k;
                ASSERT_TRUE(atGridPoint(line.vertices[1], *corners[(k + 1) % 4]))
                    << "row " << r << " col " << c << " edge " << k;
            }
        }
}

// Modes 1 to 4: cyan quadrilateral strips, front faces filled and back faces outlined. With
// the light off only "GLSL Phong shading" lights them (by its fixed set-up), so the other
// modes hand GL plain cyan; lighting is off again afterwards.
TEST_F(SurfaceGl, FilledModesDrawCyanStrips)
{
    myLight.on = false;
    for (int mode = RenderMode::kOwnConstant; mode <= RenderMode::kFixedLighting; ++mode) {
        SCOPED_TRACE("renderMode " + std::to_string(mode));
        renderMode = mode;
        glPolygonMode(GL_FRONT_AND_BACK, GL_POINT);
        glColor3f(1.0f, 0.0f, 0.0f);
        const StackState before = stackState();
        const std::vector<FbPrimitive> prims = feedback(GL_3D_COLOR, [&] { rbm->draw(); });
        expectSameStack(before);
        EXPECT_TRUE(glErrorsClear().empty());

        // Drawn filled in front and as lines behind, then put back as found.
        expectPolygonModes(GL_POINT, GL_POINT);
        expectCurrentColor(0.0f, 1.0f, 1.0f);
        EXPECT_GT(countTokens(prims, GL_POLYGON_TOKEN), 0);
        EXPECT_GT(countLines(prims), 0);
        EXPECT_EQ(countTokens(prims, GL_POINT_TOKEN), 0);
        EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
        if (mode == RenderMode::kFixedLighting)
            continue;
        for (const FbPrimitive& p : prims)
            for (const FbVertex& v : p.vertices)
                ASSERT_TRUE(sameColor(v.color, 0.0f, 1.0f, 1.0f));
    }
}

// Mode 5: each vertex carries (row / 72, column / 25); texturing is on while the strips are
// drawn and put back as found (off) afterwards; the texture bound last is used, under the
// surface's own cyan rather than the caller's colour.
TEST_F(SurfaceGl, TextureModeMapsTheGridOntoTheTexture)
{
    renderMode = RenderMode::kTexture;
    glColor3f(0.25f, 0.5f, 0.75f);
    glPolygonMode(GL_FRONT_AND_BACK, GL_POINT);
    const StackState before = stackState();
    const std::vector<FbPrimitive> prims = feedback(GL_4D_COLOR_TEXTURE, [&] { rbm->draw(); });
    expectSameStack(before);
    EXPECT_TRUE(glErrorsClear().empty());
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    expectPolygonModes(GL_POINT, GL_POINT);
    expectCurrentColor(0.0f, 1.0f, 1.0f);

    ASSERT_FALSE(prims.empty());
    bool corner00 = false, corner11 = false;
    for (const FbPrimitive& p : prims)
        for (const FbVertex& v : p.vertices) {
            const float s = v.tex[0], t = v.tex[1];
            const int r = static_cast<int>(std::lround(s * (kRows - 1)));
            const int c = static_cast<int>(std::lround(t * (kCols - 1)));
            ASSERT_NEAR(s * (kRows - 1), r, 1e-3f);
            ASSERT_NEAR(t * (kCols - 1), c, 1e-3f);
            ASSERT_GE(r, 0);
            ASSERT_LT(r, kRows);
            ASSERT_GE(c, 0);
            ASSERT_LT(c, kCols);
            // The vertex with these coordinates is grid vertex [r][c].
            ASSERT_TRUE(atGridPoint(v, rbm->vertex[r][c])) << "row " << r << " col " << c;
            corner00 = corner00 || (s == 0.0f && t == 0.0f);
            corner11 = corner11 || (s == 1.0f && t == 1.0f);
        }
    EXPECT_TRUE(corner00);
    EXPECT_TRUE(corner11);

    // In pixels: the bound yellow texture shows under the surface's cyan (green), not the plain
    // cyan, nor the caller's white.
    const GLuint name = 9;
    uploadSolidTexture(name, {255, 255, 0});
    glColor3f(1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    rbm->draw();
    EXPECT_GT(countColor(0, 0, kWidth, kHeight, {0, 255, 0}), 1000);
    EXPECT_EQ(countColor(0, 0, kWidth, kHeight, {0, 255, 255}), 0);
    EXPECT_EQ(countColor(0, 0, kWidth, kHeight, {255, 255, 255}), 0);
    glDeleteTextures(1, &name);
}

TEST_F(SurfaceGl, UnknownModeDrawsNoSurface)
{
    renderMode = 6;
    glPolygonMode(GL_FRONT_AND_BACK, GL_POINT);
    const StackState before = stackState();
    const std::vector<FbPrimitive> prims = feedback(GL_3D_COLOR, [&] { rbm->draw(); });
    expectSameStack(before);
    EXPECT_TRUE(glErrorsClear().empty());
    EXPECT_TRUE(prims.empty());
    expectPolygonModes(GL_POINT, GL_POINT);
}

// drawSurface draws the grid alone, in the current matrix: the same primitives as draw() when
// the caller applies the one-hundredth scale itself.
TEST_F(SurfaceGl, DrawSurfaceDrawsTheGridInTheCurrentMatrix)
{
    for (int mode : {RenderMode::kWire, RenderMode::kGLSmooth, RenderMode::kTexture}) {
        SCOPED_TRACE("renderMode " + std::to_string(mode));
        renderMode = mode;
        glPolygonMode(GL_FRONT_AND_BACK, GL_POINT);
        const std::vector<FbPrimitive> whole = feedback(GL_3D_COLOR, [&] { rbm->draw(); });
        const StackState before = stackState();
        const std::vector<FbPrimitive> grid = feedback(GL_3D_COLOR, [&] {
            glPushMatrix();
            glScalef(0.008f, 0.008f, 0.008f);
            rbm->drawSurface();
            glPopMatrix();
        });
        expectSameStack(before);
        EXPECT_TRUE(glErrorsClear().empty());
        expectPolygonModes(GL_POINT, GL_POINT);
        ASSERT_EQ(grid.size(), whole.size());
        ASSERT_FALSE(grid.empty());
        for (std::size_t k = 0; k < grid.size(); ++k) {
            ASSERT_EQ(grid[k].token, whole[k].token) << "primitive " << k;
            ASSERT_EQ(grid[k].vertices.size(), whole[k].vertices.size()) << "primitive " << k;
            for (std::size_t i = 0; i < grid[k].vertices.size(); ++i)
                for (int a = 0; a < 3; ++a)
                    ASSERT_NEAR(grid[k].vertices[i].pos[a], whole[k].vertices[i].pos[a], 1e-3f)
                        << "primitive " << k << " vertex " << i;
        }
    }
}

// The surface of revolution lit by OpenGL, under "OpenGL back-face & depth buffer": whichever
// way its curve was clicked, the outside is its front, so the near wall is what the eye sees
// (culling takes the inside of the far wall away, never the near wall), and the wall is lit
// as its outside faces the light. The cylinder of radius 0.8 about the y axis is seen from
// (0, 0, 5); its near wall's middle, (0, 0, 0.8), faces +z. Light 0 is as the world feeds it:
// ambient 0.2 on a material of ambient 0.2 x cyan, GL's light-model ambient 0.2, diffuse as
// bright as the intensity (1), no specular, so green and blue are 0.08 + max(cos, 0) with cos
// the angle at a vertex between its normal and the light. The pixel lies in a quad whose
// corners are 5 degrees round the axis and 4 model units along it from the middle; flat shading
// shows one corner's colour and smooth shading a blend, so the pixel lies within the corners'
// colours. With the grid's normals not rescaled after the one-hundredth scale, or turned
// inwards, the lit wall would come out white-hot or dark.
TEST_F(SurfaceGl, LitSurfaceShowsItsOutsideWhicheverWayTheCurveWasClicked)
{
    struct Place {
        const char* name;
        double light[3];
    };
    const Place places[] = {
        {"light in front, above", {0.0, 3.0, 3.8}},
        {"light in front, to the right", {2.0, 1.0, 2.8}},
        {"light behind", {0.0, 3.0, -3.0}},
    };
    struct Order {
        const char* name;
        float firstY;
    };
    const Order orders[] = {{"clicked bottom to top", -100.0f}, {"clicked top to bottom", 100.0f}};
    const double wall[3] = {0.0, 0.0, 0.8};
    myLight.on = true;
    cullMode = CullMode::kGLBackFaceDepth;
    for (const Order& o : orders) {
        SCOPED_TRACE(o.name);
        curve->reset();
        curve->addCtrlPt(Point(100.0f, o.firstY, 0.0f));
        curve->addCtrlPt(Point(100.0f, -o.firstY, 0.0f));
        rbm->RotateCurve();
        for (const Place& p : places) {
            SCOPED_TRACE(p.name);
            for (int mode : {RenderMode::kGLFlat, RenderMode::kGLSmooth}) {
                SCOPED_TRACE("renderMode " + std::to_string(mode));
                renderMode = mode;
                glMatrixMode(GL_PROJECTION);
                glLoadIdentity();
                gluPerspective(40.0, 1.0, 1.0, 20.0);
                glMatrixMode(GL_MODELVIEW);
                glLoadIdentity();
                gluLookAt(0.0, 0.0, 5.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
                myLight.mc.mat[3] = static_cast<float>(p.light[0]);
                myLight.mc.mat[7] = static_cast<float>(p.light[1]);
                myLight.mc.mat[11] = static_cast<float>(p.light[2]);
                myLight.feedLight0();
                glEnable(GL_CULL_FACE);
                glCullFace(GL_BACK);
                glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
                glClearDepth(1.0);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                rbm->draw();
                glDisable(GL_CULL_FACE);
                EXPECT_TRUE(glErrorsClear().empty());

                const WindowPoint w = project(wall[0], wall[1], wall[2]);
                const int x = static_cast<int>(std::floor(w.x));
                const int y = static_cast<int>(std::floor(w.y));
                float depth = 1.0f;
                glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
                EXPECT_NEAR(depth, w.z, 2e-3) << "the near wall is not what the eye sees";

                double lowest = 255.0, highest = 0.0;
                for (const double deg : {265.0, 270.0, 275.0})
                    for (const double along : {-0.032, 0.032}) {
                        const double a = deg * kPi / 180.0;
                        const double n[3] = {std::cos(a), 0.0, -std::sin(a)};
                        const double l[3] = {p.light[0] - 0.8 * n[0], p.light[1] - along,
                                             p.light[2] - 0.8 * n[2]};
                        const double cosine =
                            (n[0] * l[0] + n[2] * l[2]) / std::sqrt(l[0] * l[0] + l[1] * l[1] + l[2] * l[2]);
                        const double level = std::min(1.0, 0.08 + std::max(cosine, 0.0)) * 255.0;
                        lowest = std::min(lowest, level);
                        highest = std::max(highest, level);
                    }
                const Rgb seen = readPixel(x, y);
                EXPECT_EQ(static_cast<int>(seen.r), 0) << seen;
                EXPECT_EQ(static_cast<int>(seen.g), static_cast<int>(seen.b)) << seen;
                EXPECT_GE(seen.g, lowest - 3.0)
                    << seen << " expected green within " << lowest << " .. " << highest;
                EXPECT_LE(seen.g, highest + 3.0)
                    << seen << " expected green within " << lowest << " .. " << highest;
            }
        }
    }
}

// Scene 4 after "Bezier curve rotation surface": the surface appears in cyan about the origin.
TEST_F(SolarSurfaceGl, DisplayShowsTheSweptSurface)
{
    Bezier* const savedCurve = myRBM.rotationCurve;
    Shape* const savedSelection = selectObj;
    myBezier.reset();
    myBezier.addCtrlPt(Point(100.0f, -100.0f, 0.0f));
    myBezier.addCtrlPt(Point(100.0f, 100.0f, 0.0f));
    myRBM.setRotationCurve(&myBezier);
    curveSurfaceMenu(CurveEntry::kRotationSurface);
    ASSERT_EQ(displayOption, DisplayOption::kSurface);
    myLight.on = false;

    for (int mode : {0, 1}) {
        SCOPED_TRACE("renderMode " + std::to_string(mode));
        renderMode = mode;
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        // display() ends with a buffer swap; llvmpipe swaps by copying, so the frame is still
        // in the back buffer. The surface is about the world origin, which the camera looks at.
        display();
        EXPECT_GT(countColor(300, 300, 200, 200, {0, 255, 255}), 500);
        EXPECT_TRUE(glErrorsClear().empty());
    }
    EXPECT_TRUE(nearColor(readPixel(kWidth / 2, kHeight / 2), {0, 255, 255}, kColorTolerance));

    myBezier.reset();
    myRBM.setRotationCurve(savedCurve);
    selectObj = savedSelection;
}

}  // namespace
