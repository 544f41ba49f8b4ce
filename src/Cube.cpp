#include "Cube.h"

#include <cmath>
#include <cstring>

#include "FrameInputs.h"

namespace {
// clang-format off
constexpr float kVertex[8][3] = {
    {-1, -1, -1}, {-1,  1, -1}, { 1,  1, -1}, { 1, -1, -1},
    {-1, -1,  1}, {-1,  1,  1}, { 1,  1,  1}, { 1, -1,  1},
};
constexpr float kVertexColor[8][3] = {
    {0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0},
    {1, 0, 0}, {1, 0, 1}, {1, 1, 1}, {1, 1, 0},
};
//                              corners         side
constexpr int kFace[6][4] = {{0, 1, 2, 3},  // z = -1
                             {7, 6, 5, 4},  // z = +1
                             {0, 4, 5, 1},  // x = -1
                             {3, 2, 6, 7},  // x = +1
                             {0, 3, 7, 4},  // y = -1
                             {1, 5, 6, 2}}; // y = +1
constexpr float kFaceNormal[6][3] = {{0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}};
constexpr float kFaceColor[6][3]  = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 0}};
// draw, mandrill, checkerboard, icecream, earth, moon
constexpr int kTextureID[6] = {5, 1, 0, 6, 3, 4};
// The whole image once per face; (0, 0) at the face's first listed corner.
constexpr float kTexCoord[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
// clang-format on
}  // namespace

Cube::Cube()
{
    std::memcpy(vertex, kVertex, sizeof vertex);
    std::memcpy(face, kFace, sizeof face);
    std::memcpy(faceColor, kFaceColor, sizeof faceColor);
    std::memcpy(faceNormal, kFaceNormal, sizeof faceNormal);
    std::memcpy(vertexColor, kVertexColor, sizeof vertexColor);
    std::memcpy(textureID, kTextureID, sizeof textureID);
    lineColor[0] = lineColor[1] = lineColor[2] = 1.0f;

    // Corner normals point from the centre through each corner.
    for (int k = 0; k < 8; ++k) {
        const float* v = vertex[k];
        const float len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        for (int c = 0; c < 3; ++c)
            vertexNormal[k][c] = v[c] / len;
    }
}

Cube::~Cube() = default;

void Cube::draw() { draw(currentFrameInputs()); }

void Cube::draw(const FrameInputs& in) { drawFaces(6, in); }

FaceData Cube::faceData(int i) const
{
    // Four corners each, filled as one polygon, the whole image once per face.
    return FaceData{vertex,      face[i],      4,         faceColor[i], faceNormal[i],
                    vertexColor, vertexNormal, lineColor, textureID[i], kTexCoord,
                    false};
}
