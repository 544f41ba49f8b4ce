#include "Polyhedron.h"

#include <cmath>

#include "Camera.h"
#include "FrameInputs.h"
#include "Light.h"
#include "Modes.h"
#include "Renderer.h"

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

Matrix Polyhedron::worldMatrix() const
{
    Matrix m = mc;
    if (pmc != nullptr)
        m.matrixPreMultiply(pmc);
    return m;
}

bool Polyhedron::facesEye(Point centre, const float* normal, const Camera& camera) const
{
    const Matrix m = worldMatrix();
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
    // At its place in the world, as the back-face test and OpenGL's lighting see it.
    const Matrix wm = worldMatrix();
    const Point w = applyPoint(wm, p);
    const Matrix lm = light.getMC();
    Point l(lm.mat[3] - w.x, lm.mat[7] - w.y, lm.mat[11] - w.z);
    const float llen = std::sqrt((l.x * l.x + l.y * l.y) + l.z * l.z);
    if (llen > 0.0f)
        l.set(l.x / llen, l.y / llen, l.z / llen);
    Point m = applyDirection(wm, normal);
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

float Polyhedron::getVertexShade(int k, const Light& light) const
{
    // Every face carries the model's one corner table.
    const FaceData f = faceData(0);
    return diffuseShade(Point(f.vertex[k][0], f.vertex[k][1], f.vertex[k][2]), f.vertexNormal[k], light);
}

void Polyhedron::drawFace(int i, const FrameInputs& in) const
{
    // Only the program's own constant shading darkens the face colour by the light.
    const float shade = (in.renderMode == RenderMode::kOwnConstant) ? getFaceShade(i, *in.light) : 1.0f;
    renderer().modelFace(faceData(i), in, shade);
}

void Polyhedron::drawFace(int i) const { drawFace(i, currentFrameInputs()); }

void Polyhedron::drawFaces(int faceCount, const FrameInputs& in) const
{
    Renderer& r = renderer();
    r.beginModel(*this, in);
    for (int i = 0; i < faceCount; ++i)
        if (in.cullMode != CullMode::kOwnBackFace || isFrontface(i, *in.camera))
            drawFace(i, in);
    r.endModel();
}
