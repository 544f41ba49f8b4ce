/*
 * Composes, applies and re-orthonormalises 4x4 transforms in place. Products are built in a local
 * array and copied back, because writing straight into the operand would overwrite elements that
 * later sums still read.
 */
#include "Matrix.h"

#include <cmath>

#include "Vector.h"

Matrix::Matrix() { loadIdentity(); }

void Matrix::loadIdentity()
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            mat[4 * r + c] = (r == c) ? 1.0f : 0.0f;
}

void Matrix::matrixPreMultiply(const Matrix* m)
{
    // A temporary keeps the product right when m is this matrix.
    float r[16];
    // The rows of m meet this matrix's columns, so m acts after the transform already held: a
    // translation by (3, 0, 0) applied to a pure rotation just puts 3 in mat[3].
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += m->mat[4 * i + k] * mat[4 * k + j];
            r[4 * i + j] = sum;
        }
    for (int i = 0; i < 16; ++i)
        mat[i] = r[i];
}

void Matrix::transpose()
{
    // Starting at i + 1 swaps each pair once; a full loop would swap twice and change nothing.
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j) {
            const float t = mat[4 * i + j];
            mat[4 * i + j] = mat[4 * j + i];
            mat[4 * j + i] = t;
        }
}

void Matrix::normalize()
{
    Vector u(mat[0], mat[4], mat[8]);
    Vector v(mat[1], mat[5], mat[9]);
    Vector w(mat[2], mat[6], mat[10]);

    u.normalize();

    // d is v's part along the unit vector u: with u = (1, 0, 0) and v = (0.1, 1, 0), d = 0.1 and v
    // becomes (0, 1, 0).
    float d = v.dot(u);
    v.set(v.x - d * u.x, v.y - d * u.y, v.z - d * u.z);
    v.normalize();

    d = w.dot(u);
    w.set(w.x - d * u.x, w.y - d * u.y, w.z - d * u.z);
    d = w.dot(v);
    w.set(w.x - d * v.x, w.y - d * v.y, w.z - d * v.z);
    w.normalize();

    mat[0] = u.x;
    mat[4] = u.y;
    mat[8] = u.z;
    mat[1] = v.x;
    mat[5] = v.y;
    mat[9] = v.z;
    mat[2] = w.x;
    mat[6] = w.y;
    mat[10] = w.z;
    mat[12] = 0.0f;
    mat[13] = 0.0f;
    mat[14] = 0.0f;
    mat[15] = 1.0f;
}

void Matrix::multiplyVector(float* v) const
{
    float r[4];
    for (int i = 0; i < 4; ++i) {
        float sum = 0.0f;
        for (int j = 0; j < 4; ++j)
            sum += mat[4 * i + j] * v[j];
        r[i] = sum;
    }
    for (int i = 0; i < 4; ++i)
        v[i] = r[i];
}

void Matrix::rotateMatrix(float ux, float uy, float uz, float angle)
{
    const float len = std::sqrt(ux * ux + uy * uy + uz * uz);
    if (len == 0.0f)
        return;
    ux /= len;
    uy /= len;
    uz /= len;

    const float rad = static_cast<float>(angle * kPi / 180.0);
    const float c = std::cos(rad);
    const float s = std::sin(rad);
    const float t = 1.0f - c;

    // Axis-angle form, which needs the unit axis made above: 90 degrees about z gives c = 0, s =
    // 1, t = 1, so mat[1] = -1, mat[4] = 1 and x turns to y.
    mat[0] = t * ux * ux + c;
    mat[1] = t * ux * uy - s * uz;
    mat[2] = t * ux * uz + s * uy;
    mat[3] = 0.0f;
    mat[4] = t * ux * uy + s * uz;
    mat[5] = t * uy * uy + c;
    mat[6] = t * uy * uz - s * ux;
    mat[7] = 0.0f;
    mat[8] = t * ux * uz - s * uy;
    mat[9] = t * uy * uz + s * ux;
    mat[10] = t * uz * uz + c;
    mat[11] = 0.0f;
    mat[12] = 0.0f;
    mat[13] = 0.0f;
    mat[14] = 0.0f;
    mat[15] = 1.0f;
}
