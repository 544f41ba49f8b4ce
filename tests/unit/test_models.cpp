// The polyhedral models' own arithmetic, with no display: the back-face test,
// the software shade factors, the normals the constructors compute and the
// house's choice of which part to draw first. Cameras and lights are local
// objects, so no global state is touched but the renderer a drawing test
// installs for its own time.

#include "Camera.h"
#include "Cube.h"
#include "FrameInputs.h"
#include "House.h"
#include "Light.h"
#include "Pyramid.h"
#include "RecordingRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace {

// Shade factors lie in (0, 1].
constexpr float kShadeTol = 1e-6f;

// The light where the scene starts it: (2, 2, 3), intensity 1, reflectance 0.5.
Light startLight(bool on = true)
{
    Light l;
    l.on = on;
    return l;
}

// A camera with its default frustum and the eye at e (looking at the origin).
Camera cameraAt(float x, float y, float z)
{
    Camera c;
    c.eye.set(x, y, z);
    c.setViewNorm();
    return c;
}

template <typename Model>
std::set<int> frontFaces(Model& m, int faceCount, Camera& cam)
{
    std::set<int> front;
    for (int i = 0; i < faceCount; ++i)
        if (m.isFrontface(i, cam))
            front.insert(i);
    return front;
}

// ---- Back-face test ---------------------------------------------------------

TEST(BackFaceTest, StartCameraSeesTheExpectedFaces)
{
    Camera cam;  // eye (5, 5, 10)

    Cube cube;
    EXPECT_EQ(frontFaces(cube, 6, cam), (std::set<int>{1, 3, 5}));

    Pyramid pyramid;
    pyramid.translate(-3, 0, 0);
    EXPECT_EQ(frontFaces(pyramid, 5, cam), (std::set<int>{2, 3}));
}

