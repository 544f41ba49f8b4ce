// Fuzz target for the GL subset of the browser build: each input is a program of GL, GLU and
// GLUT calls, every entry point the subset has, with arguments that may be degenerate, huge,
// NaN, infinite or out of range, in any order: unbalanced glBegin/glEnd, pushes and pops,
// calls inside a block, long runs of vertices in a block that is never closed. Whatever the
// calls, the subset must neither crash nor run into undefined behaviour, and must not grow
// without bound: after every input the context's open block, stacks and texture objects are
// checked against their bounds, and what reaches the sink against what a block can give.
// It draws into a sink of its own that checks what it is handed and keeps nothing, so no GL
// context is needed. Built with clang, libFuzzer drives it; with other compilers a small main
// replays the files named on the command line.
//
// An input is a sequence of calls: a byte picks the entry point (modulo their number), and the
// arguments follow, each read by its kind (see Input). Past the input's end every read gives 0.

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "FuzzReplay.h"
#include "GL/glu.h"
#include "KglContext.h"
#include "KglSink.h"

namespace {

void fail(const char* what)
{
    std::fprintf(stderr, "GL subset: %s\n", what);
    std::abort();
}

// The input's bytes as arguments. Each value takes one byte that picks it from a table of the
// values worth trying, or a small one, or (for the last few byte values) takes raw bytes that
// follow.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool more() const { return at_ < size_; }
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::uint32_t word()
    {
        std::uint32_t w = 0;
        for (int i = 0; i < 4; ++i)
            w |= static_cast<std::uint32_t>(byte()) << (8 * i);
        return w;
    }

    float number()
    {
        static const float kTable[] = {0.0f,     -0.0f,     1.0f,    -1.0f,    0.5f,   -0.5f,
                                       2.0f,     10.0f,     -10.0f,  100.0f,   128.0f, 129.0f,
                                       1e-45f,   FLT_MIN,   FLT_MAX, -FLT_MAX, 1e20f,  -1e20f,
                                       INFINITY, -INFINITY, NAN,     -NAN,     1e-20f, 3.0f};
        const std::uint8_t b = byte();
        constexpr std::uint8_t n = sizeof kTable / sizeof kTable[0];
        if (b < n)
            return kTable[b];
        if (b < 240)
            return static_cast<float>(b - 128) / 16.0f;
        const std::uint32_t bits = word();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }

    double wide()
    {
        static const double kTable[] = {0.0, 1e300, -1e300, DBL_MAX, 4.9e-324, 360.0, 180.0, 1e-300};
        const std::uint8_t b = byte();
        if (b < 8)
            return kTable[b];
        if (b == 255) {
            std::uint64_t bits = word();
            bits |= static_cast<std::uint64_t>(word()) << 32;
            double d;
            std::memcpy(&d, &bits, sizeof d);
            return d;
        }
        --at_;
        return number();
    }

    GLenum name()
    {
        static const GLenum kTable[] = {GL_POINTS,
                                        GL_LINES,
                                        GL_LINE_LOOP,
                                        GL_LINE_STRIP,
                                        GL_TRIANGLES,
                                        GL_TRIANGLE_STRIP,
                                        GL_TRIANGLE_FAN,
                                        GL_QUADS,
                                        GL_QUAD_STRIP,
                                        GL_POLYGON,
                                        0x000A,
                                        GL_CULL_FACE,
                                        GL_LIGHTING,
                                        GL_COLOR_MATERIAL,
                                        GL_DEPTH_TEST,
                                        GL_NORMALIZE,
                                        GL_TEXTURE_2D,
                                        GL_LIGHT0,
                                        0x4001,
                                        GL_FRONT,
                                        GL_BACK,
                                        GL_FRONT_AND_BACK,
                                        GL_POINT,
                                        GL_LINE,
                                        GL_FILL,
                                        GL_FLAT,
                                        GL_SMOOTH,
                                        GL_LIGHT_MODEL_LOCAL_VIEWER,
                                        GL_LIGHT_MODEL_AMBIENT,
                                        GL_AMBIENT,
                                        GL_DIFFUSE,
                                        GL_SPECULAR,
                                        GL_POSITION,
                                        GL_EMISSION,
                                        GL_SHININESS,
                                        GL_AMBIENT_AND_DIFFUSE,
                                        GL_MODELVIEW,
                                        GL_PROJECTION,
                                        GL_MODELVIEW_MATRIX,
                                        GL_PROJECTION_MATRIX,
                                        GL_DEPTH_BUFFER_BIT,
                                        GL_COLOR_BUFFER_BIT,
                                        GL_POLYGON_BIT,
                                        GL_ENABLE_BIT,
                                        GL_POLYGON_BIT | GL_ENABLE_BIT,
                                        GL_UNPACK_ALIGNMENT,
                                        GL_UNSIGNED_BYTE,
                                        GL_RGB,
                                        GL_NEAREST,
                                        GL_LINEAR,
                                        GL_NEAREST_MIPMAP_LINEAR,
                                        GL_TEXTURE_MAG_FILTER,
                                        GL_TEXTURE_MIN_FILTER,
                                        GLU_SMOOTH,
                                        GLU_NONE,
                                        GLU_FILL,
                                        0xFFFFFFFFu};
        const std::uint8_t b = byte();
        constexpr std::uint8_t n = sizeof kTable / sizeof kTable[0];
        if (b < n)
            return kTable[b];
        if (b < 250)
            return b - n;
        return word();
    }

