// The cube, pyramid, house and world drawn in a real GL context: the GL state
// a model's drawing leaves behind, which faces reach GL (feedback mode), the
// program's own back-face test against GL's culling, the colours on screen in
// each shading mode, the textures bound per face, and the world's light 0
// set-up with its console report.
// Conventions: the camera is the global one, loaded with setProjectionMatrix,
// so the model-view matrix holds the view when a model is drawn. Window
// coordinates have their origin at the bottom left.

#include "GlTestEnv.h"
#include "GlTestUtil.h"

#include "Cube.h"
#include "GlobalsScope.h"
#include "House.h"
#include "Korvath.h"
#include "Matrix.h"
#include "Pyramid.h"
#include "World.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Feedback window positions are within rounding of gluProject.
constexpr double kWindowTol = 1e-2;

// ---- Feedback ---------------------------------------------------------------

// Filled faces as GL received them: GL may hand a polygon over as several
// triangles, so consecutive polygons of one colour make one face.
struct FbFace {
    float rgb[3];
    std::vector<FbVertex> v;
};

std::vector<FbFace> filledFaces(const std::vector<FbPrimitive>& prims)
{
    std::vector<FbFace> faces;
    for (const FbPrimitive& p : prims) {
        if (p.kind() != FbPrimitive::Polygon)
            continue;
        const float* rgb = p.vertices[0].color;
        if (faces.empty() || !sameColor(rgb, faces.back().rgb))
            faces.push_back({{rgb[0], rgb[1], rgb[2]}, {}});
        faces.back().v.insert(faces.back().v.end(), p.vertices.begin(), p.vertices.end());
    }
    return faces;
}

// Closed outlines, each as the start points of its segments. GL hands a line
// loop over as separate segments, so a loop ends where a segment returns to
// the loop's first point.
std::vector<FbFace> outlines(const std::vector<FbPrimitive>& prims)
{
    std::vector<FbFace> loops;
    bool open = false;
    for (const FbPrimitive& p : prims) {
        if (p.kind() != FbPrimitive::Line)
            continue;
        const FbVertex& start = p.vertices[0];
        const FbVertex& end = p.vertices[1];
        if (!open)
            loops.push_back({{start.color[0], start.color[1], start.color[2]}, {}});
        FbFace& loop = loops.back();
        loop.v.push_back(start);
        open = std::fabs(end.pos[0] - loop.v[0].pos[0]) > kWindowTol ||
               std::fabs(end.pos[1] - loop.v[0].pos[1]) > kWindowTol;
    }
    EXPECT_FALSE(open) << "an outline is not closed";
    return loops;
}

// Index of the colour in a model's face colour table, or -1.
template <std::size_t N>
int faceByColor(const float (&table)[N][3], const float* rgb)
{
    for (std::size_t i = 0; i < N; ++i)
        if (sameColor(table[i], rgb))
            return static_cast<int>(i);
    return -1;
}

// A model point of a shape without a parent: mc applied to s * p.
std::array<double, 3> worldPoint(const Shape& shape, const float* p, double extraZ = 0.0)
{
    const float* m = shape.mc.mat;
    const double q[3] = {shape.s * p[0], shape.s * p[1], shape.s * (p[2] + extraZ)};
    return {m[0] * q[0] + m[1] * q[1] + m[2] * q[2] + m[3], m[4] * q[0] + m[5] * q[1] + m[6] * q[2] + m[7],
            m[8] * q[0] + m[9] * q[1] + m[10] * q[2] + m[11]};
}

// Every vertex GL received for a face is one of the expected corners, and every
// corner was received.
void expectFaceCorners(const FbFace& face, const std::vector<std::array<double, 3>>& corners)
{
    std::vector<WindowPoint> expected;
    for (const auto& c : corners)
        expected.push_back(project(c[0], c[1], c[2]));
    std::set<std::size_t> seen;
    for (const FbVertex& v : face.v) {
        bool matched = false;
        for (std::size_t k = 0; k < expected.size(); ++k)
            if (std::fabs(v.pos[0] - expected[k].x) < kWindowTol &&
                std::fabs(v.pos[1] - expected[k].y) < kWindowTol) {
                seen.insert(k);
                matched = true;
            }
        EXPECT_TRUE(matched) << "vertex at (" << v.pos[0] << ", " << v.pos[1] << ") is no corner of the face";
    }
    EXPECT_EQ(seen.size(), expected.size());
}

GlTest::Rgb toRgb(float r, float g, float b)
{
    auto level = [](float c) { return static_cast<std::uint8_t>(std::lround(c * 255.0f)); };
    return {level(r), level(g), level(b)};
}

// The pixel under a world point.
GlTest::Rgb pixelAt(const std::array<double, 3>& p)
{
    const WindowPoint w = project(p[0], p[1], p[2]);
    return GlTest::readPixel(static_cast<int>(std::floor(w.x)), static_cast<int>(std::floor(w.y)));
}

// Average of a face's corners in model coordinates.
template <std::size_t V>
std::array<float, 3> modelCentre(const float (&vertex)[V][3], const int* corners, int n)
{
    std::array<float, 3> c{0, 0, 0};
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < 3; ++j)
            c[j] += vertex[corners[k]][j] / static_cast<float>(n);
    return c;
}

// ---- Fixture ----------------------------------------------------------------

// Saves the globals the models read (GlobalsScope) and restores them afterwards; every test
// starts from the default camera, the start light (off, at (2, 2, 3)) and a
// GL state with everything the models touch switched off.
class ModelsGl : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        started_ = true;

        resetViewSettings();
        resetGlState();
        myCamera.setProjectionMatrix();
    }

    void TearDown() override
    {
        if (!started_)
            return;
        resetGlState();
    }

    static void resetGlState()
    {
        resetDrawingState();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // Points the camera at ref from ref + offset and loads it.
    static void lookFrom(const float* ref, float dx, float dy, float dz)
    {
        myCamera.ref.set(ref[0], ref[1], ref[2]);
        myCamera.eye.set(ref[0] + dx, ref[1] + dy, ref[2] + dz);
        myCamera.setViewNorm();
        myCamera.setProjectionMatrix();
    }

private:
    GlobalsScope globals_;
    bool started_ = false;
};

// The three models where the world puts them.
enum class Model { Cube, Pyramid, House };

std::unique_ptr<Shape> makeModel(Model m)
{
    switch (m) {
    case Model::Cube:
        return std::make_unique<Cube>();
    case Model::Pyramid: {
        auto p = std::make_unique<Pyramid>();
        p->translate(-3, 0, 0);
        return p;
    }
    case Model::House: {
        auto h = std::make_unique<House>();
        h->translate(3, 0, 0);
        return h;
    }
    }
    return nullptr;
}

const char* modelName(Model m)
{
    switch (m) {
    case Model::Cube:
        return "cube";
    case Model::Pyramid:
        return "pyramid";
    case Model::House:
        return "house";
    }
    return "?";
}

// ---- GL state after drawing -------------------------------------------------

