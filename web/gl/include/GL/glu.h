#pragma once
// GLU for the viewer's GL layer in a web browser: the camera matrices and the quadric sphere, with
// GLUT's solid and wire spheres, which are built the same way. Like GL/gl.h, the functions live
// in namespace kgl and are made visible under their usual names.

#include "GL/gl.h"

#define GLU_SMOOTH 100000
#define GLU_NONE 100002
#define GLU_FILL 100012

// A quadric's drawing options, as gluNewQuadric makes them.
struct GLUquadric {
    GLenum normals = GLU_SMOOTH;
    GLboolean textureCoords = GL_FALSE;
    GLenum drawStyle = GLU_FILL;
};
typedef GLUquadric GLUquadricObj;

namespace kgl {

void gluPerspective(GLdouble fovy, GLdouble aspect, GLdouble zNear, GLdouble zFar);
void gluLookAt(GLdouble eyeX, GLdouble eyeY, GLdouble eyeZ, GLdouble centerX, GLdouble centerY,
               GLdouble centerZ, GLdouble upX, GLdouble upY, GLdouble upZ);
void gluOrtho2D(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top);

GLUquadric* gluNewQuadric();
void gluDeleteQuadric(GLUquadric* quadric);
// Normals GLU_SMOOTH or GLU_NONE, draw style GLU_FILL.
void gluQuadricNormals(GLUquadric* quadric, GLenum normals);
void gluQuadricTexture(GLUquadric* quadric, GLboolean textureCoords);
void gluQuadricDrawStyle(GLUquadric* quadric, GLenum drawStyle);
void gluSphere(GLUquadric* quadric, GLdouble radius, GLint slices, GLint stacks);

// GLUT's spheres: triangle strips round the z axis, or line strips and loops along its slices
// and stacks.
void glutSolidSphere(GLdouble radius, GLint slices, GLint stacks);
void glutWireSphere(GLdouble radius, GLint slices, GLint stacks);

}  // namespace kgl

using kgl::gluDeleteQuadric;
using kgl::gluLookAt;
using kgl::gluNewQuadric;
using kgl::gluOrtho2D;
using kgl::gluPerspective;
using kgl::gluQuadricDrawStyle;
using kgl::gluQuadricNormals;
using kgl::gluQuadricTexture;
using kgl::gluSphere;
using kgl::glutSolidSphere;
using kgl::glutWireSphere;
