#include "Menu.h"

#include <GL/freeglut.h>

#include <cmath>
#include <cstdlib>

#include "Korvath.h"
#include "Sphere.h"

float singleRotationAngle = 0.0f;
float sunRotationAngle = 0.0f;
float earthRotationAngle = 0.0f;
float moonRotationAngle = 0.0f;
float earthOrbitAngle = 0.0f;
float moonOrbitAngle = 0.0f;

void menu()
{
    const int objMenu = glutCreateMenu(ObjSubMenu);
    glutAddMenuEntry("Cube", 1);
    glutAddMenuEntry("Pyramid", 2);
    glutAddMenuEntry("House", 3);
    glutAddMenuEntry("RBM", 4);

    const int mcsMenu = glutCreateMenu(MCSTransMenu);
    glutAddMenuEntry("Rotate x", 1);
    glutAddMenuEntry("Rotate y", 2);
    glutAddMenuEntry("Rotate z", 3);
    glutAddMenuEntry("Scale", 4);

    const int wcsMenu = glutCreateMenu(WCSTransMenu);
    glutAddMenuEntry("Rotate x", 1);
    glutAddMenuEntry("Rotate y", 2);
    glutAddMenuEntry("Rotate z", 3);
    glutAddMenuEntry("Translate x", 4);
    glutAddMenuEntry("Translate y", 5);
    glutAddMenuEntry("Translate z", 6);

    const int vcsMenu = glutCreateMenu(VCSTransMenu);
    glutAddMenuEntry("Rotate x", 1);
    glutAddMenuEntry("Rotate y", 2);
    glutAddMenuEntry("Rotate z", 3);
    glutAddMenuEntry("Translate x", 4);
    glutAddMenuEntry("Translate y", 5);
    glutAddMenuEntry("Translate z", 6);
    glutAddMenuEntry("Clipping Near", 7);
    glutAddMenuEntry("Clipping Far", 8);

    const int cullSub = glutCreateMenu(cullMenu);
    glutAddMenuEntry("No culling", 1);
    glutAddMenuEntry("My back-face", 2);
    glutAddMenuEntry("OpenGL back-face & depth buffer", 3);

    const int lightSub = glutCreateMenu(lightMenu);
    glutAddMenuEntry("Turn on light", 8);
    glutAddMenuEntry("Turn off light", 9);
    glutAddMenuEntry("Change intensity", 7);
    glutAddMenuEntry("Rotate x", 1);
    glutAddMenuEntry("Rotate y", 2);
    glutAddMenuEntry("Rotate z", 3);
    glutAddMenuEntry("Translate x", 4);
    glutAddMenuEntry("Translate y", 5);
    glutAddMenuEntry("Translate z", 6);

    const int shadeSub = glutCreateMenu(shadeMenu);
    glutAddMenuEntry("No shading", 1);
    glutAddMenuEntry("My constant shading", 2);
    glutAddMenuEntry("OpenGL flat shading", 3);
    glutAddMenuEntry("OpenGL smooth shading", 4);
    glutAddMenuEntry("Texture", 5);
    glutAddMenuEntry("GLSL Phong shading", 6);

    const int animSub = glutCreateMenu(animateMenu);
    glutAddMenuEntry("Single object", 1);
    glutAddMenuEntry("Multiple objects", 2);
    glutAddMenuEntry("Simple solar system", 3);
    glutAddMenuEntry("Stop animation", 4);

    const int curveSub = glutCreateMenu(curveSurfaceMenu);
    glutAddMenuEntry("Get control points", 1);
    glutAddMenuEntry("Bezier curve", 2);
    glutAddMenuEntry("Bezier curve rotation surface", 3);

    glutCreateMenu(mainMenu);
    glutAddMenuEntry("Reset", 1);
    glutAddSubMenu("Select Object", objMenu);
    glutAddSubMenu("MCS Transformations", mcsMenu);
    glutAddSubMenu("WCS Transformations", wcsMenu);
    glutAddSubMenu("VCS Transformations", vcsMenu);
    glutAddSubMenu("Culling", cullSub);
    glutAddSubMenu("Lighting", lightSub);
    glutAddSubMenu("Shading", shadeSub);
    glutAddSubMenu("Animation", animSub);
    glutAddSubMenu("Curve & Surface", curveSub);
    glutAddMenuEntry("Quit", 2);
}

