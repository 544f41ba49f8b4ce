#include "Pyramid.h"

#include <cmath>
#include <cstring>

#include "FrameInputs.h"

namespace {
// clang-format off
constexpr float kVertex[5][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}, {0, 0, 1}};
constexpr float kVertexColor[5][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {1, 0, 1}};
constexpr int kFace[5][4] = {{3, 2, 1, 0},   // square base, z = -1
                             {0, 1, 4, -1},  // towards -y
                             {1, 2, 4, -1},  // towards +x
                             {2, 3, 4, -1},  // towards +y
                             {3, 0, 4, -1}}; // towards -x
constexpr float kFaceColor[5][3] = {{0.5f, 0.5f, 0.5f}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}};
// earth, checkerboard, sun, moon, draw
constexpr int kTextureID[5] = {3, 0, 2, 4, 5};
constexpr float kBaseTexCoord[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
// First base corner, second base corner, apex.
constexpr float kSideTexCoord[3][2] = {{0.5f, 1}, {0, 0}, {1, 0}};
// clang-format on
}  // namespace

Pyramid::Pyramid()
{
    std::memcpy(vertex, kVertex, sizeof vertex);
    std::memcpy(face, kFace, sizeof face);
    std::memcpy(faceColor, kFaceColor, sizeof faceColor);
    std::memcpy(vertexColor, kVertexColor, sizeof vertexColor);
    std::memcpy(textureID, kTextureID, sizeof textureID);
    lineColor[0] = 1.0f;
    lineColor[1] = 1.0f;
    lineColor[2] = 0.0f;

    faceNormal[0][0] = 0.0f;
    faceNormal[0][1] = 0.0f;
    faceNormal[0][2] = -1.0f;

    // Side normals from the first three corners of each triangle.
    for (int i = 1; i < 5; ++i) {
        const float* p0 = vertex[face[i][0]];
        const float* p1 = vertex[face[i][1]];
        const float* p2 = vertex[face[i][2]];
        const float u[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
        const float w[3] = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
        float n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
        const float len = std::sqrt((n[0] * n[0] + n[1] * n[1]) + n[2] * n[2]);
        if (len > 0.0f)
            for (float& c : n)
                c /= len;
        std::memcpy(faceNormal[i], n, sizeof n);
    }

    // A corner's normal averages the faces that meet there.
    std::memset(vertexNormal, 0, sizeof vertexNormal);
    for (int i = 0; i < 5; ++i)
        for (int k = 0; k < 4; ++k) {
            const int c = face[i][k];
            if (c < 0)
                continue;
            for (int j = 0; j < 3; ++j)
                vertexNormal[c][j] += faceNormal[i][j];
        }
    for (auto& vn : vertexNormal) {
        const float len = std::sqrt(vn[0] * vn[0] + vn[1] * vn[1] + vn[2] * vn[2]);
        if (len > 0.0f)
            for (float& c : vn)
                c /= len;
    }
}

Pyramid::~Pyramid() = default;

void Pyramid::draw() { draw(currentFrameInputs()); }

void Pyramid::draw(const FrameInputs& in) { drawFaces(5, in); }

FaceData Pyramid::faceData(int i) const
{
    // The sides are triangles of their first three corners, each with its own
    // mapping of the image.
    const bool side = i != 0;
    return FaceData{
        vertex,      face[i],      cornerCount(i), faceColor[i], faceNormal[i],
        vertexColor, vertexNormal, lineColor,      textureID[i], side ? kSideTexCoord : kBaseTexCoord,
        side};
}
