#include "RBM.h"

#include <cmath>

#include "Bezier.h"
#include "Matrix.h"

RBM::RBM() : totalAngle(360), angleStep(5), nSegments(25), rotationCurve(nullptr) { reset(); }

RBM::~RBM() = default;

void RBM::reset()
{
    totalAngle = 360;
    angleStep = 5;
    nSegments = 25;
    rows = totalAngle / angleStep + 1;
    cols = nSegments + 1;
}

void RBM::RotateCurve()
{
    // Without a curve there is nothing to sweep; the grid stays as it is.
    if (rotationCurve == nullptr)
        return;

    Point P[kMaxCols];
    Vector T[kMaxCols];
    rotationCurve->computeBezPtsTan(cols, P, T);

    // The outside is the front, whichever way the curve was clicked. The quads wind round the
    // side of tangent x circle, which points away from the axis where the curve runs down
    // (towards -y) and towards it where the curve runs up. Summed over the curve's samples,
    // weighted by the squared distance from the axis (tangent x circle is -r^2 dy/du there),
    // that sign tells whether the grid's winding side is its outside; where it is not, the
    // front is reversed and the normals are turned round with it. A curve with no height at all
    // (a disc in a plane across the axis) keeps the winding side.
    double outward = 0.0;
    for (int j = 0; j < cols; ++j) {
        const Vector circle(P[j].z, 0.0f, -P[j].x);
        const Vector n = T[j].cross(circle);
        outward += static_cast<double>(n.x) * P[j].x + static_cast<double>(n.z) * P[j].z;
    }
    frontReversed = outward < 0.0;
    const float side = frontReversed ? -1.0f : 1.0f;

    for (int i = 0; i < rows; ++i) {
        const float deg = static_cast<float>(angleStep) * static_cast<float>(i);
        const float theta = static_cast<float>(static_cast<double>(deg) * kPi / 180.0);
        const float c = std::cos(theta);
        const float sn = std::sin(theta);
        for (int j = 0; j < cols; ++j) {
            const Point& p = P[j];
            const Vector& t = T[j];
            const Point v(p.x * c + p.z * sn, p.y, -p.x * sn + p.z * c);
            const Vector tr(t.x * c + t.z * sn, t.y, -t.x * sn + t.z * c);
            vertex[i][j] = v;

            // The surface normal is across the surface: perpendicular to the
            // rotated tangent and to the circle of revolution, whose direction
            // at v is (v.z, 0, -v.x), the way the rows advance. Each quad of a
            // strip runs [r][c], [r][c+1], [r+1][c+1], [r+1][c], so its winding
            // side is that of tangent x circle; the normal is taken to the front,
            // that side or, reversed, the other.
            const Vector circle(v.z, 0.0f, -v.x);
            Vector n = tr.cross(circle);
            n.set(side * n.x, side * n.y, side * n.z);
            const float len = std::sqrt((n.x * n.x + n.y * n.y) + n.z * n.z);
            if (len > 0.0001f)
                n.set(n.x / len, n.y / len, n.z / len);
            normal[i][j] = n;
        }
    }
}
