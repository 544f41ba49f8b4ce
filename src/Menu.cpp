#include "Menu.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "FrameInputs.h"
#include "Korvath.h"
#include "Platform.h"
#include "Renderer.h"
#include "Sphere.h"

float singleRotationAngle = 0.0f;
float sunRotationAngle = 0.0f;
float earthRotationAngle = 0.0f;
float moonRotationAngle = 0.0f;
float earthOrbitAngle = 0.0f;
float moonOrbitAngle = 0.0f;

void menu() { platform().buildMenu(); }

namespace {
// What a command leaves switched for good, from the globals as the command left them.
void applyCommand(StateCommand command) { renderer().apply(commandStyle(command, stateFrameInputs())); }
}  // namespace

void mainMenu(int v)
{
    if (v == MainEntry::kReset) {
        myWorld.reset();
        myCamera.reset();
        // A window the user has resized keeps an undistorted view.
        myCamera.aspect = static_cast<float>(winWidth) / static_cast<float>(winHeight);
        // The old shapes are gone, so the selection is looked up again.
        selectObj = myWorld.searchById(ObjectEntry::kCube);
        myLight.Reset();
        cullMode = CullMode::kNone;
        applyCommand(StateCommand::kReset);
        renderMode = RenderMode::kWire;
        displayOption = DisplayOption::kWorld;
        mySolar.reset();
        myBezier.reset();
        myRBM.reset();
        setIdleCallback(nullptr);
        singleRotationAngle = 0.0f;
        sunRotationAngle = 0.0f;
        earthRotationAngle = 0.0f;
        moonRotationAngle = 0.0f;
        earthOrbitAngle = 0.0f;
        moonOrbitAngle = 0.0f;
    } else if (v == MainEntry::kQuit) {
        std::exit(0);
    }
    postRedisplay();
}

void ObjSubMenu(int v)
{
    switch (v) {
    case ObjectEntry::kRBM:
        displayOption = DisplayOption::kSurface;
        selectObj = &myRBM;
        break;
    case ObjectEntry::kCube:
    case ObjectEntry::kPyramid:
    case ObjectEntry::kHouse:
        // The entry values are the ids the world gives its shapes.
        selectObj = myWorld.searchById(v);
        displayOption = DisplayOption::kWorld;
        break;
    default:
        break;
    }
    postRedisplay();
}

void MCSTransMenu(int v)
{
    csType = DragFamily::kMCS;
    transType = v;
    postRedisplay();
}

void WCSTransMenu(int v)
{
    csType = DragFamily::kWCS;
    transType = v;
    postRedisplay();
}

void VCSTransMenu(int v)
{
    csType = DragFamily::kVCS;
    transType = v;
    postRedisplay();
}

void cullMenu(int v)
{
    switch (v) {
    case CullEntry::kNoCulling:
    case CullEntry::kMyBackFace:
        cullMode = (v == CullEntry::kNoCulling) ? CullMode::kNone : CullMode::kOwnBackFace;
        applyCommand(StateCommand::kCulling);
        break;
    case CullEntry::kGLBackFaceDepth:
        cullMode = CullMode::kGLBackFaceDepth;
        applyCommand(StateCommand::kCulling);
        break;
    default:
        break;
    }
    postRedisplay();
}

void lightMenu(int v)
{
    csType = DragFamily::kLight;
    transType = v;
    if (v == DragStep::kLightOn)
        myLight.on = true;
    else if (v == DragStep::kLightOff)
        myLight.on = false;
    postRedisplay();
}

void shadeMenu(int v)
{
    switch (v) {
    case ShadeEntry::kNoShading:
    case ShadeEntry::kMyConstant:
        renderMode = (v == ShadeEntry::kNoShading) ? RenderMode::kWire : RenderMode::kOwnConstant;
        break;
    case ShadeEntry::kGLFlat:
    case ShadeEntry::kGLSmooth:
        renderMode = (v == ShadeEntry::kGLFlat) ? RenderMode::kGLFlat : RenderMode::kGLSmooth;
        break;
    case ShadeEntry::kTexture:
        renderMode = RenderMode::kTexture;
        break;
    case ShadeEntry::kGLSLPhong:
        renderMode = RenderMode::kFixedLighting;
        break;
    default:
        postRedisplay();
        return;
    }
    // Each entry switches its own lighting and texturing state ("GLSL Phong shading"
    // sets up its fixed lighting from the light's place now).
    applyCommand(StateCommand::kShading);
    postRedisplay();
}

