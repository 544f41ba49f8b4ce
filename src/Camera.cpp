/*
 * Keeps a perspective camera's eye, target and up vector, and hands them to the renderer as a
 * projection and a view. The methods here that move the eye or the target end in setViewNorm, so
 * viewNorm stays the unit direction from eye to ref. A change reaches the renderer with the next
 * call of setProjectionMatrix.
 */
#include "Camera.h"

#include <cmath>

#include "Matrix.h"
#include "Renderer.h"

Camera::Camera() { reset(); }

void Camera::reset()
{
    eye.set(5.0f, 5.0f, 10.0f);
    ref.set(0.0f, 0.0f, 0.0f);
    viewup.set(0.0f, 0.0f, 1.0f);
    aspect = 1.0f;
    viewAngle = 40.0f;
    nearDist = 1.0f;
    farDist = 25.0f;
    setViewNorm();
}

void Camera::set(Point e, Point r, Vector up)
{
    eye = e;
    ref = r;
    viewup = up;
    aspect = 1.0f;
    viewAngle = 40.0f;
    nearDist = 1.0f;
    farDist = 25.0f;
    setViewNorm();
}

void Camera::setViewNorm()
{
    // eye and ref must differ: at distance 0 the divisions below yield NaN.
    const float dx = ref.x - eye.x;
    const float dy = ref.y - eye.y;
    const float dz = ref.z - eye.z;
    const float len = std::sqrt((dx * dx + dy * dy) + dz * dz);
    viewNorm.set(dx / len, dy / len, dz / len);
}

void Camera::rotate(float rx, float ry, float rz, float angle)
{
    const double rad = (kPi * angle) / 180.0;
    const float c = static_cast<float>(std::cos(rad));
    const float s = static_cast<float>(std::sin(rad));
    // The offset from ref is taken before the eye changes, so each new coordinate is built from
    // old ones. With rz = 1 and angle 90, an offset of (5, 5, 10) becomes (-5, 5, 10).
    const float dx = eye.x - ref.x;
    const float dy = eye.y - ref.y;
    const float dz = eye.z - ref.z;

    if (rx == 1.0f)
        eye.set(ref.x + dx, ref.y + (dy * c - dz * s), ref.z + (dz * c + dy * s));
    else if (ry == 1.0f)
        eye.set(ref.x + (dx * c + dz * s), ref.y + dy, ref.z + (dz * c - dx * s));
    else if (rz == 1.0f)
        eye.set(ref.x + (dx * c - dy * s), ref.y + (dy * c + dx * s), ref.z + dz);
    setViewNorm();
}

void Camera::translate(float dx, float dy, float dz)
{
    eye.set(eye.x + dx, eye.y + dy, eye.z + dz);
    setViewNorm();
}

void Camera::setProjectionMatrix() const
{
    Renderer& r = renderer();
    r.perspective(viewAngle, aspect, nearDist, farDist);
    const float e[3] = {eye.x, eye.y, eye.z};
    const float at[3] = {ref.x, ref.y, ref.z};
    const float up[3] = {viewup.x, viewup.y, viewup.z};
    r.lookAt(e, at, up);
}

void Camera::getEyePoint(float* out) const
{
    out[0] = eye.x;
    out[1] = eye.y;
    out[2] = eye.z;
}