// Whatever the modes, a model's drawing puts back every switch and both polygon modes (with the
// culled side) as it found them, and balances the matrix stack: its style lasts only while it
// draws. Each combination starts once from everything on and once from everything off, the
// polygons as points and the front side culled, which no style sets, so nothing passes by
// being left alone.
TEST_F(ModelsGl, DrawingPutsBackTheStateItFound)
{
    const int renderModes[] = {0, 1, 2, 3, 4, 5, 7};
    const int cullModes[] = {0, 1, 2, 3, 4};
    const GLenum caps[] = {GL_LIGHTING,  GL_LIGHT0,     GL_COLOR_MATERIAL, GL_DEPTH_TEST,
                           GL_NORMALIZE, GL_TEXTURE_2D, GL_CULL_FACE};
    for (Model model : {Model::Cube, Model::Pyramid, Model::House})
        for (int rm : renderModes)
            for (int cm : cullModes)
                for (bool lightOn : {false, true})
                    for (bool startOn : {false, true}) {
                        SCOPED_TRACE(std::string(modelName(model)) + " renderMode " + std::to_string(rm) +
                                     " cullMode " + std::to_string(cm) +
                                     (lightOn ? " light on" : " light off") +
                                     (startOn ? ", everything on before" : ", everything off before"));
                        renderMode = rm;
                        cullMode = cm;
                        myLight.on = lightOn;

                        for (GLenum cap : caps)
                            startOn ? glEnable(cap) : glDisable(cap);
                        glCullFace(GL_FRONT);
                        glPolygonMode(GL_FRONT_AND_BACK, GL_POINT);
                        const StackState before = stackState();
                        GLint attribDepth = -1;
                        glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &attribDepth);

                        makeModel(model)->draw();

                        GLint attribDepthAfter = -2;
                        glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &attribDepthAfter);
                        EXPECT_EQ(attribDepthAfter, attribDepth);
                        for (GLenum cap : caps)
                            EXPECT_EQ(glIsEnabled(cap), startOn ? GL_TRUE : GL_FALSE)
                                << "switch 0x" << std::hex << cap;
                        GLint cullFace = 0;
                        glGetIntegerv(GL_CULL_FACE_MODE, &cullFace);
                        EXPECT_EQ(cullFace, GL_FRONT);
                        expectPolygonModes(GL_POINT, GL_POINT);
                        expectSameStack(before);
                        GLint matrixMode = 0;
                        glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
                        EXPECT_EQ(matrixMode, GL_MODELVIEW);
                        EXPECT_EQ(glErrorsClear(), std::vector<unsigned>{});
                    }
    glDisable(GL_COLOR_MATERIAL);
    glCullFace(GL_BACK);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

// ---- Which faces reach GL ---------------------------------------------------

// In the plain-colour modes every face carries its own colour, so the colours
// GL receives name the faces it draws, in drawing order.
TEST_F(ModelsGl, FacesDrawnPerCullMode)
{
    struct Case {
        const char* name;
        Model model;
        int cull;
        std::vector<int> faces;
    };
    const Case cases[] = {
        {"cube, no removal", Model::Cube, 0, {0, 1, 2, 3, 4, 5}},
        {"cube, own back-face test", Model::Cube, 1, {1, 3, 5}},
        {"cube, GL culling alone", Model::Cube, 2, {1, 3, 5}},
        {"cube, depth test alone", Model::Cube, 3, {0, 1, 2, 3, 4, 5}},
        {"cube, GL culling and depth test", Model::Cube, 4, {1, 3, 5}},
        {"pyramid, no removal", Model::Pyramid, 0, {0, 1, 2, 3, 4}},
        {"pyramid, own back-face test", Model::Pyramid, 1, {2, 3}},
        {"pyramid, GL culling and depth test", Model::Pyramid, 4, {2, 3}},
    };
    for (int rm : {1, 4}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", renderMode " + std::to_string(rm));
            renderMode = rm;
            cullMode = c.cull;
            const std::unique_ptr<Shape> shape = makeModel(c.model);
            const std::vector<FbFace> faces = filledFaces(feedback(GL_3D_COLOR, [&] { shape->draw(); }));
            std::vector<int> drawn;
            for (const FbFace& f : faces) {
                const int i = c.model == Model::Cube
                                  ? faceByColor(static_cast<Cube*>(shape.get())->faceColor, f.rgb)
                                  : faceByColor(static_cast<Pyramid*>(shape.get())->faceColor, f.rgb);
                drawn.push_back(i);
            }
            EXPECT_EQ(drawn, c.faces);
        }
    }
}

// The faces arrive at the corners of the tables, scaled by s and placed by mc.
TEST_F(ModelsGl, FrontFacesArriveAtTheirCorners)
{
    renderMode = RenderMode::kFixedLighting;
    cullMode = CullMode::kOwnBackFace;
    Cube cube;
    const std::vector<FbFace> cubeFaces = filledFaces(feedback(GL_3D_COLOR, [&] { cube.draw(); }));
    const int cubeFront[] = {1, 3, 5};
    ASSERT_EQ(cubeFaces.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(cubeFront[k]);
        std::vector<std::array<double, 3>> corners;
        for (int c : cube.face[cubeFront[k]])
            corners.push_back(worldPoint(cube, cube.vertex[c]));
        expectFaceCorners(cubeFaces[k], corners);
    }

    Pyramid pyramid;
    pyramid.translate(-3, 0, 0);
    const std::vector<FbFace> pyramidFaces = filledFaces(feedback(GL_3D_COLOR, [&] { pyramid.draw(); }));
    const int pyramidFront[] = {2, 3};
    ASSERT_EQ(pyramidFaces.size(), 2u);
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(pyramidFront[k]);
        std::vector<std::array<double, 3>> corners;
        for (int j = 0; j < 3; ++j)
            corners.push_back(worldPoint(pyramid, pyramid.vertex[pyramid.face[pyramidFront[k]][j]]));
        expectFaceCorners(pyramidFaces[k], corners);
    }
}

