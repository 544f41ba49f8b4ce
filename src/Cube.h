#pragma once
// The cube of the main scene: edge 2, centred on its model origin, held as
// explicit tables and drawn face by face under the frame's shading and
// hidden-surface modes. Faces are listed counter-clockwise seen from outside.

#include "Polyhedron.h"


class Cube : public Polyhedron {
public:
    float vertex[8][3];
    int face[6][4];
    float faceColor[6][3];
    float faceNormal[6][3];
    float vertexColor[8][3];
    float vertexNormal[8][3];
    float lineColor[3];
    int textureID[6];

    Cube();
    ~Cube() override;
    void draw() override;
    void draw(const FrameInputs& in) override;

protected:
    FaceData faceData(int i) const override;
};
