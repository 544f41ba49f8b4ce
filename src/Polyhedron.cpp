#include "Polyhedron.h"

#include <GL/gl.h>

#include <cmath>

#include "Camera.h"
#include "GLState.h"
#include "Light.h"
#include "Modes.h"

Polyhedron::~Polyhedron() = default;

namespace {
// A model point through an affine matrix, sums formed left to right.
Point applyPoint(const Matrix& m, Point c)
{
    const float* a = m.mat;
    return Point(a[0] * c.x + a[1] * c.y + a[2] * c.z + a[3], a[4] * c.x + a[5] * c.y + a[6] * c.z + a[7],
                 a[8] * c.x + a[9] * c.y + a[10] * c.z + a[11]);
}

// A direction through the upper-left 3 x 3 part only.
Point applyDirection(const Matrix& m, const float* n)
{
    const float* a = m.mat;
    return Point(a[0] * n[0] + a[1] * n[1] + a[2] * n[2], a[4] * n[0] + a[5] * n[1] + a[6] * n[2],
                 a[8] * n[0] + a[9] * n[1] + a[10] * n[2]);
}
}  // namespace

Point Polyhedron::faceCentre(const float (*vertex)[3], const int* corners, int n)
{
    float sx = 0.0f, sy = 0.0f, sz = 0.0f;
    for (int k = 0; k < n; ++k) {
        const float* v = vertex[corners[k]];
        sx += v[0];
        sy += v[1];
        sz += v[2];
    }
    const float count = static_cast<float>(n);
    return Point(sx / count, sy / count, sz / count);
}

bool Polyhedron::facesEye(Point centre, const float* normal, const Camera& camera) const
{
    Matrix m = mc;
    if (pmc != nullptr)
        m.matrixPreMultiply(pmc);
    const Point p = applyPoint(m, centre);
    float e[3];
    camera.getEyePoint(e);
    const Point v(e[0] - p.x, e[1] - p.y, e[2] - p.z);
    // Not normalised and no inverse transpose: only the sign matters here.
    const Point n = applyDirection(m, normal);
    const float d = v.x * n.x + v.y * n.y + v.z * n.z;
    // d = 0 (eye in the face's plane) and NaN both count as not facing.
    return d > 0.0f;
}

float Polyhedron::diffuseShade(Point p, const float* normal, const Light& light) const
{
    // The own shading's one test of the light switch: off, colours stay pure.
    if (!light.on)
        return 1.0f;
    const Point w = applyPoint(mc, p);
    const Matrix lm = light.getMC();
    Point l(lm.mat[3] - w.x, lm.mat[7] - w.y, lm.mat[11] - w.z);
    const float llen = std::sqrt((l.x * l.x + l.y * l.y) + l.z * l.z);
    if (llen > 0.0f)
        l.set(l.x / llen, l.y / llen, l.z / llen);
    Point m = applyDirection(mc, normal);
    const float mlen = std::sqrt((m.x * m.x + m.y * m.y) + m.z * m.z);
    if (mlen > 0.0f)
        m.set(m.x / mlen, m.y / mlen, m.z / mlen);
    const float d = (m.x * l.x + m.y * l.y) + m.z * l.z;
    // A face turned away from the light (or a degenerate one) keeps a dim 0.1.
    if (d > 0.0f)
        return (light.intensity * light.reflectance) * d;
    return 0.1f;
}

bool Polyhedron::isFrontface(int i, const Camera& camera) const
{
    const FaceData f = faceData(i);
    return facesEye(faceCentre(f.vertex, f.corners, f.n), f.normal, camera);
}

float Polyhedron::getFaceShade(int i, const Light& light) const
{
    const FaceData f = faceData(i);
    return diffuseShade(faceCentre(f.vertex, f.corners, f.n), f.normal, light);
}

void Polyhedron::drawFace(int i, const DrawModes& modes) const
{
    // Only the program's own constant shading darkens the face colour by the light.
    const float shade = (modes.renderMode == RenderMode::kOwnConstant) ? getFaceShade(i, modes.light) : 1.0f;
    drawModelFace(faceData(i), modes.renderMode, modes.lightOn, shade);
}

