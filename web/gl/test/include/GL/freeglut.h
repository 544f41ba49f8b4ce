#pragma once
// The few GLUT calls of the GL layer's drawing files, for the subset's native tests, which draw
// without a window: an EGL context stands in for it. The browser build has its own GLUT.

#include "GL/glu.h"

#define GLUT_LEFT_BUTTON 0
#define GLUT_DOWN 0
#define GLUT_UP 1
#define GLUT_INIT_STATE 0x007C
#define GLUT_HIDDEN 0x0000
#define GLUT_FULLY_COVERED 0x0003

namespace kgltest {
int glutGet(GLenum query);
int glutGetWindow();
void glutPostRedisplay();
void glutIdleFunc(void (*callback)());
void glutSwapBuffers();
}  // namespace kgltest

using kgltest::glutGet;
using kgltest::glutGetWindow;
using kgltest::glutIdleFunc;
using kgltest::glutPostRedisplay;
using kgltest::glutSwapBuffers;
