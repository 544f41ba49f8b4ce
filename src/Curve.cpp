#include "Curve.h"

#include "Renderer.h"

Curve::Curve() : nCurvePts(0) {}

void Curve::reset() { nCurvePts = 0; }

void Curve::drawCurve() const
{
    if (nCurvePts <= 1)
        return;
    renderer().polyline(curvePts, nCurvePts);
}

void Curve::set2DView(float left, float right, float bottom, float top) const
{
    renderer().view2D(left, right, bottom, top);
}