// Moving the eye by t along a face's unit world normal changes d by exactly t,
// so the face must flip from back to front as t crosses -d. This pins the
// value of d itself, not only its sign.
TEST(BackFaceTest, FrontBackBoundarySitsAtTheExpectedDistance)
{
    struct Case {
        const char* name;
        bool pyramid;
        int face;
        float d;      // d at the start eye (5, 5, 10)
        float n[3];   // the face's unit normal in world coordinates
        float slack;  // how precisely d is known
    };
    const float a = 0.894427f, b = 0.447214f;
    const Case cases[] = {
        {"cube face 0", false, 0, -11.0f, {0, 0, -1}, 1e-3f},
        {"cube face 1", false, 1, 9.0f, {0, 0, 1}, 1e-3f},
        {"cube face 2", false, 2, -6.0f, {-1, 0, 0}, 1e-3f},
        {"cube face 3", false, 3, 4.0f, {1, 0, 0}, 1e-3f},
        {"cube face 4", false, 4, -6.0f, {0, -1, 0}, 1e-3f},
        {"cube face 5", false, 5, 4.0f, {0, 1, 0}, 1e-3f},
        // The triangles' centres average three corners, not four.
        {"pyramid face 1", true, 1, -0.447f, {0, -a, b}, 5e-3f},
        {"pyramid face 2", true, 2, 11.180f, {a, 0, b}, 5e-3f},
        {"pyramid face 3", true, 3, 8.497f, {0, a, b}, 5e-3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Cube cube;
        Pyramid pyramid;
        pyramid.translate(-3, 0, 0);
        for (float sign : {-1.0f, 1.0f}) {
            const float t = -c.d + sign * c.slack;
            Camera cam = cameraAt(5 + t * c.n[0], 5 + t * c.n[1], 10 + t * c.n[2]);
            const bool front = c.pyramid ? pyramid.isFrontface(c.face, cam) : cube.isFrontface(c.face, cam);
            EXPECT_EQ(front, sign > 0) << "eye moved by " << t << " along the normal";
        }
    }
}

TEST(BackFaceTest, ModellingMatrixTurnsTheTestedFaces)
{
    Camera cam;
    // A quarter turn about x carries +z to -y and +y to +z.
    Cube cube;
    cube.rotate(1, 0, 0, 90);
    EXPECT_EQ(frontFaces(cube, 6, cam), (std::set<int>{0, 3, 5}));

    // Turned half round about z in place: the -x and -y sides now face the eye.
    Cube moved;
    moved.translate(0, 0, -1);
    moved.rotate(0, 0, -1, 0, 0, 1, 180);
    EXPECT_EQ(frontFaces(moved, 6, cam), (std::set<int>{1, 2, 4}));
}

// The house's parts are tested where the house puts them.
TEST(BackFaceTest, HousePartsAreTestedThroughTheHouseMatrix)
{
    Camera cam;
    House house;
    house.translate(3, 0, 0);
    EXPECT_EQ(frontFaces(*house.cube, 6, cam), (std::set<int>{1, 3, 5}));
    EXPECT_EQ(frontFaces(*house.pyramid, 5, cam), (std::set<int>{2, 3, 4}));

    // Turned half round about its own vertical axis, the house shows its other sides.
    house.rotate(3, 0, 0, 0, 0, 1, 180);
    EXPECT_EQ(frontFaces(*house.cube, 6, cam), (std::set<int>{1, 2, 4}));
    EXPECT_EQ(frontFaces(*house.pyramid, 5, cam), (std::set<int>{1, 2, 4}));
}

// The drawn size is not part of the test: it works on the table coordinates.
TEST(BackFaceTest, ScaleDoesNotEnterTheTest)
{
    Camera cam = cameraAt(5, 5, 1.5f);  // above the plane z = 1, below z = 2
    Cube cube;
    cube.setScale(2.0f);
    EXPECT_TRUE(cube.isFrontface(1, cam));
}

TEST(BackFaceTest, DegenerateCasesAreNotFront)
{
    struct Case {
        const char* name;
        float eye[3];
        bool pyramid;
        int face;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"eye in the plane z = 1 of cube face 1", {5, 5, 1}, false, 1},
        {"eye in the plane x = 1 of cube face 3", {1, 3, 7}, false, 3},
        {"eye in the plane y = -1 of cube face 4", {-4, -1, 2}, false, 4},
        {"eye in the base plane of the pyramid", {3, 4, -1}, true, 0},
        {"eye not a number", {nan, 5, 10}, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Cube cube;
        Pyramid pyramid;
        Camera cam = cameraAt(c.eye[0], c.eye[1], c.eye[2]);
        EXPECT_FALSE(c.pyramid ? pyramid.isFrontface(c.face, cam) : cube.isFrontface(c.face, cam));
    }

    // A modelling matrix that collapses every normal leaves no front face.
    Camera cam;
    Cube flat;
    flat.mc.mat[0] = flat.mc.mat[5] = flat.mc.mat[10] = 0.0f;
    EXPECT_TRUE(frontFaces(flat, 6, cam).empty());
}

// ---- Software shading -------------------------------------------------------

TEST(FaceShade, CubeAtOriginUnderTheStartLight)
{
    Light light = startLight();
    Cube cube;
    // Face 1 sees the light at cos = 1/sqrt(3); faces 3 and 5 at 1/sqrt(14);
    // the others are turned away.
    const float expected[6] = {0.1f, 0.288675f, 0.1f, 0.133631f, 0.1f, 0.133631f};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        if (expected[i] == 0.1f)
            EXPECT_EQ(cube.getFaceShade(i, light), 0.1f);  // the floor is exact
        else
            EXPECT_NEAR(cube.getFaceShade(i, light), expected[i], kShadeTol);
    }
    light.intensity = 2.0f;
    EXPECT_NEAR(cube.getFaceShade(1, light), 0.57735f, kShadeTol);
    light.intensity = 1.0f;
    light.reflectance = 0.25f;
    EXPECT_NEAR(cube.getFaceShade(1, light), 0.1443375f, kShadeTol);
}

