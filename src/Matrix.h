#pragma once
// A 4x4 homogeneous transform in single precision.
// Storage is row-major: row r, column c is mat[4r + c]. Points are column
// vectors multiplied on the right (p' = M p), so the translation of an affine
// matrix sits in elements 3, 7 and 11. Angles are in degrees.

// π as every conversion from degrees to radians in the program uses it, in double precision.
inline constexpr double kPi = 3.141592653589793;

class Matrix {
public:
    float mat[16];

    Matrix();
    ~Matrix() = default;

    void loadIdentity();
    // this = m * this; m may be this (the result is then the square).
    void matrixPreMultiply(const Matrix* m);
    void transpose();
    // Gram-Schmidt on the first three columns; the translation is kept.
    void normalize();
    // v holds (x, y, z, w); it is replaced by this * v.
    void multiplyVector(float* v) const;
    // Overwrites the matrix with a rotation of angle degrees about (ux, uy, uz)
    // through the origin. A zero axis leaves the matrix untouched.
    void rotateMatrix(float ux, float uy, float uz, float angle);
};
