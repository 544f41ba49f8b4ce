#pragma once
// The viewing camera of the 3-D scenes: an eye, the reference point it looks
// at, a view-up vector and a perspective frustum (angles in degrees). Moving
// the camera moves the eye only; it keeps looking at `ref`.

#include "Point.h"
#include "Vector.h"

class Camera {
public:
    Point eye;
    Point ref;
    Vector viewup;
    float aspect;
    float nearDist;
    float farDist;
    float viewAngle;
    Vector viewNorm;

    Camera();
    void reset();
    void set(Point e, Point r, Vector up);
    void setViewNorm();
    // Swings the eye about an axis through `ref` parallel to the world x, y or
    // z axis: the first of rx, ry, rz that is exactly 1 chooses it.
    void rotate(float rx, float ry, float rz, float angle);
    void translate(float dx, float dy, float dz);
    // Loads the projection, then leaves model-view current holding the view
    // (through the renderer).
    void setProjectionMatrix() const;
    void getEyePoint(float* out) const;
};
