#pragma once
// OpenGL 1.x for the viewer's GL layer in a web browser: the subset of GL/kgl.h under the usual
// names. A file that includes this must not include the OpenGL ES headers too.
// It draws in the OpenGL ES 3.0 (WebGL 2) context that is current at its first call, into that
// context's frame buffer; as a window system does for a new window, whoever makes the context
// sets the viewport to the whole window (glViewport) before the first frame. A context without
// antialiasing gives the pixels of the native viewer.

#include "GL/kgl.h"

using kgl::glBegin;
using kgl::glBindTexture;
using kgl::glClear;
using kgl::glClearColor;
using kgl::glColor3f;
using kgl::glColor3fv;
using kgl::glCullFace;
using kgl::glDisable;
using kgl::glEnable;
using kgl::glEnd;
using kgl::glFlush;
using kgl::glGetFloatv;
using kgl::glGetIntegerv;
using kgl::glIsEnabled;
using kgl::glLightfv;
using kgl::glLightModelfv;
using kgl::glLoadIdentity;
using kgl::glMaterialf;
using kgl::glMaterialfv;
using kgl::glMatrixMode;
using kgl::glMultMatrixf;
using kgl::glNormal3f;
using kgl::glNormal3fv;
using kgl::glOrtho;
using kgl::glPixelStorei;
using kgl::glPointSize;
using kgl::glPolygonMode;
using kgl::glPopAttrib;
using kgl::glPopMatrix;
using kgl::glPushAttrib;
using kgl::glPushMatrix;
using kgl::glScalef;
using kgl::glShadeModel;
using kgl::glTexCoord2f;
using kgl::glTexCoord2fv;
using kgl::glTexImage2D;
using kgl::glTexParameteri;
using kgl::glTranslatef;
using kgl::glVertex2f;
using kgl::glVertex3f;
using kgl::glVertex3fv;
using kgl::glViewport;
