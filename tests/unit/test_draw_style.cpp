// The drawing style table, row by row: for each kind of drawing under each render mode, and
// under the culling modes and light switch that change a field, every field of the style it
// is drawn in; the rows of the menu commands that change the drawing state for good; and the
// feeding of the scene's light. The expected rows are written out here in full from the
// program's shading and culling rules, not computed, so that they check the table rather than
// repeat it.

#include <gtest/gtest.h>

#include <iterator>
#include <sstream>
#include <string>

#include "DrawStyle.h"
#include "FrameInputs.h"
#include "Modes.h"
#include "RecordingRenderer.h"

namespace {

using Polygon = DrawStyle::Polygon;
using Shade = DrawStyle::Shade;
using Switch = DrawStyle::Switch;
using Lighting = DrawStyle::Lighting;
using LightFeed = DrawStyle::LightFeed;
using Texturing = DrawStyle::Texturing;
using ColorUse = DrawStyle::ColorUse;
using ColorFrom = DrawStyle::ColorFrom;
using Normals = DrawStyle::Normals;

constexpr Switch kOn = Switch::kOn;
constexpr Switch kOff = Switch::kOff;

// A render mode no command sets.
constexpr int kUnlistedMode = 9;
constexpr int kAllModes[] = {RenderMode::kWire,     RenderMode::kOwnConstant,   RenderMode::kGLFlat,
                             RenderMode::kGLSmooth, RenderMode::kFixedLighting, RenderMode::kTexture,
                             kUnlistedMode};
constexpr int kAllCullModes[] = {CullMode::kNone, CullMode::kOwnBackFace, CullMode::kGLBackFace,
                                 CullMode::kDepthTest, CullMode::kGLBackFaceDepth};
constexpr DrawKind kAllKinds[] = {DrawKind::kModel, DrawKind::kSurface, DrawKind::kSphere,
                                  DrawKind::kAxes,  DrawKind::kMarker,  DrawKind::kView2D};

// The light's facts, each a distinct value, so that a copy from the wrong field shows.
constexpr float kLightPlace[3] = {1.5f, -2.25f, 3.75f};
constexpr float kLightIntensity = 1.25f;

FrameInputs inputs(int mode, int cull, bool lightOn)
{
    FrameInputs in;
    in.renderMode = mode;
    in.cullMode = cull;
    in.lightOn = lightOn;
    for (int i = 0; i < 3; ++i)
        in.lightPosition[i] = kLightPlace[i];
    in.lightIntensity = kLightIntensity;
    return in;
}

std::string kindName(DrawKind kind)
{
    switch (kind) {
    case DrawKind::kModel:
        return "model";
    case DrawKind::kSurface:
        return "surface";
    case DrawKind::kSphere:
        return "sphere";
    case DrawKind::kAxes:
        return "axes";
    case DrawKind::kMarker:
        return "marker";
    case DrawKind::kView2D:
        return "2-D view";
    }
    return "?";
}

std::string caseName(DrawKind kind, int mode, int cull, bool lightOn)
{
    std::ostringstream out;
    out << kindName(kind) << ", render mode " << mode << ", cull mode " << cull << ", light "
        << (lightOn ? "on" : "off");
    return out.str();
}

// One drawing row: the inputs, then every field the style names.
struct DrawingRow {
    DrawKind kind;
    int mode;
    int cull;
    bool lightOn;
    Polygon polygon;
    Shade shade;
    Lighting lighting;
    Switch normalize;
    Switch depthTest;
    Switch cullBack;
    Texturing texturing;
    ColorUse colorUse;
    ColorFrom colorFrom;
    Normals normals;
    bool ownBackFaceTest;
    float shininess;
    // Whether the drawing shows at all.
    bool draws = true;
};

DrawStyle expectedStyle(const DrawingRow& row, float pointSize = 0.0f)
{
    DrawStyle s;
    s.polygon = row.polygon;
    s.shade = row.shade;
    s.lighting = row.lighting;
    s.normalize = row.normalize;
    s.depthTest = row.depthTest;
    s.cullBack = row.cullBack;
    s.texturing = row.texturing;
    s.colorUse = row.colorUse;
    s.colorFrom = row.colorFrom;
    s.normals = row.normals;
    s.ownBackFaceTest = row.ownBackFaceTest;
    s.shininess = row.shininess;
    s.draws = row.draws;
    s.pointSize = pointSize;
    // A drawing feeds no light; the light fields keep their defaults.
    s.lightFeed = LightFeed::kNone;
    return s;
}

void expectRows(const DrawingRow* rows, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) {
        const DrawingRow& row = rows[i];
        const DrawStyle actual = styleFor(row.kind, inputs(row.mode, row.cull, row.lightOn));
        const DrawStyle expected = expectedStyle(row);
        EXPECT_TRUE(sameStyle(actual, expected)) << caseName(row.kind, row.mode, row.cull, row.lightOn)
                                                 << ": " << styleDifference(actual, expected);
    }
}