void mainMenu(int v)
{
    if (v == 1) {
        myWorld.reset();
        myCamera.reset();
        // A window the user has resized keeps an undistorted view.
        myCamera.aspect = static_cast<float>(winWidth) / static_cast<float>(winHeight);
        // The old shapes are gone, so the selection is looked up again.
        selectObj = myWorld.searchById(1);
        myLight.Reset();
        cullMode = 0;
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        renderMode = 0;
        displayOption = 0;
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
    } else if (v == 2) {
        std::exit(0);
    }
    postRedisplay();
}

void ObjSubMenu(int v)
{
    if (v == 4) {
        displayOption = 4;
        selectObj = &myRBM;
    } else if (v >= 1 && v <= 3) {
        selectObj = myWorld.searchById(v);
        displayOption = 0;
    }
    postRedisplay();
}

void MCSTransMenu(int v)
{
    csType = 1;
    transType = v;
    postRedisplay();
}

void WCSTransMenu(int v)
{
    csType = 2;
    transType = v;
    postRedisplay();
}

void VCSTransMenu(int v)
{
    csType = 3;
    transType = v;
    postRedisplay();
}

void cullMenu(int v)
{
    switch (v) {
    case 1:
    case 2:
        cullMode = (v == 1) ? 0 : 1;
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        break;
    case 3:
        cullMode = 4;
        glCullFace(GL_BACK);
        glEnable(GL_CULL_FACE);
        glEnable(GL_DEPTH_TEST);
        break;
    default:
        break;
    }
    postRedisplay();
}

void lightMenu(int v)
{
    csType = 4;
    transType = v;
    if (v == 8)
        myLight.on = true;
    else if (v == 9)
        myLight.on = false;
    postRedisplay();
}

namespace {
// The fixed-function set-up behind "GLSL Phong shading", issued once, so the
// light position is taken through the model-view matrix current right now.
void setUpFixedLighting()
{
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_LIGHTING);
    glEnable(GL_NORMALIZE);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_LIGHT0);

    const Matrix m = myLight.getMC();
    const GLfloat ambient[4] = {0.1f, 0.1f, 0.3f, 1.0f};
    const GLfloat diffuse[4] = {0.6f, 0.6f, 1.0f, 1.0f};
    const GLfloat position[4] = {m.mat[3], m.mat[7], m.mat[11], 1.0f};
    const GLfloat modelAmbient[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    const GLfloat localViewer = 0.0f;
    const GLfloat matAmbient[4] = {0.7f, 0.7f, 0.7f, 1.0f};
    const GLfloat matDiffuse[4] = {0.1f, 0.5f, 0.8f, 1.0f};
    const GLfloat matSpecular[4] = {0.7f, 0.7f, 0.7f, 1.0f};
    const GLfloat shininess = 100.0f;
    const GLfloat emission[4] = {0.0f, 0.0f, 0.0f, 1.0f};

    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, modelAmbient);
    glLightModelfv(GL_LIGHT_MODEL_LOCAL_VIEWER, &localViewer);
    glMaterialfv(GL_FRONT, GL_AMBIENT, matAmbient);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, matDiffuse);
    glMaterialfv(GL_FRONT, GL_SPECULAR, matSpecular);
    glMaterialfv(GL_FRONT, GL_SHININESS, &shininess);
    glMaterialfv(GL_FRONT, GL_EMISSION, emission);
}
}  // namespace

void shadeMenu(int v)
{
    switch (v) {
    case 1:
    case 2:
        renderMode = v - 1;
        glDisable(GL_LIGHTING);
        glDisable(GL_LIGHT0);
        glDisable(GL_TEXTURE_2D);
        break;
    case 3:
    case 4:
        renderMode = v - 1;
        glDisable(GL_TEXTURE_2D);
        break;
    case 5:
        renderMode = 5;
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_TEXTURE_2D);
        glDisable(GL_LIGHTING);
        glDisable(GL_LIGHT0);
        break;
    case 6:
        renderMode = 4;
        glDisable(GL_TEXTURE_2D);
        setUpFixedLighting();
        break;
    default:
        break;
    }
    postRedisplay();
}

