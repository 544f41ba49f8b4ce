#pragma once
// The few GLUT calls of the GL layer's drawing files, for the subset's native tests, which draw
// without a window: an EGL context stands in for it. The browser build has its own GLUT.

#include "GL/glu.h"

#define GLUT_HIDDEN 0x0000
#define GLUT_FULLY_COVERED 0x0003

namespace kgltest {
void glutSwapBuffers();
}  // namespace kgltest

using kgltest::glutSwapBuffers;