// Wire-frame: one closed outline per drawn face, white for the cube and yellow
// for the pyramid, through the face's corners in order.
TEST_F(ModelsGl, WireFrameOutlines)
{
    renderMode = RenderMode::kWire;
    struct Case {
        const char* name;
        Model model;
        int cull;
        std::vector<int> faces;
        float rgb[3];
    };
    const Case cases[] = {
        {"cube, all faces", Model::Cube, 0, {0, 1, 2, 3, 4, 5}, {1, 1, 1}},
        {"cube, own back-face test", Model::Cube, 1, {1, 3, 5}, {1, 1, 1}},
        {"pyramid, all faces", Model::Pyramid, 0, {0, 1, 2, 3, 4}, {1, 1, 0}},
        {"pyramid, own back-face test", Model::Pyramid, 1, {2, 3}, {1, 1, 0}},
    };
    for (bool lightOn : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (lightOn ? ", light on" : ", light off"));
            myLight.on = lightOn;
            cullMode = c.cull;
            const std::unique_ptr<Shape> shape = makeModel(c.model);
            const std::vector<FbPrimitive> prims = feedback(GL_3D_COLOR, [&] { shape->draw(); });
            EXPECT_TRUE(filledFaces(prims).empty());
            const std::vector<FbFace> loops = outlines(prims);
            ASSERT_EQ(loops.size(), c.faces.size());
            for (std::size_t k = 0; k < loops.size(); ++k) {
                SCOPED_TRACE(c.faces[k]);
                const int* corners = nullptr;
                const float(*vertex)[3] = nullptr;
                int n = 4;
                if (c.model == Model::Cube) {
                    const Cube& cube = *static_cast<Cube*>(shape.get());
                    corners = cube.face[c.faces[k]];
                    vertex = cube.vertex;
                } else {
                    const Pyramid& p = *static_cast<Pyramid*>(shape.get());
                    corners = p.face[c.faces[k]];
                    vertex = p.vertex;
                    n = Pyramid::cornerCount(c.faces[k]);
                }
                ASSERT_EQ(loops[k].v.size(), static_cast<std::size_t>(n));
                for (int j = 0; j < n; ++j) {
                    EXPECT_TRUE(sameColor(loops[k].v[j].color, c.rgb));
                    const auto p = worldPoint(*shape, vertex[corners[j]]);
                    const WindowPoint w = project(p[0], p[1], p[2]);
                    EXPECT_NEAR(loops[k].v[j].pos[0], w.x, kWindowTol) << "corner " << j;
                    EXPECT_NEAR(loops[k].v[j].pos[1], w.y, kWindowTol) << "corner " << j;
                }
            }
        }
    }
}

// The house draws its farther part first, each through the house's matrix and
// scale: a part's corner p lands at mc * (s * (p + part offset)).
TEST_F(ModelsGl, HouseDrawsTheFartherPartFirstThroughItsMatrix)
{
    renderMode = RenderMode::kFixedLighting;
    cullMode = CullMode::kNone;
    struct Case {
        const char* name;
        float eye[3];
        float turn;  // degrees about the house's vertical axis
        bool bodyFirst;
    };
    const Case cases[] = {
        {"start eye", {5, 5, 10}, 0, true},
        {"eye below", {5, 5, -10}, 0, false},
        // Level with the middle of the two parts' origins.
        {"tie", {9, 6, 1}, 0, false},
        {"turned house", {5, 5, 10}, 30, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        House house;
        house.translate(3, 0, 0);
        house.rotate(3, 0, 0, 0, 0, 1, c.turn);
        // Looking at the middle of the house keeps all of it in view.
        const float middle[3] = {3, 0, 1};
        lookFrom(middle, c.eye[0] - middle[0], c.eye[1] - middle[1], c.eye[2] - middle[2]);
        const std::vector<FbFace> faces = filledFaces(feedback(GL_3D_COLOR, [&] { house.draw(); }));
        ASSERT_EQ(faces.size(), 11u);

        const std::size_t bodyStart = c.bodyFirst ? 0 : 5;
        const std::size_t roofStart = c.bodyFirst ? 6 : 0;
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE("body face " + std::to_string(i));
            const FbFace& f = faces[bodyStart + i];
            EXPECT_EQ(faceByColor(house.cube->faceColor, f.rgb), i);
            std::vector<std::array<double, 3>> corners;
            for (int k : house.cube->face[i])
                corners.push_back(worldPoint(house, house.cube->vertex[k]));
            expectFaceCorners(f, corners);
        }
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE("roof face " + std::to_string(i));
            const FbFace& f = faces[roofStart + i];
            EXPECT_EQ(faceByColor(house.pyramid->faceColor, f.rgb), i);
            std::vector<std::array<double, 3>> corners;
            for (int j = 0; j < Pyramid::cornerCount(i); ++j)
                corners.push_back(worldPoint(house, house.pyramid->vertex[house.pyramid->face[i][j]], 2.0));
            expectFaceCorners(f, corners);
        }
    }
}

// ---- The program's back-face test against GL's culling ----------------------

