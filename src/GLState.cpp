#include "GLState.h"

#include <GL/gl.h>

#include "Modes.h"

bool depthTested(int renderMode, int cullMode)
{
    return cullMode == CullMode::kDepthTest || cullMode == CullMode::kGLBackFaceDepth ||
           renderMode == RenderMode::kTexture;
}

void usePlainColors()
{
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
}

void setDepthTest(bool on)
{
    if (on)
        glEnable(GL_DEPTH_TEST);
    else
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
