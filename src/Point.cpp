/*
 * Arithmetic on a point that also serves as a vector: Normalize and CrossProduct overwrite the
 * object they are called on, while CalcNormal combines them on local copies.
 */
#include "Point.h"

#include <cmath>
#include <cstdio>

Point::Point() : x(0.0f), y(0.0f), z(0.0f) {}

Point::Point(float px, float py, float pz) : x(px), y(py), z(pz) {}

void Point::set(float px, float py, float pz)
{
    x = px;
    y = py;
    z = pz;
}

void Point::set(Point p) { *this = p; }

void Point::Normalize()
{
    const float len = std::sqrt(x * x + y * y + z * z);
    // Dividing by a zero length would give NaN.
    if (len == 0.0f) {
        set(0.0f, 0.0f, 0.0f);
        return;
    }
    // The division is done in double and rounded back, as the kernel documents.
    x = static_cast<float>(static_cast<double>(x) / len);
    y = static_cast<float>(static_cast<double>(y) / len);
    z = static_cast<float>(static_cast<double>(z) / len);
}

// Crosses the unit edges to p1 and p2. From (0,0,0) with p1 (1,0,0) and p2 (0,1,0) the result is
// (0,0,1); swapping them flips it. Points on one line give zero.
Point Point::CalcNormal(Point p1, Point p2) const
{
    Point a(p1.x - x, p1.y - y, p1.z - z);
    Point b(p2.x - x, p2.y - y, p2.z - z);
    a.Normalize();
    b.Normalize();
    Point n;
    n.CrossProduct(a, b);
    n.Normalize();
    return n;
}

void Point::CrossProduct(Point a, Point b)
{
    x = a.y * b.z - a.z * b.y;
    y = a.z * b.x - a.x * b.z;
    z = a.x * b.y - a.y * b.x;
}

void Point::printPoint() const { std::printf("(%f, %f, %f)\n", x, y, z); }
