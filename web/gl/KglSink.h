#pragma once
// Where the GL subset sends what it has assembled: triangles, lines and texture images with
// everything per vertex already computed (clip coordinates, lit and clamped colour, texture
// coordinates), so that the receiver needs no state of OpenGL 1.x. KglGles is the receiver that
// draws with OpenGL ES 3.0; the rule tests install one that records.

#include <cstdint>
#include <vector>

namespace kgl {

struct OutVertex {
    float clip[4];
    float color[4];
    float tex[2];
    // 1 when every vertex of the primitive has this colour: it is then taken as it is, not
    // interpolated, as OpenGL does with a colour that stays the same over a glBegin/glEnd.
    float sameColor;
};

enum class OutPrimitive { Triangles, Lines };

struct DrawState {
    bool depthTest = false;
    // Every vertex of a primitive carries the provoking vertex's colour; a flat primitive
    // takes it without interpolation.
    bool flat = false;
    // The texture object's name, or -1 for none; its filters when there is one.
    long texture = -1;
    bool magLinear = false;
    bool minLinear = false;
};

class Sink {
public:
    virtual ~Sink() = default;
    virtual void draw(OutPrimitive primitive, const std::vector<OutVertex>& vertices,
                      const DrawState& state) = 0;
    // The same primitives as corners indexed into `vertices` (three a triangle, two a line, in
    // drawing order), where primitives may share a vertex: a strip's or a quadric's vertex is
    // sent once, not once for each of its triangles. A primitive's sameColor is its last
    // (provoking) corner's, and under a flat state its other corners stand for that corner's
    // colour. By default drawn through draw() with the corners written out in full, each as it
    // would be sent alone.
    virtual void drawIndexed(OutPrimitive primitive, const std::vector<OutVertex>& vertices,
                             const std::vector<std::uint32_t>& indices, const DrawState& state);
    // Rows bottom to top, three bytes a pixel, no padding.
    virtual void textureImage(unsigned int name, int width, int height,
                              const std::vector<std::uint8_t>& rgb) = 0;
    virtual void viewport(int x, int y, int width, int height) = 0;
    virtual void clearColor(float r, float g, float b, float a) = 0;
    virtual void clear(bool color, bool depth) = 0;
    virtual void flush() = 0;
    // The context drawn in was replaced by one that holds none of the receiver's objects (a
    // WebGL context lost and given back): they are made again there, every texture with the
    // image last given for it, and the viewport and clear colour are set again. False when that
    // fails. A receiver that holds nothing in a context has nothing to do.
    virtual bool restoreObjects() { return true; }
};

// The receiver in use: the one installed, or else the OpenGL ES one, made at first use in
// the context current then.
Sink& sink();
// Installs a receiver (null: back to OpenGL ES); the caller keeps it alive while installed.
void installSink(Sink* s);
Sink& glesSink();

}  // namespace kgl
