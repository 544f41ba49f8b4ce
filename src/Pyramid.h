#pragma once
// The square pyramid of the main scene: a 2 x 2 base in the plane z = -1 and
// the apex at (0, 0, 1). Drawn like the cube, face by face; the triangles are
// listed with -1 as their unused fourth corner. The side normals and all
// corner normals are computed by the constructor.

#include "Polyhedron.h"


class Pyramid : public Polyhedron {
public:
    float vertex[5][3];
    int face[5][4];
    float faceColor[5][3];
    float faceNormal[5][3];
    float vertexColor[5][3];
    float vertexNormal[5][3];
    float lineColor[3];
    int textureID[5];

    Pyramid();
    ~Pyramid() override;
    void draw() override;
    void draw(const FrameInputs& in) override;

    // Number of corners of face i: 4 for the base, 3 for a side.
    static int cornerCount(int i) { return i == 0 ? 4 : 3; }

protected:
    FaceData faceData(int i) const override;
};
