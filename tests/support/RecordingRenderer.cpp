/*
 * Stands in for a drawing renderer by writing down each call instead of drawing, while it tracks
 * the state and model matrix those calls would leave. Style calls update state_, matrix calls
 * update the top of matrices_, and each primitive or sphere is recorded with a snapshot of both,
 * so a test can ask what was in force when it was drawn. The queries at the end filter the record
 * by call, depth or outermost save/restore scope, and the style comparison puts mismatches into
 * words.
 */
#include "RecordingRenderer.h"

#include <sstream>
#include <utility>

#include "RGBpixmap.h"

// Computes this * right with elements stored column by column, element (r, c) at m[c * 4 + r]. A
// point put through the result meets right first, then this.
ColumnMatrix ColumnMatrix::times(const ColumnMatrix& right) const
{
    ColumnMatrix out;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += m[k * 4 + r] * right.m[c * 4 + k];
            out.m[c * 4 + r] = sum;
        }
    return out;
}

// Treats in as a point with w = 1 and ignores the bottom row, so it suits model matrices but not
// projections. The arrays must be different, because out[0] is written before in[0] is read for
// the next row.
void ColumnMatrix::apply(const float in[3], float out[3]) const
{
    for (int r = 0; r < 3; ++r)
        out[r] = m[r] * in[0] + m[4 + r] * in[1] + m[8 + r] * in[2] + m[12 + r];
}

// Merges a style into the current state: a field set to kKeep leaves the state's value, any other
// value replaces it.
DrawStyle appliedOn(const DrawStyle& state, const DrawStyle& style)
{
    DrawStyle out = state;
    if (style.polygon != DrawStyle::Polygon::kKeep)
        out.polygon = style.polygon;
    if (style.shade != DrawStyle::Shade::kKeep)
        out.shade = style.shade;
    if (style.lighting != DrawStyle::Lighting::kKeep)
        out.lighting = style.lighting;
    if (style.normalize != DrawStyle::Switch::kKeep)
        out.normalize = style.normalize;
    if (style.depthTest != DrawStyle::Switch::kKeep)
        out.depthTest = style.depthTest;
    if (style.cullBack != DrawStyle::Switch::kKeep)
        out.cullBack = style.cullBack;
    if (style.texturing != DrawStyle::Texturing::kKeep)
        out.texturing = style.texturing;
    // Zero or a negative size means keep, as there is no kKeep for a number.
    if (style.pointSize > 0.0f)
        out.pointSize = style.pointSize;
    // A renderer remembers how the last style applied uses colours: every drawing's style
    // names it.
    out.colorUse = style.colorUse;
    out.colorFrom = style.colorFrom;
    out.normals = style.normals;
    out.ownBackFaceTest = style.ownBackFaceTest;
    out.draws = style.draws;
    out.shininess = style.shininess;
    // Light 0 keeps what it was last fed.
    if (style.lightFeed != DrawStyle::LightFeed::kNone) {
        out.lightFeed = style.lightFeed;
        for (int i = 0; i < 3; ++i)
            out.lightPosition[i] = style.lightPosition[i];
        out.lightIntensity = style.lightIntensity;
    }
    return out;
}

// The stack holds one matrix from the start, because the other methods use matrices_.back()
// without a check.
RecordingRenderer::RecordingRenderer() { matrices_.emplace_back(); }

// Forgets the calls but not the state, the open saves or the matrices, so a frame recorded next
// starts from what the last one left. The deepest level restarts at the current depth, which is
// above 0 if a save is still open.
void RecordingRenderer::clear()
{
    record_.clear();
    deepest_ = depth();
    unmatched_ = 0;
}

// Stamps the record with the depth at this moment, so whether a caller adds before or after
// changing saved_ decides the depth it gets.
void RecordingRenderer::add(Recorded r)
{
    r.depth = depth();
    record_.push_back(std::move(r));
}

void RecordingRenderer::beginFrame() { add(Recorded(Call::kBeginFrame)); }

