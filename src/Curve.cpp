/*
 * Draws a curve's points, and the 2-D view they lie in, through the shared renderer. set2DView
 * comes first in a frame: it begins the frame and sets the projection, so calling it after
 * drawCurve would start afresh over the curve.
 */
#include "Curve.h"

#include "FrameInputs.h"
#include "Renderer.h"

Curve::Curve() : nCurvePts(0) {}

void Curve::reset() { nCurvePts = 0; }

void Curve::drawCurve() const
{
    // A line strip needs at least two points.
    if (nCurvePts <= 1)
        return;
    constexpr float kWhite[3] = {1.0f, 1.0f, 1.0f};
    draw2D(PrimitiveKind::kLineStrip, curvePts, nCurvePts, kWhite);
}

void Curve::draw2D(PrimitiveKind kind, const Point* points, int n, const float rgb[3])
{
    Renderer& r = renderer();
    const StyleScope scope(r, styleFor(DrawKind::kView2D, currentFrameInputs()));
    // n must not exceed kMaxCurvePts, the size of this fixed array.
    Vertex corners[kMaxCurvePts];
    for (int i = 0; i < n; ++i) {
        corners[i].position[0] = points[i].x;
        corners[i].position[1] = points[i].y;
        corners[i].position[2] = 0.0f;
    }
    PrimitiveParts parts;
    parts.color = rgb;
    r.primitive(kind, corners, n, parts);
}

void Curve::set2DView(float left, float right, float bottom, float top) const
{
    Renderer& r = renderer();
    // The 2-D view starts on a cleared window.
    r.beginFrame();
    const StyleScope scope(r, styleFor(DrawKind::kView2D, currentFrameInputs()));
    r.ortho2D(left, right, bottom, top);

    // The axes over the middle half of the view: x in red, y in green.
    Vertex axes[4];
    // Each end sets one coordinate and relies on Vertex's initial values for the others. A view
    // from -400 to 400 gets an x axis from -200 to 200.
    axes[0].position[0] = left / 2.0f;
    axes[1].position[0] = right / 2.0f;
    axes[2].position[1] = bottom / 2.0f;
    axes[3].position[1] = top / 2.0f;
    const float red[3] = {1.0f, 0.0f, 0.0f};
    const float green[3] = {0.0f, 1.0f, 0.0f};
    for (int i = 0; i < 4; ++i)
        for (int c = 0; c < 3; ++c)
            axes[i].color[c] = (i < 2) ? red[c] : green[c];
    PrimitiveParts parts;
    parts.cornerColors = true;
    r.primitive(PrimitiveKind::kLines, axes, 4, parts);
}
