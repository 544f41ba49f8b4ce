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
    void draw(const FrameInputs& in) override;
};
