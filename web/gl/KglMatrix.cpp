/*
 * Builds and combines column-major matrices through two multiplications, a full one and a shorter
 * one that assumes a last row of (0, 0, 0, 1). The general flag chooses between them: it is clear
 * in an identity, set by multiplyGeneral and passed on by product. The point and normal transforms
 * take bare floats and do not consult it.
 */
#include "KglMatrix.h"

#include <cstring>

namespace kgl {

namespace {
// Column-major element (row, col).
inline float& at(float* m, int row, int col) { return m[col * 4 + row]; }
inline float at(const float* m, int row, int col) { return m[col * 4 + row]; }

void matmul4(float* p, const float* a, const float* b)
{
    // The product is formed apart and copied at the end, so p may be the same array as a or b.
    float r[16];
    for (int i = 0; i < 4; ++i) {
        const float ai0 = at(a, i, 0), ai1 = at(a, i, 1), ai2 = at(a, i, 2), ai3 = at(a, i, 3);
        for (int j = 0; j < 4; ++j)
            at(r, i, j) = ai0 * at(b, 0, j) + ai1 * at(b, 1, j) + ai2 * at(b, 2, j) + ai3 * at(b, 3, j);
    }
    std::memcpy(p, r, sizeof r);
}

void matmul34(float* p, const float* a, const float* b)
{
    float r[16];
    for (int i = 0; i < 3; ++i) {
        const float ai0 = at(a, i, 0), ai1 = at(a, i, 1), ai2 = at(a, i, 2), ai3 = at(a, i, 3);
        for (int j = 0; j < 3; ++j)
            at(r, i, j) = ai0 * at(b, 0, j) + ai1 * at(b, 1, j) + ai2 * at(b, 2, j);
        // b's last row is never read: its zeros drop ai3 from the other columns, and its 1 leaves
        // ai3 unmultiplied here.
        at(r, i, 3) = ai0 * at(b, 0, 3) + ai1 * at(b, 1, 3) + ai2 * at(b, 2, 3) + ai3;
    }
    at(r, 3, 0) = 0.0f;
    at(r, 3, 1) = 0.0f;
    at(r, 3, 2) = 0.0f;
    at(r, 3, 3) = 1.0f;
    std::memcpy(p, r, sizeof r);
}
}  // namespace

Matrix4 identityMatrix()
{
    Matrix4 a{};
    for (int i = 0; i < 4; ++i)
        at(a.m, i, i) = 1.0f;
    a.general = false;
    return a;
}

void multiplyGeneral(Matrix4& a, const float* b)
{
    // Set without looking at b, so even an affine b moves a to the full multiplication.
    a.general = true;
    matmul4(a.m, a.m, b);
}

void multiply3D(Matrix4& a, const float* b)
{
    // Only a's flag is tested; b must keep the last row whatever a is.
    if (a.general)
        matmul4(a.m, a.m, b);
    else
        matmul34(a.m, a.m, b);
}

Matrix4 product(const Matrix4& a, const Matrix4& b)
{
    Matrix4 p;
    p.general = a.general || b.general;
    if (p.general)
        matmul4(p.m, a.m, b.m);
    else
        matmul34(p.m, a.m, b.m);
    return p;
}

void scaleMatrix(Matrix4& a, float x, float y, float z)
{
    float* m = a.m;
    for (int i = 0; i < 4; ++i) {
        m[i] *= x;
        m[4 + i] *= y;
        m[8 + i] *= z;
    }
}

void translateMatrix(Matrix4& a, float x, float y, float z)
{
    float* m = a.m;
    // Only the last column changes, and each line reads just its own old entry of it, so updating
    // in place works.
    m[12] = m[0] * x + m[4] * y + m[8] * z + m[12];
    m[13] = m[1] * x + m[5] * y + m[9] * z + m[13];
    m[14] = m[2] * x + m[6] * y + m[10] * z + m[14];
    m[15] = m[3] * x + m[7] * y + m[11] * z + m[15];
}

void orthoMatrix(Matrix4& a, float left, float right, float bottom, float top, float zNear, float zFar)
{
    float o[16] = {};
    // Each pair of bounds must differ, since the differences are divisors. With left 0 and right
    // 800 the scale is 0.0025 and the offset -1, taking 0 to -1 and 800 to 1.
    at(o, 0, 0) = 2.0f / (right - left);
    at(o, 0, 3) = -(right + left) / (right - left);
    at(o, 1, 1) = 2.0f / (top - bottom);
    at(o, 1, 3) = -(top + bottom) / (top - bottom);
    at(o, 2, 2) = -2.0f / (zFar - zNear);
    at(o, 2, 3) = -(zFar + zNear) / (zFar - zNear);
    at(o, 3, 3) = 1.0f;
    multiply3D(a, o);
}

void transformPoint(const float* m, const float* v, float* out)
{
    float r[4];
    for (int i = 0; i < 4; ++i)
        r[i] = m[i] * v[0] + m[4 + i] * v[1] + m[8 + i] * v[2] + m[12 + i] * v[3];
    std::memcpy(out, r, sizeof r);
}

void normalMatrix(const float* m, float out[9])
{
    // Cofactors of the upper 3 x 3 over its determinant: the inverse's transpose directly.
    const double a = at(m, 0, 0), b = at(m, 0, 1), c = at(m, 0, 2);
    const double d = at(m, 1, 0), e = at(m, 1, 1), f = at(m, 1, 2);
    const double g = at(m, 2, 0), h = at(m, 2, 1), k = at(m, 2, 2);
    const double c00 = e * k - f * h, c01 = f * g - d * k, c02 = d * h - e * g;
    const double c10 = c * h - b * k, c11 = a * k - c * g, c12 = b * g - a * h;
    const double c20 = b * f - c * e, c21 = c * d - a * f, c22 = a * e - b * d;
    const double det = a * c00 + b * c01 + c * c02;
    // A singular matrix gives all zeros, so normals become zero rather than infinite. For a scale
    // of (2, 1, 1), det is 2 and the first entry 1 / 2.
    if (det == 0.0) {
        std::memset(out, 0, 9 * sizeof(float));
        return;
    }
    const double s = 1.0 / det;
    const double r[9] = {c00, c01, c02, c10, c11, c12, c20, c21, c22};
    for (int i = 0; i < 9; ++i)
        out[i] = static_cast<float>(r[i] * s);
}

}  // namespace kgl
