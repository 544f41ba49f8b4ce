#include "KglContext.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

#include "GL/glu.h"
#include "KglLighting.h"
#include "KglMatrix.h"
#include "KglSink.h"

namespace kgl {

namespace {

// Culling's switch is kept with the polygon state, which GL_ENABLE_BIT saves too.
struct Enables {
    bool lighting = false;
    bool colorMaterial = false;
    bool depthTest = false;
    bool normalize = false;
    bool texture2D = false;
    bool light0 = false;
};

struct PolygonState {
    bool cullFace = false;
    GLenum cullFaceMode = GL_BACK;
    GLenum frontMode = GL_FILL;
    GLenum backMode = GL_FILL;
};

struct TextureObject {
    GLint magFilter = GL_LINEAR;
    GLint minFilter = GL_NEAREST_MIPMAP_LINEAR;
    int width = 0;
    int height = 0;
};

struct AttribEntry {
    GLbitfield mask;
    Enables enables;
    PolygonState polygon;
};

struct Context {
    Enables enables;
    PolygonState polygon;
    GLenum shadeModel = GL_SMOOTH;
    float pointSize = 1.0f;
    GLint unpackAlignment = 4;

    GLenum matrixMode = GL_MODELVIEW;
    std::vector<Matrix4> modelview{identityMatrix()};
    std::vector<Matrix4> projection{identityMatrix()};

    Light light;
    LightModel lightModel;
    Material front;
    Material back;