// Short names for the rows.
constexpr DrawKind M = DrawKind::kModel;
constexpr DrawKind S = DrawKind::kSurface;
constexpr DrawKind B = DrawKind::kSphere;  // a body of the solar system
constexpr int kWire = RenderMode::kWire;
constexpr int kConst = RenderMode::kOwnConstant;
constexpr int kFlat = RenderMode::kGLFlat;
constexpr int kSmooth = RenderMode::kGLSmooth;
constexpr int kFixed = RenderMode::kFixedLighting;
constexpr int kTex = RenderMode::kTexture;
constexpr int cNone = CullMode::kNone;
constexpr int cOwn = CullMode::kOwnBackFace;
constexpr int cBack = CullMode::kGLBackFace;
constexpr int cDepth = CullMode::kDepthTest;
constexpr int cGL = CullMode::kGLBackFaceDepth;
constexpr Polygon pL = Polygon::kLines;
constexpr Polygon pF = Polygon::kFilled;
constexpr Polygon pFB = Polygon::kFilledFrontLinesBack;
constexpr Shade sFl = Shade::kFlat;
constexpr Shade sSm = Shade::kSmooth;
constexpr Lighting lOff = Lighting::kOff;
constexpr Lighting lScene = Lighting::kSceneLight;
constexpr Lighting lFixed = Lighting::kFixedSetUp;
constexpr Texturing tOff = Texturing::kOff;
constexpr Texturing tFace = Texturing::kFaceImage;
constexpr Texturing tSphere = Texturing::kSphereImage;
constexpr Texturing tBound = Texturing::kBoundImage;
constexpr ColorUse uPlain = ColorUse::kPlain;
constexpr ColorUse uMat = ColorUse::kMaterial;
constexpr ColorFrom fOwn = ColorFrom::kOwn;
constexpr ColorFrom fLine = ColorFrom::kOutline;
constexpr ColorFrom fShaded = ColorFrom::kOwnShaded;
constexpr ColorFrom fCorners = ColorFrom::kCorners;
constexpr ColorFrom fWhite = ColorFrom::kWhite;
constexpr Normals nNone = Normals::kNone;
constexpr Normals nFace = Normals::kFace;
constexpr Normals nCorner = Normals::kCorner;

