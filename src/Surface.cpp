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
void setSurfaceState(int renderMode, int cullMode, bool lightOn)
{
    setDepthTest(depthTested(renderMode, cullMode));
    if (renderMode != RenderMode::kTexture)
        glDisable(GL_TEXTURE_2D);

    if ((renderMode == RenderMode::kGLFlat || renderMode == RenderMode::kGLSmooth) && lightOn) {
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

// A grid entry as the three floats that glVertex3fv and glNormal3fv take.
struct Xyz {
    float v[3];
};
Xyz xyz(const Point& p) { return {{p.x, p.y, p.z}}; }
Xyz xyz(const Vector& n) { return {{n.x, n.y, n.z}}; }
}  // namespace

void Surface::draw()
{
    const int mode = renderMode;
    glPushMatrix();
    ctmMultiply();
    const float f = static_cast<float>(0.01 * s);
    glScalef(f, f, f);
    // The filled strips show their back faces as lines; the polygon mode is put back as
    // found, so no later drawing turns to a mesh.
    glPushAttrib(GL_POLYGON_BIT);
    setSurfaceState(mode, cullMode, myLight.on);
    drawGrid(mode);
    endSurfaceState();
    glPopAttrib();
    glPopMatrix();
}

void Surface::drawSurface() const { drawGrid(renderMode); }

void Surface::drawStrip(int c, const float* sCoord, const float* tCoord) const
{
    glBegin(GL_QUAD_STRIP);
    for (int r = 0; r < rows; ++r)
        for (int k = c; k <= c + 1; ++k) {
            if (sCoord != nullptr)
                glTexCoord2f(sCoord[r], tCoord[k]);
            glNormal3fv(xyz(normal[r][k]).v);
            glVertex3fv(xyz(vertex[r][k]).v);
        }
    glEnd();
}

void Surface::drawGrid(int mode) const
{
    const int R = rows;
    const int C = cols;
    if (R < 2 || C < 2)
        return;

    switch (mode) {
    case RenderMode::kWire:
        // No colour of its own: the caller's current colour shows.
        for (int c = 0; c < C - 1; ++c)
            for (int r = 0; r < R - 1; ++r) {
                glBegin(GL_LINE_LOOP);
                glVertex3fv(xyz(vertex[r][c]).v);
                glVertex3fv(xyz(vertex[r + 1][c]).v);
                glVertex3fv(xyz(vertex[r + 1][c + 1]).v);
                glVertex3fv(xyz(vertex[r][c + 1]).v);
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
        for (int c = 0; c < C - 1; ++c)
            drawStrip(c, nullptr, nullptr);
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
        for (int c = 0; c < C - 1; ++c)
            drawStrip(c, sCoord, tCoord);
        glDisable(GL_TEXTURE_2D);
        break;
    }
    default:
        break;
    }
}
