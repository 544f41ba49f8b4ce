// What the frame's drawings ask of the renderer, recorded without a display: the order in which
// the world, the house and each scene draw their things, the faces the program's own back-face
// test lets through, the style each drawing is drawn in, and the lasting state the menu
// commands leave. Matrices handed to the renderer are column-major.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Camera.h"
#include "Cube.h"
#include "DrawStyle.h"
#include "FrameInputs.h"
#include "House.h"
#include "Korvath.h"
#include "Menu.h"
#include "Modes.h"
#include "RecordingRenderer.h"
#include "Solar.h"
#include "Sphere.h"
#include "World.h"

namespace {

// The things a frame is made of, told apart by what they draw.
enum class Thing {
    kAxes,           // the world's axes: one set of lines, six corners
    kMarker,         // the light's marker: a 10 x 10 sphere of the light's size
    kLightFeed,      // light 0 fed from the scene's light, for good
    kCube,           // the model at x = 0
    kPyramid,        // the model at x = -3
    kHouseBody,      // the house's part at its origin
    kHouseRoof,      // the house's part above it
    kSphere,         // a body of the solar system
    kSurface,        // the surface of revolution (drawn at a hundredth of its scale)
    kView2DAxes,     // the 2-D view's axes: one set of lines, four corners
    kControlPoints,  // points
    kCurve,          // a line strip
    kOther,
};

const char* thingName(Thing t)
{
    switch (t) {
    case Thing::kAxes:
        return "axes";
    case Thing::kMarker:
        return "marker";
    case Thing::kLightFeed:
        return "light feed";
    case Thing::kCube:
        return "cube";
    case Thing::kPyramid:
        return "pyramid";
    case Thing::kHouseBody:
        return "house body";
    case Thing::kHouseRoof:
        return "house roof";
    case Thing::kSphere:
        return "sphere";
    case Thing::kSurface:
        return "surface";
    case Thing::kView2DAxes:
        return "2-D axes";
    case Thing::kControlPoints:
        return "control points";
    case Thing::kCurve:
        return "curve";
    case Thing::kOther:
        return "something else";
    }
    return "?";
}

std::string names(const std::vector<Thing>& things)
{
    std::string out;
    for (Thing t : things)
        out += std::string(out.empty() ? "" : ", ") + thingName(t);
    return out;
}

// The kind of drawing whose style a thing is drawn in.
DrawKind kindOf(Thing t)
{
    switch (t) {
    case Thing::kAxes:
        return DrawKind::kAxes;
    case Thing::kMarker:
        return DrawKind::kMarker;
    case Thing::kSphere:
        return DrawKind::kSphere;
    case Thing::kSurface:
        return DrawKind::kSurface;
    case Thing::kView2DAxes:
    case Thing::kControlPoints:
    case Thing::kCurve:
        return DrawKind::kView2D;
    default:
        return DrawKind::kModel;
    }
}

// Where a primitive's model matrix puts its model origin, and how much it scales.
void originOf(const ColumnMatrix& m, float out[3])
{
    const float zero[3] = {0.0f, 0.0f, 0.0f};
    m.apply(zero, out);
}
float scaleOf(const ColumnMatrix& m)
{
    return std::sqrt(m.m[0] * m.m[0] + m.m[1] * m.m[1] + m.m[2] * m.m[2]);
}

Thing classify(const RecordedScope& scope)
{
    if (scope.drawn.empty())
        return Thing::kOther;
    const Recorded& first = scope.drawn.front();
    if (first.call == Call::kSphere) {
        const bool marker =
            first.args[0] == double(myLight.size) && first.args[1] == 10 && first.args[2] == 10;
        return marker ? Thing::kMarker : Thing::kSphere;
    }
    switch (first.kind) {
    case PrimitiveKind::kLines:
        if (first.corners.size() == 6)
            return Thing::kAxes;
        return first.corners.size() == 4 ? Thing::kView2DAxes : Thing::kOther;
    case PrimitiveKind::kPoints:
        return Thing::kControlPoints;
    case PrimitiveKind::kLineStrip:
        return Thing::kCurve;
    default:
        break;
    }
    if (scaleOf(first.matrix) < 0.1f)
        return Thing::kSurface;
    float o[3];
    originOf(first.matrix, o);
    if (o[0] < -1.5f)
        return Thing::kPyramid;
    if (o[0] > 1.5f)
        return o[2] > 0.5f ? Thing::kHouseRoof : Thing::kHouseBody;
    return Thing::kCube;
}

// The things in the order they were drawn, with each drawing's scope.
struct Drawn {
    Thing thing;
    RecordedScope scope;
};

std::vector<Drawn> drawnThings(const RecordingRenderer& rec)
{
    std::vector<Drawn> out;
    const std::vector<RecordedScope> scopes = rec.scopes();
    std::size_t next = 0;
    const std::vector<Recorded>& record = rec.record();
    for (std::size_t i = 0; i < record.size(); ++i) {
        if (next < scopes.size() && i == scopes[next].begin) {
            out.push_back({classify(scopes[next]), scopes[next]});
            i = scopes[next].end;
            ++next;
            continue;
        }
        const Recorded& r = record[i];
        if (r.call == Call::kApply && r.depth == 0 && r.style.lightFeed == DrawStyle::LightFeed::kSceneLight)
            out.push_back({Thing::kLightFeed, RecordedScope{}});
        else if (r.call == Call::kPrimitive || r.call == Call::kSphere)
            out.push_back({Thing::kOther, RecordedScope{}});  // drawn outside any style scope
    }
    return out;
}

std::vector<Thing> thingsOf(const std::vector<Drawn>& drawn)
{
    std::vector<Thing> out;
    for (const Drawn& d : drawn)
        out.push_back(d.thing);
    return out;
}

// Each drawing applies its style first thing in its scope, and puts back every matrix it pushed
// before the scope ends; the record as a whole leaves nothing open.
void expectScopesWellFormed(const RecordingRenderer& rec)
{
    const std::vector<Recorded>& record = rec.record();
    for (const RecordedScope& scope : rec.scopes()) {
        ASSERT_LT(scope.end, record.size()) << "a style scope is left open";
        ASSERT_LT(scope.begin + 1, scope.end);
        EXPECT_EQ(record[scope.begin + 1].call, Call::kApply)
            << "the style comes before the drawing's matrices and primitives";
        int pushed = 0;
        for (std::size_t i = scope.begin; i < scope.end; ++i) {
            pushed += record[i].call == Call::kPushMatrix ? 1 : 0;
            pushed -= record[i].call == Call::kPopMatrix ? 1 : 0;
            EXPECT_GE(pushed, 0) << "a matrix popped that the scope did not push";
        }
        EXPECT_EQ(pushed, 0) << "the scope ends with its matrices put back";
    }
    EXPECT_EQ(rec.depth(), 0);
    EXPECT_EQ(rec.matrixDepth(), 0);
    EXPECT_EQ(rec.unmatched(), 0);
}

Cube& theCube() { return *dynamic_cast<Cube*>(myWorld.searchById(ObjectEntry::kCube)); }
House& theHouse() { return *dynamic_cast<House*>(myWorld.searchById(ObjectEntry::kHouse)); }

// Every test starts from a menu Reset with the light attached and the frame's inputs read from
// the globals, records what it draws, and leaves the scene as Reset leaves it.
class DrawingOrderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedCsType = csType;
        savedTransType = transType;
        savedReportsLight = World::reportsLight;
        // The world's console report of the light is not what these tests look at.
        World::reportsLight = false;
        mainMenu(MainEntry::kReset);
        useStateInputs();
        myWorld.setLight(&myLight);
        rec().clear();
    }

    void TearDown() override
    {
        mainMenu(MainEntry::kReset);
        myCamera.reset();
        csType = savedCsType;
        transType = savedTransType;
        World::reportsLight = savedReportsLight;
    }

    RecordingRenderer& rec() { return recording.recorder; }

    void setModes(int mode, int cull, bool lightOn)
    {
        renderMode = mode;
        cullMode = cull;
        myLight.on = lightOn;
    }

    // A curve of four control points, its points and the surface swept from it.
    static void makeCurveAndSurface()
    {
        for (Point p : {Point(-100, -150, 0), Point(120, -60, 0), Point(40, 80, 0), Point(-30, 160, 0)})
            myBezier.addCtrlPt(p);
        myBezier.computeBezCurvePts();
        myRBM.RotateCurve();
    }

    RecordingScope recording;
    int savedCsType = 0;
    int savedTransType = 0;
    bool savedReportsLight = true;
};

