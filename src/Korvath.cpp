#include "Korvath.h"

#include <GL/freeglut.h>

#include <string>

#include "DataPath.h"
#include "FrameInputs.h"
#include "GLRenderer.h"
#include "GLState.h"
#include "Sphere.h"

// The mouse callbacks compare with freeglut's values under names of their own.
static_assert(kLeftButton == GLUT_LEFT_BUTTON && kPressed == GLUT_DOWN && kReleased == GLUT_UP,
              "the mouse callbacks' button values are freeglut's");

void init()
{
    installGLRenderer();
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

void drawWCSAxes() { drawWCSAxes(currentFrameInputs()); }

void drawWCSAxes(const FrameInputs& in)
{
    beginPlainState(in);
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
void drawLightMarker(const FrameInputs& in)
{
    beginMarkerState(in);
    myLight.draw(in);
    endFrame();
}
}  // namespace

void display()
{
    drawFrame();
    glutSwapBuffers();
}

void drawFrame()
{
    // What the drawings read is taken from the program's state once, here.
    const FrameInputs in = currentFrameInputs();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    switch (displayOption) {
    case DisplayOption::kWorld:
        myCamera.setProjectionMatrix();
        drawWCSAxes(in);
        myWorld.draw(in);
        drawLightMarker(in);
        break;
    case DisplayOption::kSolar:
        myCamera.setProjectionMatrix();
        mySolar.draw(in);
        break;
    case DisplayOption::kControlPoints:
        myBezier.displayCPts(in);
        break;
    case DisplayOption::kCurve:
        myBezier.display(in);
        break;
    case DisplayOption::kSurface:
        myCamera.setProjectionMatrix();
        drawWCSAxes(in);
        // Light 0 follows the scene's light here as in the world's scene.
        if (in.glLighting())
            myLight.feedLight0();
        // The surface's wire-frame and texture modes draw in this colour.
        glColor3f(0.0f, 1.0f, 1.0f);
        myRBM.draw(in);
        drawLightMarker(in);
        break;
    default:
        break;
    }
    glFlush();
}

void windowStatus(int state) { setWindowSeen(state != GLUT_HIDDEN && state != GLUT_FULLY_COVERED); }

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

