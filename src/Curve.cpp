#include "Curve.h"

#include <GL/glu.h>

#include "GLState.h"

Curve::Curve() : nCurvePts(0) {}

void Curve::reset() { nCurvePts = 0; }

void Curve::drawCurve() const
{
    if (nCurvePts <= 1)
        return;
    glColor3f(1.0f, 1.0f, 1.0f);
    glBegin(GL_LINE_STRIP);
    for (int i = 0; i < nCurvePts; ++i)
        glVertex2f(curvePts[i].x, curvePts[i].y);
    glEnd();
}

void Curve::set2DView(float left, float right, float bottom, float top) const
{
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(left, right, bottom, top);
    // Model-view is left current, as every other frame leaves it.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // The dots and the curve show their own colours, and a later one is drawn
    // over an earlier one where they meet, whatever the 3-D modes left on.
    usePlainColors();
    setDepthTest(false);

    glBegin(GL_LINES);
    glColor3f(1.0f, 0.0f, 0.0f);
    glVertex2f(left / 2.0f, 0.0f);
    glVertex2f(right / 2.0f, 0.0f);
    glColor3f(0.0f, 1.0f, 0.0f);
    glVertex2f(0.0f, bottom / 2.0f);
    glVertex2f(0.0f, top / 2.0f);
    glEnd();
}