    float color[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float normal[3] = {0.0f, 0.0f, 1.0f};
    float texCoord[2] = {0.0f, 0.0f};

    std::map<GLuint, TextureObject> textures{{0u, TextureObject{}}};
    GLuint boundTexture = 0;

    int viewport[4] = {0, 0, 0, 0};
    std::vector<AttribEntry> attribStack;

    // Inside glBegin/glEnd.
    bool inBegin = false;
    GLenum primitive = GL_POINTS;
    std::vector<OutVertex> vertices;
    // Per block: the matrices the vertices are carried by.
    Matrix4 mvp;
    float normalMat[9];
};

Context& ctx()
{
    static Context c;
    return c;
}

Matrix4& currentMatrix()
{
    Context& c = ctx();
    return c.matrixMode == GL_PROJECTION ? c.projection.back() : c.modelview.back();
}

std::vector<Matrix4>& currentStack()
{
    Context& c = ctx();
    return c.matrixMode == GL_PROJECTION ? c.projection : c.modelview;
}

void copy4(float* to, const float* from) { std::memcpy(to, from, 4 * sizeof(float)); }

// GL_COLOR_MATERIAL's default: the colour becomes the ambient and diffuse of both faces.
void colorToMaterial()
{
    Context& c = ctx();
    copy4(c.front.ambient, c.color);
    copy4(c.front.diffuse, c.color);
    copy4(c.back.ambient, c.color);
    copy4(c.back.diffuse, c.color);
}

// The switch that glEnable, glDisable and glIsEnabled name by cap; nullptr for a cap the
// subset does not keep.
bool* enableFlag(Context& c, GLenum cap)
{
    switch (cap) {
    case GL_CULL_FACE:
        return &c.polygon.cullFace;
    case GL_LIGHTING:
        return &c.enables.lighting;
    case GL_COLOR_MATERIAL:
        return &c.enables.colorMaterial;
    case GL_DEPTH_TEST:
        return &c.enables.depthTest;
    case GL_NORMALIZE:
        return &c.enables.normalize;
    case GL_TEXTURE_2D:
        return &c.enables.texture2D;
    case GL_LIGHT0:
        return &c.enables.light0;
    default:
        return nullptr;
    }
}

void setEnable(GLenum cap, bool on)
{
    bool* flag = enableFlag(ctx(), cap);
    if (flag == nullptr)
        return;
    // Switching colour material on takes the current colour at once.
    if (cap == GL_COLOR_MATERIAL && on && !*flag)
        colorToMaterial();
    *flag = on;
}

void forEachFace(GLenum face, void (*apply)(Material&, const GLfloat*), const GLfloat* params)
{
    Context& c = ctx();
    if (face == GL_FRONT || face == GL_FRONT_AND_BACK)
        apply(c.front, params);
    if (face == GL_BACK || face == GL_FRONT_AND_BACK)
        apply(c.back, params);
}

// The window position of a clip-space vertex, as the viewport transform gives it.
void windowXY(const float* clip, float* xy)
{
    const Context& c = ctx();
    const float invW = 1.0f / clip[3];
    const float sx = static_cast<float>(c.viewport[2]) * 0.5f;
    const float sy = static_cast<float>(c.viewport[3]) * 0.5f;
    xy[0] = clip[0] * invW * sx + (static_cast<float>(c.viewport[0]) + sx);
    xy[1] = clip[1] * invW * sy + (static_cast<float>(c.viewport[1]) + sy);
}

// Twice the signed window area of triangle (a, b, c): positive when counter-clockwise on the
// screen, the front faces' winding. Zero when a corner is at or behind the eye plane, where
// the window area says nothing.
float windowArea(const OutVertex& a, const OutVertex& b, const OutVertex& c)
{
    if (!(a.clip[3] > 0.0f && b.clip[3] > 0.0f && c.clip[3] > 0.0f))
        return 0.0f;
    float p0[2], p1[2], p2[2];
    windowXY(a.clip, p0);
    windowXY(b.clip, p1);
    windowXY(c.clip, p2);
    const float ex = p0[0] - p2[0], ey = p0[1] - p2[1];
    const float fx = p1[0] - p2[0], fy = p1[1] - p2[1];
    return ex * fy - ey * fx;
}

bool sameColor(const OutVertex& a, const OutVertex& b)
{
    return std::memcmp(a.color, b.color, sizeof a.color) == 0;
}

// The output of one glEnd, in drawing order, sent in runs of one primitive kind. The filled
// triangles and the lines of the block share its vertices, each sent once (twice at most: with
// and without the mark of a one-coloured primitive, which only a primitive's provoking corner
// carries); the corners of points and of polygons drawn as lines, which take positions or
// colours of their own, are sent apart.
class Batch {
public:
    Batch(const DrawState& state, const std::vector<OutVertex>& block)
        : state_(state), block_(block), shared_(2 * block.size(), kNone)
    {}
    // The block's vertices a, b and c, c the provoking one.
    void sharedTriangle(std::size_t a, std::size_t b, std::size_t c)
    {
        use(OutPrimitive::Triangles);
        const bool same = state_.flat || (sameColor(block_[a], block_[b]) && sameColor(block_[b], block_[c]));
        indices_.push_back(shared(a, -1));
        indices_.push_back(shared(b, -1));
        indices_.push_back(shared(c, same ? 1 : 0));
    }
    // The block's vertices a and b, b the provoking one.
    void sharedLine(std::size_t a, std::size_t b)
    {
        use(OutPrimitive::Lines);
        const bool same = state_.flat || sameColor(block_[a], block_[b]);
        indices_.push_back(shared(a, -1));
        indices_.push_back(shared(b, same ? 1 : 0));
    }
    void triangle(const OutVertex& a, const OutVertex& b, const OutVertex& c)
    {
        use(OutPrimitive::Triangles);
        const float same = sameColor(a, b) && sameColor(b, c) ? 1.0f : 0.0f;
        for (const OutVertex* v : {&a, &b, &c})
            add(*v, same);
    }
    void line(const OutVertex& a, const OutVertex& b)
    {
        use(OutPrimitive::Lines);
        const float same = sameColor(a, b) ? 1.0f : 0.0f;
        for (const OutVertex* v : {&a, &b})
            add(*v, same);
    }
    void send()
    {
        if (!indices_.empty())
            sink().drawIndexed(kind_, vertices_, indices_, state_);
        vertices_.clear();
        indices_.clear();
        for (const std::size_t slot : used_)
            shared_[slot] = kNone;
        used_.clear();
    }

private:
    static constexpr std::uint32_t kNone = 0xffffffffu;