void animateMenu(int v)
{
    switch (v) {
    case 1:
        displayOption = 0;
        setIdleCallback(move);
        break;
    case 2:
        displayOption = 0;
        setIdleCallback(solar);
        break;
    case 3:
        myLight.on = false;
        displayOption = 1;
        setIdleCallback(solar2);
        break;
    case 4:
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
    case 1:
        displayOption = 2;
        myBezier.displayCPts();
        break;
    case 2:
        myBezier.computeBezCurvePts();
        displayOption = 3;
        break;
    case 3:
        myRBM.RotateCurve();
        displayOption = 4;
        selectObj = &myRBM;
        break;
    default:
        break;
    }
    postRedisplay();
}

// ---- Drag steps ------------------------------------------------------------
// Every motion event applies one step of fixed size; its sign is the side of
// the press point the pointer is on. Values 1, 2, 3 act about y, z, x and 4,
// 5, 6 along y, z, x in every family.

float dragDirection(int x) { return (xbegin - x > 0) ? 1.0f : -1.0f; }

void MCSTransform(int x)
{
    if (selectObj == nullptr)
        return;
    const float d = dragDirection(x);
    const Matrix m = selectObj->getMC();
    const float px = m.mat[3], py = m.mat[7], pz = m.mat[11];
    switch (transType) {
    case 1:
        selectObj->rotate(px, py, pz, 0.0f, 1.0f, 0.0f, 0.5f * d);
        break;
    case 2:
        selectObj->rotate(px, py, pz, 0.0f, 0.0f, 1.0f, 0.5f * d);
        break;
    case 3:
        selectObj->rotate(px, py, pz, 1.0f, 0.0f, 0.0f, 0.5f * d);
        break;
    case 4:
        selectObj->scaleChange(static_cast<float>(0.02 * d));
        break;
    default:
        break;
    }
}

void WCSTransform(int x)
{
    if (selectObj == nullptr)
        return;
    const float d = dragDirection(x);
    const float step = static_cast<float>(0.02 * d);
    switch (transType) {
    case 1:
        selectObj->rotateOrigin(0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.5f * d);
        break;
    case 2:
        selectObj->rotateOrigin(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.5f * d);
        break;
    case 3:
        selectObj->rotateOrigin(0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.5f * d);
        break;
    case 4:
        selectObj->translate(0.0f, step, 0.0f);
        break;
    case 5:
        selectObj->translate(0.0f, 0.0f, step);
        break;
    case 6:
        selectObj->translate(step, 0.0f, 0.0f);
        break;
    default:
        break;
    }
}

void VCSTransform(int x)
{
    const float d = dragDirection(x);
    const float step = static_cast<float>(0.02 * d);
    switch (transType) {
    case 1:
        myCamera.rotate(0.0f, 1.0f, 0.0f, 0.5f * d);
        break;
    case 2:
        myCamera.rotate(0.0f, 0.0f, 1.0f, 0.5f * d);
        break;
    case 3:
        myCamera.rotate(1.0f, 0.0f, 0.0f, 0.5f * d);
        break;
    case 4:
        myCamera.translate(0.0f, step, 0.0f);
        break;
    case 5:
        myCamera.translate(0.0f, 0.0f, step);
        break;
    case 6:
        myCamera.translate(step, 0.0f, 0.0f);
        break;
    case 7:
        myCamera.nearDist = static_cast<float>(static_cast<double>(myCamera.nearDist) + 0.1 * d);
        break;
    case 8:
        myCamera.farDist = static_cast<float>(static_cast<double>(myCamera.farDist) + 0.1 * d);
        break;
    default:
        break;
    }
}

void lightTransform(int x)
{
    const float d = dragDirection(x);
    const float step = static_cast<float>(0.1 * d);
    switch (transType) {
    case 1:
        myLight.rotate(0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.5f * d);
        break;
    case 2:
        myLight.rotate(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.5f * d);
        break;
    case 3:
        myLight.rotate(0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.5f * d);
        break;
    case 4:
        myLight.translate(0.0f, step, 0.0f);
        break;
    case 5:
        myLight.translate(0.0f, 0.0f, step);
        break;
    case 6:
        myLight.translate(step, 0.0f, 0.0f);
        break;
    case 7:
        myLight.Increment(static_cast<float>(0.01 * d));
        break;
    default:  // 8, 9 ("Turn on/off light") have no drag effect
        break;
    }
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
        if (selectObj->getId() == 2)
            selectObj->translate(-3.0f, 0.0f, 0.0f);
        else if (selectObj->getId() == 3)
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

    Shape* house = myWorld.searchById(3);
    Shape* cube = myWorld.searchById(1);
    Shape* pyramid = myWorld.searchById(2);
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
