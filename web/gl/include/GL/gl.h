#pragma once
// OpenGL 1.x for the viewer's GL layer in a web browser: the subset of GL/kgl.h under the usual
// names. A file that includes this must not include the OpenGL ES headers too.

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