// The cube's, the pyramid's and the house parts' faces.
TEST(DrawStyleTable, ModelRows)
{
    const DrawingRow rows[] = {
        // kind mode  cull  light polygon shade lighting norm depth cull texturing use colour normals own
        // shininess
        {M, kWire, cNone, false, pL, sSm, lOff, kOn, kOff, kOff, tOff, uPlain, fLine, nNone, false, 0},
        {M, kWire, cOwn, true, pL, sSm, lOff, kOn, kOff, kOff, tOff, uPlain, fLine, nNone, true, 0},
        {M, kWire, cGL, true, pL, sSm, lOff, kOn, kOn, kOn, tOff, uPlain, fLine, nNone, false, 0},
        {M, kConst, cNone, true, pF, sSm, lOff, kOn, kOff, kOff, tOff, uPlain, fShaded, nNone, false, 0},
        {M, kConst, cOwn, false, pF, sSm, lOff, kOn, kOff, kOff, tOff, uPlain, fShaded, nNone, true, 0},
        {M, kFlat, cNone, false, pF, sFl, lOff, kOn, kOff, kOff, tOff, uPlain, fOwn, nFace, false, 0},
        {M, kFlat, cNone, true, pF, sFl, lScene, kOn, kOff, kOff, tOff, uMat, fOwn, nFace, false, 50},
        {M, kFlat, cGL, true, pF, sFl, lScene, kOn, kOn, kOn, tOff, uMat, fOwn, nFace, false, 50},
        {M, kSmooth, cNone, false, pF, sSm, lOff, kOn, kOff, kOff, tOff, uPlain, fCorners, nCorner, false, 0},
        {M, kSmooth, cNone, true, pF, sSm, lScene, kOn, kOff, kOff, tOff, uMat, fCorners, nCorner, false, 20},
        {M, kSmooth, cBack, true, pF, sSm, lScene, kOn, kOff, kOn, tOff, uMat, fCorners, nCorner, false, 20},
        {M, kSmooth, cDepth, false, pF, sSm, lOff, kOn, kOn, kOff, tOff, uPlain, fCorners, nCorner, false, 0},
        {M, kSmooth, cOwn, true, pF, sSm, lScene, kOn, kOff, kOff, tOff, uMat, fCorners, nCorner, true, 20},
        // The fixed set-up lights nothing through the model's own style: the models keep
        // their plain colours, which the command's colour material then turns into materials.
        {M, kFixed, cNone, true, pF, sSm, lOff, kOn, kOff, kOff, tOff, uPlain, fOwn, nNone, false, 0},
        {M, kFixed, cGL, false, pF, sSm, lOff, kOn, kOn, kOn, tOff, uPlain, fOwn, nNone, false, 0},
        // Texture mode depth-tests whatever the culling.
        {M, kTex, cNone, false, pF, sSm, lOff, kOn, kOn, kOff, tFace, uPlain, fWhite, nFace, false, 0},
        {M, kTex, cOwn, true, pF, sSm, lOff, kOn, kOn, kOff, tFace, uPlain, fWhite, nFace, true, 0},
        {M, kTex, cGL, true, pF, sSm, lOff, kOn, kOn, kOn, tFace, uPlain, fWhite, nFace, false, 0},
        {M, kUnlistedMode, cNone, true, pF, sSm, lOff, kOn, kOff, kOff, tOff, uPlain, fOwn, nNone, false, 0},
    };
    expectRows(rows, std::size(rows));
}

// The surface of revolution's grid.
TEST(DrawStyleTable, SurfaceRows)
{
    const DrawingRow rows[] = {
        {S, kWire, cNone, false, pL, sSm, lOff, kOff, kOff, kOff, tOff, uPlain, fOwn, nNone, false, 0},
        {S, kWire, cGL, true, pL, sSm, lOff, kOff, kOn, kOn, tOff, uPlain, fOwn, nNone, false, 0},
        // The own back-face test picks model faces only.
        {S, kConst, cOwn, true, pFB, sSm, lOff, kOff, kOff, kOff, tOff, uPlain, fOwn, nCorner, false, 0},
        {S, kFlat, cNone, false, pFB, sFl, lOff, kOff, kOff, kOff, tOff, uPlain, fOwn, nCorner, false, 0},
        {S, kFlat, cNone, true, pFB, sFl, lScene, kOn, kOff, kOff, tOff, uMat, fOwn, nCorner, false, 50},
        {S, kSmooth, cNone, false, pFB, sSm, lOff, kOff, kOff, kOff, tOff, uPlain, fOwn, nCorner, false, 0},
        {S, kSmooth, cBack, true, pFB, sSm, lScene, kOn, kOff, kOn, tOff, uMat, fOwn, nCorner, false, 20},
        // Under "GLSL Phong shading" the surface is lit by the fixed set-up, light on or off.
        {S, kFixed, cNone, false, pFB, sSm, lFixed, kOn, kOff, kOff, tOff, uPlain, fOwn, nCorner, false, 0},
        {S, kFixed, cDepth, true, pFB, sSm, lFixed, kOn, kOn, kOff, tOff, uPlain, fOwn, nCorner, false, 0},
        {S, kTex, cNone, true, pFB, sSm, lOff, kOff, kOn, kOff, tBound, uPlain, fOwn, nCorner, false, 0},
        {S, kTex, cGL, false, pFB, sSm, lOff, kOff, kOn, kOn, tBound, uPlain, fOwn, nCorner, false, 0},
        // A render mode no entry gives: the surface is not drawn.
        {S, kUnlistedMode, cNone, true, pFB, sSm, lOff, kOff, kOff, kOff, tOff, uPlain, fOwn, nCorner, false,
         0, false},
    };
    expectRows(rows, std::size(rows));
}

