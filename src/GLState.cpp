#include "GLState.h"

#include <GL/gl.h>

void usePlainColors()
{
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
}

void setMaterialFromColor(const float* rgb, float shininess)
{
    const GLfloat ambient[4] = {0.2f * rgb[0], 0.2f * rgb[1], 0.2f * rgb[2], 1.0f};
    const GLfloat diffuse[4] = {rgb[0], rgb[1], rgb[2], 1.0f};
    const GLfloat specular[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, shininess);
}
