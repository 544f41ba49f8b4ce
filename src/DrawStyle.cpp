#include "DrawStyle.h"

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

// What a render mode decides for each kind of drawing, and what its "Shading" entry leaves
// switched. The lighting, depth and culling rules of FrameInputs complete a drawing's style.
struct ModeRow {
    int renderMode;
    // Models (cube, pyramid, the house's parts).
    Polygon modelPolygon;
    Texturing modelTexturing;
    ColorFrom modelColor;
    Normals modelNormals;
    // Models and the surface: the shade model, and the shininess of a lit material.
    Shade shade;
    float litShininess;
    // The surface of revolution, and its lighting while OpenGL's light 0 is not lighting it.
    Polygon surfacePolygon;
    Texturing surfaceTexturing;
    Normals surfaceNormals;
    Lighting surfaceUnlit;
    // The bodies of the solar system.
    Polygon spherePolygon;
    Texturing sphereTexturing;
    ColorFrom sphereColor;
    bool sphereAlwaysDepthTested;  // a filled sphere hides its far half by depth
    // Whether the spheres and the surface are drawn at all.
    bool bodiesDrawn;
    // The "Shading" entry that chose the mode (kKeep: left as it is).
    Lighting shadingLighting;
    Texturing shadingTexturing;
    Switch shadingDepthTest;
    Polygon shadingPolygon;
    Shade shadingShade;
    Switch shadingNormalize;
    LightFeed shadingLightFeed;
};

// clang-format off
constexpr ModeRow kModeRows[] = {
    // mode                       model: polygon     texturing              colour                normals
    //                            shade, shininess   surface: polygon, texturing, normals, unlit lighting
    //                            sphere: polygon, texturing, colour, always depth; spheres and surface drawn
    //                            "Shading" entry: lighting, texturing, depth, polygon, shade, normalize, feed
    {RenderMode::kWire,           Polygon::kLines,   Texturing::kOff,       ColorFrom::kOutline,  Normals::kNone,
                                  Shade::kSmooth, 20.0f,
                                  Polygon::kLines, Texturing::kOff, Normals::kNone, Lighting::kOff,
                                  Polygon::kLines, Texturing::kOff, ColorFrom::kOwn, false, true,
                                  Lighting::kOff, Texturing::kOff, Switch::kKeep, Polygon::kKeep, Shade::kKeep,
                                  Switch::kKeep, LightFeed::kNone},
    {RenderMode::kOwnConstant,    Polygon::kFilled,  Texturing::kOff,       ColorFrom::kOwnShaded, Normals::kNone,
                                  Shade::kSmooth, 20.0f,
                                  Polygon::kFilledFrontLinesBack, Texturing::kOff, Normals::kCorner, Lighting::kOff,
                                  Polygon::kFilled, Texturing::kOff, ColorFrom::kOwn, true, true,
                                  Lighting::kOff, Texturing::kOff, Switch::kKeep, Polygon::kKeep, Shade::kKeep,
                                  Switch::kKeep, LightFeed::kNone},
    {RenderMode::kGLFlat,         Polygon::kFilled,  Texturing::kOff,       ColorFrom::kOwn,      Normals::kFace,
                                  Shade::kFlat, 50.0f,
                                  Polygon::kFilledFrontLinesBack, Texturing::kOff, Normals::kCorner, Lighting::kOff,
                                  Polygon::kFilled, Texturing::kOff, ColorFrom::kOwn, true, true,
                                  Lighting::kKeep, Texturing::kOff, Switch::kKeep, Polygon::kKeep, Shade::kKeep,
                                  Switch::kKeep, LightFeed::kNone},
    {RenderMode::kGLSmooth,       Polygon::kFilled,  Texturing::kOff,       ColorFrom::kCorners,  Normals::kCorner,
                                  Shade::kSmooth, 20.0f,
                                  Polygon::kFilledFrontLinesBack, Texturing::kOff, Normals::kCorner, Lighting::kOff,
                                  Polygon::kFilled, Texturing::kOff, ColorFrom::kOwn, true, true,
                                  Lighting::kKeep, Texturing::kOff, Switch::kKeep, Polygon::kKeep, Shade::kKeep,
                                  Switch::kKeep, LightFeed::kNone},
    {RenderMode::kFixedLighting,  Polygon::kFilled,  Texturing::kOff,       ColorFrom::kOwn,      Normals::kNone,
                                  Shade::kSmooth, 20.0f,
                                  Polygon::kFilledFrontLinesBack, Texturing::kOff, Normals::kCorner, Lighting::kFixedSetUp,
                                  Polygon::kFilled, Texturing::kOff, ColorFrom::kOwn, true, true,
                                  Lighting::kFixedSetUp, Texturing::kOff, Switch::kKeep, Polygon::kFilled, Shade::kSmooth,
                                  Switch::kOn, LightFeed::kFixedSetUp},
    {RenderMode::kTexture,        Polygon::kFilled,  Texturing::kFaceImage, ColorFrom::kWhite,    Normals::kFace,
                                  Shade::kSmooth, 20.0f,
                                  Polygon::kFilledFrontLinesBack, Texturing::kBoundImage, Normals::kCorner, Lighting::kOff,
                                  Polygon::kFilled, Texturing::kSphereImage, ColorFrom::kWhite, true, true,
                                  Lighting::kOff, Texturing::kBoundImage, Switch::kOn, Polygon::kKeep, Shade::kKeep,
                                  Switch::kKeep, LightFeed::kNone},
};