void animateMenu(int v)
{
    switch (v) {
    case AnimateEntry::kSingleObject:
        displayOption = DisplayOption::kWorld;
        // The world scene is shown, so the spinning object must be one of its shapes: a
        // selection it does not draw (the surface after the curve exercise) gives way to the
        // cube, the selection at start.
        if (std::find(myWorld.objlist.begin(), myWorld.objlist.end(), selectObj) == myWorld.objlist.end())
            selectObj = myWorld.searchById(ObjectEntry::kCube);
        setIdleCallback(move);
        break;
    case AnimateEntry::kMultipleObjects:
        displayOption = DisplayOption::kWorld;
        setIdleCallback(solar);
        break;
    case AnimateEntry::kSolarSystem:
        myLight.on = false;
        displayOption = DisplayOption::kSolar;
        setIdleCallback(solar2);
        break;
    case AnimateEntry::kStop:
        setIdleCallback(nullptr);
        break;
    default:
        break;
    }
    postRedisplay();
}

void curveSurfaceMenu(int v)
{
    switch (v) {
    case CurveEntry::kControlPoints:
        displayOption = DisplayOption::kControlPoints;
        myBezier.displayCPts();
        break;
    case CurveEntry::kBezierCurve:
        myBezier.computeBezCurvePts();
        displayOption = DisplayOption::kCurve;
        break;
    case CurveEntry::kRotationSurface:
        myRBM.RotateCurve();
        displayOption = DisplayOption::kSurface;
        selectObj = &myRBM;
        break;
    default:
        break;
    }
    postRedisplay();
}

// ---- Drag steps ------------------------------------------------------------
// Every motion event applies one step of fixed size; its sign is the side of
// the press point the pointer is on. The turns act about y, z, x and the
// moves along y, z, x in every family (DragStep in Modes.h).

float dragDirection(int x) { return (xbegin - x > 0) ? 1.0f : -1.0f; }

namespace {
// What a turn or move step of any family does: turn by `angle` degrees about
// the world direction `axis`, or move by `offset`. Steps of neither kind (scale,
// clipping, intensity, the light switches) are left to the family.
struct AxisStep {
    bool turn = false;
    bool move = false;
    float axis[3] = {0.0f, 0.0f, 0.0f};
    float angle = 0.0f;
    float offset[3] = {0.0f, 0.0f, 0.0f};
};

// d is the drag direction; a turn is 0.5 degrees, a move `moveSize`, each times d.
AxisStep axisStep(int step, float d, float moveSize)
{
    AxisStep a;
    int turnAxis = -1;
    int moveAxis = -1;
    switch (step) {
    case DragStep::kTurnY:
        turnAxis = 1;
        break;
    case DragStep::kTurnZ:
        turnAxis = 2;
        break;
    case DragStep::kTurnX:
        turnAxis = 0;
        break;
    case DragStep::kMoveY:
        moveAxis = 1;
        break;
    case DragStep::kMoveZ:
        moveAxis = 2;
        break;
    case DragStep::kMoveX:
        moveAxis = 0;
        break;
    default:
        break;
    }
    if (turnAxis >= 0) {
        a.turn = true;
        a.axis[turnAxis] = 1.0f;
        a.angle = 0.5f * d;
    } else if (moveAxis >= 0) {
        a.move = true;
        a.offset[moveAxis] = moveSize * d;
    }
    return a;
}
}  // namespace

void MCSTransform(int x)
{
    if (selectObj == nullptr)
        return;
    const float d = dragDirection(x);
    // The turns go through the object's own origin; step 4 is the scale here, not a move.
    const AxisStep a = axisStep(transType, d, 0.0f);
    if (a.turn) {
        const Matrix m = selectObj->getMC();
        selectObj->rotate(m.mat[3], m.mat[7], m.mat[11], a.axis[0], a.axis[1], a.axis[2], a.angle);
    } else if (transType == DragStep::kScale) {
        selectObj->scaleChange(static_cast<float>(0.02 * d));
    }
}

