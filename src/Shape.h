#pragma once
// Abstract base of everything drawable. A shape carries its modelling matrix
// `mc` (row-major, points as column vectors, always affine), a pointer to its
// parent's matrix when it is part of a composite (not owned), a uniform scale
// and an id. Every transform is pre-multiplied onto `mc`: it acts in world
// coordinates (or the parent's frame) after the transforms already applied.
// Angles are in degrees.

#include "Matrix.h"

struct FrameInputs;

class Shape {
public:
    Matrix mc;
    Matrix* pmc;
    float s;
    int id;

    Shape();
    virtual ~Shape() = 0;
    // The shape under the program's current state (currentFrameInputs).
    virtual void draw() = 0;
    // The shape under a frame's inputs; drawFrame hands them down. A shape that
    // reads none draws as draw() does.
    virtual void draw(const FrameInputs& in);

    Matrix getMC() const { return mc; }
    void reset();
    void setParentMC(Matrix* m) { pmc = m; }
    void translate(float tx, float ty, float tz);
    // About the axis (ux, uy, uz) through the frame's origin.
    void rotate(float ux, float uy, float uz, float angle);
    // About the axis through (px, py, pz) with direction (ux, uy, uz).
    void rotate(float px, float py, float pz, float ux, float uy, float uz, float angle);
    // Swings only the origin about that axis; the orientation is kept.
    void rotateOrigin(float px, float py, float pz, float ux, float uy, float uz, float angle);
    void setScale(float v) { s = v; }
    void scaleChange(float d) { s = s + d; }
    void setId(int v) { id = v; }
    int getId() const { return id; }
    // `mc` in OpenGL's column-major order, as ctmMultiply hands it over.
    void getGLMatrix(float* out) const;
    // Multiplies the renderer's current matrix on the right by `mc` (no scale, no parent).
    void ctmMultiply() const;
};
