/*
 * Helpers for the GL tests that put the fixed-function state and the viewer's settings back to a
 * known start, read state back, and compare it with what a test expects. Drawing is checked by
 * geometry as well as by pixels: feedback() runs a draw callback in GL feedback mode and parses
 * the recorded floats into primitives, whose colours sameColor() then compares. The GL calls act
 * on the current context, so it must exist first. Mismatches are reported as non-fatal
 * expectations, so the calling test carries on.
 */
#include "GlTestUtil.h"

// GLEW's header must come before any other GL header.
#include <GL/glew.h>

#include <GL/glu.h>
#include <gtest/gtest.h>

#include "Korvath.h"

#include <cmath>
#include <cstddef>
#include <utility>

// Uses the matrices and viewport in force at the call, so call it while the model's transform is
// still on the stack.
WindowPoint project(double x, double y, double z)
{
    GLdouble mv[16], pr[16];
    GLint vp[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    glGetDoublev(GL_PROJECTION_MATRIX, pr);
    glGetIntegerv(GL_VIEWPORT, vp);
    WindowPoint w{};
    EXPECT_EQ(gluProject(x, y, z, mv, pr, vp, &w.x, &w.y, &w.z), GL_TRUE);
    return w;
}

Mat4 readMatrix(unsigned which)
{
    // OpenGL fills the array column by column, so a translation lands in elements 12 to 14.
    Mat4 m{};
    glGetFloatv(which, m.data());
    return m;
}

void loadIdentityMatrices()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Model-view comes last so that it stays the current matrix, as GlTest::SetUp promises.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void resetDrawingState()
{
    for (GLenum cap : {GL_LIGHTING, GL_LIGHT0, GL_NORMALIZE, GL_COLOR_MATERIAL, GL_TEXTURE_2D, GL_CULL_FACE,
                       GL_DEPTH_TEST})
        glDisable(cap);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glShadeModel(GL_SMOOTH);
    glCullFace(GL_BACK);
}

void resetViewSettings()
{
    renderMode = RenderMode::kWire;
    cullMode = CullMode::kNone;
    myCamera.reset();
    myLight = Light();
}

int readInt(unsigned which)
{
    // Room for one value only: a query that returns several, such as GL_VIEWPORT, would write past
    // it.
    GLint v = 0;
    glGetIntegerv(which, &v);
    return v;
}

void expectMatrixNear(const Mat4& actual, const Mat4& expected, float tol)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual[i], expected[i], tol) << "position " << i;
}

StackState stackState() { return {readInt(GL_MODELVIEW_STACK_DEPTH), readMatrix(GL_MODELVIEW_MATRIX)}; }

// Compares exactly, since a matching push and pop restores the same values. The depth is checked
// too, because an unmatched push leaves the top matrix unchanged.
void expectSameStack(const StackState& before)
{
    const StackState after = stackState();
    EXPECT_EQ(after.depth, before.depth);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(after.modelview[i], before.modelview[i]) << "model-view element " << i;
}

void expectPolygonModes(int front, int back)
{
    GLint modes[2] = {0, 0};
    glGetIntegerv(GL_POLYGON_MODE, modes);
    EXPECT_EQ(modes[0], front);
    EXPECT_EQ(modes[1], back);
}

FbPrimitive::Kind FbPrimitive::kind() const
{
    switch (token) {
    case GL_POLYGON_TOKEN:
        return Polygon;
    case GL_LINE_TOKEN:
    case GL_LINE_RESET_TOKEN:
        return Line;
    default:
        return Point;
    }
}

// The type must be GL_3D_COLOR, GL_3D_COLOR_TEXTURE or GL_4D_COLOR_TEXTURE, which give 7, 11 or 12
// floats per vertex. The callback must not call feedback() itself, as the buffer is shared.
std::vector<FbPrimitive> feedback(unsigned type, const std::function<void()>& draw)
{
    // Kept between calls: some tests capture thousands of draws.
    static std::vector<GLfloat> buffer(1 << 21);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), type, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    // Leaving feedback mode returns the number of floats written, or a negative value on overflow;
    // the loop below then yields no primitives.
    const GLint n = glRenderMode(GL_RENDER);
    EXPECT_GE(n, 0) << "feedback buffer overflow";

    const bool hasW = type == GL_4D_COLOR_TEXTURE;
    const bool hasTex = type != GL_3D_COLOR;
    std::vector<FbPrimitive> out;
    GLint i = 0;
    auto vertex = [&] {
        FbVertex v{};
        const int posCount = hasW ? 4 : 3;
        for (int k = 0; k < posCount; ++k)
            v.pos[k] = buffer[static_cast<std::size_t>(i++)];
        for (float& c : v.color)
            c = buffer[static_cast<std::size_t>(i++)];
        if (hasTex)
            for (float& t : v.tex)
                t = buffer[static_cast<std::size_t>(i++)];
        return v;
    };
    while (i < n) {
        const GLenum token = static_cast<GLenum>(buffer[static_cast<std::size_t>(i++)]);
        FbPrimitive p{token, {}};
        int count = 0;
        switch (token) {
        case GL_POINT_TOKEN:
        case GL_BITMAP_TOKEN:
        case GL_DRAW_PIXEL_TOKEN:
        case GL_COPY_PIXEL_TOKEN:
            count = 1;
            break;
        case GL_LINE_TOKEN:
        case GL_LINE_RESET_TOKEN:
            count = 2;
            break;
        case GL_POLYGON_TOKEN:
            // Only polygons store their vertex count: a GL_3D_COLOR triangle takes 1 + 1 + 3 * 7 =
            // 23 floats.
            count = static_cast<int>(buffer[static_cast<std::size_t>(i++)]);
            break;
        case GL_PASS_THROUGH_TOKEN:
            // Skips the marker's single value to stay aligned with the next token.
            ++i;
            continue;
        default:
            ADD_FAILURE() << "unknown feedback token " << token;
            return out;
        }
        for (int k = 0; k < count; ++k)
            p.vertices.push_back(vertex());
        out.push_back(std::move(p));
    }
    return out;
}

bool sameColor(const float* rgb, float r, float g, float b)
{
    return std::fabs(rgb[0] - r) < kFeedbackColorTol && std::fabs(rgb[1] - g) < kFeedbackColorTol &&
           std::fabs(rgb[2] - b) < kFeedbackColorTol;
}

bool sameColor(const float* rgb, const float* other) { return sameColor(rgb, other[0], other[1], other[2]); }
