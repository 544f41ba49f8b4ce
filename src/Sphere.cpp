#include "Sphere.h"

#include <GL/freeglut.h>

#include "GLState.h"
#include "Korvath.h"

Sphere::Sphere(double r)
    : radius(r), slices(50), stacks(50), color{1.0f, 1.0f, 1.0f}, textureID(0), quadric(gluNewQuadric())
{}

Sphere::~Sphere()
{
    if (quadric != nullptr)
        gluDeleteQuadric(quadric);
}

void Sphere::draw()
{
    // The bodies show their plain colours or their images in every mode, whatever lighting
    // a shading command left on. A filled sphere hides its far half by depth under every
    // culling choice; the wire frame takes the depth test only where the culling gives one.
    // Everything is put back as found for whatever is drawn next.
    const bool filled = renderMode != RenderMode::kWire;
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_LIGHTING);
    setDepthTest(filled || depthTested(renderMode, cullMode));
    glPushMatrix();
    ctmMultiply();
    switch (renderMode) {
    case RenderMode::kWire:
        glColor3f(color[0], color[1], color[2]);
        glutWireSphere(radius, slices, stacks);
        break;
    case RenderMode::kOwnConstant:
    case RenderMode::kGLFlat:
    case RenderMode::kGLSmooth:
    case RenderMode::kFixedLighting:
        glColor3f(color[0], color[1], color[2]);
        glutSolidSphere(radius, slices, stacks);
        break;
    case RenderMode::kTexture:
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, textureID);
        glColor3f(1.0f, 1.0f, 1.0f);
        gluQuadricTexture(quadric, GL_TRUE);
        gluQuadricNormals(quadric, GLU_SMOOTH);
        gluQuadricDrawStyle(quadric, GLU_FILL);
        gluSphere(quadric, radius, slices, stacks);
        glDisable(GL_TEXTURE_2D);
        break;
    default:
        break;
    }
    glPopMatrix();
    glPopAttrib();
}