void WCSTransform(int x)
{
    if (selectObj == nullptr)
        return;
    const AxisStep a = axisStep(transType, dragDirection(x), 0.02f);
    if (a.turn)
        selectObj->rotateOrigin(0.0f, 0.0f, 0.0f, a.axis[0], a.axis[1], a.axis[2], a.angle);
    else if (a.move)
        selectObj->translate(a.offset[0], a.offset[1], a.offset[2]);
}

void VCSTransform(int x)
{
    const float d = dragDirection(x);
    const AxisStep a = axisStep(transType, d, 0.02f);
    if (a.turn)
        myCamera.rotate(a.axis[0], a.axis[1], a.axis[2], a.angle);
    else if (a.move)
        myCamera.translate(a.offset[0], a.offset[1], a.offset[2]);
    else if (transType == DragStep::kNearClip)
        myCamera.nearDist = static_cast<float>(static_cast<double>(myCamera.nearDist) + 0.1 * d);
    else if (transType == DragStep::kFarClip)
        myCamera.farDist = static_cast<float>(static_cast<double>(myCamera.farDist) + 0.1 * d);
}

void lightTransform(int x)
{
    const float d = dragDirection(x);
    const AxisStep a = axisStep(transType, d, 0.1f);
    // Turns swing the light about the world axes through the origin.
    if (a.turn)
        myLight.rotate(0.0f, 0.0f, 0.0f, a.axis[0], a.axis[1], a.axis[2], a.angle);
    else if (a.move)
        myLight.translate(a.offset[0], a.offset[1], a.offset[2]);
    else if (transType == DragStep::kIntensity)
        myLight.Increment(static_cast<float>(0.01 * d));
    // kLightOn and kLightOff have no drag effect.
    postRedisplay();
}

// ---- Animations --------------------------------------------------------------

namespace {
// Adds step degrees and keeps the angle in [0, 360). An unbounded float sum gains rounding error
// with every step as it grows (the orbits ran about 1 % fast after a million steps) and stops
// changing altogether near 2^24; subtracting a whole turn is exact and keeps the part of the step
// beyond it.
float advanceAngle(float angle, float step)
{
    float a = angle + step;
    if (a >= 360.0f)
        a -= 360.0f;
    return a;
}

// A single-precision rotation is not exactly length-preserving: each one scales by about
// 1 +- 3e-8, and the solar system applies one to the running matrices every step, so over a
// million steps the spheres grew or shrank and the earth's orbit shrank by a few percent. These
// put back, after each step, what the exact rotation keeps.

// Makes the orientation part orthonormal again; the position is kept.
void keepRigid(Shape* body) { body->mc.normalize(); }

// Puts the body's origin back at distance radius from the pivot, along its current direction.
void keepDistance(Shape* body, float px, float py, float pz, double radius)
{
    float* m = body->mc.mat;
    const double dx = static_cast<double>(m[3]) - px;
    const double dy = static_cast<double>(m[7]) - py;
    const double dz = static_cast<double>(m[11]) - pz;
    const double len = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (len == 0.0)
        return;
    const double f = radius / len;
    m[3] = static_cast<float>(px + dx * f);
    m[7] = static_cast<float>(py + dy * f);
    m[11] = static_cast<float>(pz + dz * f);
}

double distanceTo(const Shape* body, float px, float py, float pz)
{
    const Matrix m = body->getMC();
    const double dx = static_cast<double>(m.mat[3]) - px;
    const double dy = static_cast<double>(m.mat[7]) - py;
    const double dz = static_cast<double>(m.mat[11]) - pz;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}
}  // namespace

