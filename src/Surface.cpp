#include "Surface.h"

#include "FrameInputs.h"
#include "Renderer.h"

Surface::Surface() : rows(0), cols(0) { reset(); }

Surface::~Surface() = default;

void Surface::reset()
{
    rows = 0;
    cols = 0;
    frontReversed = false;
}

namespace {
void copyTo(float* out, const Point& p)
{
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.z;
}

void copyTo(float* out, const Vector& v)
{
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
}  // namespace

void Surface::drawGrid(const DrawStyle& style) const
{
    const int R = rows;
    const int C = cols;
    if (R < 2 || C < 2)
        return;
    Renderer& r = renderer();
    PrimitiveParts parts;
    parts.color = kSurfaceColor;

    if (style.polygon == DrawStyle::Polygon::kLines) {
        // One outline per quad, column by column.
        for (int c = 0; c < C - 1; ++c)
            for (int row = 0; row < R - 1; ++row) {
                Vertex quad[4];
                copyTo(quad[0].position, vertex[row][c]);
                copyTo(quad[1].position, vertex[row + 1][c]);
                copyTo(quad[2].position, vertex[row + 1][c + 1]);
                copyTo(quad[3].position, vertex[row][c + 1]);
                r.primitive(PrimitiveKind::kLineLoop, quad, 4, parts);
            }
        return;
    }

    // One quadrilateral strip between columns c and c + 1, row by row, each corner with its
    // normal, and with image coordinates when images are on: s runs around the axis (by
    // row), t along the curve (by column). Column c comes first in each row, so that the
    // quads wind round the grid's front side, unless that side is reversed.
    parts.normals = style.normals != DrawStyle::Normals::kNone;
    parts.texCoords = style.texturing != DrawStyle::Texturing::kOff;
    float sCoord[kMaxRows];
    float tCoord[kMaxCols];
    for (int row = 0; row < R; ++row)
        sCoord[row] = static_cast<float>(row) / static_cast<float>(R - 1);
    for (int c = 0; c < C; ++c)
        tCoord[c] = static_cast<float>(c) / static_cast<float>(C - 1);

    const int step = frontReversed ? -1 : 1;
    Vertex strip[2 * kMaxRows];
    for (int c = 0; c < C - 1; ++c) {
        const int first = frontReversed ? c + 1 : c;
        int n = 0;
        for (int row = 0; row < R; ++row)
            for (int k = first, m = 0; m < 2; k += step, ++m) {
                Vertex& v = strip[n++];
                copyTo(v.position, vertex[row][k]);
                copyTo(v.normal, normal[row][k]);
                v.texCoord[0] = sCoord[row];
                v.texCoord[1] = tCoord[k];
            }
        r.primitive(PrimitiveKind::kQuadStrip, strip, n, parts);
    }
}

void Surface::draw() { draw(currentFrameInputs()); }

void Surface::draw(const FrameInputs& in)
{
    Renderer& r = renderer();
    const DrawStyle style = styleFor(DrawKind::kSurface, in);
    if (!style.draws)
        return;
    const StyleScope scope(r, style);
    r.pushMatrix();
    ctmMultiply();
    // Model units are window pixels: the surface is drawn at one hundredth of its scale.
    r.scale(static_cast<float>(0.01 * s));
    drawGrid(style);
    r.popMatrix();
}

void Surface::drawSurface() const
{
    const DrawStyle style = styleFor(DrawKind::kSurface, currentFrameInputs());
    if (!style.draws)
        return;
    const StyleScope scope(renderer(), style);
    drawGrid(style);
}