// Any other render mode: the models show their plain face colours, filled, as under the fixed
// set-up; the spheres and the surface are not drawn; its "Shading" entry (none chooses it) would
// change nothing.
constexpr ModeRow kOtherMode =
    {-1,                          Polygon::kFilled,  Texturing::kOff,       ColorFrom::kOwn,      Normals::kNone,
                                  Shade::kSmooth, 20.0f,
                                  Polygon::kFilledFrontLinesBack, Texturing::kOff, Normals::kCorner, Lighting::kOff,
                                  Polygon::kFilled, Texturing::kOff, ColorFrom::kOwn, true, false,
                                  Lighting::kKeep, Texturing::kKeep, Switch::kKeep, Polygon::kKeep, Shade::kKeep,
                                  Switch::kKeep, LightFeed::kNone};
// clang-format on

const ModeRow& rowFor(int renderMode)
{
    for (const ModeRow& row : kModeRows)
        if (row.renderMode == renderMode)
            return row;
    return kOtherMode;
}

Switch onIf(bool on) { return on ? Switch::kOn : Switch::kOff; }

// OpenGL's own back-face culling, alone or with the depth test.
bool glCulling(const FrameInputs& in)
{
    return in.cullMode == CullMode::kGLBackFace || in.cullMode == CullMode::kGLBackFaceDepth;
}

// The axes, the marker and the 2-D views: plain colours, filled, unlit, without images.
DrawStyle plainStyle()
{
    DrawStyle s;
    s.polygon = Polygon::kFilled;
    s.shade = Shade::kSmooth;
    s.lighting = Lighting::kOff;
    s.normalize = Switch::kOff;
    s.texturing = Texturing::kOff;
    s.colorUse = ColorUse::kPlain;
    s.colorFrom = ColorFrom::kOwn;
    s.normals = Normals::kNone;
    return s;
}

DrawStyle modelStyle(const ModeRow& row, const FrameInputs& in)
{
    const bool lit = in.glLighting();
    DrawStyle s;
    s.polygon = row.modelPolygon;
    s.shade = row.shade;
    s.lighting = lit ? Lighting::kSceneLight : Lighting::kOff;
    s.normalize = Switch::kOn;
    s.depthTest = onIf(in.depthTested());
    s.cullBack = onIf(glCulling(in));
    s.texturing = row.modelTexturing;
    s.colorUse = lit ? ColorUse::kMaterial : ColorUse::kPlain;
    s.colorFrom = row.modelColor;
    s.normals = row.modelNormals;
    s.ownBackFaceTest = in.cullMode == CullMode::kOwnBackFace;
    s.shininess = lit ? row.litShininess : 0.0f;
    return s;
}