// The sun, the earth and the moon: never lit; filled spheres always depth-tested.
TEST(DrawStyleTable, SphereRows)
{
    const DrawingRow rows[] = {
        {B, kWire, cNone, false, pL, sSm, lOff, kOff, kOff, kOff, tOff, uPlain, fOwn, nNone, false, 0},
        {B, kWire, cDepth, false, pL, sSm, lOff, kOff, kOn, kOff, tOff, uPlain, fOwn, nNone, false, 0},
        {B, kWire, cGL, true, pL, sSm, lOff, kOff, kOn, kOn, tOff, uPlain, fOwn, nNone, false, 0},
        {B, kConst, cNone, true, pF, sSm, lOff, kOff, kOn, kOff, tOff, uPlain, fOwn, nNone, false, 0},
        {B, kFlat, cNone, true, pF, sSm, lOff, kOff, kOn, kOff, tOff, uPlain, fOwn, nNone, false, 0},
        {B, kSmooth, cBack, false, pF, sSm, lOff, kOff, kOn, kOn, tOff, uPlain, fOwn, nNone, false, 0},
        {B, kFixed, cNone, true, pF, sSm, lOff, kOff, kOn, kOff, tOff, uPlain, fOwn, nNone, false, 0},
        {B, kTex, cNone, false, pF, sSm, lOff, kOff, kOn, kOff, tSphere, uPlain, fWhite, nNone, false, 0},
        {B, kTex, cGL, true, pF, sSm, lOff, kOff, kOn, kOn, tSphere, uPlain, fWhite, nNone, false, 0},
        // A render mode no entry gives: no sphere is drawn.
        {B, kUnlistedMode, cNone, false, pF, sSm, lOff, kOff, kOn, kOff, tOff, uPlain, fOwn, nNone, false, 0,
         false},
    };
    expectRows(rows, std::size(rows));
}

