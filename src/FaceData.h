#pragma once
// What drawing one face of a model needs from the model's tables (Polyhedron::faceData):
// pointers into tables the model owns, valid while the model lives and is not changed.

struct FaceData {
    const float (*vertex)[3];       // the model's corner table
    const int* corners;             // indices into vertex, in drawing order
    int n;                          // number of corners: 4, or 3 for a triangle
    const float* color;             // face colour
    const float* normal;            // face normal
    const float (*vertexColor)[3];  // per-corner colours (smooth shading)
    const float (*vertexNormal)[3];
    const float* lineColor;      // outline colour
    int image;                   // the program's image id shown on the face
    const float (*texCoord)[2];  // one (s, t) per corner, in drawing order
    bool triangle;               // filled as triangles rather than as one polygon
};