using Things = std::vector<Thing>;

// The world: its axes, the light's marker while the light is on, light 0 fed only while
// OpenGL lighting is active, then the cube, the pyramid and the house (body first from the
// start camera, which is farther from the body).
TEST_F(DrawingOrderTest, WorldDrawsAxesMarkerFeedThenTheModels)
{
    struct Row {
        int mode;
        int cull;
        bool lightOn;
        Things expected;
    };
    const Things models = {Thing::kCube, Thing::kPyramid, Thing::kHouseBody, Thing::kHouseRoof};
    auto with = [&models](Things head) {
        head.insert(head.end(), models.begin(), models.end());
        return head;
    };
    const Row rows[] = {
        {RenderMode::kWire, CullMode::kNone, false, with({Thing::kAxes})},
        {RenderMode::kWire, CullMode::kNone, true, with({Thing::kAxes, Thing::kMarker})},
        {RenderMode::kGLFlat, CullMode::kNone, true, with({Thing::kAxes, Thing::kMarker, Thing::kLightFeed})},
        {RenderMode::kGLSmooth, CullMode::kGLBackFaceDepth, true,
         with({Thing::kAxes, Thing::kMarker, Thing::kLightFeed})},
        {RenderMode::kGLSmooth, CullMode::kNone, false, with({Thing::kAxes})},
        {RenderMode::kFixedLighting, CullMode::kNone, true, with({Thing::kAxes, Thing::kMarker})},
        {RenderMode::kTexture, CullMode::kOwnBackFace, true, with({Thing::kAxes, Thing::kMarker})},
    };
    for (const Row& row : rows) {
        std::ostringstream name;
        name << "render mode " << row.mode << ", cull mode " << row.cull << ", light " << row.lightOn;
        SCOPED_TRACE(name.str());
        setModes(row.mode, row.cull, row.lightOn);
        rec().clear();
        const FrameInputs in = stateFrameInputs();
        myWorld.draw(in);
        const std::vector<Drawn> drawn = drawnThings(rec());
        EXPECT_EQ(names(thingsOf(drawn)), names(row.expected));
        for (const Drawn& d : drawn)
            if (d.thing == Thing::kLightFeed) {
                const std::vector<DrawStyle> lasting = rec().lastingStyles();
                ASSERT_EQ(lasting.size(), 1u) << "the world changes nothing else for good";
                for (int i = 0; i < 3; ++i)
                    EXPECT_EQ(lasting[0].lightPosition[i], in.lightPosition[i]);
                EXPECT_EQ(lasting[0].lightIntensity, in.lightIntensity);
            }
        expectScopesWellFormed(rec());
    }
}

