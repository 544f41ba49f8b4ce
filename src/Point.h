#pragma once
// A position in 3-D: three single-precision coordinates, freely copied.
// Geometry is right-handed; all arithmetic is in float.

class Point {
public:
    float x, y, z;

    Point();
    Point(float px, float py, float pz);

    void set(float px, float py, float pz);
    void set(Point p);
    // Scales the point, read as a vector from the origin, to unit length; zero stays zero.
    void Normalize();
    // Unit normal of the triangle (this, p1, p2); counter-clockwise seen from outside points out.
    Point CalcNormal(Point p1, Point p2) const;
    // this = a x b, not normalised.
    void CrossProduct(Point a, Point b);
    void printPoint() const;
};
