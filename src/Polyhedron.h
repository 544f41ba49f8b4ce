#pragma once
// What the cube and the pyramid share: a model held as tables of corners and
// faces, drawn face by face under the shading and hidden-surface modes, with
// the program's own back-face test and diffuse shade beside OpenGL's. Nothing
// here reads a global or calls OpenGL: the frame's inputs come as a parameter,
// and the faces go to the renderer.

#include "Point.h"
#include "Shape.h"

class Camera;
class Light;
struct FrameInputs;

class Polyhedron : public Shape {
public:
    // What drawing one face needs from the model's tables.
    struct FaceData {
        const float (*vertex)[3];       // the model's corner table
        const int* corners;             // indices into vertex, in drawing order
        int n;                          // number of corners: 4, or 3 for a triangle
        const float* color;             // face colour
        const float* normal;            // face normal
        const float (*vertexColor)[3];  // per-corner colours (smooth shading)
        const float (*vertexNormal)[3];
        const float* lineColor;      // outline colour
        unsigned int texture;        // texture object of the face
        const float (*texCoord)[2];  // one (s, t) per corner
        bool triangle;               // filled as GL_TRIANGLES rather than GL_POLYGON
    };

    ~Polyhedron() override;

    // The own back-face test: true when face i faces the camera's eye.
    bool isFrontface(int i, const Camera& camera) const;
    // The own constant shading's factor for face i: 1 while the light is off.
    float getFaceShade(int i, const Light& light) const;
    // The own constant shading's factor for corner k: 1 while the light is off.
    float getVertexShade(int k, const Light& light) const;
    // Face i under the frame's modes.
    void drawFace(int i, const FrameInputs& in) const;
    // Face i under the current inputs, in the current matrix and GL state (draw() sets them up).
    void drawFace(int i) const;

protected:
    // Face i as the model's tables give it.
    virtual FaceData faceData(int i) const = 0;

    // Plain average of the face's corners, in model coordinates.
    static Point faceCentre(const float (*vertex)[3], const int* corners, int n);
    // The back-face test: the face with this centre and normal faces the eye.
    // A part of a composite is tested at its place in the world (worldMatrix).
    bool facesEye(Point centre, const float* normal, const Camera& camera) const;
    // The model's matrix in the world: `mc`, after the parent's matrix when the
    // model is a part of a composite (the house's body and roof). The scale is not
    // in it.
    Matrix worldMatrix() const;
    // Diffuse shade factor at a model point with a model normal, the model taken at
    // its place in the world (worldMatrix); 1 while the light is off. Also the
    // corners' factor (getVertexShade).
    float diffuseShade(Point p, const float* normal, const Light& light) const;

    // Draws faces 0 .. faceCount - 1 with the model's matrix and scale, in the
    // GL state the modes need, skipping the faces the own back-face test finds
    // turned away when that is the culling.
    void drawFaces(int faceCount, const FrameInputs& in) const;
};