// The house draws the part farther from the eye first, judged by the parts' unscaled places in
// the world (body at the house's origin, roof 2 above it); the roof first on a tie.
TEST_F(DrawingOrderTest, HousePartsFartherFirstRoofFirstOnATie)
{
    struct Row {
        const char* name;
        float eye[3];
        Thing first;
        Thing second;
    };
    // The house stands at (3, 0, 0): body origin (3, 0, 0), roof origin (3, 0, 2).
    const Row rows[] = {
        {"the start camera, above", {5.0f, 5.0f, 10.0f}, Thing::kHouseBody, Thing::kHouseRoof},
        {"below, looking up", {5.0f, 5.0f, -10.0f}, Thing::kHouseRoof, Thing::kHouseBody},
        {"level with the middle: a tie", {5.0f, 5.0f, 1.0f}, Thing::kHouseRoof, Thing::kHouseBody},
        {"a little above the middle", {5.0f, 5.0f, 1.25f}, Thing::kHouseBody, Thing::kHouseRoof},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FrameInputs in = stateFrameInputs();
        for (int i = 0; i < 3; ++i)
            in.eye[i] = row.eye[i];
        rec().clear();
        theHouse().draw(in);
        const std::vector<Drawn> drawn = drawnThings(rec());
        EXPECT_EQ(names(thingsOf(drawn)), names({row.first, row.second}));
        expectScopesWellFormed(rec());
    }
}

// A cube face as drawn: the direction of its outward normal in the world, as the nearest axis
// (+x 0, -x 1, +y 2, -y 3, +z 4, -z 5), and its centre in the world.
struct WorldFace {
    int axis;
    float centre[3];
};

