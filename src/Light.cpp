#include "Light.h"

#include <GL/freeglut.h>

#include "GLState.h"

Light::Light() : intensity(1.0f), reflectance(0.5f), on(false), size(0.2f)
{
    mc.mat[3] = 2.0f;
    mc.mat[7] = 2.0f;
    mc.mat[11] = 3.0f;
}

Light::~Light() = default;

void Light::Reset()
{
    // Reset puts the light at z = 2, one lower than where it starts; a
    // rotation it has received stays in the orientation part.
    mc.mat[3] = 2.0f;
    mc.mat[7] = 2.0f;
    mc.mat[11] = 2.0f;
    intensity = 1.0f;
    reflectance = 0.5f;
    on = false;
    size = 0.2f;
}

void Light::LightReset() { Reset(); }

void Light::Increment(float d)
{
    intensity = intensity + d;
    if (intensity < 0.0f)
        intensity = 0.0f;
    if (intensity > 2.0f)
        intensity = 2.0f;
}

void Light::feedLight0() const
{
    const GLfloat position[4] = {mc.mat[3], mc.mat[7], mc.mat[11], 1.0f};
    const float i = intensity;
    const GLfloat ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    const GLfloat diffuse[4] = {i, i, i, 1.0f};
    const GLfloat specular[4] = {i, i, i, 1.0f};
    const GLfloat modelAmbient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, modelAmbient);
}

void Light::draw()
{
    if (!on)
        return;
    // A plain grey ball in every mode, filled on both sides.
    usePlainColors();
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glPushMatrix();
    ctmMultiply();
    glColor3f(intensity, intensity, intensity);
    glutSolidSphere(size, 10, 10);
    glPopMatrix();
}