    int integer()
    {
        static const int kTable[] = {0,     1,     2,   3,   4,   5,       7,       8,       16,      31,
                                     32,    33,    239, 240, 241, 256,     1000,    4096,    16384,   16385,
                                     65535, 65536, -1,  -2,  -3,  INT_MAX, INT_MIN, 1 << 20, 1 << 24, 46341};
        const std::uint8_t b = byte();
        constexpr std::uint8_t n = sizeof kTable / sizeof kTable[0];
        if (b < n)
            return kTable[b];
        if (b < 250)
            return b - 140;
        return static_cast<int>(word());
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// Most vertices that one glEnd can hand on: a point becomes two triangles, and a polygon's
// triangle in line mode up to three lines.
constexpr std::size_t kMaxDrawVertices = 6 * kgl::kMaxBlockVertices;

// Checks what the subset hands on, and keeps none of it.
class CheckingSink final : public kgl::Sink {
public:
    void draw(kgl::OutPrimitive primitive, const std::vector<kgl::OutVertex>& vertices,
              const kgl::DrawState&) override
    {
        const std::size_t per = primitive == kgl::OutPrimitive::Triangles ? 3 : 2;
        if (vertices.empty() || vertices.size() % per != 0)
            fail("a draw of no or of incomplete primitives");
        if (vertices.size() > kMaxDrawVertices)
            fail("a draw of more vertices than one block can give");
        // Read the last one, for the address sanitizer.
        volatile float w = vertices.back().clip[3];
        (void)w;
    }
    void textureImage(unsigned int, int width, int height, const std::vector<std::uint8_t>& rgb) override
    {
        if (width < 0 || height < 0 || width > kgl::kMaxTextureSide || height > kgl::kMaxTextureSide ||
            static_cast<long long>(width) * height > kgl::kMaxTexturePixels)
            fail("a texture image beyond the bounds");
        if (rgb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3)
            fail("a texture image whose bytes do not match its size");
    }
    void viewport(int, int, int width, int height) override
    {
        if (width < 0 || height < 0)
            fail("a negative viewport");
    }
    void clearColor(float, float, float, float) override {}
    void clear(bool, bool) override {}
    void flush() override {}
};

CheckingSink checkingSink;

// Exactly as many values as the call reads, on the heap, so that the address sanitizer sees a
// read or write past them.
std::size_t lightParams(GLenum pname)
{
    switch (pname) {
    case GL_AMBIENT:
    case GL_DIFFUSE:
    case GL_SPECULAR:
    case GL_POSITION:
    case GL_EMISSION:
    case GL_AMBIENT_AND_DIFFUSE:
    case GL_LIGHT_MODEL_AMBIENT:
        return 4;
    default:
        return 1;
    }
}

std::vector<float> numbers(Input& in, std::size_t n)
{
    std::vector<float> v(n);
    for (float& f : v)
        f = in.number();
    return v;
}

enum Call : std::uint8_t {
    kEnable,
    kDisable,
    kIsEnabled,
    kShadeModel,
    kCullFace,
    kPolygonMode,
    kPointSize,
    kPushAttrib,
    kPopAttrib,
    kGetIntegerv,
    kGetFloatv,
    kMatrixMode,
    kLoadIdentity,
    kPushMatrix,
    kPopMatrix,
    kMultMatrixf,
    kScalef,
    kTranslatef,
    kOrtho,
    kViewport,
    kLightfv,
    kLightModelfv,
    kMaterialfv,
    kMaterialf,
    kBegin,
    kEnd,
    kVertex2f,
    kVertex3f,
    kVertex3fv,
    kNormal3f,
    kNormal3fv,
    kColor3f,
    kColor3fv,
    kTexCoord2f,
    kTexCoord2fv,
    kBindTexture,
    kTexParameteri,
    kTexImage2D,
    kPixelStorei,
    kClearColor,
    kClear,
    kFlush,
    kPerspective,
    kLookAt,
    kOrtho2D,
    kNewQuadric,
    kDeleteQuadric,
    kQuadricNormals,
    kQuadricTexture,
    kQuadricDrawStyle,
    kSphere,
    kSolidSphere,
    kWireSphere,
    kVertexRun,
    kCallCount
};

constexpr int kQuadrics = 4;
// The calls that may each take tens of thousands of vertices or megabytes (the spheres, runs of
// vertices, texture images) that one input makes; those past it read their arguments and are
// skipped, so that an input takes milliseconds, not seconds.
constexpr int kHeavyCalls = 4;

void run(Input& in)
{
    kgl::resetContext();
    kgl::installSink(&checkingSink);
    GLUquadric* quadrics[kQuadrics] = {};
    std::size_t binds = 0;
    int heavy = 0;
    const auto heavyAllowed = [&heavy] { return ++heavy <= kHeavyCalls; };

    while (in.more()) {
        const auto call = static_cast<Call>(in.byte() % kCallCount);
        switch (call) {
        case kEnable:
            glEnable(in.name());
            break;
        case kDisable:
            glDisable(in.name());
            break;
        case kIsEnabled: {
            const GLboolean on = glIsEnabled(in.name());
            if (on != GL_TRUE && on != GL_FALSE)
                fail("glIsEnabled answers neither GL_TRUE nor GL_FALSE");
            break;
        }
        case kShadeModel:
            glShadeModel(in.name());
            break;
        case kCullFace:
            glCullFace(in.name());
            break;
        case kPolygonMode: {
            const GLenum face = in.name();
            glPolygonMode(face, in.name());
            break;
        }
        case kPointSize:
            glPointSize(in.number());
            break;
        case kPushAttrib:
            glPushAttrib(in.name());
            break;
        case kPopAttrib:
            glPopAttrib();
            break;
        case kGetIntegerv: {
            std::vector<GLint> v(1);
            glGetIntegerv(in.name(), v.data());
            break;
        }
        case kGetFloatv: {
            const GLenum pname = in.name();
            std::vector<GLfloat> v(pname == GL_MODELVIEW_MATRIX || pname == GL_PROJECTION_MATRIX ? 16 : 1);
            glGetFloatv(pname, v.data());
            break;
        }
        case kMatrixMode:
            glMatrixMode(in.name());
            break;
        case kLoadIdentity:
            glLoadIdentity();
            break;
        case kPushMatrix:
            glPushMatrix();
            break;
        case kPopMatrix:
            glPopMatrix();
            break;
        case kMultMatrixf:
            glMultMatrixf(numbers(in, 16).data());
            break;
        case kScalef: {
            const std::vector<float> v = numbers(in, 3);
            glScalef(v[0], v[1], v[2]);
            break;
        }
        case kTranslatef: {
            const std::vector<float> v = numbers(in, 3);
            glTranslatef(v[0], v[1], v[2]);
            break;
        }
        case kOrtho: {
            double d[6];
            for (double& x : d)
                x = in.wide();
            glOrtho(d[0], d[1], d[2], d[3], d[4], d[5]);
            break;
        }
        case kViewport: {
            int i[4];
            for (int& x : i)
                x = in.integer();
            glViewport(i[0], i[1], i[2], i[3]);
            break;
        }
        case kLightfv: {
            const GLenum light = in.name();
            const GLenum pname = in.name();
            glLightfv(light, pname, numbers(in, lightParams(pname)).data());
            break;
        }
        case kLightModelfv: {
            const GLenum pname = in.name();
            glLightModelfv(pname, numbers(in, lightParams(pname)).data());
            break;
        }
        case kMaterialfv: {
            const GLenum face = in.name();
            const GLenum pname = in.name();
            glMaterialfv(face, pname, numbers(in, lightParams(pname)).data());
            break;
        }
        case kMaterialf: {
            const GLenum face = in.name();
            const GLenum pname = in.name();
            glMaterialf(face, pname, in.number());
            break;
        }
        case kBegin:
            glBegin(in.name());
            break;
        case kEnd:
            glEnd();
            break;
        case kVertex2f: {
            const std::vector<float> v = numbers(in, 2);
            glVertex2f(v[0], v[1]);
            break;
        }
        case kVertex3f: {
            const std::vector<float> v = numbers(in, 3);
            glVertex3f(v[0], v[1], v[2]);
            break;
        }
        case kVertex3fv:
            glVertex3fv(numbers(in, 3).data());
            break;
        case kNormal3f: {
            const std::vector<float> v = numbers(in, 3);
            glNormal3f(v[0], v[1], v[2]);
            break;
        }
        case kNormal3fv:
            glNormal3fv(numbers(in, 3).data());
            break;
        case kColor3f: {
            const std::vector<float> v = numbers(in, 3);
            glColor3f(v[0], v[1], v[2]);
            break;
        }
        case kColor3fv:
            glColor3fv(numbers(in, 3).data());
            break;
        case kTexCoord2f: {
            const std::vector<float> v = numbers(in, 2);
            glTexCoord2f(v[0], v[1]);
            break;
        }
        case kTexCoord2fv:
            glTexCoord2fv(numbers(in, 2).data());
            break;
        case kBindTexture: {
            const GLenum target = in.name();
            const GLuint texture = in.byte() < 128 ? in.byte() % 8u : in.word();
            glBindTexture(target, texture);
            ++binds;
            break;
        }
        case kTexParameteri: {
            const GLenum target = in.name();
            const GLenum pname = in.name();
            glTexParameteri(target, pname, static_cast<GLint>(in.name()));
            break;
        }
        case kTexImage2D: {
            const GLenum target = in.name();
            const GLint level = in.integer();
            const GLint internalFormat = static_cast<GLint>(in.name());
            const GLsizei width = in.integer();
            const GLsizei height = in.integer();
            const GLint border = in.integer();
            const GLenum format = in.name();
            const GLenum type = in.name();
            // The image as OpenGL reads it from the caller's memory: rows at the unpack
            // alignment, the last one unpadded; none when it would be large.
            GLint alignment = 4;
            glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
            std::vector<std::uint8_t> pixels;
            if (width > 0 && height > 0 && width <= 4096 && height <= 4096 && (in.byte() & 1) == 0) {
                const std::size_t row = static_cast<std::size_t>(width) * 3;
                const std::size_t a = static_cast<std::size_t>(alignment);
                const std::size_t stride = (row + a - 1) / a * a;
                const std::size_t bytes = stride * static_cast<std::size_t>(height - 1) + row;
                if (bytes <= (std::size_t{1} << 22))
                    pixels.assign(bytes, 0x5a);
            }
            if (heavyAllowed())
                glTexImage2D(target, level, internalFormat, width, height, border, format, type,
                             pixels.empty() ? nullptr : pixels.data());
            break;
        }
        case kPixelStorei: {
            const GLenum pname = in.name();
            glPixelStorei(pname, in.integer());
            break;
        }
        case kClearColor: {
            const std::vector<float> v = numbers(in, 4);
            glClearColor(v[0], v[1], v[2], v[3]);
            break;
        }
        case kClear:
            glClear(in.name());
            break;
        case kFlush:
            glFlush();
            break;
        case kPerspective: {
            double d[4];
            for (double& x : d)
                x = in.wide();
            gluPerspective(d[0], d[1], d[2], d[3]);
            break;
        }
        case kLookAt: {
            double d[9];
            for (double& x : d)
                x = in.wide();
            gluLookAt(d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7], d[8]);
            break;
        }
        case kOrtho2D: {
            double d[4];
            for (double& x : d)
                x = in.wide();
            gluOrtho2D(d[0], d[1], d[2], d[3]);
            break;
        }
        case kNewQuadric: {
            GLUquadric*& q = quadrics[in.byte() % kQuadrics];
            gluDeleteQuadric(q);
            q = gluNewQuadric();
            break;
        }
        case kDeleteQuadric: {
            GLUquadric*& q = quadrics[in.byte() % kQuadrics];
            gluDeleteQuadric(q);
            q = nullptr;
            break;
        }
        case kQuadricNormals: {
            GLUquadric* q = quadrics[in.byte() % kQuadrics];
            const GLenum normals = in.name();
            if (q != nullptr)
                gluQuadricNormals(q, normals);
            break;
        }
        case kQuadricTexture: {
            GLUquadric* q = quadrics[in.byte() % kQuadrics];
            const GLboolean texture = in.byte();
            if (q != nullptr)
                gluQuadricTexture(q, texture);
            break;
        }
        case kQuadricDrawStyle: {
            GLUquadric* q = quadrics[in.byte() % kQuadrics];
            const GLenum style = in.name();
            if (q != nullptr)
                gluQuadricDrawStyle(q, style);
            break;
        }
        case kSphere: {
            GLUquadric* q = quadrics[in.byte() % kQuadrics];
            const double radius = in.wide();
            const GLint slices = in.integer();
            const GLint stacks = in.integer();
            if (q != nullptr && heavyAllowed())
                gluSphere(q, radius, slices, stacks);
            break;
        }
        case kSolidSphere:
        case kWireSphere: {
            const double radius = in.wide();
            const GLint slices = in.integer();
            const GLint stacks = in.integer();
            if (!heavyAllowed())
                break;
            if (call == kSolidSphere)
                glutSolidSphere(radius, slices, stacks);
            else
                glutWireSphere(radius, slices, stacks);
            break;
        }
        case kVertexRun: {
            // A program that feeds a block vertex after vertex: mostly short runs, and for the
            // last 64 byte values runs up to twice the vertices one block gathers.
            const std::uint8_t b = in.byte();
            const std::size_t count = b < 192 ? b : (b - 191u) * kgl::kMaxBlockVertices / 32;
            const std::vector<float> from = numbers(in, 3);
            const float step = in.number();
            if (b >= 192 && !heavyAllowed())
                break;
            for (std::size_t i = 0; i < count; ++i) {
                const float t = step * static_cast<float>(i % 1024);
                glVertex3f(from[0] + t, from[1] - t, from[2]);
            }
            break;
        }
        case kCallCount:
            break;
        }
    }

    // Whatever the calls, the context holds no more than its bounds; the block may be left open.
    const kgl::Footprint f = kgl::footprint();
    if (f.blockVertices > kgl::kMaxBlockVertices)
        fail("an open block holds more vertices than its bound");
    if (f.modelviewDepth < 1 || f.projectionDepth < 1 ||
        f.modelviewDepth > static_cast<std::size_t>(kgl::kMatrixStackDepth) ||
        f.projectionDepth > static_cast<std::size_t>(kgl::kMatrixStackDepth))
        fail("a matrix stack beyond its depth");
    if (f.attribDepth > static_cast<std::size_t>(kgl::kAttribStackDepth))
        fail("the attribute stack beyond its depth");
    if (f.textureObjects > 1 + binds)
        fail("more texture objects than names bound");

    for (GLUquadric* q : quadrics)
        gluDeleteQuadric(q);
    kgl::installSink(nullptr);
}

}  // namespace

// The subset falls back on its OpenGL ES sink when none is installed; this target links no
// OpenGL ES, and has every call go to the checking sink.
kgl::Sink& kgl::glesSink() { return checkingSink; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input in(data, size);
    run(in);
    return 0;
}

#ifndef KORVATH_LIBFUZZER
int main(int argc, char** argv) { return replayFiles(argc, argv, LLVMFuzzerTestOneInput); }
#endif