WorldFace worldFace(const Recorded& face)
{
    float model[3] = {0, 0, 0};
    for (const Vertex& v : face.corners)
        for (int c = 0; c < 3; ++c)
            model[c] += v.position[c] / static_cast<float>(face.corners.size());
    WorldFace out{};
    face.matrix.apply(model, out.centre);
    float origin[3];
    originOf(face.matrix, origin);
    int best = 0;
    float bestValue = 0.0f;
    for (int c = 0; c < 3; ++c) {
        const float d = out.centre[c] - origin[c];
        if (std::fabs(d) > std::fabs(bestValue)) {
            bestValue = d;
            best = 2 * c + (d < 0 ? 1 : 0);
        }
    }
    out.axis = best;
    return out;
}

// The faces the own back-face test draws are exactly those whose outward normal points
// towards the eye, wherever the cube is turned, and exactly those isFrontface names.
TEST_F(DrawingOrderTest, OwnBackFaceTestDrawsTheFacesTowardsTheEye)
{
    struct Row {
        const char* name;
        float turnAboutZ;
        float eye[3];
        std::set<int> expectedAxes;  // +x 0, -x 1, +y 2, -y 3, +z 4, -z 5
    };
    const Row rows[] = {
        {"start camera", 0.0f, {5.0f, 5.0f, 10.0f}, {0, 2, 4}},
        {"from behind, below", 0.0f, {-8.0f, 3.0f, -6.0f}, {1, 2, 5}},
        {"from the side, cube turned", 90.0f, {0.2f, -9.0f, 0.3f}, {3}},
        {"start camera, cube turned", 90.0f, {5.0f, 5.0f, 10.0f}, {0, 2, 4}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Cube& cube = theCube();
        cube.reset();
        if (row.turnAboutZ != 0.0f)
            cube.rotate(0.0f, 0.0f, 1.0f, row.turnAboutZ);
        Camera camera = myCamera;
        camera.eye = Point(row.eye[0], row.eye[1], row.eye[2]);
        FrameInputs in = stateFrameInputs();
        for (int i = 0; i < 3; ++i)
            in.eye[i] = row.eye[i];

        // Every face, to see where each lies in the world.
        in.cullMode = CullMode::kNone;
        rec().clear();
        cube.draw(in);
        const std::vector<Recorded> all = rec().calls(Call::kPrimitive);
        ASSERT_EQ(all.size(), 6u);
        std::set<int> towardsEye;
        for (const Recorded& face : all) {
            const WorldFace w = worldFace(face);
            const int c = w.axis / 2;
            const float normal = (w.axis % 2 == 0) ? 1.0f : -1.0f;
            if ((row.eye[c] - w.centre[c]) * normal > 0.0f)
                towardsEye.insert(w.axis);
        }
        EXPECT_EQ(towardsEye, row.expectedAxes) << "the row's own expectation";

        in.cullMode = CullMode::kOwnBackFace;
        rec().clear();
        cube.draw(in);
        std::set<int> drawnAxes;
        std::set<std::vector<float>> drawnCorners;
        for (const Recorded& face : rec().calls(Call::kPrimitive)) {
            EXPECT_TRUE(drawnAxes.insert(worldFace(face).axis).second) << "a face drawn twice";
            std::vector<float> corners;
            for (const Vertex& v : face.corners)
                corners.insert(corners.end(), v.position, v.position + 3);
            drawnCorners.insert(corners);
        }
        EXPECT_EQ(drawnAxes, row.expectedAxes);

        // The same faces as the public test names.
        std::set<std::vector<float>> frontCorners;
        for (int i = 0; i < 6; ++i)
            if (cube.isFrontface(i, camera)) {
                std::vector<float> corners;
                for (int k = 0; k < 4; ++k)
                    corners.insert(corners.end(), cube.vertex[cube.face[i][k]],
                                   cube.vertex[cube.face[i][k]] + 3);
                frontCorners.insert(corners);
            }
        EXPECT_EQ(drawnCorners, frontCorners);
    }
    theCube().reset();
}

// Each drawing is drawn in the style styleFor gives its kind under the frame's inputs, and
// sends what that style says: the primitive kind, normals, colours, image coordinates and
// image of a model face; the form, colour and image of a sphere.
TEST_F(DrawingOrderTest, EachDrawingAsksForItsKindsStyle)
{
    makeCurveAndSurface();
    constexpr int kModes[] = {RenderMode::kWire,     RenderMode::kOwnConstant,   RenderMode::kGLFlat,
                              RenderMode::kGLSmooth, RenderMode::kFixedLighting, RenderMode::kTexture};
    struct Culling {
        int cull;
        bool lightOn;
    };
    constexpr Culling kCullings[] = {
        {CullMode::kNone, true}, {CullMode::kOwnBackFace, false}, {CullMode::kGLBackFaceDepth, true}};
    for (int mode : kModes)
        for (const Culling& c : kCullings) {
            std::ostringstream name;
            name << "render mode " << mode << ", cull mode " << c.cull << ", light " << c.lightOn;
            SCOPED_TRACE(name.str());
            setModes(mode, c.cull, c.lightOn);
            const FrameInputs in = stateFrameInputs();
            rec().clear();
            myWorld.draw(in);
            mySolar.draw(in);
            myRBM.draw(in);
            myBezier.display(in);
            std::set<Thing> seen;
            for (const Drawn& d : drawnThings(rec())) {
                if (d.thing == Thing::kLightFeed)
                    continue;
                ASSERT_NE(d.thing, Thing::kOther) << "something drawn that is none of the frame's things";
                seen.insert(d.thing);
                const DrawStyle expected = styleFor(kindOf(d.thing), in);
                EXPECT_TRUE(sameStyle(d.scope.style, expected))
                    << thingName(d.thing) << ": " << styleDifference(d.scope.style, expected);
                for (const Recorded& r : d.scope.drawn) {
                    if (kindOf(d.thing) == DrawKind::kModel) {
                        const bool lines = expected.polygon == DrawStyle::Polygon::kLines;
                        const PrimitiveKind kind = lines                   ? PrimitiveKind::kLineLoop
                                                   : r.corners.size() == 3 ? PrimitiveKind::kTriangles
                                                                           : PrimitiveKind::kPolygon;
                        EXPECT_EQ(r.kind, kind) << thingName(d.thing);
                        EXPECT_EQ(r.parts.normals, expected.normals != DrawStyle::Normals::kNone);
                        EXPECT_EQ(r.parts.cornerColors, expected.colorFrom == DrawStyle::ColorFrom::kCorners);
                        EXPECT_EQ(r.hasColor, expected.colorFrom != DrawStyle::ColorFrom::kCorners);
                        const bool images = expected.texturing == DrawStyle::Texturing::kFaceImage;
                        EXPECT_EQ(r.parts.texCoords, images) << thingName(d.thing);
                        EXPECT_EQ(r.parts.image >= 0, images) << thingName(d.thing);
                        if (expected.colorFrom == DrawStyle::ColorFrom::kWhite) {
                            for (float v : r.color)
                                EXPECT_EQ(v, 1.0f);
                        }
                    }
                    if (d.thing == Thing::kSphere) {
                        const SphereForm form =
                            expected.polygon == DrawStyle::Polygon::kLines             ? SphereForm::kWire
                            : expected.texturing == DrawStyle::Texturing::kSphereImage ? SphereForm::kTextured
                                                                                       : SphereForm::kSolid;
                        EXPECT_EQ(r.form, form);
                        if (form == SphereForm::kTextured) {
                            for (float v : r.color)
                                EXPECT_EQ(v, 1.0f) << "an image shows its own colours";
                        }
                    }
                    if (d.thing == Thing::kSurface) {
                        for (int i = 0; i < 3; ++i)
                            EXPECT_EQ(r.color[i], kSurfaceColor[i]);
                    }
                }
            }
            const std::set<Thing> everyThing = {
                Thing::kAxes,   Thing::kCube,    Thing::kPyramid,    Thing::kHouseBody,     Thing::kHouseRoof,
                Thing::kSphere, Thing::kSurface, Thing::kView2DAxes, Thing::kControlPoints, Thing::kCurve};
            for (Thing t : everyThing)
                EXPECT_EQ(seen.count(t), 1u) << thingName(t) << " drawn";
            expectScopesWellFormed(rec());
        }
}

// Each scene's frame is begun before and ended after everything it draws, loads its view
// before it draws, and draws its things in order.
TEST_F(DrawingOrderTest, DrawFrameOfEachSceneDrawsItsThingsInOrderInOneFrame)
{
    makeCurveAndSurface();
    struct Row {
        const char* name;
        int option;
        int mode;
        bool lightOn;
        Call view;
        Things expected;
    };
    const Row rows[] = {
        {"world",
         DisplayOption::kWorld,
         RenderMode::kGLFlat,
         true,
         Call::kPerspective,
         {Thing::kAxes, Thing::kMarker, Thing::kLightFeed, Thing::kCube, Thing::kPyramid, Thing::kHouseBody,
          Thing::kHouseRoof, Thing::kMarker}},
        {"world, light off",
         DisplayOption::kWorld,
         RenderMode::kGLFlat,
         false,
         Call::kPerspective,
         {Thing::kAxes, Thing::kCube, Thing::kPyramid, Thing::kHouseBody, Thing::kHouseRoof}},
        {"solar system",
         DisplayOption::kSolar,
         RenderMode::kTexture,
         false,
         Call::kPerspective,
         {Thing::kSphere, Thing::kSphere, Thing::kSphere}},
        {"control points",
         DisplayOption::kControlPoints,
         RenderMode::kWire,
         false,
         Call::kOrtho2D,
         {Thing::kView2DAxes, Thing::kControlPoints}},
        {"curve",
         DisplayOption::kCurve,
         RenderMode::kWire,
         false,
         Call::kOrtho2D,
         {Thing::kView2DAxes, Thing::kControlPoints, Thing::kCurve}},
        {"surface",
         DisplayOption::kSurface,
         RenderMode::kGLSmooth,
         true,
         Call::kPerspective,
         {Thing::kAxes, Thing::kLightFeed, Thing::kSurface, Thing::kMarker}},
        {"surface, light off",
         DisplayOption::kSurface,
         RenderMode::kTexture,
         false,
         Call::kPerspective,
         {Thing::kAxes, Thing::kSurface}},
        // Under a render mode no entry gives, the spheres and the surface draw nothing at all.
        {"solar system, a mode no entry gives", DisplayOption::kSolar, 9, false, Call::kPerspective, {}},
        {"surface, a mode no entry gives",
         DisplayOption::kSurface,
         9,
         false,
         Call::kPerspective,
         {Thing::kAxes}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        displayOption = row.option;
        setModes(row.mode, CullMode::kNone, row.lightOn);
        rec().clear();
        drawFrame();
        const std::vector<Recorded>& record = rec().record();
        ASSERT_FALSE(record.empty());
        EXPECT_EQ(record.front().call, Call::kBeginFrame);
        EXPECT_EQ(record.back().call, Call::kEndFrame);
        // The 2-D view clears the window itself as well (the "Get control points" command draws it
        // outside a frame), so its scenes begin twice; nothing is drawn before the last begin.
        const std::size_t begins = row.view == Call::kOrtho2D ? 2 : 1;
        EXPECT_EQ(rec().calls(Call::kBeginFrame).size(), begins);
        EXPECT_EQ(rec().calls(Call::kEndFrame).size(), 1u);
        std::size_t lastBegin = 0;
        for (std::size_t i = 0; i < record.size(); ++i)
            if (record[i].call == Call::kBeginFrame)
                lastBegin = i;
        // The view is loaded before anything is drawn.
        std::size_t firstView = record.size(), firstDrawing = record.size();
        for (std::size_t i = 0; i < record.size(); ++i) {
            if (record[i].call == row.view && firstView == record.size())
                firstView = i;
            if ((record[i].call == Call::kPrimitive || record[i].call == Call::kSphere) &&
                firstDrawing == record.size())
                firstDrawing = i;
        }
        EXPECT_LT(firstView, firstDrawing);
        EXPECT_LT(lastBegin, firstView);
        EXPECT_EQ(names(thingsOf(drawnThings(rec()))), names(row.expected));
        expectScopesWellFormed(rec());
    }
}

// A menu command that changes the drawing state applies its command row once, for good (outside
// any save/restore), from the modes as the command leaves them.
TEST_F(DrawingOrderTest, MenuCommandsApplyTheirRowForGood)
{
    struct Row {
        const char* name;
        void (*handler)(int);
        int entry;
        StateCommand command;
        // The modes before the command, unlike those it chooses.
        int modeBefore;
        int cullBefore;
    };
    const Row rows[] = {
        {"Reset", mainMenu, MainEntry::kReset, StateCommand::kReset, RenderMode::kTexture,
         CullMode::kGLBackFaceDepth},
        {"No culling", cullMenu, CullEntry::kNoCulling, StateCommand::kCulling, RenderMode::kWire,
         CullMode::kGLBackFaceDepth},
        {"My back-face", cullMenu, CullEntry::kMyBackFace, StateCommand::kCulling, RenderMode::kWire,
         CullMode::kGLBackFaceDepth},
        {"OpenGL back-face & depth buffer", cullMenu, CullEntry::kGLBackFaceDepth, StateCommand::kCulling,
         RenderMode::kWire, CullMode::kNone},
        {"No shading", shadeMenu, ShadeEntry::kNoShading, StateCommand::kShading, RenderMode::kTexture,
         CullMode::kNone},
        {"My constant shading", shadeMenu, ShadeEntry::kMyConstant, StateCommand::kShading,
         RenderMode::kTexture, CullMode::kNone},
        {"OpenGL flat shading", shadeMenu, ShadeEntry::kGLFlat, StateCommand::kShading, RenderMode::kTexture,
         CullMode::kNone},
        {"OpenGL smooth shading", shadeMenu, ShadeEntry::kGLSmooth, StateCommand::kShading,
         RenderMode::kTexture, CullMode::kNone},
        {"Texture", shadeMenu, ShadeEntry::kTexture, StateCommand::kShading, RenderMode::kWire,
         CullMode::kNone},
        {"GLSL Phong shading", shadeMenu, ShadeEntry::kGLSLPhong, StateCommand::kShading,
         RenderMode::kTexture, CullMode::kNone},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        setModes(row.modeBefore, row.cullBefore, true);
        // The fixed set-up's light stands where the scene's light stands when it is chosen.
        myLight.translate(0.5f, -1.0f, 0.25f);
        rec().clear();
        row.handler(row.entry);
        const std::vector<Recorded> applies = rec().calls(Call::kApply);
        ASSERT_EQ(applies.size(), 1u);
        EXPECT_EQ(applies[0].depth, 0) << "applied for good, outside any save/restore";
        EXPECT_TRUE(rec().calls(Call::kSaveState).empty());
        const DrawStyle expected = commandStyle(row.command, stateFrameInputs());
        EXPECT_TRUE(sameStyle(applies[0].style, expected)) << styleDifference(applies[0].style, expected);
        EXPECT_TRUE(rec().calls(Call::kPrimitive).empty());
        mainMenu(MainEntry::kReset);
    }
}

// The set-up uploads the checkerboard as image 0 and the six images read at start as 1 to 6, in
// that order, each once and as read; the spheres then name images 2, 3 and 4.
TEST_F(DrawingOrderTest, SetUpUploadsEveryImageOnceInOrder)
{
    const std::filesystem::path previous = std::filesystem::current_path();
    // The images are read relative to the working directory, as the program reads them.
    std::filesystem::current_path(KORVATH_SOURCE_DIR);
    rec().clear();
    setUpScene();
    std::filesystem::current_path(previous);

    const std::vector<Recorded> uploads = rec().calls(Call::kUploadImage);
    ASSERT_EQ(uploads.size(), std::size_t(kTextureCount));
    for (int i = 0; i < kTextureCount; ++i) {
        EXPECT_EQ(uploads[i].image, i);
        EXPECT_EQ(uploads[i].imageRows, pix[i].nRows) << "image " << i;
        EXPECT_EQ(uploads[i].imageCols, pix[i].nCols) << "image " << i;
        EXPECT_GT(pix[i].nRows * pix[i].nCols, 0) << "image " << i << " read";
    }
    EXPECT_EQ(uploads[0].imageRows, 64);
    EXPECT_EQ(uploads[0].imageCols, 64);
    EXPECT_EQ(mySolar.sun->textureID, 2u);
    EXPECT_EQ(mySolar.earth->textureID, 3u);
    EXPECT_EQ(mySolar.moon->textureID, 4u);
    EXPECT_TRUE(rec().calls(Call::kPrimitive).empty());
    EXPECT_TRUE(rec().calls(Call::kSphere).empty());
}

}  // namespace
