#pragma once
// Checks the unit tests share: matrices and points compared element by element, a shape's
// origin, distances and the rotation about z. Matrices are row-major with points as column
// vectors, so the translation sits in elements 3, 7 and 11; angles are in degrees.
// Distances and expected rotations are computed in double from the single-precision values.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Matrix.h"
#include "Point.h"
#include "Shape.h"

// Single-precision geometry of values around a few units: a few ulps.
constexpr float kGeomTol = 1e-5f;

// Every element within tol of the expected one; a failure names the element.
inline void expectMatrixNear(const Matrix& actual, const float (&expected)[16], float tol,
                             const std::string& what = "")
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual.mat[i], expected[i], tol) << what << " element " << i;
}

inline void expectMatrixNear(const Matrix& actual, const Matrix& expected, float tol,
                             const std::string& what = "")
{
    expectMatrixNear(actual, expected.mat, tol, what);
}

// The same matrix to the last bit.
inline void expectSameMatrix(const Matrix& actual, const Matrix& expected)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(actual.mat[i], expected.mat[i]) << "element " << i;
}

// The same matrix to the last bit apart from the translation (elements 3, 7 and 11).
inline void expectSameApartFromOrigin(const Matrix& actual, const Matrix& expected)
{
    for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, 15})
        EXPECT_EQ(actual.mat[i], expected.mat[i]) << "element " << i;
}

// The upper-left 3 x 3 part, the orientation, as the rotation about z by degrees.
inline void expectOrientationRotZ(const Matrix& m, double degrees, float tol)
{
    const double r = degrees * kPi / 180.0;
    const double c = std::cos(r), s = std::sin(r);
    const double expected[9] = {c, -s, 0, s, c, 0, 0, 0, 1};
    const int index[9] = {0, 1, 2, 4, 5, 6, 8, 9, 10};
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(m.mat[index[i]], expected[i], tol)
            << "element " << index[i] << " for " << degrees << " degrees";
}

// Where a modelling matrix puts the model's origin.
inline Point originOf(const Matrix& m) { return Point(m.mat[3], m.mat[7], m.mat[11]); }
inline Point originOf(const Shape& s) { return originOf(s.getMC()); }

// x, y and z each within tol, for any two of Point, Vector or a test's own triple.
template <typename A, typename B>
void expectXyzNear(const A& actual, const B& expected, double tol, const std::string& what = "")
{
    EXPECT_NEAR(actual.x, expected.x, tol) << what << ".x";
    EXPECT_NEAR(actual.y, expected.y, tol) << what << ".y";
    EXPECT_NEAR(actual.z, expected.z, tol) << what << ".z";
}

// Euclidean distance in double between any two triples with x, y and z.
template <typename A, typename B>
double distance(const A& a, const B& b)
{
    const double dx = double(a.x) - double(b.x);
    const double dy = double(a.y) - double(b.y);
    const double dz = double(a.z) - double(b.z);
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}
