#pragma once
// What the program's drawings ask of the GL layer, and nothing else: a frame's begin and end,
// the drawing state a style decides (DrawStyle.h), the matrices, primitives with their own
// colours, and images to upload. The drawings decide; the renderer applies. The GL layer
// installs the renderer that draws with OpenGL (GLRenderer); until one is installed, as in the
// unit tests, every request does nothing, as it would without a window.

#include "DrawStyle.h"

class RGBpixmap;

// One corner of a primitive: its place, and the normal, colour and image coordinates a
// primitive sends when it says so.
struct Vertex {
    float position[3] = {0.0f, 0.0f, 0.0f};
    float normal[3] = {0.0f, 0.0f, 1.0f};
    float color[3] = {1.0f, 1.0f, 1.0f};
    float texCoord[2] = {0.0f, 0.0f};
};

enum class PrimitiveKind { kPoints, kLines, kLineLoop, kLineStrip, kTriangles, kQuadStrip, kPolygon };

// What a primitive sends besides its corners' places.
struct PrimitiveParts {
    // One colour for the whole primitive, used as the applied style says (ColorUse); null
    // when each corner gives its own (cornerColors) or the primitive gives none.
    const float* color = nullptr;
    bool cornerColors = false;
    bool normals = false;
    bool texCoords = false;
    // The image shown on the primitive, by the program's image id; -1 for none.
    int image = -1;
};

// How a sphere is drawn: as a wire frame, filled, or filled with an image wrapped round it.
enum class SphereForm { kWire, kSolid, kTextured };

class Renderer {
public:
    // A frame begins with the window cleared to black, colour and depth, and ends with every
    // drawing sent.
    virtual void beginFrame() = 0;
    virtual void endFrame() = 0;

    // Sets the drawing state the style names, and leaves what it keeps (kKeep) as it is. A
    // drawing applies its style between saveState and restoreState (StyleScope); a menu
    // command's style, and the feeding of the light, are applied for good. restoreState puts
    // back the switches (lighting, light 0, colour material, normalization, depth test, culling,
    // images) and the polygon modes as saveState found them; the shade model, the point size,
    // the parameters of light 0 and of the materials, and the image bound stay as they were
    // left: every style that draws with them sets them, but for the two stated in DrawStyle.h.
    virtual void apply(const DrawStyle& style) = 0;
    virtual void saveState() = 0;
    virtual void restoreState() = 0;

    // The projection: a perspective (field of view in degrees) or a 2-D orthographic view;
    // the model-view matrix is then current and the identity.
    virtual void perspective(double fovy, double aspect, double zNear, double zFar) = 0;
    virtual void ortho2D(double left, double right, double bottom, double top) = 0;
    // The model-view matrix times a view from eye towards ref, up being up.
    virtual void lookAt(const float eye[3], const float ref[3], const float up[3]) = 0;
    virtual void pushMatrix() = 0;
    virtual void popMatrix() = 0;
    // Times m, 16 floats in OpenGL's column-major order.
    virtual void multMatrix(const float m[16]) = 0;
    // Times a uniform scale.
    virtual void scale(float f) = 0;

    virtual void primitive(PrimitiveKind kind, const Vertex* corners, int n, const PrimitiveParts& parts) = 0;
    // A sphere about the current origin, its axis the current z axis, in colour rgb; image is
    // the image of a kTextured sphere.
    virtual void sphere(double radius, int slices, int stacks, SphereForm form, const float rgb[3], int image) = 0;

    // Makes image the one that the program's image id names, replacing any earlier one; the
    // image uploaded last is then the bound one (DrawStyle::Texturing::kBoundImage).
    virtual void uploadImage(int id, const RGBpixmap& image) = 0;

protected:
    // A renderer lives for the whole run, and none is destroyed through this interface.
    ~Renderer() = default;
};

// The renderer installed, or one that does nothing.
Renderer& renderer();
// Installs r (not owned; it must outlive every request), or the one that does nothing for null.
void setRenderer(Renderer* r);

// A drawing's style, applied for the scope's life and taken back when it ends.
class StyleScope {
public:
    StyleScope(Renderer& r, const DrawStyle& style) : r_(r)
    {
        r_.saveState();
        r_.apply(style);
    }
    ~StyleScope() { r_.restoreState(); }
    StyleScope(const StyleScope&) = delete;
    StyleScope& operator=(const StyleScope&) = delete;

private:
    Renderer& r_;
};
