#include "Surface.h"

#include <GL/gl.h>

#include "GLState.h"
#include "Korvath.h"

Surface::Surface() : rows(0), cols(0) { reset(); }

Surface::~Surface() = default;

void Surface::reset()
{
    rows = 0;
    cols = 0;
}

namespace {
// The surface is lit as the models are: by light 0 in OpenGL flat and smooth
// shading while the light is on, with a cyan material of its own; by the fixed
// set-up of "GLSL Phong shading" in that mode, its colour standing in for the
// material; otherwise not at all. The depth test follows the culling mode, and
// texture mode, as for the cube. Nothing is assumed from earlier frames.
void setSurfaceState()
{
    if (cullMode == CullMode::kDepthTest || cullMode == CullMode::kGLBackFaceDepth ||
        renderMode == RenderMode::kTexture)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    if (renderMode != RenderMode::kTexture)
        glDisable(GL_TEXTURE_2D);

    if ((renderMode == RenderMode::kGLFlat || renderMode == RenderMode::kGLSmooth) && myLight.on) {
        constexpr float kCyan[3] = {0.0f, 1.0f, 1.0f};
        glShadeModel(renderMode == RenderMode::kGLFlat ? GL_FLAT : GL_SMOOTH);
        glDisable(GL_COLOR_MATERIAL);
        setMaterialFromColor(kCyan, renderMode == RenderMode::kGLFlat ? 50.0f : 20.0f);
    } else if (renderMode == RenderMode::kFixedLighting) {
        glEnable(GL_COLOR_MATERIAL);
    } else {
        glDisable(GL_LIGHTING);
        return;
    }
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    // The grid is in pixels, drawn at one hundredth: its normals need rescaling.
    glEnable(GL_NORMALIZE);
}

// Switches off what setSurfaceState switched on.
void endSurfaceState()
{
    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
    glDisable(GL_NORMALIZE);
    glDisable(GL_DEPTH_TEST);
}
}  // namespace

void Surface::draw()
{
    glPushMatrix();
    ctmMultiply();
    const float f = static_cast<float>(0.01 * s);
    glScalef(f, f, f);
    setSurfaceState();
    drawSurface();
    endSurfaceState();
    glPopMatrix();
}

void Surface::drawSurface() const
{
    const int R = rows;
    const int C = cols;
    if (R < 2 || C < 2)
        return;

    switch (renderMode) {
    case RenderMode::kWire:
        // No colour of its own: the caller's current colour shows.
        for (int c = 0; c < C - 1; ++c)
            for (int r = 0; r < R - 1; ++r) {
                glBegin(GL_LINE_LOOP);
                glVertex3f(vertex[r][c].x, vertex[r][c].y, vertex[r][c].z);
                glVertex3f(vertex[r + 1][c].x, vertex[r + 1][c].y, vertex[r + 1][c].z);
                glVertex3f(vertex[r + 1][c + 1].x, vertex[r + 1][c + 1].y, vertex[r + 1][c + 1].z);
                glVertex3f(vertex[r][c + 1].x, vertex[r][c + 1].y, vertex[r][c + 1].z);
                glEnd();
            }
        break;
    case RenderMode::kOwnConstant:
    case RenderMode::kGLFlat:
    case RenderMode::kGLSmooth:
    case RenderMode::kFixedLighting:
        glPolygonMode(GL_FRONT, GL_FILL);
        glPolygonMode(GL_BACK, GL_LINE);
        glColor3f(0.0f, 1.0f, 1.0f);
        for (int c = 0; c < C - 1; ++c) {
            glBegin(GL_QUAD_STRIP);
            for (int r = 0; r < R; ++r) {
                glNormal3f(normal[r][c].x, normal[r][c].y, normal[r][c].z);
                glVertex3f(vertex[r][c].x, vertex[r][c].y, vertex[r][c].z);
                glNormal3f(normal[r][c + 1].x, normal[r][c + 1].y, normal[r][c + 1].z);
                glVertex3f(vertex[r][c + 1].x, vertex[r][c + 1].y, vertex[r][c + 1].z);
            }
            glEnd();
        }
        break;
    case RenderMode::kTexture: {
        // s runs around the axis, t along the curve.
        float sCoord[kMaxRows];
        float tCoord[kMaxCols];
        for (int r = 0; r < R; ++r)
            sCoord[r] = static_cast<float>(r) / static_cast<float>(R - 1);
        for (int c = 0; c < C; ++c)
            tCoord[c] = static_cast<float>(c) / static_cast<float>(C - 1);

        glEnable(GL_TEXTURE_2D);
        glPolygonMode(GL_FRONT, GL_FILL);
        glPolygonMode(GL_BACK, GL_LINE);
        for (int c = 0; c < C - 1; ++c) {
            glBegin(GL_QUAD_STRIP);
            for (int r = 0; r < R; ++r) {
                glTexCoord2f(sCoord[r], tCoord[c]);
                glNormal3f(normal[r][c].x, normal[r][c].y, normal[r][c].z);
                glVertex3f(vertex[r][c].x, vertex[r][c].y, vertex[r][c].z);
                glTexCoord2f(sCoord[r], tCoord[c + 1]);
                glNormal3f(normal[r][c + 1].x, normal[r][c + 1].y, normal[r][c + 1].z);
                glVertex3f(vertex[r][c + 1].x, vertex[r][c + 1].y, vertex[r][c + 1].z);
            }
            glEnd();
        }
        glDisable(GL_TEXTURE_2D);
        break;
    }
    default:
        break;
    }
}
