#pragma once
// A curve as computed points, drawn as a white polyline in the 2-D view of
// the curve exercise: window pixels measured from the window centre, y up.

#include "Point.h"
#include "Vector.h"

enum class PrimitiveKind;  // Renderer.h

class Curve {
public:
    static constexpr int kMaxCurvePts = 100;

    Point curvePts[kMaxCurvePts];
    Vector curveTangents[kMaxCurvePts];
    int nCurvePts;

    Curve();
    ~Curve() = default;
    void reset();
    void drawCurve() const;
    // Clears the window and sets an orthographic 2-D view with its axes over
    // the middle half of the view. The model-view matrix (identity) is left
    // current; the axes are drawn in the 2-D view's style (unlit, no images, no
    // depth test), which is taken back afterwards.
    void set2DView(float left, float right, float bottom, float top) const;

protected:
    // Points of the 2-D view (z = 0) sent as one primitive of one colour, in the 2-D view's
    // style; the curve's polyline and the control points' dots.
    static void draw2D(PrimitiveKind kind, const Point* points, int n, const float rgb[3]);
};