TEST(FaceShade, PyramidAtItsPlaceUnderTheStartLight)
{
    Light light = startLight();
    Pyramid pyramid;
    pyramid.translate(-3, 0, 0);
    const float expected[5] = {0.1f, 0.1f, 0.460933f, 0.217962f, 0.1f};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(pyramid.getFaceShade(i, light), expected[i], kShadeTol);
    }
}

TEST(FaceShade, FollowsTheModellingMatrix)
{
    Light light = startLight();
    const float rotated[6] = {0.133631f, 0.1f, 0.1f, 0.133631f, 0.1f, 0.288675f};
    // The +y side turned up by a quarter turn about x sits where face 1 was.
    Cube turned;
    turned.rotate(1, 0, 0, 90);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(turned.getFaceShade(i, light), rotated[i], kShadeTol);
    }

    // Doubling the matrix moves face 1's centre to (0, 0, 2) but the normal is
    // renormalised: cos = 1/3.
    Cube doubled;
    doubled.mc.mat[0] = doubled.mc.mat[5] = doubled.mc.mat[10] = 2.0f;
    EXPECT_NEAR(doubled.getFaceShade(1, light), 0.5f / 3.0f, kShadeTol);
}

// The house's parts are shaded where the house puts them: each part's factors are those of a
// lone model whose matrix is the house's matrix times the part's own. The house's scale is not
// applied, as for any model.
TEST(FaceShade, HousePartsAreShadedThroughTheHouseMatrix)
{
    Light light = startLight();
    struct Place {
        const char* name;
        void (*apply)(House&);
    };
    const Place places[] = {
        {"at (3, 0, 0)", [](House& h) { h.translate(3, 0, 0); }},
        {"turned and moved",
         [](House& h) {
             h.rotate(0, 0, 1, 135);
             h.translate(-2, 4, 1);
         }},
        {"at (3, 0, 0) and scaled",
         [](House& h) {
             h.translate(3, 0, 0);
             h.setScale(3.0f);
         }},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.name);
        House house;
        p.apply(house);
        Cube body;
        body.mc = house.cube->mc;
        body.mc.matrixPreMultiply(&house.mc);
        Pyramid roof;
        roof.mc = house.pyramid->mc;
        roof.mc.matrixPreMultiply(&house.mc);
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(house.cube->getFaceShade(i, light), body.getFaceShade(i, light), kShadeTol)
                << "body face " << i;
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(house.pyramid->getFaceShade(i, light), roof.getFaceShade(i, light), kShadeTol)
                << "roof face " << i;
    }

    // At (3, 0, 0) under the start light the body's side x = +1 is turned away from the light
    // (a cube at the origin would have it lit at 0.133631); the top, hidden under the roof,
    // sees the light at cos = 2/3 and the side y = +1 at 1/sqrt(11).
    House house;
    house.translate(3, 0, 0);
    const float expected[6] = {0.1f, 1.0f / 3.0f, 0.1f, 0.1f, 0.1f, 0.150756f};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(house.cube->getFaceShade(i, light), expected[i], kShadeTol) << "body face " << i;
}

// Degenerate geometry takes the floor with no division by zero.
TEST(FaceShade, DegenerateGeometryGivesTheFloor)
{
    Cube cube;
    Light atFaceCentre = startLight();
    atFaceCentre.mc.mat[3] = 0;
    atFaceCentre.mc.mat[7] = 0;
    atFaceCentre.mc.mat[11] = 1;  // the centre of cube face 1
    EXPECT_EQ(cube.getFaceShade(1, atFaceCentre), 0.1f);

    Pyramid pyramid;
    Light atBaseCentre = atFaceCentre;
    atBaseCentre.mc.mat[11] = -1;  // the centre of the pyramid's base
    EXPECT_EQ(pyramid.getFaceShade(0, atBaseCentre), 0.1f);

    // A modelling matrix that collapses every normal.
    Light light = startLight();
    Cube collapsed;
    collapsed.mc.mat[0] = collapsed.mc.mat[5] = collapsed.mc.mat[10] = 0.0f;
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(collapsed.getFaceShade(i, light), 0.1f) << "face " << i;
}

