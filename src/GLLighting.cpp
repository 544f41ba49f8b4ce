/*
 * Loads light and material values into OpenGL's fixed-function state, which keeps them until the
 * next call. feedLightZero and setUpFixedLighting both write light 0 and the light model's
 * ambient, so the later call wins.
 */
#include "GLLighting.h"

#include <GL/gl.h>

void feedLightZero(const float position[3], float intensity)
{
    // A fourth component of 1 makes this a place; with 0 GL would take it as a direction.
    const GLfloat place[4] = {position[0], position[1], position[2], 1.0f};
    const float i = intensity;
    const GLfloat ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    const GLfloat diffuse[4] = {i, i, i, 1.0f};
    const GLfloat specular[4] = {i, i, i, 1.0f};
    const GLfloat modelAmbient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, place);
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, modelAmbient);
}

void setUpFixedLighting(const float position[3])
{
    const GLfloat ambient[4] = {0.1f, 0.1f, 0.3f, 1.0f};
    const GLfloat diffuse[4] = {0.6f, 0.6f, 1.0f, 1.0f};
    const GLfloat place[4] = {position[0], position[1], position[2], 1.0f};
    const GLfloat modelAmbient[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    const GLfloat localViewer = 0.0f;
    const GLfloat matAmbient[4] = {0.7f, 0.7f, 0.7f, 1.0f};
    const GLfloat matDiffuse[4] = {0.1f, 0.5f, 0.8f, 1.0f};
    const GLfloat matSpecular[4] = {0.7f, 0.7f, 0.7f, 1.0f};
    const GLfloat shininess = 100.0f;
    const GLfloat emission[4] = {0.0f, 0.0f, 0.0f, 1.0f};

    // Light 0's specular is not set here, so it keeps the value it had before.
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_POSITION, place);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, modelAmbient);
    // Zero makes GL compute highlights with one fixed viewing direction instead of the direction
    // from each vertex to the eye.
    glLightModelfv(GL_LIGHT_MODEL_LOCAL_VIEWER, &localViewer);
    // Only front faces get this material; back faces keep theirs.
    glMaterialfv(GL_FRONT, GL_AMBIENT, matAmbient);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, matDiffuse);
    glMaterialfv(GL_FRONT, GL_SPECULAR, matSpecular);
    glMaterialfv(GL_FRONT, GL_SHININESS, &shininess);
    glMaterialfv(GL_FRONT, GL_EMISSION, emission);
}

void setMaterialFromColor(const float* rgb, float shininess)
{
    // An rgb of (1, 0.5, 0) gives an ambient of (0.2, 0.1, 0).
    const GLfloat ambient[4] = {0.2f * rgb[0], 0.2f * rgb[1], 0.2f * rgb[2], 1.0f};
    const GLfloat diffuse[4] = {rgb[0], rgb[1], rgb[2], 1.0f};
    const GLfloat specular[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    // GL accepts 0 to 128 here; outside that range it records an error and keeps the old
    // shininess.
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, shininess);
}
