#pragma once
// A renderer for the unit tests that draws nothing and records every request the core makes of
// it, in order: so that a test can check, without a display, what a drawing asked for (its
// style, its matrices, its primitives with their corners, colours, normals, image coordinates
// and image, its spheres, the images uploaded) and in which order the frame's drawings came.
//
// Besides the raw requests it keeps what a renderer keeps: the drawing state the applied
// styles leave, with saveState/restoreState putting back what Renderer.h says they put back,
// and the model matrix (the product of multMatrix and scale since the view was last loaded).
// Each primitive and sphere is recorded with both, so a test can ask what state and place a
// drawing was drawn in, not only which requests were made.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

#include "DrawStyle.h"
#include "Renderer.h"

enum class Call {
    kBeginFrame,
    kEndFrame,
    kApply,
    kSaveState,
    kRestoreState,
    kPerspective,
    kOrtho2D,
    kLookAt,
    kPushMatrix,
    kPopMatrix,
    kMultMatrix,
    kScale,
    kPrimitive,
    kSphere,
    kUploadImage,
};

// A 4 x 4 matrix in OpenGL's column-major order, as the renderer receives it.
struct ColumnMatrix {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    ColumnMatrix times(const ColumnMatrix& right) const;
    // The point (x, y, z, 1) through the matrix.
    void apply(const float in[3], float out[3]) const;
};

// One request, with what it was given and, for a drawing, the state it was drawn in.
struct Recorded {
    explicit Recorded(Call c) : call(c) {}

    Call call;
    // How many saveState calls were open when it was made (a saveState counts itself).
    int depth = 0;

    // kApply: the style given. kPrimitive, kSphere: the drawing state then in force.
    DrawStyle style;
    // kPrimitive, kSphere: the last style applied before it (inside its scope, the drawing's own).
    DrawStyle lastApplied;

    // kPerspective (fovy, aspect, near, far), kOrtho2D (left, right, bottom, top), kScale
    // (factor), kSphere (radius, slices, stacks).
    double args[4] = {0, 0, 0, 0};
    // kMultMatrix: the matrix given. kPrimitive, kSphere: the model matrix then current.
    ColumnMatrix matrix;
    // kLookAt: eye, ref, up.
    float eye[3] = {0, 0, 0}, ref[3] = {0, 0, 0}, up[3] = {0, 0, 0};

    // kPrimitive.
    PrimitiveKind kind = PrimitiveKind::kPoints;
    std::vector<Vertex> corners;
    PrimitiveParts parts;  // parts.color is null here; see hasColor and color
    bool hasColor = false;
    // kPrimitive: parts.color when given. kSphere: rgb.
    float color[3] = {0, 0, 0};

    // kSphere.
    SphereForm form = SphereForm::kSolid;
    // kSphere, kUploadImage: the image id (a primitive's is parts.image).
    int image = -1;
    // kUploadImage: the image's size.
    int imageRows = 0, imageCols = 0;
};

// One drawing's style scope as recorded: from its saveState to the matching restoreState, the
// first style applied in it, and the primitives and spheres drawn in it (nested scopes
// included).
struct RecordedScope {
    std::size_t begin = 0;  // index of the saveState in the record
    std::size_t end = 0;    // index of the matching restoreState, or the record's size if open
    DrawStyle style;
    bool applied = false;  // a style was applied in it
    std::vector<Recorded> drawn;
};

class RecordingRenderer final : public Renderer {
public:
    RecordingRenderer();

    void beginFrame() override;
    void endFrame() override;
    void apply(const DrawStyle& style) override;
    void saveState() override;
    void restoreState() override;
    void perspective(double fovy, double aspect, double zNear, double zFar) override;
    void ortho2D(double left, double right, double bottom, double top) override;
    void lookAt(const float eye[3], const float ref[3], const float up[3]) override;
    void pushMatrix() override;
    void popMatrix() override;
    void multMatrix(const float m[16]) override;
    void scale(float f) override;
    void primitive(PrimitiveKind kind, const Vertex* corners, int n, const PrimitiveParts& parts) override;
    void sphere(double radius, int slices, int stacks, SphereForm form, const float rgb[3],
                int image) override;
    void uploadImage(int id, const RGBpixmap& image) override;

    // Every request so far, in order.
    const std::vector<Recorded>& record() const { return record_; }
    void clear();

    // The requests of one kind, in order.
    std::vector<Recorded> calls(Call call) const;
    // The kinds of the requests in order, those in skip left out.
    std::vector<Call> sequence(std::initializer_list<Call> skip = {}) const;
    // The styles applied inside a save/restore (the drawings'), and outside any (for good).
    std::vector<DrawStyle> scopedStyles() const;
    std::vector<DrawStyle> lastingStyles() const;
    // The outermost style scopes, in order.
    std::vector<RecordedScope> scopes() const;
    // The drawing state the styles applied so far leave now, save/restore taken into account.
    const DrawStyle& state() const { return state_; }
    // Open saveState calls now, and the most ever open at once; a matrix push not popped.
    int depth() const { return static_cast<int>(saved_.size()); }
    int deepest() const { return deepest_; }
    int matrixDepth() const { return static_cast<int>(matrices_.size()) - 1; }
    // Requests the interface does not allow: a restoreState or popMatrix with none open.
    int unmatched() const { return unmatched_; }

private:
    void add(Recorded r);

    std::vector<Recorded> record_;
    DrawStyle state_;
    DrawStyle lastApplied_;
    std::vector<DrawStyle> saved_;
    std::vector<ColumnMatrix> matrices_;
    int deepest_ = 0;
    int unmatched_ = 0;
};

// Installs a recording renderer for the scope's life and puts back the one that does nothing.
class RecordingScope {
public:
    RecordingScope() { setRenderer(&recorder); }
    ~RecordingScope() { setRenderer(nullptr); }
    RecordingScope(const RecordingScope&) = delete;
    RecordingScope& operator=(const RecordingScope&) = delete;

    RecordingRenderer recorder;
};

// Whether two styles name the same state, field by field (floats compared exactly: the table
// gives them as constants or copies them from the inputs); the light's place and intensity
// only when one of them feeds the light.
bool sameStyle(const DrawStyle& a, const DrawStyle& b);
// The fields where they differ, by name, for a failure's message; empty when the same.
std::string styleDifference(const DrawStyle& actual, const DrawStyle& expected);
// The style applied on top of a state: every field the style keeps stays as it was.
DrawStyle appliedOn(const DrawStyle& state, const DrawStyle& style);

const char* callName(Call call);