TEST(FaceShade, LightOffGivesExactlyOneWhateverTheGeometry)
{
    Light light = startLight(false);
    Cube cube;
    Cube collapsed;
    collapsed.mc.mat[0] = collapsed.mc.mat[5] = collapsed.mc.mat[10] = 0.0f;
    Pyramid pyramid;
    pyramid.translate(-3, 0, 0);
    light.mc.mat[3] = light.mc.mat[7] = 0;
    light.mc.mat[11] = 1;  // even at a face centre
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cube.getFaceShade(i, light), 1.0f);
        EXPECT_EQ(collapsed.getFaceShade(i, light), 1.0f);
    }
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(pyramid.getFaceShade(i, light), 1.0f);
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(cube.getVertexShade(k, light), 1.0f);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(pyramid.getVertexShade(k, light), 1.0f);
}

// The own constant shading of a drawn face reads the frame's inputs alone: a face drawn with a
// hand-made set of inputs is shaded by the light those inputs describe (place, intensity,
// reflectance, switch), as getFaceShade shades it under a light with the same facts, and by no
// other light.
TEST(FaceShade, DrawnFacesAreShadedByTheInputsLight)
{
    struct Case {
        const char* name;
        bool on;
        float place[3];
        float intensity;
        float reflectance;
    };
    const Case cases[] = {
        {"the start light", true, {2.0f, 2.0f, 3.0f}, 1.0f, 0.5f},
        {"low and bright", true, {-4.0f, 1.0f, -0.5f}, 1.75f, 0.8f},
        {"switched off", false, {2.0f, 2.0f, 3.0f}, 1.0f, 0.5f},
    };
    Cube cube;
    cube.rotate(0.0f, 0.0f, 1.0f, 30.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameInputs in;
        in.renderMode = RenderMode::kOwnConstant;
        in.lightOn = c.on;
        Light light;
        light.on = c.on;
        light.intensity = c.intensity;
        light.reflectance = c.reflectance;
        light.mc.mat[3] = c.place[0];
        light.mc.mat[7] = c.place[1];
        light.mc.mat[11] = c.place[2];
        for (int k = 0; k < 3; ++k)
            in.lightPosition[k] = c.place[k];
        in.lightIntensity = c.intensity;
        in.lightReflectance = c.reflectance;

        RecordingRenderer rec;
        setRenderer(&rec);
        cube.draw(in);
        setRenderer(nullptr);

        const std::vector<Recorded> faces = rec.calls(Call::kPrimitive);
        ASSERT_EQ(faces.size(), 6u);
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE("face " + std::to_string(i));
            ASSERT_TRUE(faces[i].hasColor);
            const float shade = cube.getFaceShade(i, light);
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(faces[i].color[k], cube.faceColor[i][k] * shade);
        }
    }
}

TEST(VertexShade, CornerUsesItsOwnPositionAndNormal)
{
    Light light = startLight();
    Cube cube;
    Pyramid pyramid;
    pyramid.translate(-3, 0, 0);
    struct Case {
        const char* name;
        float actual;
        float expected;
    };
    const Case cases[] = {
        // Corner (1, 1, 1), normal along (1, 1, 1), light direction (1, 1, 2).
        {"cube corner 6", cube.getVertexShade(6, light), 0.5f * 4.0f / std::sqrt(18.0f)},
        {"cube corner 0 turned away", cube.getVertexShade(0, light), 0.1f},
        {"cube corner 2 turned away", cube.getVertexShade(2, light), 0.1f},
        // The apex at (-3, 0, 1) looks straight up; the light lies along (5, 2, 2).
        {"pyramid apex", pyramid.getVertexShade(4, light), 0.5f * 2.0f / std::sqrt(33.0f)},
        {"pyramid corner 0 turned away", pyramid.getVertexShade(0, light), 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.actual, c.expected, kShadeTol);
    }
}

// ---- Normals computed by the constructors ---------------------------------

