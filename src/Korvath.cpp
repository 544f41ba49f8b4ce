#include "Korvath.h"

#include "DataPath.h"
#include "GLState.h"
#include "InitShader.h"
#include "Menu.h"
#include "Sphere.h"

#include <GL/freeglut.h>

#include <cstdio>
#include <string>

int winWidth = 800;
int winHeight = 800;
int csType = DragFamily::kMCS;
int transType = DragStep::kScale;
int cullMode = CullMode::kNone;
int renderMode = RenderMode::kWire;
int isInMove = 0;
int xbegin = 0;
Shape* selectObj = nullptr;
int displayOption = DisplayOption::kWorld;

// Constructed in this order before main runs; no constructor touches OpenGL.
World myWorld;
Camera myCamera;
Light myLight;
RGBpixmap pix[kTextureCount];
Solar mySolar;
Bezier myBezier;
RBM myRBM;

const char* const kTexturePaths[kTextureCount] = {
    nullptr,
    "texture/mandrill.bmp",
    "texture/sun.bmp",
    "texture/earth.bmp",
    "texture/moon.bmp",
    "texture/draw.bmp",
    "texture/icecream.bmp",
};

void (*currentIdleCallback)() = nullptr;

namespace {
bool haveWindow() { return glutGet(GLUT_INIT_STATE) != 0 && glutGetWindow() != 0; }
}  // namespace

void postRedisplay()
{
    if (haveWindow())
        glutPostRedisplay();
}

void setIdleCallback(void (*callback)())
{
    currentIdleCallback = callback;
    if (glutGet(GLUT_INIT_STATE) != 0)
        glutIdleFunc(callback);
}

void init()
{
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glEnable(GL_DEPTH_TEST);
    selectObj = myWorld.searchById(ObjectEntry::kCube);
    myWorld.setLight(&myLight);

    pix[0].makeCheckerboard();
    pix[0].setTexture(0);
    // Each image is uploaded before the next file is read; a file that cannot
    // be read is reported and leaves its texture empty. An image missing from
    // the working folder, or unreadable there, is taken from the installed data
    // folder, if there.
    const std::string installedDir = installedDataDir();
    for (int i = 1; i < kTextureCount; ++i) {
        readDataImage(pix[i], kTexturePaths[i], installedDir);
        pix[i].setTexture(static_cast<unsigned int>(i));
    }

    mySolar.sun->setTextureID(2);
    mySolar.earth->setTextureID(3);
    mySolar.moon->setTextureID(4);

    myRBM.setRotationCurve(&myBezier);
}

void drawWCSAxes()
{
    usePlainColors();
    setDepthTest(depthTested(renderMode, cullMode));
    glBegin(GL_LINES);
    glColor3f(1.0f, 0.0f, 0.0f);
    glVertex3f(-2.0f, 0.0f, 0.0f);
    glVertex3f(4.0f, 0.0f, 0.0f);
    glColor3f(0.0f, 1.0f, 0.0f);
    glVertex3f(0.0f, -2.0f, 0.0f);
    glVertex3f(0.0f, 4.0f, 0.0f);
    glColor3f(0.0f, 0.0f, 1.0f);
    glVertex3f(0.0f, 0.0f, -2.0f);
    glVertex3f(0.0f, 0.0f, 4.0f);
    glEnd();
}

namespace {
// The marker drawn last over the scene's solids, with the depth test when they
// had it, so that a solid in front of the light hides it. The frame ends with
// the depth test off, as the models leave it.
void drawLightMarker()
{
    setDepthTest(depthTested(renderMode, cullMode));
    myLight.draw();
    setDepthTest(false);
}
}  // namespace

void display()
{
    drawFrame();
    glutSwapBuffers();
}

void drawFrame()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    switch (displayOption) {
    case DisplayOption::kWorld:
        myCamera.setProjectionMatrix();
        drawWCSAxes();
        myWorld.draw();
        drawLightMarker();
        break;
    case DisplayOption::kSolar:
        myCamera.setProjectionMatrix();
        mySolar.draw();
        break;
    case DisplayOption::kControlPoints:
        myBezier.displayCPts();
        break;
    case DisplayOption::kCurve:
        myBezier.display();
        break;
    case DisplayOption::kSurface:
        myCamera.setProjectionMatrix();
        drawWCSAxes();
        // Light 0 follows the scene's light here as in the world's scene.
        if (myLight.on && (renderMode == RenderMode::kGLFlat || renderMode == RenderMode::kGLSmooth))
            myLight.feedLight0();
        // The surface's wire-frame and texture modes draw in this colour.
        glColor3f(0.0f, 1.0f, 1.0f);
        myRBM.draw();
        drawLightMarker();
        break;
    default:
        break;
    }
    glFlush();
}

void reshape(int w, int h)
{
    if (w < 1)
        w = 1;
    if (h < 1)
        h = 1;
    winWidth = w;
    winHeight = h;
    glViewport(0, 0, w, h);
    // The frustum follows the window's shape so the 3-D view is not stretched.
    myCamera.aspect = static_cast<float>(w) / static_cast<float>(h);
    postRedisplay();
}

void mouseActionFcn(int button, int state, int x, int y)
{
    if (button != GLUT_LEFT_BUTTON)
        return;
    if (state == GLUT_DOWN) {
        isInMove = 1;
        xbegin = x;
    } else if (state == GLUT_UP) {
        isInMove = 0;
    }

    if (state == GLUT_DOWN && displayOption == DisplayOption::kControlPoints) {
        // Pixels from the window centre, y up, as the 2-D view shows them; the centre is
        // taken in whole pixels, as the 2-D view takes its halves.
        const int centreX = winWidth / 2;
        const int centreY = winHeight / 2;
        const Point p(static_cast<float>(x - centreX), static_cast<float>(centreY - y), 0.0f);
        // The new dot shows at once; otherwise the click looks lost until some later redraw.
        if (myBezier.addCtrlPt(p))
            postRedisplay();
        else
            std::printf("Reach to the max control points \n");
    }
}

void mouseMotionFcn(int x, int /*y*/)
{
    if (isInMove == 0)
        return;
    switch (csType) {
    case DragFamily::kMCS:
        MCSTransform(x);
        break;
    case DragFamily::kWCS:
        WCSTransform(x);
        break;
    case DragFamily::kVCS:
        VCSTransform(x);
        break;
    case DragFamily::kLight:
        lightTransform(x);
        break;
    default:
        break;
    }
    postRedisplay();
}