void Polyhedron::beginModelDraw(const DrawModes& modes, Texturing texturing) const
{
    const bool wholeModel = texturing == Texturing::WholeModel;
    glPushMatrix();
    ctmMultiply();
    glScalef(s, s, s);
    glEnable(GL_NORMALIZE);

    if (modes.cullMode == CullMode::kGLBackFace || modes.cullMode == CullMode::kGLBackFaceDepth) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
    } else {
        glDisable(GL_CULL_FACE);
    }
    // Texture mode hides the back faces by depth whatever the culling: a face's image must
    // not show through the faces in front of it.
    setDepthTest(depthTested(modes.renderMode, modes.cullMode));

    // Only texture mode textures; "Texture" leaves GL_TEXTURE_2D on for later frames.
    if (modes.renderMode == RenderMode::kTexture && wholeModel)
        glEnable(GL_TEXTURE_2D);
    else
        glDisable(GL_TEXTURE_2D);

    switch (modes.renderMode) {
    case RenderMode::kWire:
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        glDisable(GL_LIGHTING);
        break;
    case RenderMode::kGLFlat:
    case RenderMode::kGLSmooth:
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glShadeModel(modes.renderMode == RenderMode::kGLFlat ? GL_FLAT : GL_SMOOTH);
        if (modes.lightOn) {
            // The faces' own materials, not the current colour that "GLSL Phong
            // shading" made the material with GL_COLOR_MATERIAL.
            glDisable(GL_COLOR_MATERIAL);
            glEnable(GL_LIGHTING);
            glEnable(GL_LIGHT0);
        } else {
            glDisable(GL_LIGHTING);
        }
        break;
    default:  // own constant shading, fixed lighting, texture and any other value
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glDisable(GL_LIGHTING);
        break;
    }
}

void Polyhedron::drawFaces(int faceCount, const DrawModes& modes, Texturing texturing)
{
    beginModelDraw(modes, texturing);
    for (int i = 0; i < faceCount; ++i)
        if (modes.cullMode != CullMode::kOwnBackFace || isFrontface(i, modes.camera))
            drawFace(i, modes);
    endModelDraw();
}

void Polyhedron::endModelDraw()
{
    glDisable(GL_NORMALIZE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
    glDisable(GL_DEPTH_TEST);
    glPopMatrix();
}

void Polyhedron::drawModelFace(const FaceData& f, int renderMode, bool lightOn, float shade)
{
    const GLenum filled = f.triangle ? GL_TRIANGLES : GL_POLYGON;
    // The corners in drawing order, positions only.
    const auto sendCorners = [&f]() {
        for (int k = 0; k < f.n; ++k)
            glVertex3fv(f.vertex[f.corners[k]]);
    };
    switch (renderMode) {
    case RenderMode::kWire:
        glColor3fv(f.lineColor);
        glBegin(GL_LINE_LOOP);
        sendCorners();
        glEnd();
        break;
    case RenderMode::kOwnConstant:
        glColor3f(f.color[0] * shade, f.color[1] * shade, f.color[2] * shade);
        glBegin(filled);
        sendCorners();
        glEnd();
        break;
    case RenderMode::kGLFlat:
        if (lightOn)
            setMaterialFromColor(f.color, 50.0f);
        else
            glColor3fv(f.color);
        glBegin(filled);
        glNormal3fv(f.normal);
        sendCorners();
        glEnd();
        break;
    case RenderMode::kGLSmooth:
        glBegin(filled);
        for (int k = 0; k < f.n; ++k) {
            const int c = f.corners[k];
            if (lightOn)
                setMaterialFromColor(f.vertexColor[c], 20.0f);
            else
                glColor3fv(f.vertexColor[c]);
            glNormal3fv(f.vertexNormal[c]);
            glVertex3fv(f.vertex[c]);
        }
        glEnd();
        break;
    case RenderMode::kTexture:
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, f.texture);
        glColor3f(1.0f, 1.0f, 1.0f);
        glBegin(filled);
        glNormal3fv(f.normal);
        for (int k = 0; k < f.n; ++k) {
            glTexCoord2fv(f.texCoord[k]);
            glVertex3fv(f.vertex[f.corners[k]]);
        }
        glEnd();
        glDisable(GL_TEXTURE_2D);
        break;
    default:  // fixed lighting ("GLSL Phong shading") and any other value: plain face colour
        glColor3f(f.color[0], f.color[1], f.color[2]);
        glBegin(filled);
        sendCorners();
        glEnd();
        break;
    }
}
