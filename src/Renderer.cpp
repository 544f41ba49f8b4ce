#include "Renderer.h"

namespace {
// The program without a window: the state changes, nothing is drawn or requested.
class NoRenderer final : public Renderer {
public:
    void redisplay() override {}
    void setIdle(void (*)()) override {}
    void resetChosen() override {}
    void cullingChosen(int) override {}
    void shadingChosen(int, const Light&) override {}
    void loadCamera(const Camera&) override {}
    void multiplyModelMatrix(const Shape&) override {}
    void worldAxes(const FrameInputs&) override {}
    void feedLight0(const Light&) override {}
    void lightMarker(const Light&) override {}
    void beginModel(const Shape&, const FrameInputs&) override {}
    void modelFace(const Polyhedron::FaceData&, const FrameInputs&, float) override {}
    void endModel() override {}
    void beginPart(const Shape&) override {}
    void endPart() override {}
    void sphere(Sphere&, const FrameInputs&) override {}
    void releaseQuadric(GLUquadric*) override {}
    void surface(const Surface&, const FrameInputs&) override {}
    void surfaceGrid(const Surface&, const FrameInputs&) override {}
    void view2D(float, float, float, float) override {}
    void polyline(const Point*, int) override {}
    void dots(const Point*, int) override {}
};

NoRenderer noRenderer;
Renderer* installed = &noRenderer;
}  // namespace

Renderer& renderer() { return *installed; }

void setRenderer(Renderer* r) { installed = (r != nullptr) ? r : &noRenderer; }