// The axes and the light's marker: unlit and filled in every mode; they take part in the depth
// test and the culling of the solids about them. The 2-D view: nothing of the 3-D frame's
// modes, points 3 pixels wide.
TEST(DrawStyleTable, AxesMarkerAndViewRowsInEveryMode)
{
    struct Row {
        int mode;
        int cull;
        bool lightOn;
        Switch depthTest;
        Switch cullBack;
    };
    const Row rows[] = {
        {kWire, cNone, false, kOff, kOff},
        {kWire, cGL, true, kOn, kOn},
        {kConst, cOwn, true, kOff, kOff},
        {kFlat, cNone, true, kOff, kOff},
        {kFlat, cGL, true, kOn, kOn},
        {kSmooth, cBack, true, kOff, kOn},
        {kSmooth, cDepth, false, kOn, kOff},
        {kFixed, cNone, true, kOff, kOff},
        {kTex, cNone, false, kOn, kOff},
        {kTex, cOwn, true, kOn, kOff},
        {kUnlistedMode, cNone, true, kOff, kOff},
    };
    for (const Row& r : rows) {
        for (DrawKind kind : {DrawKind::kAxes, DrawKind::kMarker}) {
            const DrawingRow row{kind,        r.mode,     r.cull, r.lightOn, pF,   sSm,   lOff,  kOff,
                                 r.depthTest, r.cullBack, tOff,   uPlain,    fOwn, nNone, false, 0};
            expectRows(&row, 1);
        }
        const DrawingRow view{DrawKind::kView2D,
                              r.mode,
                              r.cull,
                              r.lightOn,
                              pF,
                              sSm,
                              lOff,
                              kOff,
                              kOff,
                              kOff,
                              tOff,
                              uPlain,
                              fOwn,
                              nNone,
                              false,
                              0};
        const DrawStyle actual = styleFor(DrawKind::kView2D, inputs(r.mode, r.cull, r.lightOn));
        const DrawStyle expected = expectedStyle(view, 3.0f);
        EXPECT_TRUE(sameStyle(actual, expected)) << caseName(DrawKind::kView2D, r.mode, r.cull, r.lightOn)
                                                 << ": " << styleDifference(actual, expected);
    }
}

// A drawing's style is applied inside its own save/restore on top of whatever an earlier
// drawing or command left: so it names every switch it draws with, under every input, and
// feeds no light.
TEST(DrawStyleTable, EveryDrawingRowNamesEveryField)
{
    for (DrawKind kind : kAllKinds)
        for (int mode : kAllModes)
            for (int cull : kAllCullModes)
                for (bool lightOn : {false, true}) {
                    const DrawStyle s = styleFor(kind, inputs(mode, cull, lightOn));
                    SCOPED_TRACE(caseName(kind, mode, cull, lightOn));
                    EXPECT_NE(s.polygon, Polygon::kKeep);
                    EXPECT_NE(s.shade, Shade::kKeep);
                    EXPECT_NE(s.lighting, Lighting::kKeep);
                    EXPECT_NE(s.normalize, Switch::kKeep);
                    EXPECT_NE(s.depthTest, Switch::kKeep);
                    EXPECT_NE(s.cullBack, Switch::kKeep);
                    EXPECT_NE(s.texturing, Texturing::kKeep);
                    EXPECT_EQ(s.lightFeed, LightFeed::kNone);
                }
}

// What a command leaves switched: the fields it names, and kKeep (a point size of 0, no light
// fed) for everything else.
struct CommandRow {
    const char* name;
    StateCommand command;
    int mode;
    int cull;
    bool lightOn;
    Polygon polygon;
    Shade shade;
    Lighting lighting;
    Switch normalize;
    Switch depthTest;
    Switch cullBack;
    Texturing texturing;
    LightFeed lightFeed;
};

constexpr Polygon pK = Polygon::kKeep;
constexpr Shade sK = Shade::kKeep;
constexpr Lighting lK = Lighting::kKeep;
constexpr Switch kK = Switch::kKeep;
constexpr Texturing tK = Texturing::kKeep;
constexpr LightFeed feedNone = LightFeed::kNone;

