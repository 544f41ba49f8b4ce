#pragma once
// A shape made of a grid of vertices with a normal at each, drawn as a wire
// frame, as shaded quadrilateral strips or as textured strips by the shading
// mode. The grid lives inside the object; only the first `rows` x `cols`
// entries are in use. Model units are window pixels, so the surface is drawn
// at one hundredth of its scale.

#include "Point.h"
#include "Shape.h"
#include "Vector.h"

class Surface : public Shape {
public:
    static constexpr int kMaxRows = 73;
    static constexpr int kMaxCols = 26;

    int rows;
    int cols;
    Point vertex[kMaxRows][kMaxCols];
    Vector normal[kMaxRows][kMaxCols];

    Surface();
    ~Surface() override;
    // Hides Shape::reset: empties the grid (0 x 0) and keeps the placement.
    void reset();
    void draw() override;
    // The grid under the current renderMode.
    void drawSurface() const;

private:
    // The grid under the given renderMode; draw reads the mode once and passes it.
    void drawGrid(int mode) const;
    // One quadrilateral strip between columns c and c + 1, row by row, each
    // vertex with its normal, and with texture coordinates (s by row, t by
    // column) when they are given.
    void drawStrip(int c, const float* sCoord, const float* tCoord) const;
};