void move()
{
    if (selectObj != nullptr) {
        singleRotationAngle = advanceAngle(singleRotationAngle, 1.0f);
        // Every step rebuilds the placement from scratch about the home position.
        selectObj->reset();
        selectObj->rotate(0.0f, 0.0f, 1.0f, singleRotationAngle);
        if (selectObj->getId() == ObjectEntry::kPyramid)
            selectObj->translate(-3.0f, 0.0f, 0.0f);
        else if (selectObj->getId() == ObjectEntry::kHouse)
            selectObj->translate(3.0f, 0.0f, 0.0f);
    }
    postRedisplay();
}

void solar()
{
    sunRotationAngle = advanceAngle(sunRotationAngle, 1.0f);
    earthRotationAngle = advanceAngle(earthRotationAngle, 1.0f);
    earthOrbitAngle = advanceAngle(earthOrbitAngle, 0.2f);
    moonRotationAngle = advanceAngle(moonRotationAngle, 1.0f);
    moonOrbitAngle = advanceAngle(moonOrbitAngle, 0.8f);

    Shape* house = myWorld.searchById(ObjectEntry::kHouse);
    Shape* cube = myWorld.searchById(ObjectEntry::kCube);
    Shape* pyramid = myWorld.searchById(ObjectEntry::kPyramid);
    if (house != nullptr && cube != nullptr && pyramid != nullptr) {
        // The house is the sun, spinning at (3, 0, 0).
        house->reset();
        house->rotate(0.0f, 0.0f, 1.0f, sunRotationAngle);
        house->translate(3.0f, 0.0f, 0.0f);
        // The cube is the earth, circling the house at radius 4.
        cube->reset();
        cube->rotate(0.0f, 0.0f, 1.0f, earthRotationAngle);
        cube->translate(4.0f, 0.0f, 0.0f);
        cube->rotate(0.0f, 0.0f, 1.0f, earthOrbitAngle);
        cube->translate(3.0f, 0.0f, 0.0f);
        // The pyramid is the moon, circling the cube at radius 2.
        pyramid->reset();
        pyramid->rotate(0.0f, 0.0f, 1.0f, moonRotationAngle);
        pyramid->translate(2.0f, 0.0f, 0.0f);
        pyramid->rotate(0.0f, 0.0f, 1.0f, moonOrbitAngle);
        pyramid->translate(4.0f, 0.0f, 0.0f);
        pyramid->rotate(0.0f, 0.0f, 1.0f, earthOrbitAngle);
        pyramid->translate(3.0f, 0.0f, 0.0f);
    }
    postRedisplay();
}

void solar2()
{
    Sphere* sun = mySolar.sun;
    Sphere* earth = mySolar.earth;
    Sphere* moon = mySolar.moon;
    // All three positions are read before any body moves.
    const Matrix sm = sun->getMC();
    const Matrix em = earth->getMC();
    const Matrix mm = moon->getMC();
    const float sx = sm.mat[3], sy = sm.mat[7], sz = sm.mat[11];
    const float ex = em.mat[3], ey = em.mat[7], ez = em.mat[11];
    const float mx = mm.mat[3], my = mm.mat[7], mz = mm.mat[11];

    sun->rotate(sx, sy, sz, 0.0f, 0.0f, 1.0f, 0.1f);
    keepRigid(sun);

    earth->rotate(ex, ey, ez, 0.0f, 0.0f, 1.0f, 0.2f);
    keepRigid(earth);
    const double earthFromSun = distanceTo(earth, sx, sy, sz);
    earth->rotateOrigin(sx, sy, sz, 0.0f, 0.0f, 1.0f, 0.1f);
    keepDistance(earth, sx, sy, sz, earthFromSun);

    moon->rotate(mx, my, mz, 0.0f, 0.0f, 1.0f, 0.2f);
    keepRigid(moon);
    const double moonFromSun = distanceTo(moon, sx, sy, sz);
    moon->rotateOrigin(sx, sy, sz, 0.0f, 0.0f, 1.0f, 0.1f);
    keepDistance(moon, sx, sy, sz, moonFromSun);
    const double moonFromEarth = distanceTo(moon, ex, ey, ez);
    moon->rotateOrigin(ex, ey, ez, 0.0f, 0.0f, 1.0f, 0.2f);
    keepDistance(moon, ex, ey, ez, moonFromEarth);

    postRedisplay();
}