TEST(DrawStyleTable, CommandRowsChangeOnlyWhatTheCommandChanges)
{
    constexpr StateCommand kReset = StateCommand::kReset;
    constexpr StateCommand kCulling = StateCommand::kCulling;
    constexpr StateCommand kShading = StateCommand::kShading;
    const CommandRow rows[] = {
        // Reset switches culling and the depth test off, whatever the modes were.
        {"Reset", kReset, kWire, cNone, false, pK, sK, lK, kK, kOff, kOff, tK, feedNone},
        {"Reset after texture and OpenGL culling", kReset, kTex, cGL, true, pK, sK, lK, kK, kOff, kOff, tK,
         feedNone},
        {"No culling", kCulling, kSmooth, cNone, true, pK, sK, lK, kK, kOff, kOff, tK, feedNone},
        {"My back-face", kCulling, kFlat, cOwn, false, pK, sK, lK, kK, kOff, kOff, tK, feedNone},
        {"OpenGL back-face & depth buffer", kCulling, kWire, cGL, false, pK, sK, lK, kK, kOn, kOn, tK,
         feedNone},
        {"No shading", kShading, kWire, cGL, true, pK, sK, lOff, kK, kK, kK, tOff, feedNone},
        {"My constant shading", kShading, kConst, cNone, true, pK, sK, lOff, kK, kK, kK, tOff, feedNone},
        // The OpenGL shadings leave lighting as it was: after "GLSL Phong shading" it stays on.
        {"OpenGL flat shading", kShading, kFlat, cNone, true, pK, sK, lK, kK, kK, kK, tOff, feedNone},
        {"OpenGL smooth shading", kShading, kSmooth, cOwn, false, pK, sK, lK, kK, kK, kK, tOff, feedNone},
        // Texture turns the depth test on even without culling.
        {"Texture", kShading, kTex, cNone, false, pK, sK, lOff, kK, kOn, kK, tBound, feedNone},
        {"GLSL Phong shading", kShading, kFixed, cNone, false, pF, sSm, lFixed, kOn, kK, kK, tOff,
         LightFeed::kFixedSetUp},
        {"GLSL Phong shading, light on, culling", kShading, kFixed, cGL, true, pF, sSm, lFixed, kOn, kK, kK,
         tOff, LightFeed::kFixedSetUp},
        {"a render mode no entry sets", kShading, kUnlistedMode, cNone, true, pK, sK, lK, kK, kK, kK, tK,
         feedNone},
    };
    for (const CommandRow& row : rows) {
        const DrawStyle actual = commandStyle(row.command, inputs(row.mode, row.cull, row.lightOn));
        SCOPED_TRACE(row.name);
        EXPECT_EQ(actual.polygon, row.polygon);
        EXPECT_EQ(actual.shade, row.shade);
        EXPECT_EQ(actual.lighting, row.lighting);
        EXPECT_EQ(actual.normalize, row.normalize);
        EXPECT_EQ(actual.depthTest, row.depthTest);
        EXPECT_EQ(actual.cullBack, row.cullBack);
        EXPECT_EQ(actual.texturing, row.texturing);
        EXPECT_EQ(actual.pointSize, 0.0f) << "a command keeps the point size";
        EXPECT_EQ(actual.lightFeed, row.lightFeed);
        if (row.lightFeed == LightFeed::kFixedSetUp) {
            // The fixed set-up's light stands where the scene's light stands when it is chosen.
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(actual.lightPosition[i], kLightPlace[i]) << "coordinate " << i;
        }
    }
}

// Light 0 is fed from the scene's light only while OpenGL lighting is active (the light on, with
// OpenGL flat or smooth shading), and the feeding changes nothing else.
TEST(DrawStyleTable, LightFeedOnlyWhileOpenGLLightingIsActive)
{
    struct Row {
        int mode;
        bool lightOn;
        LightFeed feed;
    };
    const Row rows[] = {
        {kFlat, true, LightFeed::kSceneLight},
        {kSmooth, true, LightFeed::kSceneLight},
        {kFlat, false, feedNone},
        {kSmooth, false, feedNone},
        {kWire, true, feedNone},
        {kConst, true, feedNone},
        {kFixed, true, feedNone},
        {kTex, true, feedNone},
        {kUnlistedMode, true, feedNone},
    };
    for (const Row& r : rows)
        for (int cull : {cNone, cGL}) {
            SCOPED_TRACE(caseName(DrawKind::kModel, r.mode, cull, r.lightOn));
            const DrawStyle s = lightFeedStyle(inputs(r.mode, cull, r.lightOn));
            DrawStyle expected;  // every field kept
            expected.lightFeed = r.feed;
            for (int i = 0; i < 3; ++i)
                expected.lightPosition[i] = kLightPlace[i];
            expected.lightIntensity = kLightIntensity;
            EXPECT_TRUE(sameStyle(s, expected)) << styleDifference(s, expected);
        }
}

}  // namespace
