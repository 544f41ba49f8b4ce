#pragma once
// Everything the program's state asks of OpenGL and the window system, in one
// narrow interface: the drawing of each kind of thing, the enable state that
// the menu commands switch, and the redisplay and idle requests. The shapes,
// the menu commands and the animations call renderer(); the GL layer installs
// the renderer that carries the requests out (GLRenderer). Until one is
// installed, as in the unit tests, every request does nothing, as it would
// without a window.

#include "Point.h"
#include "Polyhedron.h"

class Camera;
class Light;
class Shape;
class Sphere;
class Surface;
struct FrameInputs;
struct GLUquadric;

class Renderer {
public:
    // Window-system requests.
    virtual void redisplay() = 0;
    virtual void setIdle(void (*callback)()) = 0;

    // The enable state that the menu commands change: Reset, a culling entry, a
    // shading entry (with the render mode it chose; "GLSL Phong shading" sets up
    // its fixed lighting from the light's place).
    virtual void resetChosen() = 0;
    virtual void cullingChosen(int cullMode) = 0;
    virtual void shadingChosen(int renderMode, const Light& light) = 0;

    // The camera's projection and view, model-view left current.
    virtual void loadCamera(const Camera& camera) = 0;
    // Multiplies the current matrix on the right by the shape's `mc`.
    virtual void multiplyModelMatrix(const Shape& shape) = 0;

    // The world's axes, each a line segment after its colour.
    virtual void worldAxes(const FrameInputs& in) = 0;
    // OpenGL light 0 from the light, for the OpenGL flat and smooth shading.
    virtual void feedLight0(const Light& light) = 0;
    // The light's marker: a grey ball as bright as its intensity.
    virtual void lightMarker(const Light& light) = 0;

    // A model drawn face by face: its matrix and scale and the GL state the modes
    // need, then the faces, then everything switched off again. In texture mode
    // each face switches texturing on for its own image and off again.
    virtual void beginModel(const Shape& model, const FrameInputs& in) = 0;
    // One face; shade is the factor of the own constant shading.
    virtual void modelFace(const Polyhedron::FaceData& face, const FrameInputs& in, float shade) = 0;
    virtual void endModel() = 0;

    // A part of a composite, drawn in its parent's frame and scale.
    virtual void beginPart(const Shape& parent) = 0;
    virtual void endPart() = 0;

    virtual void sphere(Sphere& sphere, const FrameInputs& in) = 0;
    // Frees a sphere's GLU quadric object.
    virtual void releaseQuadric(GLUquadric* quadric) = 0;
    // The surface at its place and one hundredth of its scale: its matrix, then surfaceGrid.
    virtual void surface(const Surface& surface, const FrameInputs& in) = 0;
    // The surface's grid alone, in the current matrix, with the GL state the modes need.
    virtual void surfaceGrid(const Surface& surface, const FrameInputs& in) = 0;

    // The 2-D view of the curve exercise over the given bounds, with its axes.
    virtual void view2D(float left, float right, float bottom, float top) = 0;
    // The curve as a white polyline, and the control points as yellow dots.
    virtual void polyline(const Point* points, int n) = 0;
    virtual void dots(const Point* points, int n) = 0;

protected:
    // A renderer lives for the whole run, and none is destroyed through this interface.
    ~Renderer() = default;
};

// The renderer installed, or one that does nothing.
Renderer& renderer();
// Installs r (not owned; it must outlive every request), or the one that does nothing for null.
void setRenderer(Renderer* r);