void RecordingRenderer::endFrame() { add(Recorded(Call::kEndFrame)); }

void RecordingRenderer::apply(const DrawStyle& style)
{
    Recorded r(Call::kApply);
    // The record keeps the style as it was asked for, kKeep fields included; the merged result
    // goes to state_ and shows up in the drawings that follow.
    r.style = style;
    add(r);
    state_ = appliedOn(state_, style);
    lastApplied_ = style;
}

void RecordingRenderer::saveState()
{
    // Pushed before recording, so that an outermost save has depth 1, the same as its restore.
    // scopes() relies on this.
    saved_.push_back(state_);
    if (depth() > deepest_)
        deepest_ = depth();
    add(Recorded(Call::kSaveState));
}

void RecordingRenderer::restoreState()
{
    // Recorded before the pop, while the scope still counts. A restore without a save is recorded
    // too, but only raises unmatched_ and changes no state.
    add(Recorded(Call::kRestoreState));
    if (saved_.empty()) {
        ++unmatched_;
        return;
    }
    // The switches and the polygon modes come back; the shade model, the point size, the
    // light's parameters and the colour use stay as they were left.
    const DrawStyle& was = saved_.back();
    state_.polygon = was.polygon;
    state_.lighting = was.lighting;
    state_.normalize = was.normalize;
    state_.depthTest = was.depthTest;
    state_.cullBack = was.cullBack;
    state_.texturing = was.texturing;
    saved_.pop_back();
}

void RecordingRenderer::perspective(double fovy, double aspect, double zNear, double zFar)
{
    Recorded r(Call::kPerspective);
    r.args[0] = fovy;
    r.args[1] = aspect;
    r.args[2] = zNear;
    r.args[3] = zFar;
    add(r);
    // The projection goes into the record only. The model matrix on top starts afresh, while those
    // pushed below it stay.
    matrices_.back() = ColumnMatrix{};
}

void RecordingRenderer::ortho2D(double left, double right, double bottom, double top)
{
    Recorded r(Call::kOrtho2D);
    r.args[0] = left;
    r.args[1] = right;
    r.args[2] = bottom;
    r.args[3] = top;
    add(r);
    matrices_.back() = ColumnMatrix{};
}

void RecordingRenderer::lookAt(const float eye[3], const float ref[3], const float up[3])
{
    Recorded r(Call::kLookAt);
    for (int i = 0; i < 3; ++i) {
        r.eye[i] = eye[i];
        r.ref[i] = ref[i];
        r.up[i] = up[i];
    }
    add(r);
    // The model matrix counts from the view: the view itself is not part of it.
    matrices_.back() = ColumnMatrix{};
}

void RecordingRenderer::pushMatrix()
{
    add(Recorded(Call::kPushMatrix));
    matrices_.push_back(matrices_.back());
}

void RecordingRenderer::popMatrix()
{
    add(Recorded(Call::kPopMatrix));
    // The last matrix is never popped; a pop too many is counted instead, so back() stays valid.
    if (matrices_.size() < 2) {
        ++unmatched_;
        return;
    }
    matrices_.pop_back();
}

void RecordingRenderer::multMatrix(const float m[16])
{
    Recorded r(Call::kMultMatrix);
    for (int i = 0; i < 16; ++i)
        r.matrix.m[i] = m[i];
    add(r);
    // The new matrix goes on the right, as in OpenGL, so it acts on points before the earlier
    // ones. After scale(2), a move by 1 along x takes the origin to x = 2.
    matrices_.back() = matrices_.back().times(r.matrix);
}

void RecordingRenderer::scale(float f)
{
    Recorded r(Call::kScale);
    r.args[0] = f;
    add(r);
    ColumnMatrix s;
    // Only the three diagonal elements change; w is not scaled.
    s.m[0] = s.m[5] = s.m[10] = f;
    matrices_.back() = matrices_.back().times(s);
}

