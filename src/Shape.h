#pragma once
// Abstract base of everything drawable. A shape carries its modelling matrix
// `mc` (row-major, points as column vectors, always affine), a pointer to its
// parent's matrix when it is part of a composite (not owned), a uniform scale
// and an id. Every transform is pre-multiplied onto `mc`: it acts in world
// coordinates (or the parent's frame) after the transforms already applied.
// Angles are in degrees.

#include "Matrix.h"
#include "Point.h"

class Camera;
class Light;

class Shape {
public:
    Matrix mc;
    Matrix* pmc;
    float s;
    int id;

    Shape();
    virtual ~Shape() = 0;
    virtual void draw() = 0;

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
    // Multiplies OpenGL's current matrix on the right by `mc` (no scale, no parent).
    void ctmMultiply() const;

protected:
    // What the polyhedral models (cube, pyramid) need to draw one face.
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

    // Plain average of the face's corners, in model coordinates.
    static Point faceCentre(const float (*vertex)[3], const int* corners, int n);
    // The back-face test: the face with this centre and normal faces the eye.
    // A part of a composite is tested at its place in the world (pmc applied).
    bool facesEye(Point centre, const float* normal, const Camera& camera) const;
    // Diffuse shade factor at a model point with a model normal; `mc` only.
    float diffuseShade(Point p, const float* normal, const Light& light) const;
    // Pushes the model's matrix and scale and sets the GL state that the
    // hidden-surface and shading modes need. textureRow: the model enables
    // texturing and the depth test itself in texture mode.
    void beginModelDraw(bool textureRow) const;
    // Switches off what beginModelDraw switched on and pops the matrix.
    static void endModelDraw();
    // One face under the current shading mode; shade is the factor of mode 1.
    static void drawModelFace(const FaceData& f, bool lightOn, float shade);
};

// The axes, the light marker and the 2-D views show their own colours: no
// lighting, no texture and no depth test, whatever a shading or culling
// command switched on for the shapes.
void usePlainColors();
