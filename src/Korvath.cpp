// The GL half of the program's spine (Korvath.h): the one-time set-up's GL part, and the
// window's display, reshape and status callbacks. What a frame shows (drawFrame) and the rest
// of the set-up (setUpScene) are the core's.

#include "Korvath.h"

#include <GL/freeglut.h>

#include "GLRenderer.h"

void init()
{
    installGLRenderer();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glEnable(GL_DEPTH_TEST);
    setUpScene();
}

void display()
{
    drawFrame();
    glutSwapBuffers();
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
