#pragma once
// The GLUT subset of the browser build; see freeglut.h.
#include <GL/freeglut.h>
