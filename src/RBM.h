#pragma once
// The surface of revolution: the Bezier curve, sampled at 26 points with
// their tangents, swept about the y axis in rows of 5 degrees (73 rows, the
// last closing onto the first). The curve is not owned.

#include "Surface.h"

class Bezier;

class RBM : public Surface {
public:
    int totalAngle;
    int angleStep;
    int nSegments;
    Bezier* rotationCurve;

    RBM();
    ~RBM() override;
    // Hides Surface::reset and Shape::reset. Sweep parameters and grid size; keeps the grid,
    // the curve and the placement.
    void reset();
    void setRotationCurve(Bezier* b) { rotationCurve = b; }
    // Rebuilds the grid from the curve's current control points.
    void RotateCurve();
};
