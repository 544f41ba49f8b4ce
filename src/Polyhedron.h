#pragma once
// What the cube and the pyramid share: a model held as tables of corners and
// faces, drawn face by face under the shading and hidden-surface modes, with
// the program's own back-face test and diffuse shade beside OpenGL's. Nothing
// here reads a global or calls OpenGL: the frame's inputs come as a parameter,
// the style of the faces comes from the style table (styleFor), and the faces go
// to the renderer as primitives.

#include "FaceData.h"
#include "Point.h"
#include "Shape.h"

class Camera;
class Light;
struct DrawStyle;
struct FrameInputs;

class Polyhedron : public Shape {
public:
    // What drawing one face needs from the model's tables.
    using FaceData = ::FaceData;

    ~Polyhedron() override;

    // The own back-face test: true when face i faces the camera's eye.
    bool isFrontface(int i, const Camera& camera) const;
    // The own constant shading's factor for face i: 1 while the light is off.
    float getFaceShade(int i, const Light& light) const;
    // The own constant shading's factor for corner k: 1 while the light is off.
    float getVertexShade(int k, const Light& light) const;
    // Face i as the style of a model under the frame's inputs draws it, in the current matrix
    // and drawing state (draw() sets them up).
    void drawFace(int i, const FrameInputs& in) const;
    // Face i under the current inputs, in the current matrix and drawing state.
    void drawFace(int i) const;

protected:
    // Face i as the model's tables give it.
    virtual FaceData faceData(int i) const = 0;

    // Plain average of the face's corners, in model coordinates.
    static Point faceCentre(const float (*vertex)[3], const int* corners, int n);
    // The light's facts the own constant shading uses, copied from a light or a frame's inputs.
    struct LightFacts {
        bool on;
        float position[3];
        float intensity;
        float reflectance;
    };
    static LightFacts lightFacts(const Light& light);
    static LightFacts lightFacts(const FrameInputs& in);

    // The back-face test: the face with this centre and normal faces the eye.
    // A part of a composite is tested at its place in the world (worldMatrix).
    bool facesEye(Point centre, const float* normal, const float* eye) const;
    bool faceFacesEye(int i, const float* eye) const;
    // The model's matrix in the world: `mc`, after the parent's matrix when the
    // model is a part of a composite (the house's body and roof). The scale is not
    // in it.
    Matrix worldMatrix() const;
    // Diffuse shade factor at a model point with a model normal, the model taken at
    // its place in the world (worldMatrix); 1 while the light is off. Also the
    // corners' factor (getVertexShade).
    float diffuseShade(Point p, const float* normal, const LightFacts& light) const;
    float faceShade(int i, const LightFacts& light) const;

    // Draws faces 0 .. faceCount - 1 in the model's style, with the model's matrix and
    // scale, skipping the faces the own back-face test finds turned away when the style
    // asks for that test.
    void drawFaces(int faceCount, const FrameInputs& in) const;

private:
    // Face i as one primitive in the given style.
    void sendFace(int i, const DrawStyle& style, const FrameInputs& in) const;
};
