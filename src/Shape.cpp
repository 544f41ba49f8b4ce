#include "Shape.h"

#include <GL/gl.h>

#include <cmath>

#include "Camera.h"
#include "Korvath.h"
#include "Light.h"

Shape::Shape() : pmc(nullptr), s(0.8f), id(0)
{
    mc.loadIdentity();
    reset();
}

Shape::~Shape() = default;

void Shape::reset()
{
    mc.loadIdentity();
    pmc = nullptr;
    s = 0.8f;
}

void Shape::translate(float tx, float ty, float tz)
{
    // For an affine matrix this equals pre-multiplying by a translation.
    mc.mat[3] += tx;
    mc.mat[7] += ty;
    mc.mat[11] += tz;
    mc.mat[15] = 1.0f;
}

void Shape::rotate(float ux, float uy, float uz, float angle)
{
    Matrix r;
    r.rotateMatrix(ux, uy, uz, angle);
    mc.matrixPreMultiply(&r);
}

void Shape::rotate(float px, float py, float pz, float ux, float uy, float uz, float angle)
{
    Matrix toOrigin;
    toOrigin.mat[3] = -px;
    toOrigin.mat[7] = -py;
    toOrigin.mat[11] = -pz;
    Matrix r;
    r.rotateMatrix(ux, uy, uz, angle);
    Matrix back;
    back.mat[3] = px;
    back.mat[7] = py;
    back.mat[11] = pz;
    mc.matrixPreMultiply(&toOrigin);
    mc.matrixPreMultiply(&r);
    mc.matrixPreMultiply(&back);
}

void Shape::rotateOrigin(float px, float py, float pz, float ux, float uy, float uz, float angle)
{
    Matrix r;
    r.rotateMatrix(ux, uy, uz, angle);
    float v[4] = {mc.mat[3] - px, mc.mat[7] - py, mc.mat[11] - pz, mc.mat[15]};
    r.multiplyVector(v);
    mc.mat[3] = v[0] + px;
    mc.mat[7] = v[1] + py;
    mc.mat[11] = v[2] + pz;
    mc.mat[15] = v[3];
}

void Shape::getGLMatrix(float* out) const
{
    const float* m = mc.mat;
    const float cm[16] = {m[0], m[4], m[8],  0.0f, m[1], m[5], m[9],  0.0f,
                          m[2], m[6], m[10], 0.0f, m[3], m[7], m[11], 1.0f};
    for (int i = 0; i < 16; ++i)
        out[i] = cm[i];
}

void Shape::ctmMultiply() const
{
    float cm[16];
    getGLMatrix(cm);
    glMultMatrixf(cm);
}

// ---- Helpers of the polyhedral models -------------------------------------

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

Point Shape::faceCentre(const float (*vertex)[3], const int* corners, int n)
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

bool Shape::facesEye(Point centre, const float* normal, const Camera& camera) const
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

float Shape::diffuseShade(Point p, const float* normal, const Light& light) const
{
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

void Shape::beginModelDraw(bool textureRow) const
{
    glPushMatrix();
    ctmMultiply();
    glScalef(s, s, s);
    glEnable(GL_NORMALIZE);

    if (cullMode == CullMode::kGLBackFace || cullMode == CullMode::kGLBackFaceDepth) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
    } else {
        glDisable(GL_CULL_FACE);
    }
    if (cullMode == CullMode::kDepthTest || cullMode == CullMode::kGLBackFaceDepth)
        glEnable(GL_DEPTH_TEST);

    // Only texture mode textures; "Texture" leaves GL_TEXTURE_2D on for later frames.
    if (renderMode == RenderMode::kTexture && textureRow)
        glEnable(GL_TEXTURE_2D);
    else
        glDisable(GL_TEXTURE_2D);

    const bool lightOn = myLight.on;
    switch (renderMode) {
    case RenderMode::kWire:
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        glDisable(GL_LIGHTING);
        break;
    case RenderMode::kGLFlat:
    case RenderMode::kGLSmooth:
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glShadeModel(renderMode == RenderMode::kGLFlat ? GL_FLAT : GL_SMOOTH);
        if (lightOn) {
            // The faces' own materials, not the current colour that "GLSL Phong
            // shading" made the material with GL_COLOR_MATERIAL.
            glDisable(GL_COLOR_MATERIAL);
            glEnable(GL_LIGHTING);
            glEnable(GL_LIGHT0);
        } else {
            glDisable(GL_LIGHTING);
        }
        break;
    case RenderMode::kTexture:
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        if (textureRow)
            glEnable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        break;
    default:  // own constant shading, fixed lighting and any other value
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glDisable(GL_LIGHTING);
        break;
    }
}

void usePlainColors()
{
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
}

void Shape::endModelDraw()
{
    glDisable(GL_NORMALIZE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
    glDisable(GL_DEPTH_TEST);
    glPopMatrix();
}

namespace {
void setMaterial(const float* rgb, float shininess)
{
    const GLfloat ambient[4] = {0.2f * rgb[0], 0.2f * rgb[1], 0.2f * rgb[2], 1.0f};
    const GLfloat diffuse[4] = {rgb[0], rgb[1], rgb[2], 1.0f};
    const GLfloat specular[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, shininess);
}
}  // namespace

void Shape::drawModelFace(const FaceData& f, bool lightOn, float shade)
{
    const GLenum filled = f.triangle ? GL_TRIANGLES : GL_POLYGON;
    switch (renderMode) {
    case RenderMode::kWire:
        glColor3fv(f.lineColor);
        glBegin(GL_LINE_LOOP);
        for (int k = 0; k < f.n; ++k)
            glVertex3fv(f.vertex[f.corners[k]]);
        glEnd();
        break;
    case RenderMode::kOwnConstant:
        glColor3f(f.color[0] * shade, f.color[1] * shade, f.color[2] * shade);
        glBegin(filled);
        for (int k = 0; k < f.n; ++k)
            glVertex3fv(f.vertex[f.corners[k]]);
        glEnd();
        break;
    case RenderMode::kGLFlat:
        if (lightOn)
            setMaterial(f.color, 50.0f);
        else
            glColor3fv(f.color);
        glBegin(filled);
        glNormal3fv(f.normal);
        for (int k = 0; k < f.n; ++k)
            glVertex3fv(f.vertex[f.corners[k]]);
        glEnd();
        break;
    case RenderMode::kGLSmooth:
        glBegin(filled);
        for (int k = 0; k < f.n; ++k) {
            const int c = f.corners[k];
            if (lightOn)
                setMaterial(f.vertexColor[c], 20.0f);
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
        for (int k = 0; k < f.n; ++k)
            glVertex3fv(f.vertex[f.corners[k]]);
        glEnd();
        break;
    }
}