void RecordingRenderer::primitive(PrimitiveKind kind, const Vertex* corners, int n,
                                  const PrimitiveParts& parts)
{
    Recorded r(Call::kPrimitive);
    // Copies, not references: later calls change state_ and the matrix, but this record must keep
    // what held for this drawing.
    r.style = state_;
    r.lastApplied = lastApplied_;
    r.matrix = matrices_.back();
    r.kind = kind;
    // A null array or a count of zero or less leaves the recorded corners empty.
    if (corners != nullptr && n > 0)
        r.corners.assign(corners, corners + n);
    r.parts = parts;
    // The colour pointer belongs to the caller and may not outlive the call, so its three values
    // are copied and the pointer is cleared. Readers must look at hasColor, not parts.color.
    r.parts.color = nullptr;
    if (parts.color != nullptr) {
        r.hasColor = true;
        for (int i = 0; i < 3; ++i)
            r.color[i] = parts.color[i];
    }
    add(std::move(r));
}

void RecordingRenderer::sphere(double radius, int slices, int stacks, SphereForm form, const float rgb[3],
                               int image)
{
    Recorded r(Call::kSphere);
    r.style = state_;
    r.lastApplied = lastApplied_;
    r.matrix = matrices_.back();
    r.args[0] = radius;
    r.args[1] = slices;
    r.args[2] = stacks;
    r.form = form;
    // A null rgb is allowed and leaves hasColor false.
    r.hasColor = rgb != nullptr;
    for (int i = 0; i < 3 && rgb != nullptr; ++i)
        r.color[i] = rgb[i];
    r.image = image;
    add(r);
}

void RecordingRenderer::uploadImage(int id, const RGBpixmap& image)
{
    Recorded r(Call::kUploadImage);
    r.image = id;
    // Only the size is kept, not the pixels.
    r.imageRows = image.nRows;
    r.imageCols = image.nCols;
    add(r);
}

std::vector<Recorded> RecordingRenderer::calls(Call call) const
{
    std::vector<Recorded> out;
    for (const Recorded& r : record_)
        if (r.call == call)
            out.push_back(r);
    return out;
}

// Gives the kinds of call in order, without those in skip, so a test can compare the flow of a
// frame and leave out calls it does not care about.
std::vector<Call> RecordingRenderer::sequence(std::initializer_list<Call> skip) const
{
    std::vector<Call> out;
    for (const Recorded& r : record_) {
        bool skipped = false;
        for (Call s : skip)
            skipped = skipped || r.call == s;
        if (!skipped)
            out.push_back(r.call);
    }
    return out;
}

// The styles applied inside a save, whose switches and polygon mode the matching restore undoes.
std::vector<DrawStyle> RecordingRenderer::scopedStyles() const
{
    std::vector<DrawStyle> out;
    for (const Recorded& r : record_)
        if (r.call == Call::kApply && r.depth > 0)
            out.push_back(r.style);
    return out;
}

// The counterpart of scopedStyles(): styles applied with no save open, which no restore takes
// back.
std::vector<DrawStyle> RecordingRenderer::lastingStyles() const
{
    std::vector<DrawStyle> out;
    for (const Recorded& r : record_)
        if (r.call == Call::kApply && r.depth == 0)
            out.push_back(r.style);
    return out;
}

// Groups the record by outermost save. Save, apply, primitive, restore at positions 0 to 3 give
// one scope with begin 0, end 3 and one drawing. Nested saves open no scope of their own; their
// drawings count towards the outer one.
std::vector<RecordedScope> RecordingRenderer::scopes() const
{
    std::vector<RecordedScope> out;
    // Points into out, which is sound because out grows only while no scope is open.
    RecordedScope* open = nullptr;
    for (std::size_t i = 0; i < record_.size(); ++i) {
        const Recorded& r = record_[i];
        if (open == nullptr) {
            if (r.call == Call::kSaveState && r.depth == 1) {
                out.emplace_back();
                open = &out.back();
                open->begin = i;
                // Holds if no restore follows, so an unclosed scope runs to the end of the record.
                open->end = record_.size();
            }
            continue;
        }
        // Only the first style is kept; later ones in the scope still show in the snapshots of the
        // drawings.
        if (r.call == Call::kApply && !open->applied) {
            open->style = r.style;
            open->applied = true;
        } else if (r.call == Call::kPrimitive || r.call == Call::kSphere) {
            open->drawn.push_back(r);
        } else if (r.call == Call::kRestoreState && r.depth == 1) {
            open->end = i;
            open = nullptr;
        }
    }
    return out;
}

