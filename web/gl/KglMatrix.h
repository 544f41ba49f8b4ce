#pragma once
// 4 x 4 matrices as OpenGL stores them (column-major, float), with the arithmetic in the order
// Mesa's matrix module uses, so that the products equal Mesa's to the bit: Mesa multiplies
// matrices that are known to have a last row of (0, 0, 0, 1) without that row's terms.

namespace kgl {

struct Matrix4 {
    float m[16];
    // Mesa's "general" flag: set once anything but a scale, a translation or an orthographic
    // projection has been multiplied in since the last identity.
    bool general = false;
};

Matrix4 identityMatrix();
// a = a * b for a b of unknown form (glMultMatrixf), and for one known to keep the last row
// (an orthographic projection).
void multiplyGeneral(Matrix4& a, const float* b);
void multiply3D(Matrix4& a, const float* b);
// The product a * b, as Mesa forms the model-view-projection matrix.
Matrix4 product(const Matrix4& a, const Matrix4& b);
void scaleMatrix(Matrix4& a, float x, float y, float z);
void translateMatrix(Matrix4& a, float x, float y, float z);
void orthoMatrix(Matrix4& a, float left, float right, float bottom, float top, float zNear, float zFar);
// out = m * (x, y, z, w), column by column.
void transformPoint(const float* m, const float* v, float* out);
// The inverse transpose of m's upper 3 x 3, which carries normals to eye space; row-major.
void normalMatrix(const float* m, float out[9]);

}  // namespace kgl