// Seen from anywhere around a model outside it, the faces the program's own
// test keeps are exactly those GL's back-face culling keeps. The eyes are
// spread evenly over a sphere (a Fibonacci lattice), so the run is repeatable.
TEST_F(ModelsGl, OwnBackFaceTestAgreesWithGlCulling)
{
    constexpr int kEyes = 200;
    constexpr float kRadius = 7.0f;  // the models reach 1.8 from their origin; near plane 1
    // An eye closer than this to a face's plane is too close to call for either test.
    constexpr double kPlaneMargin = 1e-2;
    renderMode = RenderMode::kFixedLighting;

    struct Case {
        const char* name;
        bool pyramid;
        void (*place)(Shape&);
    };
    const Case cases[] = {
        {"cube", false, [](Shape&) {}},
        {"cube turned", false, [](Shape& s) { s.rotate(1, 2, 3, 37); }},
        {"cube turned and moved", false,
         [](Shape& s) {
             s.rotate(0, 1, 0, -110);
             s.translate(1, -2, 0.5f);
         }},
        {"pyramid", true, [](Shape&) {}},
        {"pyramid turned and moved", true,
         [](Shape& s) {
             s.rotate(1, 1, 0, 63);
             s.translate(-3, 0, 0);
         }},
    };
    const double golden = kPi * (3.0 - std::sqrt(5.0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Cube cube;
        Pyramid pyramid;
        Shape& shape = c.pyramid ? static_cast<Shape&>(pyramid) : static_cast<Shape&>(cube);
        shape.setScale(1.0f);
        c.place(shape);
        const int faceCount = c.pyramid ? 5 : 6;
        const float* m = shape.mc.mat;
        const float centre[3] = {m[3], m[7], m[11]};

        auto faceOf = [&](const float* rgb) {
            return c.pyramid ? faceByColor(pyramid.faceColor, rgb) : faceByColor(cube.faceColor, rgb);
        };
        auto drawnWith = [&](int cull) {
            cullMode = cull;
            std::set<int> faces;
            for (const FbFace& f : filledFaces(feedback(GL_3D_COLOR, [&] { shape.draw(); })))
                faces.insert(faceOf(f.rgb));
            return faces;
        };

        int compared = 0;
        std::set<int> everSeen;
        for (int i = 0; i < kEyes; ++i) {
            const double z = 1.0 - (2.0 * i + 1.0) / kEyes;
            const double r = std::sqrt(1.0 - z * z);
            const double dir[3] = {r * std::cos(golden * i), r * std::sin(golden * i), z};
            const float eye[3] = {centre[0] + static_cast<float>(kRadius * dir[0]),
                                  centre[1] + static_cast<float>(kRadius * dir[1]),
                                  centre[2] + static_cast<float>(kRadius * dir[2])};

            // Skip eyes that lie almost in the plane of a face.
            bool nearPlane = false;
            for (int f = 0; f < faceCount; ++f) {
                const int* corners = c.pyramid ? pyramid.face[f] : cube.face[f];
                const float* n = c.pyramid ? pyramid.faceNormal[f] : cube.faceNormal[f];
                const auto p =
                    worldPoint(shape, c.pyramid ? pyramid.vertex[corners[0]] : cube.vertex[corners[0]]);
                const double wn[3] = {m[0] * n[0] + m[1] * n[1] + m[2] * n[2],
                                      m[4] * n[0] + m[5] * n[1] + m[6] * n[2],
                                      m[8] * n[0] + m[9] * n[1] + m[10] * n[2]};
                const double dist =
                    (eye[0] - p[0]) * wn[0] + (eye[1] - p[1]) * wn[1] + (eye[2] - p[2]) * wn[2];
                nearPlane = nearPlane || std::fabs(dist) < kPlaneMargin;
            }
            if (nearPlane)
                continue;

            myCamera.eye.set(eye[0], eye[1], eye[2]);
            myCamera.ref.set(centre[0], centre[1], centre[2]);
            // Keep the view-up away from the viewing direction near the poles.
            myCamera.viewup.set(0, std::fabs(z) > 0.9 ? 1 : 0, std::fabs(z) > 0.9 ? 0 : 1);
            myCamera.setViewNorm();
            myCamera.setProjectionMatrix();

            const std::set<int> own = drawnWith(1);
            const std::set<int> gl = drawnWith(4);
            EXPECT_EQ(own, gl) << "eye " << i << " at (" << eye[0] << ", " << eye[1] << ", " << eye[2] << ")";
            EXPECT_FALSE(own.empty()) << "eye " << i;
            everSeen.insert(own.begin(), own.end());
            ++compared;
        }
        // The comparison covered the whole model from nearly every eye.
        EXPECT_GE(compared, kEyes * 9 / 10);
        EXPECT_EQ(static_cast<int>(everSeen.size()), faceCount);
    }
}

// drawFace(i) draws face i alone under the current inputs, in the current matrix (here the
// view alone): the face's colour at its table corners.
TEST_F(ModelsGl, DrawFaceDrawsOneFaceInTheCurrentMatrix)
{
    renderMode = RenderMode::kOwnConstant;
    Cube cube;
    Pyramid pyramid;
    for (int i = 0; i < 6 + 5; ++i) {
        const bool isCube = i < 6;
        const int f = isCube ? i : i - 6;
        SCOPED_TRACE(std::string(isCube ? "cube" : "pyramid") + " face " + std::to_string(f));
        const Polyhedron& model = isCube ? static_cast<const Polyhedron&>(cube) : pyramid;
        const std::vector<FbFace> faces = filledFaces(feedback(GL_3D_COLOR, [&] { model.drawFace(f); }));
        ASSERT_EQ(faces.size(), 1U);
        EXPECT_TRUE(sameColor(faces[0].rgb, isCube ? cube.faceColor[f] : pyramid.faceColor[f]));
        std::vector<std::array<double, 3>> corners;
        const int n = isCube ? 4 : Pyramid::cornerCount(f);
        for (int k = 0; k < n; ++k) {
            const float* v = isCube ? cube.vertex[cube.face[f][k]] : pyramid.vertex[pyramid.face[f][k]];
            corners.push_back({v[0], v[1], v[2]});
        }
        expectFaceCorners(faces[0], corners);
    }
}

// A model's faces with its matrix in the world: a lone model's `mc`, or a house part's `mc`
// after the house's.
struct ShadedPart {
    const Polyhedron* model;
    int faceCount;
    Matrix world;
    const float (*vertex)[3];
    const int (*face)[4];
    const float (*normal)[3];
    const float (*color)[3];
};

std::vector<ShadedPart> shadedParts(Shape& shape, Model m)
{
    std::vector<ShadedPart> parts;
    const auto add = [&parts](const auto& model, int faceCount, const Matrix* parent) {
        Matrix world = model.mc;
        if (parent != nullptr)
            world.matrixPreMultiply(parent);
        parts.push_back(
            {&model, faceCount, world, model.vertex, model.face, model.faceNormal, model.faceColor});
    };
    if (m == Model::House) {
        House& house = static_cast<House&>(shape);
        add(*house.cube, 6, &house.mc);
        add(*house.pyramid, 5, &house.mc);
    } else if (m == Model::Pyramid) {
        add(static_cast<Pyramid&>(shape), 5, nullptr);
    } else {
        add(static_cast<Cube&>(shape), 6, nullptr);
    }
    return parts;
}

std::array<double, 3> throughMatrix(const Matrix& m, const float* p, double w)
{
    const float* a = m.mat;
    return {a[0] * p[0] + a[1] * p[1] + a[2] * p[2] + a[3] * w,
            a[4] * p[0] + a[5] * p[1] + a[6] * p[2] + a[7] * w,
            a[8] * p[0] + a[9] * p[1] + a[10] * p[2] + a[11] * w};
}

// "My constant shading" lights a face (a factor other than the 0.1 of a face turned away) exactly
// when OpenGL's flat shading of the same model gives that face a positive diffuse term, for the
// three models where the world puts them and turned, under lights all round them. OpenGL's term
// is read from feedback mode: the face's lit colours against its colours with the light's
// diffuse and specular parts switched off. A light almost in a face's plane (|cos| below 0.01 at
// the face's centre) is too close to call and that face is skipped for it. The models are drawn
// at scale 1: the own shading works in the model's table coordinates, so at another scale the
// two disagree for a light between the drawn face's plane and the table's.
TEST_F(ModelsGl, OwnConstantShadingLightsTheFacesOpenGlLights)
{
    constexpr int kLights = 60;
    constexpr double kRadius = 6.0;
    constexpr double kGrazing = 1e-2;
    renderMode = RenderMode::kGLFlat;
    cullMode = CullMode::kNone;
    myLight.on = true;

    struct Case {
        const char* name;
        Model model;
        void (*place)(Shape&);
    };
    const Case cases[] = {
        {"cube", Model::Cube, [](Shape&) {}},
        {"pyramid", Model::Pyramid, [](Shape&) {}},
        {"house", Model::House, [](Shape&) {}},
        {"house turned and moved", Model::House,
         [](Shape& s) {
             s.reset();
             s.setScale(1.0f);
             s.rotate(0, 0, 1, 135);
             s.rotate(1, 0, 0, 30);
             s.translate(1, -1, 0);
         }},
        {"pyramid turned", Model::Pyramid, [](Shape& s) { s.rotate(1, 1, 0, 63); }},
    };
    const double golden = kPi * (3.0 - std::sqrt(5.0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<Shape> shape = makeModel(c.model);
        shape->setScale(1.0f);
        c.place(*shape);
        const std::vector<ShadedPart> parts = shadedParts(*shape, c.model);
        const float* m = shape->mc.mat;
        const double centre[3] = {m[3], m[7], m[11]};

        // The start place of the light, then places on a sphere round the model.
        std::vector<std::array<double, 3>> lights = {{2, 2, 3}};
        for (int i = 0; i < kLights; ++i) {
            const double z = 1.0 - (2.0 * i + 1.0) / kLights;
            const double r = std::sqrt(1.0 - z * z);
            lights.push_back({centre[0] + kRadius * r * std::cos(golden * i),
                              centre[1] + kRadius * r * std::sin(golden * i), centre[2] + kRadius * z});
        }

        std::set<std::pair<int, int>> everLit, everDark;
        int compared = 0;
        for (std::size_t li = 0; li < lights.size(); ++li) {
            const auto& q = lights[li];
            SCOPED_TRACE("light " + std::to_string(li) + " at (" + std::to_string(q[0]) + ", " +
                         std::to_string(q[1]) + ", " + std::to_string(q[2]) + ")");
            myLight.mc.mat[3] = static_cast<float>(q[0]);
            myLight.mc.mat[7] = static_cast<float>(q[1]);
            myLight.mc.mat[11] = static_cast<float>(q[2]);
            myCamera.setProjectionMatrix();
            myLight.feedLight0();
            const std::vector<FbPrimitive> lit = feedback(GL_3D_COLOR, [&] { shape->draw(); });
            const float off[4] = {0, 0, 0, 1};
            glLightfv(GL_LIGHT0, GL_DIFFUSE, off);
            glLightfv(GL_LIGHT0, GL_SPECULAR, off);
            const std::vector<FbPrimitive> dark = feedback(GL_3D_COLOR, [&] { shape->draw(); });
            ASSERT_EQ(lit.size(), dark.size());

            // Which faces OpenGL's diffuse term reaches: a polygon belongs to the face whose
            // corners all its vertices are, and whose colour its ambient-only colour is (the
            // house's body top and roof base share their corners): 0.08 of the face colour,
            // from the ambient 0.2 of the light model and of the light on a material of ambient
            // 0.2 times the colour.
            std::set<std::pair<int, int>> glLit, glSeen;
            for (std::size_t k = 0; k < lit.size(); ++k) {
                if (lit[k].kind() != FbPrimitive::Polygon)
                    continue;
                int owner = -1, ownerFace = -1;
                for (std::size_t pi = 0; pi < parts.size() && owner < 0; ++pi)
                    for (int f = 0; f < parts[pi].faceCount && owner < 0; ++f) {
                        const int n = (parts[pi].faceCount == 5 && f > 0) ? 3 : 4;  // pyramid sides
                        bool all = true;
                        for (int ch = 0; ch < 3; ++ch)
                            all = all && std::fabs(dark[k].vertices[0].color[ch] -
                                                   0.08f * parts[pi].color[f][ch]) < 2e-3f;
                        for (const FbVertex& v : lit[k].vertices) {
                            bool corner = false;
                            for (int j = 0; j < n; ++j) {
                                const auto w = throughMatrix(parts[pi].world,
                                                             parts[pi].vertex[parts[pi].face[f][j]], 1.0);
                                const WindowPoint wp = project(w[0], w[1], w[2]);
                                corner = corner || (std::fabs(v.pos[0] - wp.x) < kWindowTol &&
                                                    std::fabs(v.pos[1] - wp.y) < kWindowTol);
                            }
                            all = all && corner;
                        }
                        if (all) {
                            owner = static_cast<int>(pi);
                            ownerFace = f;
                        }
                    }
                ASSERT_GE(owner, 0) << "a polygon of no face";
                glSeen.insert({owner, ownerFace});
                for (std::size_t vi = 0; vi < lit[k].vertices.size(); ++vi)
                    for (int ch = 0; ch < 3; ++ch)
                        if (lit[k].vertices[vi].color[ch] > dark[k].vertices[vi].color[ch] + 1e-3f)
                            glLit.insert({owner, ownerFace});
            }

            Light brighter = myLight;
            brighter.intensity = 2.0f * myLight.intensity;
            for (std::size_t pi = 0; pi < parts.size(); ++pi) {
                const ShadedPart& part = parts[pi];
                for (int f = 0; f < part.faceCount; ++f) {
                    SCOPED_TRACE("part " + std::to_string(pi) + " face " + std::to_string(f));
                    const std::pair<int, int> key{static_cast<int>(pi), f};
                    EXPECT_EQ(glSeen.count(key), 1U) << "the face did not reach GL";
                    // The cosine at the face's centre, to leave out lights almost in its plane.
                    const int n = (part.faceCount == 5 && f > 0) ? 3 : 4;
                    float mid[3] = {0, 0, 0};
                    for (int j = 0; j < n; ++j)
                        for (int a = 0; a < 3; ++a)
                            mid[a] += part.vertex[part.face[f][j]][a] / static_cast<float>(n);
                    const auto p = throughMatrix(part.world, mid, 1.0);
                    const auto nw = throughMatrix(part.world, part.normal[f], 0.0);
                    const double l[3] = {q[0] - p[0], q[1] - p[1], q[2] - p[2]};
                    const double cosine = (nw[0] * l[0] + nw[1] * l[1] + nw[2] * l[2]) /
                                          std::sqrt(nw[0] * nw[0] + nw[1] * nw[1] + nw[2] * nw[2]) /
                                          std::sqrt(l[0] * l[0] + l[1] * l[1] + l[2] * l[2]);
                    if (std::fabs(cosine) < kGrazing)
                        continue;
                    // Lit faces scale with the intensity; a face turned away keeps its 0.1.
                    const bool ownLit =
                        part.model->getFaceShade(f, brighter) != part.model->getFaceShade(f, myLight);
                    EXPECT_EQ(ownLit, glLit.count(key) == 1) << "cos " << cosine;
                    (ownLit ? everLit : everDark).insert(key);
                    ++compared;
                }
            }
        }
        // Every face was seen both lit and turned away.
        std::size_t faces = 0;
        for (const ShadedPart& part : parts)
            faces += static_cast<std::size_t>(part.faceCount);
        EXPECT_EQ(everLit.size(), faces);
        EXPECT_EQ(everDark.size(), faces);
        EXPECT_GT(compared, 0);
    }
}

// ---- Colours on screen ------------------------------------------------------

// The program's own constant shading: pure face colours with the light off,
// darkened by the face's factor with it on.
TEST_F(ModelsGl, ConstantShadingPixels)
{
    renderMode = RenderMode::kOwnConstant;
    cullMode = CullMode::kOwnBackFace;
    struct Case {
        const char* name;
        Model model;
        bool lightOn;
        float intensity;
        std::vector<std::pair<int, float>> faceFactors;
    };
    const Case cases[] = {
        {"cube, light off", Model::Cube, false, 1.0f, {{1, 1.0f}, {3, 1.0f}, {5, 1.0f}}},
        {"cube, light on", Model::Cube, true, 1.0f, {{1, 0.288675f}, {3, 0.133631f}, {5, 0.133631f}}},
        {"cube, intensity 2", Model::Cube, true, 2.0f, {{1, 0.57735f}, {3, 0.267261f}, {5, 0.267261f}}},
        {"pyramid, light off", Model::Pyramid, false, 1.0f, {{2, 1.0f}, {3, 1.0f}}},
        {"pyramid, light on", Model::Pyramid, true, 1.0f, {{2, 0.460933f}, {3, 0.217962f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        myLight.on = c.lightOn;
        myLight.intensity = c.intensity;
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        const std::unique_ptr<Shape> shape = makeModel(c.model);
        shape->draw();
        for (const auto& [face, f] : c.faceFactors) {
            SCOPED_TRACE("face " + std::to_string(face));
            const float* rgb = nullptr;
            std::array<float, 3> centre{};
            if (c.model == Model::Cube) {
                const Cube& cube = *static_cast<Cube*>(shape.get());
                rgb = cube.faceColor[face];
                centre = modelCentre(cube.vertex, cube.face[face], 4);
            } else {
                const Pyramid& p = *static_cast<Pyramid*>(shape.get());
                rgb = p.faceColor[face];
                centre = modelCentre(p.vertex, p.face[face], Pyramid::cornerCount(face));
            }
            const Rgb expected = toRgb(rgb[0] * f, rgb[1] * f, rgb[2] * f);
            const Rgb actual = pixelAt(worldPoint(*shape, centre.data()));
            EXPECT_TRUE(nearColor(actual, expected, kColorTolerance)) << actual << " expected " << expected;
        }
    }
}

// With the light off, OpenGL flat shading shows the face colours and smooth
// shading blends the corner colours. The cube's corner colours grow linearly
// with the position, (r, g, b) = ((z + 1) / 2, (x + 1) / 2, (y + 1) / 2) in
// model coordinates, so every point of a face has a known blend.
TEST_F(ModelsGl, OpenGlShadingWithTheLightOff)
{
    cullMode = CullMode::kOwnBackFace;
    Cube cube;
    const float samples[][3] = {{0, 0, 1},       {0.5f, -0.5f, 1}, {-0.6f, 0.6f, 1}, {1, 0, 0},
                                {1, 0.5f, 0.5f}, {0, 1, 0},        {-0.5f, 1, -0.6f}};
    for (int rm : {2, 3}) {
        SCOPED_TRACE("renderMode " + std::to_string(rm));
        renderMode = rm;
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        cube.draw();
        for (const auto& p : samples) {
            SCOPED_TRACE("model point (" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " +
                         std::to_string(p[2]) + ")");
            // The face the point lies on: the coordinate at +1.
            const int face = p[2] == 1 ? 1 : (p[0] == 1 ? 3 : 5);
            const float* flat = cube.faceColor[face];
            const Rgb expected = rm == 2 ? toRgb(flat[0], flat[1], flat[2])
                                         : toRgb((p[2] + 1) / 2, (p[0] + 1) / 2, (p[1] + 1) / 2);
            const Rgb actual = pixelAt(worldPoint(cube, p));
            EXPECT_TRUE(nearColor(actual, expected, kColorTolerance)) << actual << " expected " << expected;
        }
    }

    // A triangle blends its three corners: the centroid of the pyramid's +x
    // side mixes green, blue and magenta equally.
    renderMode = RenderMode::kGLSmooth;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Pyramid pyramid;
    pyramid.translate(-3, 0, 0);
    pyramid.draw();
    const auto centroid = modelCentre(pyramid.vertex, pyramid.face[2], 3);
    const Rgb actual = pixelAt(worldPoint(pyramid, centroid.data()));
    const Rgb expected = toRgb(1.0f / 3, 1.0f / 3, 2.0f / 3);
    EXPECT_TRUE(nearColor(actual, expected, kColorTolerance)) << actual << " expected " << expected;
}

// Wire-frame on screen: only the outline colour and the black background,
// and the inside of a face is not filled.
TEST_F(ModelsGl, WireFramePixels)
{
    renderMode = RenderMode::kWire;
    cullMode = CullMode::kNone;
    struct Case {
        const char* name;
        Model model;
        Rgb outline;
    };
    const Case cases[] = {{"cube", Model::Cube, {255, 255, 255}}, {"pyramid", Model::Pyramid, {255, 255, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        makeModel(c.model)->draw();
        const int lit = countColor(0, 0, kWidth, kHeight, c.outline, 0);
        EXPECT_GT(lit, 500);
        EXPECT_EQ(lit + countColor(0, 0, kWidth, kHeight, {0, 0, 0}, 0), kWidth * kHeight);
    }
    // The centre of the cube's top face stays black.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    cullMode = CullMode::kOwnBackFace;
    Cube cube;
    cube.draw();
    const float top[3] = {0, 0, 1};
    EXPECT_EQ(pixelAt(worldPoint(cube, top)), (Rgb{0, 0, 0}));
}

// ---- Texture mode -----------------------------------------------------------

// Textures 0..6 hold one solid colour each, so a face shows which one it bound.
class TexturedModelsGl : public ModelsGl {
protected:
    static constexpr Rgb kTextureColor[7] = {{255, 128, 0}, {0, 128, 255}, {128, 255, 0}, {255, 0, 128},
                                             {0, 255, 128}, {128, 0, 255}, {64, 192, 192}};

    void SetUp() override
    {
        ModelsGl::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &savedAlignment_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        for (GLuint id = 0; id < 7; ++id) {
            const Rgb c = kTextureColor[id];
            const GLubyte texels[12] = {c.r, c.g, c.b, c.r, c.g, c.b, c.r, c.g, c.b, c.r, c.g, c.b};
            upload(id, texels);
        }
        uploaded_ = true;
    }

    void TearDown() override
    {
        if (uploaded_) {
            const GLuint ids[6] = {1, 2, 3, 4, 5, 6};
            glDeleteTextures(6, ids);
            glBindTexture(GL_TEXTURE_2D, 0);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 0, 0, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
            glPixelStorei(GL_UNPACK_ALIGNMENT, savedAlignment_);
        }
        ModelsGl::TearDown();
    }

    // A 2 x 2 texture under id; texels row by row from t = 0.
    static void upload(GLuint id, const GLubyte* texels)
    {
        glBindTexture(GL_TEXTURE_2D, id);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, texels);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
    }

private:
    GLint savedAlignment_ = 4;
    bool uploaded_ = false;
};

// Each visible face shows its own texture, seen from both sides of the model.
TEST_F(TexturedModelsGl, EveryFaceBindsItsTexture)
{
    renderMode = RenderMode::kTexture;
    cullMode = CullMode::kOwnBackFace;
    struct Case {
        const char* name;
        Model model;
        float eyeOffset[3];
        std::vector<std::pair<int, int>> faceTexture;
    };
    const Case cases[] = {
        {"cube from above", Model::Cube, {5, 5, 10}, {{1, 1}, {3, 6}, {5, 4}}},
        {"cube from below", Model::Cube, {-5, -5, -10}, {{0, 5}, {2, 0}, {4, 3}}},
        {"pyramid from above", Model::Pyramid, {5, 5, 10}, {{2, 2}, {3, 4}}},
        {"pyramid from below", Model::Pyramid, {-8, -8, -4}, {{0, 3}, {1, 0}, {4, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<Shape> shape = makeModel(c.model);
        const float ref[3] = {shape->mc.mat[3], shape->mc.mat[7], shape->mc.mat[11]};
        lookFrom(ref, c.eyeOffset[0], c.eyeOffset[1], c.eyeOffset[2]);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        shape->draw();
        for (const auto& [face, texture] : c.faceTexture) {
            SCOPED_TRACE("face " + std::to_string(face));
            std::array<float, 3> centre{};
            if (c.model == Model::Cube) {
                const Cube& cube = *static_cast<Cube*>(shape.get());
                EXPECT_EQ(cube.textureID[face], texture);
                centre = modelCentre(cube.vertex, cube.face[face], 4);
            } else {
                const Pyramid& p = *static_cast<Pyramid*>(shape.get());
                EXPECT_EQ(p.textureID[face], texture);
                centre = modelCentre(p.vertex, p.face[face], Pyramid::cornerCount(face));
            }
            const Rgb actual = pixelAt(worldPoint(*shape, centre.data()));
            EXPECT_TRUE(nearColor(actual, kTextureColor[texture], kColorTolerance))
                << actual << " expected texture " << texture << " " << kTextureColor[texture];
        }
        EXPECT_EQ(glErrorsClear(), std::vector<unsigned>{});
    }
}

// The texture's corners land where the coordinates put them: on a cube face
// (0, 0) at its first listed corner, then (0, 1), (1, 1), (1, 0); on a pyramid
// side (0.5, 1) at the first corner, (0, 0) at the second and (1, 0) at the apex.
TEST_F(TexturedModelsGl, TextureCoordinatesFollowTheCorners)
{
    // One colour per quarter of the image: (s < 0.5, t < 0.5), (s > 0.5, t < 0.5),
    // (s < 0.5, t > 0.5), (s > 0.5, t > 0.5).
    const Rgb quarter[4] = {{250, 20, 20}, {20, 250, 20}, {20, 20, 250}, {250, 250, 20}};
    const GLubyte texels[12] = {quarter[0].r, quarter[0].g, quarter[0].b, quarter[1].r,
                                quarter[1].g, quarter[1].b, quarter[2].r, quarter[2].g,
                                quarter[2].b, quarter[3].r, quarter[3].g, quarter[3].b};
    auto quarterOf = [&](float s, float t) { return quarter[(s > 0.5f ? 1 : 0) + (t > 0.5f ? 2 : 0)]; };
    renderMode = RenderMode::kTexture;
    cullMode = CullMode::kOwnBackFace;

    // Cube face 1 (texture 1): a point three quarters of the way to each corner.
    upload(1, texels);
    Cube cube;
    cube.draw();
    const float cubeCoords[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE("cube corner " + std::to_string(k));
        const float* v = cube.vertex[cube.face[1][k]];
        const float p[3] = {0.75f * v[0], 0.75f * v[1], 1.0f};
        const Rgb expected = quarterOf(cubeCoords[k][0], cubeCoords[k][1]);
        const Rgb actual = pixelAt(worldPoint(cube, p));
        EXPECT_TRUE(nearColor(actual, expected, kColorTolerance)) << actual << " expected " << expected;
    }

    // Pyramid face 2 (texture 2): points weighted towards each corner.
    upload(2, texels);
    Pyramid pyramid;
    pyramid.translate(-3, 0, 0);
    const float ref[3] = {-3, 0, 0};
    lookFrom(ref, 5, 5, 10);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    pyramid.draw();
    struct Weighted {
        float w[3];   // weights of the first, second and third corner
        float st[2];  // the texture coordinate they blend to
    };
    const Weighted points[] = {
        {{0.7f, 0.25f, 0.05f}, {0.4f, 0.7f}},
        {{0.1f, 0.8f, 0.1f}, {0.15f, 0.1f}},
        {{0.1f, 0.1f, 0.8f}, {0.85f, 0.1f}},
    };
    for (const Weighted& q : points) {
        SCOPED_TRACE("pyramid point weighted " + std::to_string(q.w[0]) + ", " + std::to_string(q.w[1]) +
                     ", " + std::to_string(q.w[2]));
        float p[3] = {0, 0, 0};
        for (int j = 0; j < 3; ++j)
            for (int a = 0; a < 3; ++a)
                p[a] += q.w[j] * pyramid.vertex[pyramid.face[2][j]][a];
        const Rgb expected = quarterOf(q.st[0], q.st[1]);
        const Rgb actual = pixelAt(worldPoint(pyramid, p));
        EXPECT_TRUE(nearColor(actual, expected, kColorTolerance)) << actual << " expected " << expected;
    }
}

// With every face drawn, texture mode switches the depth test on for the cube
// and the pyramid alike, so the nearer face wins whatever the culling.
TEST_F(TexturedModelsGl, DepthTestInTextureMode)
{
    renderMode = RenderMode::kTexture;
    struct Case {
        const char* name;
        Model model;
        int cull;
        int backFace;         // the pixel under this back face's centre ...
        int expectedTexture;  // ... shows this texture
    };
    const Case cases[] = {
        // Behind the centre of the cube's -y side lies its top (texture 1).
        {"cube, all faces", Model::Cube, 0, 4, 1},
        {"cube, GL culling", Model::Cube, 4, 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cullMode = c.cull;
        glDisable(GL_DEPTH_TEST);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        const std::unique_ptr<Shape> shape = makeModel(c.model);
        shape->draw();
        std::array<float, 3> centre{};
        if (c.model == Model::Cube) {
            const Cube& cube = *static_cast<Cube*>(shape.get());
            centre = modelCentre(cube.vertex, cube.face[c.backFace], 4);
        } else {
            const Pyramid& p = *static_cast<Pyramid*>(shape.get());
            centre = modelCentre(p.vertex, p.face[c.backFace], Pyramid::cornerCount(c.backFace));
        }
        const Rgb actual = pixelAt(worldPoint(*shape, centre.data()));
        EXPECT_TRUE(nearColor(actual, kTextureColor[c.expectedTexture], kColorTolerance))
            << actual << " expected texture " << c.expectedTexture;
    }

    // The pyramid's -x side is drawn last; whether GL culls it or not, it no
    // longer covers the front faces before it.
    for (const int cull : {CullMode::kNone, CullMode::kGLBackFaceDepth}) {
        SCOPED_TRACE("pyramid, cullMode " + std::to_string(cull));
        cullMode = cull;
        glDisable(GL_DEPTH_TEST);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        Pyramid pyramid;
        pyramid.translate(-3, 0, 0);
        pyramid.draw();
        const auto centre = modelCentre(pyramid.vertex, pyramid.face[4], 3);
        const Rgb actual = pixelAt(worldPoint(pyramid, centre.data()));
        EXPECT_FALSE(nearColor(actual, kTextureColor[5], kColorTolerance)) << actual;
        EXPECT_TRUE(nearColor(actual, kTextureColor[2], kColorTolerance) ||
                    nearColor(actual, kTextureColor[4], kColorTolerance))
            << actual;
    }
}

// ---- The world --------------------------------------------------------------

std::string lightLine(float x, float y, float z, float intensity)
{
    char buf[128];
    std::snprintf(buf, sizeof buf, "Light position: (%.2f, %.2f, %.2f), Intensity: %.2f\n", x, y, z,
                  intensity);
    return buf;
}

class WorldGl : public ModelsGl {
protected:
    // Draws the world once with the view loaded, as the display callback does,
    // and returns what it printed.
    std::string drawCaptured()
    {
        myCamera.setProjectionMatrix();
        ::testing::internal::CaptureStdout();
        world_.draw();
        return ::testing::internal::GetCapturedStdout();
    }

    // Draws n times; returns everything printed.
    std::string drawTimes(int n)
    {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += drawCaptured();
        return out;
    }

    void SetUp() override
    {
        ModelsGl::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        world_.setLight(&myLight);
        World::frameCount = 0;
    }

    World world_;
};

// The report comes on the first pass through the light set-up and then on
// every 60th; passes without the set-up do not count.
TEST_F(WorldGl, LightReportSchedule)
{
    myLight.on = true;
    renderMode = RenderMode::kGLFlat;
    const std::string line = lightLine(2, 2, 3, 1);

    EXPECT_EQ(drawCaptured(), line);
    EXPECT_EQ(drawTimes(59), "");
    EXPECT_EQ(drawCaptured(), line);  // pass 61

    // Wire-frame and the light switched off pause the count.
    EXPECT_EQ(drawTimes(20), "");
    renderMode = RenderMode::kWire;
    EXPECT_EQ(drawTimes(50), "");
    renderMode = RenderMode::kGLSmooth;
    myLight.on = false;
    EXPECT_EQ(drawTimes(50), "");
    myLight.on = true;
    EXPECT_EQ(drawTimes(39), "");
    EXPECT_EQ(drawCaptured(), line);  // the 121st pass with the set-up
}

TEST_F(WorldGl, LightReportShowsTheCurrentPositionAndIntensity)
{
    myLight.on = true;
    renderMode = RenderMode::kGLSmooth;
    myLight.translate(-3.25f, -1.5f, 1.0f);
    myLight.Increment(-0.5f);
    EXPECT_EQ(drawCaptured(), lightLine(-1.25f, 0.5f, 4.0f, 0.5f));
    EXPECT_EQ(drawCaptured(), "");
}

// Light 0 gets the light's world position through the view (so it is stored
// in eye coordinates) and its intensity as diffuse and specular colour.
TEST_F(WorldGl, LightZeroFollowsTheLight)
{
    myLight.on = true;
    myLight.Increment(-0.3f);
    const float intensity = myLight.intensity;
    for (int rm : {2, 3}) {
        SCOPED_TRACE("renderMode " + std::to_string(rm));
        renderMode = rm;
        // A camera away from its start, so that the view really matters.
        myCamera.reset();
        myCamera.rotate(0, 0, 1, 70.0f * rm);
        myCamera.setProjectionMatrix();
        GLfloat view[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, view);
        const float p[4] = {2, 2, 3, 1};
        float expected[4];
        for (int r = 0; r < 4; ++r)
            expected[r] = view[r] * p[0] + view[4 + r] * p[1] + view[8 + r] * p[2] + view[12 + r] * p[3];

        drawCaptured();

        GLfloat position[4], ambient[4], diffuse[4], specular[4];
        glGetLightfv(GL_LIGHT0, GL_POSITION, position);
        glGetLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
        glGetLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
        glGetLightfv(GL_LIGHT0, GL_SPECULAR, specular);
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(position[k], expected[k], 1e-4f) << "position " << k;
            EXPECT_FLOAT_EQ(ambient[k], k < 3 ? 0.2f : 1.0f) << "ambient " << k;
            EXPECT_FLOAT_EQ(diffuse[k], k < 3 ? intensity : 1.0f) << "diffuse " << k;
            EXPECT_FLOAT_EQ(specular[k], k < 3 ? intensity : 1.0f) << "specular " << k;
        }
        EXPECT_EQ(glErrorsClear(), std::vector<unsigned>{});
    }
}

// Without OpenGL shading, or with the light off, light 0 is left alone,
// nothing is printed and the report's count does not move.
TEST_F(WorldGl, NoLightSetUpOutsideOpenGlShading)
{
    struct Case {
        const char* name;
        bool on;
        int render;
    };
    const Case cases[] = {{"light off, flat", false, 2},     {"light off, smooth", false, 3},
                          {"wire-frame", true, 0},           {"own shading", true, 1},
                          {"fixed lighting entry", true, 4}, {"texture", true, 5}};
    const GLfloat sentinel[4] = {7, 8, 9, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        myLight.on = c.on;
        renderMode = c.render;
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glLightfv(GL_LIGHT0, GL_POSITION, sentinel);
        glLightfv(GL_LIGHT0, GL_DIFFUSE, sentinel);
        glPopMatrix();
        const int countBefore = World::frameCount;

        EXPECT_EQ(drawTimes(3), "");

        EXPECT_EQ(World::frameCount, countBefore);
        GLfloat position[4], diffuse[4];
        glGetLightfv(GL_LIGHT0, GL_POSITION, position);
        glGetLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(position[k], sentinel[k]);
            EXPECT_EQ(diffuse[k], sentinel[k]);
        }
    }
}

// One world pass: the three axes, then the light's sphere when the light is
// on, then the cube, the pyramid and the house (body first from the start eye).
TEST_F(WorldGl, DrawOrder)
{
    renderMode = RenderMode::kFixedLighting;
    cullMode = CullMode::kNone;
    const float red[3] = {1, 0, 0}, green[3] = {0, 1, 0}, blue[3] = {0, 0, 1};
    for (bool lightOn : {false, true}) {
        SCOPED_TRACE(lightOn ? "light on" : "light off");
        myLight.on = lightOn;
        myCamera.setProjectionMatrix();
        const std::vector<FbPrimitive> prims = feedback(GL_3D_COLOR, [&] { world_.draw(); });
        ASSERT_GE(prims.size(), 3u);
        // The axes come first, as three separate lines.
        const float* axisColor[3] = {red, green, blue};
        for (int a = 0; a < 3; ++a) {
            EXPECT_EQ(prims[a].kind(), FbPrimitive::Line);
            EXPECT_TRUE(sameColor(prims[a].vertices[0].color, axisColor[a])) << "axis " << a;
        }
        for (std::size_t k = 3; k < prims.size(); ++k)
            EXPECT_EQ(prims[k].kind(), FbPrimitive::Polygon) << "primitive " << k;

        // The filled faces in drawing order, named by colour.
        std::vector<Rgb> drawn;
        for (const FbFace& f : filledFaces(prims))
            drawn.push_back(toRgb(f.rgb[0], f.rgb[1], f.rgb[2]));
        const Cube cube;
        const Pyramid pyramid;
        std::vector<Rgb> expected;
        if (lightOn)
            expected.push_back({255, 255, 255});   // the light's sphere
        for (int model = 0; model < 4; ++model) {  // cube, pyramid, house body, house roof
            if (model % 2 == 0)
                for (const auto& rgb : cube.faceColor)
                    expected.push_back(toRgb(rgb[0], rgb[1], rgb[2]));
            else
                for (const auto& rgb : pyramid.faceColor)
                    expected.push_back(toRgb(rgb[0], rgb[1], rgb[2]));
        }
        EXPECT_EQ(drawn, expected);
    }
}

}  // namespace
