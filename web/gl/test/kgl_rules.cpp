// The GL subset's own rules, checked on what it hands to its sink (a recorder here, so no GL
// context is needed): the lighting equation, the provoking vertex of each primitive under flat
// shading, facing, culling and polygon mode, attribute push and pop, texture completeness, and
// the bounds that hostile arguments meet.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "GL/glu.h"
#include "KglContext.h"
#include "KglLighting.h"
#include "KglSink.h"

namespace {

struct Draw {
    kgl::OutPrimitive primitive;
    std::vector<kgl::OutVertex> vertices;
    kgl::DrawState state;
};

class Recorder final : public kgl::Sink {
public:
    void draw(kgl::OutPrimitive primitive, const std::vector<kgl::OutVertex>& vertices,
              const kgl::DrawState& state) override
    {
        draws.push_back({primitive, vertices, state});
    }
    void textureImage(unsigned int, int, int, const std::vector<std::uint8_t>&) override {}
    void viewport(int, int, int, int) override {}
    void clearColor(float, float, float, float) override {}
    void clear(bool, bool) override {}
    void flush() override {}

    // Every primitive recorded, one entry per triangle or line, in order.
    struct Prim {
        kgl::OutPrimitive primitive;
        const kgl::OutVertex* v;
    };
    std::vector<Prim> prims() const
    {
        std::vector<Prim> p;
        for (const Draw& d : draws) {
            const size_t n = d.primitive == kgl::OutPrimitive::Triangles ? 3 : 2;
            for (size_t i = 0; i + n <= d.vertices.size(); i += n)
                p.push_back({d.primitive, &d.vertices[i]});
        }
        return p;
    }
    int count(kgl::OutPrimitive kind) const
    {
        int n = 0;
        for (const Prim& p : prims())
            n += p.primitive == kind ? 1 : 0;
        return n;
    }
    std::vector<Draw> draws;
};

// A fresh context drawing into a 100 x 100 viewport, both matrices identity: object
// coordinates are clip coordinates.
class KglRules : public ::testing::Test {
protected:
    void SetUp() override
    {
        kgl::resetContext();
        kgl::installSink(&recorder);
        glViewport(0, 0, 100, 100);
    }
    void TearDown() override
    {
        kgl::installSink(nullptr);
        kgl::resetContext();
    }
    Recorder recorder;
};

constexpr float kColorTolerance = 1e-6f;

// ---- The lighting equation

TEST(KglLighting, EquationCases)
{
    const float kSqrtHalf = std::sqrt(0.5f);
    struct Case {
        const char* name;
        bool lightOn;
        float lightPosition[4];
        float eye[3];
        float normal[3];
        bool localViewer;
        float shininess;
        float specular;  // of the material, grey
        float expected;  // the red channel
    };
    // Material ambient 0.2, diffuse 0.8; light ambient 0.1, diffuse 1, specular 1; global
    // ambient 0.2; so the red channel is 0.04 + 0.02 + 0.8 n.L + specular part.
    const Case cases[] = {
        {"light off: emission and global ambient only",
         false,
         {0, 0, 1, 0},
         {0, 0, -1},
         {0, 0, 1},
         false,
         0,
         0,
         0.04f},
        {"diffuse, light along the normal", true, {0, 0, 1, 0}, {0, 0, -1}, {0, 0, 1}, false, 0, 0, 0.86f},
        {"diffuse at 60 degrees",
         true,
         {std::sqrt(3.0f) / 2, 0, 0.5f, 0},
         {0, 0, -1},
         {0, 0, 1},
         false,
         0,
         0,
         0.06f + 0.8f * 0.5f},
        {"diffuse at 90 degrees: ambient only",
         true,
         {1, 0, 0, 0},
         {0, 0, -1},
         {0, 0, 1},
         false,
         0,
         0,
         0.06f},
        {"light behind the face: ambient only",
         true,
         {0, 0, -1, 0},
         {0, 0, -1},
         {0, 0, 1},
         false,
         0,
         0,
         0.06f},
        {"positional light straight above", true, {0, 0, 5, 1}, {0, 0, -1}, {0, 0, 1}, false, 0, 0, 0.86f},
        // Light at 45 degrees, infinite viewer: H halfway between L and +z, n.H = cos 22.5.
        {"specular, infinite viewer",
         true,
         {kSqrtHalf, 0, kSqrtHalf, 0},
         {0, 0, -1},
         {0, 0, 1},
         false,
         2,
         0.1f,
         0.06f + 0.8f * kSqrtHalf + 0.1f * std::pow(std::cos(3.14159265f / 8), 2.0f)},
        // A local viewer at the origin sees the vertex at (1, 0, -1) from 45 degrees the other
        // way: L and V are mirror images about the normal, so H is the normal.
        {"specular, local viewer",
         true,
         {kSqrtHalf, 0, kSqrtHalf, 0},
         {1, 0, -1},
         {0, 0, 1},
         true,
         2,
         0.1f,
         0.06f + 0.8f * kSqrtHalf + 0.1f},
        {"no specular on the far side", true, {0, 0, -1, 0}, {0, 0, -1}, {0, 0, 1}, false, 2, 0.5f, 0.06f},
        {"clamped to one", true, {0, 0, 1, 0}, {0, 0, -1}, {0, 0, 1}, false, 0, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kgl::Material m;
        m.specular[0] = m.specular[1] = m.specular[2] = c.specular;
        m.shininess = c.shininess;
        kgl::Light l;
        for (int i = 0; i < 3; ++i)
            l.ambient[i] = 0.1f;
        for (int i = 0; i < 4; ++i)
            l.position[i] = c.lightPosition[i];
        kgl::LightModel model;
        model.localViewer = c.localViewer;
        float out[4];
        kgl::lightVertex(m, l, c.lightOn, model, c.eye, c.normal, out);
        EXPECT_NEAR(out[0], c.expected, 1e-5f);
        EXPECT_FLOAT_EQ(out[3], 1.0f);  // the diffuse alpha
    }
}

// Lighting through the context: GL_NORMALIZE, the normal matrix and GL_COLOR_MATERIAL.
TEST_F(KglRules, LightingThroughTheContext)
{
    struct Case {
        const char* name;
        bool normalize;
        float scale;  // of the model-view matrix
        float normalLength;
        bool colorMaterial;
        float expected;  // red: global ambient 0.2 x ambient + diffuse x n.L, light along +z
    };
    const Case cases[] = {
        {"unit normal", false, 1, 1, false, 0.2f * 0.2f + 0.8f},
        {"long normal, no normalize: brighter, clamped", false, 1, 3, false, 1.0f},
        {"long normal, normalize", true, 1, 3, false, 0.2f * 0.2f + 0.8f},
        {"scaled model, no normalize: the inverse transpose shortens the normal", false, 2, 1, false,
         0.2f * 0.2f + 0.8f * 0.5f},
        {"scaled model, normalize", true, 2, 1, false, 0.2f * 0.2f + 0.8f},
        {"colour material: red 0.5 is the ambient and diffuse", false, 1, 1, true, 0.2f * 0.5f + 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kgl::resetContext();
        kgl::installSink(&recorder);
        recorder.draws.clear();
        glViewport(0, 0, 100, 100);
        const float position[4] = {0, 0, 1, 0};
        glLightfv(GL_LIGHT0, GL_POSITION, position);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        if (c.normalize)
            glEnable(GL_NORMALIZE);
        if (c.colorMaterial)
            glEnable(GL_COLOR_MATERIAL);
        glScalef(c.scale, c.scale, c.scale);
        glColor3f(0.5f, 0.5f, 0.5f);
        glNormal3f(0, 0, c.normalLength);
        glBegin(GL_LINES);
        glVertex2f(0, 0);
        glVertex2f(0.1f, 0);
        glEnd();
        ASSERT_EQ(recorder.draws.size(), 1u);
        EXPECT_NEAR(recorder.draws[0].vertices[0].color[0], c.expected, 1e-5f);
    }
}

// The material that colour material wrote stays when it is switched off, and switching it on
// takes the current colour at once.
TEST_F(KglRules, ColourMaterialPersists)
{
    const float position[4] = {0, 0, 1, 0};
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glColor3f(0.25f, 0.25f, 0.25f);
    glEnable(GL_COLOR_MATERIAL);
    glDisable(GL_COLOR_MATERIAL);
    glColor3f(1, 1, 1);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glBegin(GL_LINES);
    glVertex2f(0, 0);
    glVertex2f(0.1f, 0);
    glEnd();
    ASSERT_EQ(recorder.draws.size(), 1u);
    EXPECT_NEAR(recorder.draws[0].vertices[0].color[0], 0.2f * 0.25f + 0.25f, 1e-6f);
}

// ---- Flat shading's provoking vertex

// Vertex k has red k / 16; a primitive's colour tells which vertex provoked it.
TEST_F(KglRules, ProvokingVertexUnderFlatShading)
{
    struct Case {
        const char* name;
        GLenum mode;
        int vertices;
        std::vector<int> provoking;  // one per triangle or line, in drawing order
    };
    // Triangles: 3i+2; strip and fan: i+2; quads: 4i+3 for both halves; quad strip: 2i+3 for
    // both halves; polygon: 0; lines: 2i+1; strip: i+1; loop: i+1 and 0 for the closing one.
    const Case cases[] = {
        {"triangles", GL_TRIANGLES, 6, {2, 5}},
        {"triangle strip", GL_TRIANGLE_STRIP, 5, {2, 3, 4}},
        {"triangle fan", GL_TRIANGLE_FAN, 5, {2, 3, 4}},
        {"quads", GL_QUADS, 8, {3, 3, 7, 7}},
        {"quad strip", GL_QUAD_STRIP, 6, {3, 3, 5, 5}},
        {"polygon", GL_POLYGON, 5, {0, 0, 0}},
        {"lines", GL_LINES, 4, {1, 3}},
        {"line strip", GL_LINE_STRIP, 4, {1, 2, 3}},
        {"line loop", GL_LINE_LOOP, 4, {1, 2, 3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.draws.clear();
        glShadeModel(GL_FLAT);
        glBegin(c.mode);
        for (int k = 0; k < c.vertices; ++k) {
            glColor3f(static_cast<float>(k) / 16.0f, 0, 0);
            // Points on a circle, counter-clockwise: every polygon is convex and faces front;
            // for strips, alternate sides of a band.
            const bool strip = c.mode == GL_TRIANGLE_STRIP || c.mode == GL_QUAD_STRIP;
            if (strip)
                glVertex2f(0.2f * static_cast<float>(k / 2), k % 2 == 0 ? 0.0f : 0.5f);
            else
                glVertex2f(0.5f * std::cos(0.7f * static_cast<float>(k % 4) + (k >= 4 ? 3.3f : 0.0f)),
                           0.5f * std::sin(0.7f * static_cast<float>(k % 4) + (k >= 4 ? 3.3f : 0.0f)));
        }
        glEnd();
        const std::vector<Recorder::Prim> prims = recorder.prims();
        ASSERT_EQ(prims.size(), c.provoking.size());
        for (size_t i = 0; i < prims.size(); ++i) {
            const int n = prims[i].primitive == kgl::OutPrimitive::Triangles ? 3 : 2;
            for (int k = 0; k < n; ++k)
                EXPECT_NEAR(prims[i].v[k].color[0], static_cast<float>(c.provoking[i]) / 16.0f,
                            kColorTolerance)
                    << "primitive " << i << ", vertex " << k;
        }
        EXPECT_TRUE(recorder.draws.front().state.flat);
    }
}

// A flat-shaded polygon drawn as lines: every edge takes the triangle's provoking colour, in
// the edge order c-a, a-b, b-c.
TEST_F(KglRules, FlatPolygonEdgesTakeTheProvokingColour)
{
    glShadeModel(GL_FLAT);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glBegin(GL_TRIANGLES);
    for (int k = 0; k < 3; ++k) {
        glColor3f(static_cast<float>(k) / 4.0f, 0, 0);
        glVertex2f(k == 1 ? 0.5f : 0.0f, k == 2 ? 0.5f : 0.0f);
    }
    glEnd();
    const std::vector<Recorder::Prim> prims = recorder.prims();
    ASSERT_EQ(prims.size(), 3u);
    const float firstX[3] = {0.0f, 0.0f, 0.5f};
    for (size_t i = 0; i < prims.size(); ++i) {
        EXPECT_EQ(prims[i].primitive, kgl::OutPrimitive::Lines);
        EXPECT_FLOAT_EQ(prims[i].v[0].clip[0], firstX[i]) << "edge " << i;
        for (int k = 0; k < 2; ++k)
            EXPECT_FLOAT_EQ(prims[i].v[k].color[0], 0.5f) << "edge " << i << ", vertex " << k;
    }
}

// Smooth shading keeps each vertex's colour.
TEST_F(KglRules, SmoothShadingKeepsEachVertexColour)
{
    glBegin(GL_TRIANGLES);
    for (int k = 0; k < 3; ++k) {
        glColor3f(static_cast<float>(k) / 4.0f, 0, 0);
        glVertex2f(k == 1 ? 0.5f : 0.0f, k == 2 ? 0.5f : 0.0f);
    }
    glEnd();
    ASSERT_EQ(recorder.draws.size(), 1u);
    for (int k = 0; k < 3; ++k)
        EXPECT_FLOAT_EQ(recorder.draws[0].vertices[static_cast<size_t>(k)].color[0],
                        static_cast<float>(k) / 4.0f);
    EXPECT_FALSE(recorder.draws[0].state.flat);
}

// ---- Facing, culling and polygon mode

TEST_F(KglRules, FacingCullingAndPolygonMode)
{
    struct Case {
        const char* name;
        bool cull;
        GLenum cullFace;
        GLenum frontMode;
        GLenum backMode;
        int triangles;  // of one counter-clockwise and one clockwise quad
        int lines;
    };
    const Case cases[] = {
        {"no culling, filled", false, GL_BACK, GL_FILL, GL_FILL, 4, 0},
        {"back faces culled", true, GL_BACK, GL_FILL, GL_FILL, 2, 0},
        {"front faces culled", true, GL_FRONT, GL_FILL, GL_FILL, 2, 0},
        {"both culled", true, GL_FRONT_AND_BACK, GL_FILL, GL_FILL, 0, 0},
        // A quad in lines is its four edges, not the diagonal.
        {"back faces as lines", false, GL_BACK, GL_FILL, GL_LINE, 2, 4},
        {"front faces as lines", false, GL_BACK, GL_LINE, GL_FILL, 2, 4},
        {"lines, back culled", true, GL_BACK, GL_LINE, GL_LINE, 0, 4},
        {"polygon mode point draws nothing here", false, GL_BACK, GL_POINT, GL_FILL, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.draws.clear();
        if (c.cull)
            glEnable(GL_CULL_FACE);
        else
            glDisable(GL_CULL_FACE);
        glCullFace(c.cullFace);
        glPolygonMode(GL_FRONT, c.frontMode);
        glPolygonMode(GL_BACK, c.backMode);
        glBegin(GL_QUADS);
        // Counter-clockwise on the screen: front.
        glVertex2f(0, 0);
        glVertex2f(0.5f, 0);
        glVertex2f(0.5f, 0.5f);
        glVertex2f(0, 0.5f);
        // Clockwise: back.
        glVertex2f(0, 0);
        glVertex2f(0, -0.5f);
        glVertex2f(-0.5f, -0.5f);
        glVertex2f(-0.5f, 0);
        glEnd();
        EXPECT_EQ(recorder.count(kgl::OutPrimitive::Triangles), c.triangles);
        EXPECT_EQ(recorder.count(kgl::OutPrimitive::Lines), c.lines);
    }
}

// Facing is the window's: a projection that mirrors x turns a counter-clockwise quad to the back.
TEST_F(KglRules, FacingFollowsTheProjection)
{
    glEnable(GL_CULL_FACE);
    glMatrixMode(GL_PROJECTION);
    const float mirror[16] = {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    glMultMatrixf(mirror);
    glMatrixMode(GL_MODELVIEW);
    glBegin(GL_TRIANGLES);
    glVertex2f(0, 0);
    glVertex2f(0.5f, 0);
    glVertex2f(0.5f, 0.5f);
    glEnd();
    EXPECT_EQ(recorder.count(kgl::OutPrimitive::Triangles), 0);
}

// Lines and points are never culled; a 3-pixel point is a 3 x 3 square of whole pixels.
TEST_F(KglRules, PointsAreSquaresOfWholePixels)
{
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT_AND_BACK);
    glPointSize(3);
    glBegin(GL_POINTS);
    glVertex2f(0.013f, -0.021f);  // window (50.65, 48.95): pixel (50, 48)
    glEnd();
    ASSERT_EQ(recorder.count(kgl::OutPrimitive::Triangles), 2);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const Recorder::Prim& p : recorder.prims())
        for (int k = 0; k < 3; ++k) {
            const float x = (p.v[k].clip[0] / p.v[k].clip[3] + 1) * 50;
            const float y = (p.v[k].clip[1] / p.v[k].clip[3] + 1) * 50;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    EXPECT_NEAR(minX, 49, 1e-4);
    EXPECT_NEAR(maxX, 52, 1e-4);
    EXPECT_NEAR(minY, 47, 1e-4);
    EXPECT_NEAR(maxY, 50, 1e-4);
}

// ---- Attribute push and pop

TEST_F(KglRules, PushAndPopAttrib)
{
    // What a filled, counter-clockwise triangle gives after the pop: (depth test, lines or not).
    const auto drawn = [this]() {
        recorder.draws.clear();
        glBegin(GL_TRIANGLES);
        glVertex2f(0, 0);
        glVertex2f(0.5f, 0);
        glVertex2f(0.5f, 0.5f);
        glEnd();
        return recorder.draws;
    };
    struct Case {
        const char* name;
        GLbitfield mask;
        bool depthAfter;
        bool linesAfter;
        bool culledAfter;
    };
    // Pushed with depth test on, fill, no culling; changed to depth off, lines, front culled.
    const Case cases[] = {
        {"enable bit: enables and culling back, polygon mode kept", GL_ENABLE_BIT, true, true, false},
        {"polygon bit: polygon mode and culling back, depth kept", GL_POLYGON_BIT, false, false, false},
        {"both", GL_ENABLE_BIT | GL_POLYGON_BIT, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kgl::resetContext();
        kgl::installSink(&recorder);
        glViewport(0, 0, 100, 100);
        glEnable(GL_DEPTH_TEST);
        glPushAttrib(c.mask);
        glDisable(GL_DEPTH_TEST);
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        glCullFace(GL_FRONT);
        glEnable(GL_CULL_FACE);
        glPopAttrib();
        const std::vector<Draw> d = drawn();
        if (c.culledAfter) {
            EXPECT_TRUE(d.empty());
            continue;
        }
        ASSERT_EQ(d.size(), 1u);
        EXPECT_EQ(d[0].state.depthTest, c.depthAfter);
        EXPECT_EQ(d[0].primitive == kgl::OutPrimitive::Lines, c.linesAfter);
    }
}

// What glIsEnabled answers for each switch the subset keeps: off at first, as set after, and as
// pushed after a pop of the enable bit (light 0 included, which the renderer puts back itself
// for drivers whose pop forgets it).
TEST_F(KglRules, IsEnabledAnswersForEverySwitch)
{
    struct Case {
        const char* name;
        GLenum cap;
    };
    const Case cases[] = {
        {"culling", GL_CULL_FACE},     {"lighting", GL_LIGHTING},   {"colour material", GL_COLOR_MATERIAL},
        {"depth test", GL_DEPTH_TEST}, {"normalize", GL_NORMALIZE}, {"texturing", GL_TEXTURE_2D},
        {"light 0", GL_LIGHT0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kgl::resetContext();
        EXPECT_EQ(glIsEnabled(c.cap), GL_FALSE);
        glEnable(c.cap);
        EXPECT_EQ(glIsEnabled(c.cap), GL_TRUE);
        glPushAttrib(GL_ENABLE_BIT);
        glDisable(c.cap);
        EXPECT_EQ(glIsEnabled(c.cap), GL_FALSE);
        glPopAttrib();
        EXPECT_EQ(glIsEnabled(c.cap), GL_TRUE);
    }
    // A capability the subset does not keep (GL_FOG) is never on.
    constexpr GLenum kFog = 0x0B60;
    glEnable(kFog);
    EXPECT_EQ(glIsEnabled(kFog), GL_FALSE);
}

// ---- Textures

TEST_F(KglRules, TextureZeroAndIncompleteTextures)
{
    const unsigned char texel[3] = {255, 0, 0};
    struct Case {
        const char* name;
        GLuint name_;
        bool image;
        GLint minFilter;  // 0: left at its default, which needs mipmaps
        bool enabled;
        long expected;  // the texture drawn with, -1 none
    };
    const Case cases[] = {
        {"texture 0 with an image", 0, true, GL_NEAREST, true, 0},
        {"a named texture", 5, true, GL_NEAREST, true, 5},
        {"no image: untextured", 6, false, GL_NEAREST, true, -1},
        {"default filter needs mipmaps: untextured", 7, true, 0, true, -1},
        {"texturing off", 5, true, GL_NEAREST, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kgl::resetContext();
        kgl::installSink(&recorder);
        recorder.draws.clear();
        glViewport(0, 0, 100, 100);
        glBindTexture(GL_TEXTURE_2D, c.name_);
        if (c.minFilter != 0)
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, c.minFilter);
        if (c.image)
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, texel);
        if (c.enabled)
            glEnable(GL_TEXTURE_2D);
        glBegin(GL_TRIANGLES);
        glVertex2f(0, 0);
        glVertex2f(0.5f, 0);
        glVertex2f(0.5f, 0.5f);
        glEnd();
        ASSERT_EQ(recorder.draws.size(), 1u);
        EXPECT_EQ(recorder.draws[0].state.texture, c.expected);
    }
}

// Rows of an image start at the unpack alignment; the sink gets them packed.
TEST_F(KglRules, UnpackAlignmentIsHonoured)
{
    struct Capture final : kgl::Sink {
        void draw(kgl::OutPrimitive, const std::vector<kgl::OutVertex>&, const kgl::DrawState&) override {}
        void textureImage(unsigned int, int, int, const std::vector<std::uint8_t>& rgb) override
        {
            image = rgb;
        }
        void viewport(int, int, int, int) override {}
        void clearColor(float, float, float, float) override {}
        void clear(bool, bool) override {}
        void flush() override {}
        std::vector<std::uint8_t> image;
    } capture;
    kgl::installSink(&capture);
    // Two rows of one pixel: at alignment 4 the second row starts at byte 4.
    const unsigned char pixels[8] = {1, 2, 3, 99, 4, 5, 6, 99};
    struct Case {
        GLint alignment;
        std::vector<std::uint8_t> expected;
    };
    const Case cases[] = {{4, {1, 2, 3, 4, 5, 6}}, {1, {1, 2, 3, 99, 4, 5}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alignment);
        glPixelStorei(GL_UNPACK_ALIGNMENT, c.alignment);
        GLint read = 0;
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &read);
        EXPECT_EQ(read, c.alignment);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 1, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels);
        EXPECT_EQ(capture.image, c.expected);
    }
}

// ---- Bounds on hostile calls

// GLUT's spheres of no slices, of negative slices, or of more vertices than freeglut's indices
// reach (65535, past which they wrap) draw nothing; the others are drawn.
TEST_F(KglRules, SpheresOutOfRangeDrawNothing)
{
    struct Case {
        GLint slices;
        GLint stacks;
        bool drawn;
    };
    const Case cases[] = {
        {8, 4, true}, {0, 4, false}, {-3, 3, false}, {-1, 2, false}, {8, 1, false}, {300, 300, false},
    };
    glMatrixMode(GL_PROJECTION);
    glOrtho(-2, 2, -2, 2, -2, 2);
    for (const Case& c : cases)
        for (const bool solid : {true, false}) {
            SCOPED_TRACE(std::to_string(c.slices) + " slices, " + std::to_string(c.stacks) + " stacks, " +
                         (solid ? "solid" : "wire"));
            recorder.draws.clear();
            if (solid)
                glutSolidSphere(1.0, c.slices, c.stacks);
            else
                glutWireSphere(1.0, c.slices, c.stacks);
            EXPECT_EQ(!recorder.draws.empty(), c.drawn);
        }
}

// A block that is never closed gathers no more than its bound; the vertices past it are
// dropped, and glEnd draws the ones gathered.
TEST_F(KglRules, AnOpenBlockStaysBounded)
{
    glBegin(GL_POINTS);
    for (size_t i = 0; i < 2 * kgl::kMaxBlockVertices + 10; ++i)
        glVertex2f(0.0f, 0.0f);
    EXPECT_EQ(kgl::footprint().blockVertices, kgl::kMaxBlockVertices);
    glEnd();
    EXPECT_EQ(kgl::footprint().blockVertices, 0u);
    // Each point is two triangles.
    EXPECT_EQ(recorder.count(kgl::OutPrimitive::Triangles), static_cast<int>(2 * kgl::kMaxBlockVertices));
}

// A texture image beyond the bounds is refused, as OpenGL refuses one past its largest size or
// out of memory: nothing is allocated for it or handed on, and the texture keeps its image.
TEST_F(KglRules, TextureImagesBeyondTheBoundsAreRefused)
{
    struct Counter final : kgl::Sink {
        void draw(kgl::OutPrimitive, const std::vector<kgl::OutVertex>&, const kgl::DrawState& s) override
        {
            texture = s.texture;
        }
        void textureImage(unsigned int, int w, int, const std::vector<std::uint8_t>&) override
        {
            ++images;
            width = w;
        }
        void viewport(int, int, int, int) override {}
        void clearColor(float, float, float, float) override {}
        void clear(bool, bool) override {}
        void flush() override {}
        int images = 0;
        int width = 0;
        long texture = -2;
    } counter;
    kgl::installSink(&counter);
    const unsigned char texel[3] = {1, 2, 3};
    glBindTexture(GL_TEXTURE_2D, 3);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, texel);
    glEnable(GL_TEXTURE_2D);
    struct Case {
        GLsizei width;
        GLsizei height;
    };
    // Past a side of kMaxTextureSide, past kMaxTexturePixels in all, and both sides at INT_MAX.
    const Case refused[] = {{kgl::kMaxTextureSide + 1, 1},
                            {1, kgl::kMaxTextureSide + 1},
                            {kgl::kMaxTextureSide / 2, kgl::kMaxTextureSide / 2},
                            {INT_MAX, INT_MAX}};
    for (const Case& c : refused) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, c.width, c.height, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
        EXPECT_EQ(counter.images, 1);
        glBegin(GL_TRIANGLES);
        glVertex2f(0, 0);
        glVertex2f(0.5f, 0);
        glVertex2f(0.5f, 0.5f);
        glEnd();
        EXPECT_EQ(counter.texture, 3);
    }
    // The largest taken: a whole side, and all the pixels.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, kgl::kMaxTextureSide, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 4096, 4096, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    EXPECT_EQ(counter.images, 3);
    EXPECT_EQ(counter.width, 4096);
}

}  // namespace
