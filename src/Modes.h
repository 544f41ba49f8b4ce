#pragma once
// Every value of the global modes and of the menu entries, by name. The globals
// (Korvath.h) stay plain ints holding these values, and each menu handler
// receives the value of the entry chosen. An entry's value is not always the
// mode it sets: Shading entries 1 to 4 give render modes 0 to 3, "Texture" (5)
// gives 5 and "GLSL Phong shading" (6) gives 4.

// cullMode: which faces are drawn and which OpenGL hidden-surface switches are on.
namespace CullMode {
constexpr int kNone = 0;
constexpr int kOwnBackFace = 1;  // the program's own back-face test
// The two halves of kGLBackFaceDepth on their own; the models handle them,
// but no command sets them.
constexpr int kGLBackFace = 2;
constexpr int kDepthTest = 3;
constexpr int kGLBackFaceDepth = 4;  // OpenGL back-face culling with the depth test
}  // namespace CullMode

// renderMode: how the faces are drawn.
namespace RenderMode {
constexpr int kWire = 0;
constexpr int kOwnConstant = 1;  // the program's own constant shading
constexpr int kGLFlat = 2;
constexpr int kGLSmooth = 3;
constexpr int kFixedLighting = 4;  // the fixed set-up of "GLSL Phong shading"
constexpr int kTexture = 5;
}  // namespace RenderMode

// displayOption: the scene the display shows.
namespace DisplayOption {
constexpr int kWorld = 0;
constexpr int kSolar = 1;
constexpr int kControlPoints = 2;
constexpr int kCurve = 3;
constexpr int kSurface = 4;
}  // namespace DisplayOption

// csType: what a left-button drag acts on.
namespace DragFamily {
constexpr int kMCS = 1;  // the selected object, in its own frame
constexpr int kWCS = 2;  // the selected object, in the world's frame
constexpr int kVCS = 3;  // the camera
constexpr int kLight = 4;
}  // namespace DragFamily

// transType: the step a drag takes within its family, which is the value of the
// entry of the MCS, WCS, VCS or Lighting menu that chose it. Whatever letter an
// entry shows, 1 to 3 turn about y, z and x, and 4 to 6 move along y, z and x.
namespace DragStep {
constexpr int kTurnY = 1;      // "Rotate x"
constexpr int kTurnZ = 2;      // "Rotate y"
constexpr int kTurnX = 3;      // "Rotate z"
constexpr int kScale = 4;      // MCS only
constexpr int kMoveY = 4;      // "Translate x"
constexpr int kMoveZ = 5;      // "Translate y"
constexpr int kMoveX = 6;      // "Translate z"
constexpr int kNearClip = 7;   // VCS "Clipping Near"
constexpr int kFarClip = 8;    // VCS "Clipping Far"
constexpr int kIntensity = 7;  // Lighting "Change intensity"
constexpr int kLightOn = 8;    // Lighting "Turn on light": no drag effect
constexpr int kLightOff = 9;   // Lighting "Turn off light": no drag effect
}  // namespace DragStep

// The entries of the main menu.
namespace MainEntry {
constexpr int kReset = 1;
constexpr int kQuit = 2;
}  // namespace MainEntry

// "Select Object"; the first three are also the ids the world gives its shapes.
namespace ObjectEntry {
constexpr int kCube = 1;
constexpr int kPyramid = 2;
constexpr int kHouse = 3;
constexpr int kRBM = 4;
}  // namespace ObjectEntry

// "Culling".
namespace CullEntry {
constexpr int kNoCulling = 1;
constexpr int kMyBackFace = 2;
constexpr int kGLBackFaceDepth = 3;
}  // namespace CullEntry

// "Shading".
namespace ShadeEntry {
constexpr int kNoShading = 1;
constexpr int kMyConstant = 2;
constexpr int kGLFlat = 3;
constexpr int kGLSmooth = 4;
constexpr int kTexture = 5;
constexpr int kGLSLPhong = 6;
}  // namespace ShadeEntry

// "Animation".
namespace AnimateEntry {
constexpr int kSingleObject = 1;
constexpr int kMultipleObjects = 2;
constexpr int kSolarSystem = 3;
constexpr int kStop = 4;
}  // namespace AnimateEntry

// "Curve & Surface".
namespace CurveEntry {
constexpr int kControlPoints = 1;
constexpr int kBezierCurve = 2;
constexpr int kRotationSurface = 3;
}  // namespace CurveEntry
