#pragma once
// A direction in 3-D: three single-precision components, freely copied.
// Its homogeneous form has w = 0 (see build4tuple).

class Point;

class Vector {
public:
    float x, y, z;

    Vector();
    Vector(float vx, float vy, float vz);

    void set(float vx, float vy, float vz);
    void set(const Vector& v);
    Vector cross(Vector v) const;
    // (x*v.x + y*v.y) + z*v.z, in that order, in float.
    float dot(Vector v) const;
    void build4tuple(float* out) const;
    // Unit length, unless the squared length is below 1e-7: then a message on
    // standard error and the vector is left unchanged.
    void normalize();
    void setDiff(const Point& a, const Point& b);
    void flip();
    void printVector() const;
};