    void add(const OutVertex& v, float same)
    {
        indices_.push_back(static_cast<std::uint32_t>(vertices_.size()));
        vertices_.push_back(v);
        vertices_.back().sameColor = same;
    }
    // The index sent for block vertex i with mark `same` (1 or 0), or with either (-1).
    std::uint32_t shared(std::size_t i, int same)
    {
        const std::size_t slot = 2 * i;
        if (same < 0) {
            if (shared_[slot] != kNone)
                return shared_[slot];
            if (shared_[slot + 1] != kNone)
                return shared_[slot + 1];
            same = 0;
        }
        std::uint32_t& index = shared_[slot + static_cast<std::size_t>(same)];
        if (index == kNone) {
            index = static_cast<std::uint32_t>(vertices_.size());
            vertices_.push_back(block_[i]);
            vertices_.back().sameColor = static_cast<float>(same);
            used_.push_back(slot + static_cast<std::size_t>(same));
        }
        return index;
    }
    void use(OutPrimitive kind)
    {
        if (kind != kind_)
            send();
        kind_ = kind;
    }
    DrawState state_;
    const std::vector<OutVertex>& block_;
    OutPrimitive kind_ = OutPrimitive::Triangles;
    std::vector<OutVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    // Per block vertex and mark, its index in vertices_ or kNone; used_ lists the slots set.
    std::vector<std::uint32_t> shared_;
    std::vector<std::size_t> used_;
};

OutVertex withColor(const OutVertex& v, const OutVertex& provoking)
{
    OutVertex r = v;
    copy4(r.color, provoking.color);
    return r;
}

// A line segment; under flat shading it takes its second vertex's colour.
void emitLine(Batch& batch, bool flat, const OutVertex& a, const OutVertex& b)
{
    if (flat)
        batch.line(withColor(a, b), b);
    else
        batch.line(a, b);
}

// Edge flags of a triangle's edges a-b (0), b-c (1) and c-a (2) that are edges of the
// primitive, drawn in polygon mode GL_LINE.
enum EdgeFlag : unsigned { kEdge0 = 1, kEdge1 = 2, kEdge2 = 4, kAllEdges = 7 };

// One triangle of a filled primitive, the block's vertices ia, ib and ic, its provoking vertex
// last: facing, culling and the face's polygon mode.
void emitTriangle(Batch& batch, bool flat, const std::vector<OutVertex>& v, int ia, int ib, int ic,
                  unsigned edges)
{
    const Context& cx = ctx();
    const OutVertex& a = v[static_cast<std::size_t>(ia)];
    const OutVertex& b = v[static_cast<std::size_t>(ib)];
    const OutVertex& c = v[static_cast<std::size_t>(ic)];
    const float area = windowArea(a, b, c);
    if (area == 0.0f || !std::isfinite(area))
        return;
    const bool front = area > 0.0f;
    if (cx.polygon.cullFace) {
        const GLenum m = cx.polygon.cullFaceMode;
        if (m == GL_FRONT_AND_BACK || (m == GL_FRONT) == front)
            return;
    }
    const GLenum mode = front ? cx.polygon.frontMode : cx.polygon.backMode;
    if (mode == GL_LINE) {
        // Under flat shading every edge takes the triangle's provoking colour, not its own
        // second vertex's.
        const OutVertex fa = flat ? withColor(a, c) : a;
        const OutVertex fb = flat ? withColor(b, c) : b;
        if (edges & kEdge2)
            emitLine(batch, flat, c, fa);
        if (edges & kEdge0)
            emitLine(batch, flat, fa, fb);
        if (edges & kEdge1)
            emitLine(batch, flat, fb, c);
        return;
    }
    if (mode != GL_FILL)
        return;
    // Under flat shading the corners take the provoking colour where they are drawn.
    batch.sharedTriangle(static_cast<std::size_t>(ia), static_cast<std::size_t>(ib),
                         static_cast<std::size_t>(ic));
}

// A point as the square of pixels OpenGL's rules for non-sprite points cover: an odd size
// centred on the pixel that holds the vertex.
void emitPoint(Batch& batch, const OutVertex& v)
{
    const Context& c = ctx();
    if (!(v.clip[3] > 0.0f))
        return;
    float xy[2];
    windowXY(v.clip, xy);
    const int size = std::max(1, static_cast<int>(std::lround(c.pointSize)));
    const float half = static_cast<float>(size / 2);
    float x0, y0;
    if (size % 2 == 1) {
        x0 = std::floor(xy[0]) - half;
        y0 = std::floor(xy[1]) - half;
    } else {
        x0 = std::floor(xy[0] + 0.5f) - half;
        y0 = std::floor(xy[1] + 0.5f) - half;
    }
    const float x1 = x0 + static_cast<float>(size);
    const float y1 = y0 + static_cast<float>(size);
    // Back to clip coordinates at the vertex's own w and depth.
    const float w = v.clip[3];
    const auto corner = [&](float wx, float wy) {
        OutVertex r = v;
        const float sx = static_cast<float>(c.viewport[2]) * 0.5f;
        const float sy = static_cast<float>(c.viewport[3]) * 0.5f;
        r.clip[0] = (wx - static_cast<float>(c.viewport[0]) - sx) / sx * w;
        r.clip[1] = (wy - static_cast<float>(c.viewport[1]) - sy) / sy * w;
        return r;
    };
    const OutVertex p00 = corner(x0, y0), p10 = corner(x1, y0), p11 = corner(x1, y1), p01 = corner(x0, y1);
    batch.triangle(p00, p10, p11);
    batch.triangle(p00, p11, p01);
}

// The block's vertices as primitives, split as Mesa splits them with the provoking vertex
// last: quads (0 1 3)(1 2 3), quad strips (2 0 3)(0 1 3), polygons as fans (i+1 i+2 0).
void assemble()
{
    Context& c = ctx();
    const std::vector<OutVertex>& v = c.vertices;
    const int n = static_cast<int>(v.size());
    const bool flat = c.shadeModel == GL_FLAT;

    DrawState state;
    state.depthTest = c.enables.depthTest;
    state.flat = flat;
    if (c.enables.texture2D) {
        const auto it = c.textures.find(c.boundTexture);
        // An incomplete texture (no image, or a filter that needs mipmaps) leaves the
        // fragments untextured, as in OpenGL.
        if (it != c.textures.end() && it->second.width > 0 && it->second.height > 0 &&
            (it->second.minFilter == GL_NEAREST || it->second.minFilter == GL_LINEAR)) {
            state.texture = static_cast<long>(c.boundTexture);
            state.magLinear = it->second.magFilter == GL_LINEAR;
            state.minLinear = it->second.minFilter == GL_LINEAR;
        }
    }
    Batch batch(state, v);

    switch (c.primitive) {
    case GL_POINTS:
        for (const OutVertex& p : v)
            emitPoint(batch, p);
        break;
    // A line segment takes its second vertex's colour under flat shading, where it is drawn.
    case GL_LINES:
        for (int i = 0; i + 1 < n; i += 2)
            batch.sharedLine(static_cast<std::size_t>(i), static_cast<std::size_t>(i + 1));
        break;
    case GL_LINE_STRIP:
    case GL_LINE_LOOP:
        for (int i = 1; i < n; ++i)
            batch.sharedLine(static_cast<std::size_t>(i - 1), static_cast<std::size_t>(i));
        if (c.primitive == GL_LINE_LOOP && n >= 2)
            batch.sharedLine(static_cast<std::size_t>(n - 1), 0);
        break;
    case GL_TRIANGLES:
        for (int i = 0; i + 2 < n; i += 3)
            emitTriangle(batch, flat, v, i, i + 1, i + 2, kAllEdges);
        break;
    case GL_TRIANGLE_STRIP:
        for (int i = 0; i + 2 < n; ++i) {
            if (i % 2 == 0)
                emitTriangle(batch, flat, v, i, i + 1, i + 2, kAllEdges);
            else
                emitTriangle(batch, flat, v, i + 1, i, i + 2, kAllEdges);
        }
        break;
    case GL_TRIANGLE_FAN:
        for (int i = 1; i + 1 < n; ++i)
            emitTriangle(batch, flat, v, 0, i, i + 1, kAllEdges);
        break;
    case GL_QUADS:
        for (int i = 0; i + 3 < n; i += 4) {
            emitTriangle(batch, flat, v, i, i + 1, i + 3, kEdge0 | kEdge2);
            emitTriangle(batch, flat, v, i + 1, i + 2, i + 3, kEdge0 | kEdge1);
        }
        break;
    case GL_QUAD_STRIP:
        for (int i = 0; i + 3 < n; i += 2) {
            emitTriangle(batch, flat, v, i + 2, i, i + 3, kEdge0 | kEdge2);
            emitTriangle(batch, flat, v, i, i + 1, i + 3, kEdge0 | kEdge1);
        }
        break;
    case GL_POLYGON:
        for (int i = 0; i + 2 < n; ++i) {
            const unsigned edges = (i == 0 ? kEdge2 : 0u) | kEdge0 | (i + 3 == n ? kEdge1 : 0u);
            emitTriangle(batch, flat, v, i + 1, i + 2, 0, edges);
        }
        break;
    default:
        break;
    }
    batch.send();
}

// The per-vertex stage: clip position, colour (lit or the current one), texture coordinates.
void processVertex(float x, float y, float z)
{
    Context& c = ctx();
    const float obj[4] = {x, y, z, 1.0f};
    OutVertex out{};
    transformPoint(c.mvp.m, obj, out.clip);
    if (c.enables.lighting) {
        float eye[4];
        transformPoint(c.modelview.back().m, obj, eye);
        const float* nm = c.normalMat;
        const float* n = c.normal;
        float en[3];
        for (int i = 0; i < 3; ++i)
            en[i] = n[0] * nm[i * 3] + n[1] * nm[i * 3 + 1] + n[2] * nm[i * 3 + 2];
        if (c.enables.normalize) {
            const float d = en[0] * en[0] + en[1] * en[1] + en[2] * en[2];
            if (d > 0.0f) {
                const float r = 1.0f / std::sqrt(d);
                for (float& e : en)
                    e *= r;
            }
        }
        lightVertex(c.front, c.light, c.enables.light0, c.lightModel, eye, en, out.color);
    } else {
        for (int i = 0; i < 4; ++i)
            out.color[i] = std::min(std::max(c.color[i], 0.0f), 1.0f);
    }
    out.tex[0] = c.texCoord[0];
    out.tex[1] = c.texCoord[1];
    c.vertices.push_back(out);
}

}  // namespace

void resetContext() { ctx() = Context{}; }

Footprint footprint()
{
    const Context& c = ctx();
    return {c.vertices.size(), c.modelview.size(), c.projection.size(), c.attribStack.size(),
            c.textures.size()};
}

// ---- State

void glEnable(GLenum cap) { setEnable(cap, true); }
void glDisable(GLenum cap) { setEnable(cap, false); }

GLboolean glIsEnabled(GLenum cap)
{
    const bool* flag = enableFlag(ctx(), cap);
    return flag != nullptr && *flag ? GL_TRUE : GL_FALSE;
}

void glShadeModel(GLenum mode)
{
    if (mode == GL_FLAT || mode == GL_SMOOTH)
        ctx().shadeModel = mode;
}

void glCullFace(GLenum face)
{
    if (face == GL_FRONT || face == GL_BACK || face == GL_FRONT_AND_BACK)
        ctx().polygon.cullFaceMode = face;
}

void glPolygonMode(GLenum face, GLenum mode)
{
    if (mode != GL_POINT && mode != GL_LINE && mode != GL_FILL)
        return;
    PolygonState& p = ctx().polygon;
    if (face == GL_FRONT || face == GL_FRONT_AND_BACK)
        p.frontMode = mode;
    if (face == GL_BACK || face == GL_FRONT_AND_BACK)
        p.backMode = mode;
}

void glPointSize(GLfloat size)
{
    if (size > 0.0f)
        ctx().pointSize = size;
}

void glPushAttrib(GLbitfield mask)
{
    Context& c = ctx();
    if (static_cast<int>(c.attribStack.size()) >= kAttribStackDepth)
        return;
    c.attribStack.push_back({mask, c.enables, c.polygon});
}

void glPopAttrib()
{
    Context& c = ctx();
    if (c.attribStack.empty())
        return;
    const AttribEntry e = c.attribStack.back();
    c.attribStack.pop_back();
    if (e.mask & GL_ENABLE_BIT) {
        // Through glEnable, so that switching colour material back on takes the colour.
        setEnable(GL_LIGHTING, e.enables.lighting);
        setEnable(GL_COLOR_MATERIAL, e.enables.colorMaterial);
        setEnable(GL_DEPTH_TEST, e.enables.depthTest);
        setEnable(GL_NORMALIZE, e.enables.normalize);
        setEnable(GL_TEXTURE_2D, e.enables.texture2D);
        setEnable(GL_LIGHT0, e.enables.light0);
        c.polygon.cullFace = e.polygon.cullFace;
    }
    if (e.mask & GL_POLYGON_BIT)
        c.polygon = e.polygon;
}

void glGetIntegerv(GLenum pname, GLint* params)
{
    if (pname == GL_UNPACK_ALIGNMENT)
        *params = ctx().unpackAlignment;
}

void glGetFloatv(GLenum pname, GLfloat* params)
{
    const Context& c = ctx();
    if (pname == GL_MODELVIEW_MATRIX)
        std::memcpy(params, c.modelview.back().m, 16 * sizeof(float));
    else if (pname == GL_PROJECTION_MATRIX)
        std::memcpy(params, c.projection.back().m, 16 * sizeof(float));
}

// ---- Matrices

void glMatrixMode(GLenum mode)
{
    if (mode == GL_MODELVIEW || mode == GL_PROJECTION)
        ctx().matrixMode = mode;
}

void glLoadIdentity() { currentMatrix() = identityMatrix(); }

void glPushMatrix()
{
    std::vector<Matrix4>& s = currentStack();
    if (static_cast<int>(s.size()) < kMatrixStackDepth)
        s.push_back(s.back());
}

void glPopMatrix()
{
    std::vector<Matrix4>& s = currentStack();
    if (s.size() > 1)
        s.pop_back();
}

void glMultMatrixf(const GLfloat* m)
{
    // Mesa skips an identity, which then leaves the matrix's form as it was.
    static const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    bool identity = true;
    for (int i = 0; i < 16; ++i)
        identity = identity && m[i] == kIdentity[i];
    if (identity)
        return;
    multiplyGeneral(currentMatrix(), m);
}

void glScalef(GLfloat x, GLfloat y, GLfloat z) { scaleMatrix(currentMatrix(), x, y, z); }

void glTranslatef(GLfloat x, GLfloat y, GLfloat z) { translateMatrix(currentMatrix(), x, y, z); }

void glOrtho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear, GLdouble zFar)
{
    if (left == right || bottom == top || zNear == zFar)
        return;
    orthoMatrix(currentMatrix(), static_cast<float>(left), static_cast<float>(right),
                static_cast<float>(bottom), static_cast<float>(top), static_cast<float>(zNear),
                static_cast<float>(zFar));
}

void glViewport(GLint x, GLint y, GLsizei width, GLsizei height)
{
    if (width < 0 || height < 0)
        return;
    Context& c = ctx();
    c.viewport[0] = x;
    c.viewport[1] = y;
    c.viewport[2] = width;
    c.viewport[3] = height;
    sink().viewport(x, y, width, height);
}

// ---- Lighting

void glLightfv(GLenum light, GLenum pname, const GLfloat* params)
{
    if (light != GL_LIGHT0)
        return;
    Light& l = ctx().light;
    switch (pname) {
    case GL_AMBIENT:
        copy4(l.ambient, params);
        break;
    case GL_DIFFUSE:
        copy4(l.diffuse, params);
        break;
    case GL_SPECULAR:
        copy4(l.specular, params);
        break;
    case GL_POSITION:
        // Kept in eye coordinates, carried by the model-view matrix of the moment.
        transformPoint(ctx().modelview.back().m, params, l.position);
        break;
    default:
        break;
    }
}

void glLightModelfv(GLenum pname, const GLfloat* params)
{
    LightModel& m = ctx().lightModel;
    if (pname == GL_LIGHT_MODEL_AMBIENT)
        copy4(m.ambient, params);
    else if (pname == GL_LIGHT_MODEL_LOCAL_VIEWER)
        m.localViewer = params[0] != 0.0f;
}

void glMaterialfv(GLenum face, GLenum pname, const GLfloat* params)
{
    if (face != GL_FRONT && face != GL_BACK && face != GL_FRONT_AND_BACK)
        return;
    switch (pname) {
    case GL_AMBIENT:
        forEachFace(
            face, [](Material& m, const GLfloat* p) { copy4(m.ambient, p); }, params);
        break;
    case GL_DIFFUSE:
        forEachFace(
            face, [](Material& m, const GLfloat* p) { copy4(m.diffuse, p); }, params);
        break;
    case GL_AMBIENT_AND_DIFFUSE:
        forEachFace(
            face,
            [](Material& m, const GLfloat* p) {
                copy4(m.ambient, p);
                copy4(m.diffuse, p);
            },
            params);
        break;
    case GL_SPECULAR:
        forEachFace(
            face, [](Material& m, const GLfloat* p) { copy4(m.specular, p); }, params);
        break;
    case GL_EMISSION:
        forEachFace(
            face, [](Material& m, const GLfloat* p) { copy4(m.emission, p); }, params);
        break;
    case GL_SHININESS:
        if (params[0] >= 0.0f && params[0] <= 128.0f)
            forEachFace(
                face, [](Material& m, const GLfloat* p) { m.shininess = p[0]; }, params);
        break;
    default:
        break;
    }
}

void glMaterialf(GLenum face, GLenum pname, GLfloat param)
{
    if (pname == GL_SHININESS)
        glMaterialfv(face, pname, &param);
}

// ---- Vertices

void glBegin(GLenum mode)
{
    Context& c = ctx();
    if (c.inBegin || mode > GL_POLYGON)
        return;
    c.inBegin = true;
    c.primitive = mode;
    c.vertices.clear();
    c.mvp = product(c.projection.back(), c.modelview.back());
    normalMatrix(c.modelview.back().m, c.normalMat);
}

void glEnd()
{
    Context& c = ctx();
    if (!c.inBegin)
        return;
    c.inBegin = false;
    assemble();
    c.vertices.clear();
}

void glVertex3f(GLfloat x, GLfloat y, GLfloat z)
{
    const Context& c = ctx();
    if (c.inBegin && c.vertices.size() < kMaxBlockVertices)
        processVertex(x, y, z);
}

void glVertex2f(GLfloat x, GLfloat y) { glVertex3f(x, y, 0.0f); }
void glVertex3fv(const GLfloat* v) { glVertex3f(v[0], v[1], v[2]); }

void glNormal3f(GLfloat x, GLfloat y, GLfloat z)
{
    float* n = ctx().normal;
    n[0] = x;
    n[1] = y;
    n[2] = z;
}

void glNormal3fv(const GLfloat* v) { glNormal3f(v[0], v[1], v[2]); }

void glColor3f(GLfloat r, GLfloat g, GLfloat b)
{
    Context& c = ctx();
    c.color[0] = r;
    c.color[1] = g;
    c.color[2] = b;
    c.color[3] = 1.0f;
    if (c.enables.colorMaterial)
        colorToMaterial();
}

void glColor3fv(const GLfloat* v) { glColor3f(v[0], v[1], v[2]); }

void glTexCoord2f(GLfloat s, GLfloat t)
{
    ctx().texCoord[0] = s;
    ctx().texCoord[1] = t;
}

void glTexCoord2fv(const GLfloat* v) { glTexCoord2f(v[0], v[1]); }

// ---- Textures

void glBindTexture(GLenum target, GLuint texture)
{
    if (target != GL_TEXTURE_2D)
        return;
    Context& c = ctx();
    c.textures.emplace(texture, TextureObject{});
    c.boundTexture = texture;
}

void glTexParameteri(GLenum target, GLenum pname, GLint param)
{
    if (target != GL_TEXTURE_2D)
        return;
    TextureObject& t = ctx().textures[ctx().boundTexture];
    if (pname == GL_TEXTURE_MAG_FILTER && (param == GL_NEAREST || param == GL_LINEAR))
        t.magFilter = param;
    else if (pname == GL_TEXTURE_MIN_FILTER)
        t.minFilter = param;
}

void glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                  GLint border, GLenum format, GLenum type, const GLvoid* pixels)
{
    // Level 0 of an RGB image of bytes is all the viewer uploads.
    if (target != GL_TEXTURE_2D || level != 0 || border != 0 || internalFormat != GL_RGB ||
        format != GL_RGB || type != GL_UNSIGNED_BYTE || width < 0 || height < 0 || width > kMaxTextureSide ||
        height > kMaxTextureSide || static_cast<long long>(width) * height > kMaxTexturePixels)
        return;
    Context& c = ctx();
    TextureObject& t = c.textures[c.boundTexture];
    t.width = width;
    t.height = height;
    // Rows start at the unpack alignment; the sink takes them packed.
    const size_t row = static_cast<size_t>(width) * 3;
    const size_t a = static_cast<size_t>(c.unpackAlignment);
    const size_t stride = (row + a - 1) / a * a;
    std::vector<std::uint8_t> packed(row * static_cast<size_t>(height), 0);
    if (pixels != nullptr) {
        const auto* src = static_cast<const std::uint8_t*>(pixels);
        for (int y = 0; y < height; ++y)
            std::memcpy(&packed[row * static_cast<size_t>(y)], src + stride * static_cast<size_t>(y), row);
    }
    sink().textureImage(c.boundTexture, width, height, packed);
}

void glPixelStorei(GLenum pname, GLint param)
{
    if (pname == GL_UNPACK_ALIGNMENT && (param == 1 || param == 2 || param == 4 || param == 8))
        ctx().unpackAlignment = param;
}

// ---- The frame buffer

void glClearColor(GLfloat r, GLfloat g, GLfloat b, GLfloat a) { sink().clearColor(r, g, b, a); }

void glClear(GLbitfield mask)
{
    sink().clear((mask & GL_COLOR_BUFFER_BIT) != 0, (mask & GL_DEPTH_BUFFER_BIT) != 0);
}

void glFlush() { sink().flush(); }

}  // namespace kgl
