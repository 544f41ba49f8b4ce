#pragma once
// How a drawing is to be drawn, decided once from the frame's inputs: the program's shading and
// culling tables in one place. A drawing asks styleFor() for its style and hands it to the
// renderer, which only applies it; nothing outside this table chooses by the render mode. The
// menu commands' lasting effects on the drawing state are rows of the same table
// (commandStyle), and so is the feeding of the scene's light (lightFeedStyle).
//
// Every field has a "keep" value: leave that part of the drawing state as it is. A drawing's
// row names every field but two: the texture bound for the surface's images (kBoundImage: the
// surface binds no image of its own and shows whichever image was bound last), and the
// parameters of the fixed lighting behind "GLSL Phong shading" (kFixedSetUp lights with the
// light and material that command set up, from the light's place when it was chosen). A
// command's row names only what the command changes.

#include "FrameInputs.h"

struct DrawStyle {
    // Faces as outlines, filled, or filled with their backs as outlines.
    enum class Polygon { kKeep, kLines, kFilled, kFilledFrontLinesBack };
    // Colours across a primitive: the provoking vertex's, or blended.
    enum class Shade { kKeep, kFlat, kSmooth };
    enum class Switch { kKeep, kOff, kOn };
    // kOff: unlit, things show the colours they are given. kSceneLight: lit by light 0 as
    // the scene's light last fed it, each colour given standing for a material (see
    // ColorUse). kFixedSetUp: lit by the fixed set-up of "GLSL Phong shading", the colour
    // given standing for the material's ambient and diffuse.
    enum class Lighting { kKeep, kOff, kSceneLight, kFixedSetUp };
    // What sets light 0's parameters when the style is applied (these last until set again):
    // nothing, the scene's light (lightPosition through the current model-view, as bright as
    // lightIntensity), or the fixed set-up of "GLSL Phong shading" from lightPosition.
    enum class LightFeed { kNone, kSceneLight, kFixedSetUp };
    // kOff: no images. kFaceImage, kSphereImage: each model face, each sphere shows the image
    // the drawing names. kBoundImage: images on, showing the image bound last.
    enum class Texturing { kKeep, kOff, kFaceImage, kSphereImage, kBoundImage };
    // How a colour given with a primitive is used: as the colour drawn (or, under the fixed
    // set-up, the material's ambient and diffuse), or as a lit material of that colour
    // (ambient 0.2 x rgb, diffuse rgb, no specular, `shininess`).
    enum class ColorUse { kPlain, kMaterial };
    // Which colour a drawing gives its primitives: its own (a face's colour, a sphere's, the
    // surface's kSurfaceColor, the axes' and the marker's), a face's outline colour, a face's
    // own colour times the program's own constant shade, the per-corner colours, or white (so
    // that an image shows its own colours).
    enum class ColorFrom { kOwn, kOutline, kOwnShaded, kCorners, kWhite };
    // Which normals a drawing sends: none, one per face, or one per corner.
    enum class Normals { kNone, kFace, kCorner };

    Polygon polygon = Polygon::kKeep;
    Shade shade = Shade::kKeep;
    Lighting lighting = Lighting::kKeep;
    Switch normalize = Switch::kKeep;   // normals rescaled to unit length after the matrices
    Switch depthTest = Switch::kKeep;
    Switch cullBack = Switch::kKeep;    // back faces culled
    Texturing texturing = Texturing::kKeep;
    ColorUse colorUse = ColorUse::kPlain;
    ColorFrom colorFrom = ColorFrom::kOwn;
    Normals normals = Normals::kNone;
    // The program's own back-face test picks the model faces drawn.
    bool ownBackFaceTest = false;
    // Whether the drawing shows at all: under a render mode that no "Shading" entry gives, the
    // spheres and the surface draw nothing (the models show their plain colours).
    bool draws = true;
    float shininess = 0.0f;
    float pointSize = 0.0f;             // 0: keep
    LightFeed lightFeed = LightFeed::kNone;
    float lightPosition[3] = {0.0f, 0.0f, 0.0f};
    float lightIntensity = 1.0f;
};

// The kinds of drawing a frame is made of.
enum class DrawKind {
    kModel,   // a cube's or a pyramid's faces (the house's parts too)
    kSurface, // the surface of revolution's grid
    kSphere,  // a body of the solar system
    kAxes,    // the world's axes
    kMarker,  // the light's marker
    kView2D,  // the curve exercise's 2-D view: its axes, the control points and the curve
};

// The style of one kind of drawing under the frame's inputs.
DrawStyle styleFor(DrawKind kind, const FrameInputs& in);

// The menu commands that change the drawing state for good.
enum class StateCommand {
    kReset,
    kCulling,  // a "Culling" entry; the frame inputs' cullMode is the one it chose
    kShading,  // a "Shading" entry; the frame inputs' renderMode is the one it chose
};

// What a command leaves switched, until the next command or drawing changes it; with the
// fixed set-up of "GLSL Phong shading" taken from the inputs' light.
DrawStyle commandStyle(StateCommand command, const FrameInputs& in);

// Light 0 fed from the scene's light while OpenGL lighting is active (FrameInputs::glLighting),
// with the view loaded so that its place stays fixed in the world; nothing else changed.
DrawStyle lightFeedStyle(const FrameInputs& in);

// The colour the surface of revolution is drawn in, in every mode.
constexpr float kSurfaceColor[3] = {0.0f, 1.0f, 1.0f};
