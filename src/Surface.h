#pragma once
// A shape made of a grid of vertices with a normal at each, drawn as a wire
// frame, as shaded quadrilateral strips or as textured strips by the shading
// mode (the style table's kSurface row). The grid lives inside the object; only the first `rows` x `cols`
// entries are in use. Model units are window pixels, so the surface is drawn
// at one hundredth of its scale.

#include "Point.h"
#include "Shape.h"
#include "Vector.h"

struct DrawStyle;

class Surface : public Shape {
public:
    static constexpr int kMaxRows = 73;
    static constexpr int kMaxCols = 26;

    int rows;
    int cols;
    Point vertex[kMaxRows][kMaxCols];
    Vector normal[kMaxRows][kMaxCols];
    // Which side of the grid is its front, the side that filled strips show and culling keeps.
    // false: the side a quad [r][c], [r][c+1], [r+1][c+1], [r+1][c] winds counter-clockwise
    // round, the side of (vertex[r][c+1] - vertex[r][c]) x (vertex[r+1][c] - vertex[r][c]);
    // true: the other side, the strips then winding each quad the other way round. The normals
    // point to the front.
    bool frontReversed = false;

    Surface();
    ~Surface() override;
    // Hides Shape::reset: empties the grid (0 x 0) and keeps the placement.
    void reset();
    void draw() override;
    void draw(const FrameInputs& in) override;
    // The grid alone under the current inputs, in the current matrix: draw() without the
    // surface's placement and scale.
    void drawSurface() const;

private:
    // The grid's primitives, in the colour kSurfaceColor, as the style draws them.
    void drawGrid(const DrawStyle& style) const;
};
