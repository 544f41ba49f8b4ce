#pragma once
// What the cube and the pyramid share: a model held as tables of corners and
// faces, drawn face by face under the shading and hidden-surface modes, with
// the program's own back-face test and diffuse shade beside OpenGL's. Nothing
// here reads a global: a model's draw reads the modes, the camera and the
// light once (DrawModes) and hands them down.

#include "Point.h"
#include "Shape.h"

class Camera;
class Light;

class Polyhedron : public Shape {
public:
    // The scene state a model's drawing depends on, read at the top of its draw.
    struct DrawModes {
        int renderMode;        // RenderMode in Modes.h
        int cullMode;          // CullMode in Modes.h
        bool lightOn;          // the light's on/off flag
        const Camera& camera;  // the eye of the own back-face test
        const Light& light;    // the light of the own constant shading
    };

    ~Polyhedron() override;

    // The own back-face test: true when face i faces the camera's eye.
    bool isFrontface(int i, const Camera& camera) const;
    // The own constant shading's factor for face i: 1 while the light is off.
    float getFaceShade(int i, const Light& light) const;
    // Face i under the given modes.
    void drawFace(int i, const DrawModes& modes) const;

protected:
    // Who switches texturing on in texture mode: the model's draw, for all its
    // faces (the cube), or each face for itself (the pyramid). Either way the
    // depth test is on in texture mode, so no face's image shows through.
    enum class Texturing { WholeModel, EachFace };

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

    // Face i as the model's tables give it.
    virtual FaceData faceData(int i) const = 0;

    // Plain average of the face's corners, in model coordinates.
    static Point faceCentre(const float (*vertex)[3], const int* corners, int n);
    // The back-face test: the face with this centre and normal faces the eye.
    // A part of a composite is tested at its place in the world (pmc applied).
    bool facesEye(Point centre, const float* normal, const Camera& camera) const;
    // Diffuse shade factor at a model point with a model normal, `mc` only; 1
    // while the light is off. Also the corners' factor (getVertexShade).
    float diffuseShade(Point p, const float* normal, const Light& light) const;

    // Draws faces 0 .. faceCount - 1 with the model's matrix and scale: sets
    // the GL state the modes need, skips the faces the own back-face test
    // finds turned away when that is the culling, and switches off again what
    // it switched on.
    void drawFaces(int faceCount, const DrawModes& modes, Texturing texturing);
    // One face under renderMode; shade is the factor of the own constant shading.
    static void drawModelFace(const FaceData& f, int renderMode, bool lightOn, float shade);

private:
    void beginModelDraw(const DrawModes& modes, Texturing texturing) const;
    static void endModelDraw();
};