// Names each field that differs with both values, or returns an empty string when the styles
// agree. Enums appear as their numbers.
std::string styleDifference(const DrawStyle& actual, const DrawStyle& expected)
{
    std::ostringstream out;
    auto field = [&out](const char* name, auto a, auto e) {
        // The comparison is exact, also for floats, so a rounding difference counts.
        if (a != e)
            out << name << " is " << static_cast<double>(a) << ", expected " << static_cast<double>(e)
                << "; ";
    };
    field("polygon", static_cast<int>(actual.polygon), static_cast<int>(expected.polygon));
    field("shade", static_cast<int>(actual.shade), static_cast<int>(expected.shade));
    field("lighting", static_cast<int>(actual.lighting), static_cast<int>(expected.lighting));
    field("normalize", static_cast<int>(actual.normalize), static_cast<int>(expected.normalize));
    field("depthTest", static_cast<int>(actual.depthTest), static_cast<int>(expected.depthTest));
    field("cullBack", static_cast<int>(actual.cullBack), static_cast<int>(expected.cullBack));
    field("texturing", static_cast<int>(actual.texturing), static_cast<int>(expected.texturing));
    field("colorUse", static_cast<int>(actual.colorUse), static_cast<int>(expected.colorUse));
    field("colorFrom", static_cast<int>(actual.colorFrom), static_cast<int>(expected.colorFrom));
    field("normals", static_cast<int>(actual.normals), static_cast<int>(expected.normals));
    field("ownBackFaceTest", static_cast<int>(actual.ownBackFaceTest),
          static_cast<int>(expected.ownBackFaceTest));
    field("draws", static_cast<int>(actual.draws), static_cast<int>(expected.draws));
    field("shininess", actual.shininess, expected.shininess);
    field("pointSize", actual.pointSize, expected.pointSize);
    field("lightFeed", static_cast<int>(actual.lightFeed), static_cast<int>(expected.lightFeed));
    // The light's place and intensity mean something only to a style that feeds the light.
    if (actual.lightFeed != DrawStyle::LightFeed::kNone ||
        expected.lightFeed != DrawStyle::LightFeed::kNone) {
        for (int i = 0; i < 3; ++i)
            field("lightPosition", actual.lightPosition[i], expected.lightPosition[i]);
        field("lightIntensity", actual.lightIntensity, expected.lightIntensity);
    }
    return out.str();
}

// Follows the same rules as styleDifference(), so light positions are ignored when neither style
// feeds the light.
bool sameStyle(const DrawStyle& a, const DrawStyle& b) { return styleDifference(a, b).empty(); }

const char* callName(Call call)
{
    switch (call) {
    case Call::kBeginFrame:
        return "beginFrame";
    case Call::kEndFrame:
        return "endFrame";
    case Call::kApply:
        return "apply";
    case Call::kSaveState:
        return "saveState";
    case Call::kRestoreState:
        return "restoreState";
    case Call::kPerspective:
        return "perspective";
    case Call::kOrtho2D:
        return "ortho2D";
    case Call::kLookAt:
        return "lookAt";
    case Call::kPushMatrix:
        return "pushMatrix";
    case Call::kPopMatrix:
        return "popMatrix";
    case Call::kMultMatrix:
        return "multMatrix";
    case Call::kScale:
        return "scale";
    case Call::kPrimitive:
        return "primitive";
    case Call::kSphere:
        return "sphere";
    case Call::kUploadImage:
        return "uploadImage";
    }
    // Reached only by a value that is none of the enumerators above. With no default label, a
    // compiler can warn when a new Call has no name here.
    return "?";
}