DrawStyle surfaceStyle(const ModeRow& row, const FrameInputs& in)
{
    const bool lit = in.glLighting();
    DrawStyle s;
    s.polygon = row.surfacePolygon;
    s.shade = row.shade;
    s.lighting = lit ? Lighting::kSceneLight : row.surfaceUnlit;
    // The grid is in pixels, drawn at one hundredth: lit, its normals need rescaling.
    s.normalize = onIf(s.lighting != Lighting::kOff);
    s.depthTest = onIf(in.depthTested());
    s.cullBack = onIf(glCulling(in));
    s.texturing = row.surfaceTexturing;
    s.colorUse = lit ? ColorUse::kMaterial : ColorUse::kPlain;
    s.colorFrom = ColorFrom::kOwn;
    s.normals = row.surfaceNormals;
    s.shininess = lit ? row.litShininess : 0.0f;
    s.draws = row.bodiesDrawn;
    return s;
}

DrawStyle sphereStyle(const ModeRow& row, const FrameInputs& in)
{
    // The bodies show their plain colours or their images in every mode, whatever lighting a
    // shading command left on.
    DrawStyle s = plainStyle();
    s.polygon = row.spherePolygon;
    s.depthTest = onIf(row.sphereAlwaysDepthTested || in.depthTested());
    s.cullBack = onIf(glCulling(in));
    s.texturing = row.sphereTexturing;
    s.colorFrom = row.sphereColor;
    s.draws = row.bodiesDrawn;
    return s;
}
}  // namespace

DrawStyle styleFor(DrawKind kind, const FrameInputs& in)
{
    const ModeRow& row = rowFor(in.renderMode);
    switch (kind) {
    case DrawKind::kModel:
        return modelStyle(row, in);
    case DrawKind::kSurface:
        return surfaceStyle(row, in);
    case DrawKind::kSphere:
        return sphereStyle(row, in);
    case DrawKind::kAxes:
    case DrawKind::kMarker: {
        DrawStyle s = plainStyle();
        s.depthTest = onIf(in.depthTested());
        s.cullBack = onIf(glCulling(in));
        return s;
    }
    case DrawKind::kView2D: {
        // A later drawing is drawn over an earlier one where they meet.
        DrawStyle s = plainStyle();
        s.depthTest = Switch::kOff;
        s.cullBack = Switch::kOff;
        s.pointSize = 3.0f;
        return s;
    }
    }
    return plainStyle();
}

DrawStyle commandStyle(StateCommand command, const FrameInputs& in)
{
    DrawStyle s;
    switch (command) {
    case StateCommand::kReset:
        s.cullBack = Switch::kOff;
        s.depthTest = Switch::kOff;
        break;
    case StateCommand::kCulling: {
        const bool on = in.cullMode == CullMode::kGLBackFaceDepth;
        s.cullBack = onIf(on);
        s.depthTest = onIf(on);
        break;
    }
    case StateCommand::kShading: {
        const ModeRow& row = rowFor(in.renderMode);
        s.lighting = row.shadingLighting;
        s.texturing = row.shadingTexturing;
        s.depthTest = row.shadingDepthTest;
        s.polygon = row.shadingPolygon;
        s.shade = row.shadingShade;
        s.normalize = row.shadingNormalize;
        s.lightFeed = row.shadingLightFeed;
        if (s.lightFeed != LightFeed::kNone)
            for (int i = 0; i < 3; ++i)
                s.lightPosition[i] = in.lightPosition[i];
        break;
    }
    }
    return s;
}

DrawStyle lightFeedStyle(const FrameInputs& in)
{
    DrawStyle s;
    s.lightFeed = in.glLighting() ? LightFeed::kSceneLight : LightFeed::kNone;
    for (int i = 0; i < 3; ++i)
        s.lightPosition[i] = in.lightPosition[i];
    s.lightIntensity = in.lightIntensity;
    return s;
}
