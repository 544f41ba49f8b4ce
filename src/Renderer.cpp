/*
 * Keeps the one pointer through which drawing requests reach a renderer. It starts at a static
 * object with empty methods, so renderer() has an object to return before setRenderer is first
 * called.
 */
#include "Renderer.h"

namespace {
// The program without a window: the state changes, nothing is drawn.
class NoRenderer final : public Renderer {
public:
    void beginFrame() override {}
    void endFrame() override {}
    void apply(const DrawStyle&) override {}
    void saveState() override {}
    void restoreState() override {}
    void perspective(double, double, double, double) override {}
    void ortho2D(double, double, double, double) override {}
    void lookAt(const float*, const float*, const float*) override {}
    void pushMatrix() override {}
    void popMatrix() override {}
    void multMatrix(const float*) override {}
    void scale(float) override {}
    void primitive(PrimitiveKind, const Vertex*, int, const PrimitiveParts&) override {}
    void sphere(double, int, int, SphereForm, const float*, int) override {}
    void uploadImage(int, const RGBpixmap&) override {}
};

NoRenderer noRenderer;
Renderer* installed = &noRenderer;
}  // namespace

Renderer& renderer() { return *installed; }

// Null is replaced rather than stored, which keeps the dereference in renderer() valid; the
// renderer given up is neither told nor destroyed.
void setRenderer(Renderer* r) { installed = (r != nullptr) ? r : &noRenderer; }