TEST(ModelNormals, PyramidFaceNormals)
{
    Pyramid p;
    const float a = 0.894427f, b = 0.447214f;
    const float expected[5][3] = {{0, 0, -1}, {0, -a, b}, {a, 0, b}, {0, a, b}, {-a, 0, b}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const float* n = p.faceNormal[i];
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(n[c], expected[i][c], kShadeTol);
        EXPECT_NEAR(std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]), 1.0f, kShadeTol);
    }
}

TEST(ModelNormals, PyramidCornerNormals)
{
    Pyramid p;
    const float a = 0.704657f, b = 0.083173f;
    const float expected[4][3] = {{-a, -a, -b}, {a, -a, -b}, {a, a, -b}, {-a, a, -b}};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(p.vertexNormal[k][c], expected[k][c], kShadeTol);
    }
    // The four sides cancel sideways, so the apex normal is exact.
    EXPECT_EQ(p.vertexNormal[4][0], 0.0f);
    EXPECT_EQ(p.vertexNormal[4][1], 0.0f);
    EXPECT_EQ(p.vertexNormal[4][2], 1.0f);
}

TEST(ModelNormals, CubeCornerNormalsPointThroughTheCorners)
{
    Cube cube;
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        for (int c = 0; c < 3; ++c)
            EXPECT_FLOAT_EQ(cube.vertexNormal[k][c], std::copysign(0.57735026f, cube.vertex[k][c]));
    }
}

// ---- House ------------------------------------------------------------------

TEST(HouseModel, NewHouseHoldsBodyAndRoofOnIt)
{
    House house;
    ASSERT_NE(house.cube, nullptr);
    ASSERT_NE(house.pyramid, nullptr);
    EXPECT_FLOAT_EQ(house.s, 0.8f);
    EXPECT_EQ(house.cube->pmc, &house.mc);
    EXPECT_EQ(house.pyramid->pmc, &house.mc);
    EXPECT_EQ(house.cube->s, 1.0f);
    EXPECT_EQ(house.pyramid->s, 1.0f);
    for (int e = 0; e < 16; ++e) {
        const float identity = (e % 5 == 0) ? 1.0f : 0.0f;
        EXPECT_EQ(house.cube->mc.mat[e], identity) << "body element " << e;
        EXPECT_EQ(house.pyramid->mc.mat[e], e == 11 ? 2.0f : identity) << "roof element " << e;
    }
}

TEST(HouseModel, TransformsMoveTheHouseNotItsParts)
{
    House house;
    house.translate(3, 0, 0);
    house.rotate(0, 0, 1, 30);
    EXPECT_EQ(house.cube->mc.mat[3], 0.0f);
    EXPECT_EQ(house.pyramid->mc.mat[11], 2.0f);
    EXPECT_EQ(house.pyramid->mc.mat[3], 0.0f);
    EXPECT_EQ(house.cube->pmc, &house.mc);
}

TEST(HouseModel, FartherPartIsDrawnFirst)
{
    struct Case {
        const char* name;
        void (*place)(House&);
        float eye[3];
        bool bodyFirst;
    };
    const Case cases[] = {
        // dc = 129, dp = 93.
        {"start eye", [](House& h) { h.translate(3, 0, 0); }, {5, 5, 10}, true},
        // dc = 100, dp = 144.
        {"eye below", [](House& h) { h.translate(3, 0, 0); }, {3, 0, -10}, false},
        // Level with the middle of the two origins: dc = dp = 30.
        {"tie draws the roof first", [](House& h) { h.translate(3, 0, 0); }, {5, 5, 1}, false},
        // Upside down the roof hangs at z = -2, farther from an eye above.
        {"upside down",
         [](House& h) {
             h.rotate(1, 0, 0, 180);
             h.translate(3, 0, 0);
         },
         {5, 5, 10},
         false},
        // The order uses the unscaled positions: the roof's origin is still 2
        // above the body's, so an eye at z = 1 is still a tie.
        {"scale ignored",
         [](House& h) {
             h.translate(3, 0, 0);
             h.setScale(0.3f);
         },
         {3, 0, 1},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        House house;
        c.place(house);
        EXPECT_EQ(house.bodyIsFarther(c.eye), c.bodyFirst);
    }
}

}  // namespace
