#include "Curve.h"

#include "FrameInputs.h"
#include "Renderer.h"

Curve::Curve() : nCurvePts(0) {}

void Curve::reset() { nCurvePts = 0; }

void Curve::drawCurve() const
{
    if (nCurvePts <= 1)
        return;
    Renderer& r = renderer();
    const StyleScope scope(r, styleFor(DrawKind::kView2D, currentFrameInputs()));
    Vertex line[kMaxCurvePts];
    for (int i = 0; i < nCurvePts; ++i) {
        line[i].position[0] = curvePts[i].x;
        line[i].position[1] = curvePts[i].y;
        line[i].position[2] = 0.0f;
    }
    constexpr float kWhite[3] = {1.0f, 1.0f, 1.0f};
    PrimitiveParts parts;
    parts.color = kWhite;
    r.primitive(PrimitiveKind::kLineStrip, line, nCurvePts, parts);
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
