/*
 * Component arithmetic on single-precision 3-D vectors. Setters and normalize change the object in
 * place, while cross and dot leave both operands alone.
 */
#include "Vector.h"

#include <cmath>
#include <cstdio>

#include "Point.h"

Vector::Vector() : x(0.0f), y(0.0f), z(0.0f) {}

Vector::Vector(float vx, float vy, float vz) : x(vx), y(vy), z(vz) {}

void Vector::set(float vx, float vy, float vz)
{
    x = vx;
    y = vy;
    z = vz;
}

void Vector::set(const Vector& v) { *this = v; }

Vector Vector::cross(Vector v) const
{
    return Vector(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x);
}

float Vector::dot(Vector v) const { return (x * v.x + y * v.y) + z * v.z; }

void Vector::build4tuple(float* out) const
{
    out[0] = x;
    out[1] = y;
    out[2] = z;
    out[3] = 0.0f;
}

void Vector::normalize()
{
    // The length test and the reciprocal share this squared length: (3, 4, 0) gives q = 25 and f =
    // 0.2, hence (0.6, 0.8, 0).
    const double q = static_cast<double>((x * x + y * y) + z * z);
    // Lengths below about 0.000316 are treated as no direction at all.
    if (q < 1e-7) {
        std::fprintf(stderr, "\nnormalize() sees vector (0,0,0)!");
        return;
    }
    const float f = static_cast<float>(1.0 / std::sqrt(q));
    x *= f;
    y *= f;
    z *= f;
}

// The result points from b to a: a = (5, 2, 0) and b = (1, 2, 0) give (4, 0, 0).
void Vector::setDiff(const Point& a, const Point& b)
{
    x = a.x - b.x;
    y = a.y - b.y;
    z = a.z - b.z;
}

void Vector::flip()
{
    x = -x;
    y = -y;
    z = -z;
}

void Vector::printVector() const { std::printf("(x:%f, y:%f, z:%f)\n", x, y, z); }
