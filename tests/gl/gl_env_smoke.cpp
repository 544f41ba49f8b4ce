// Checks of the GL test environment itself: the window, the pixel readback and its
// orientation. Every GL test relies on these.

#include "GlTestEnv.h"

// GLEW's header must come before any other GL header.
#include <GL/glew.h>

#include <GL/freeglut.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <GL/glx.h>
#include <X11/Xlib.h>
#endif

namespace {

using GlEnvSmoke = GlTest;

TEST_F(GlEnvSmoke, WindowIsDoubleBufferedWithDepthAndFullViewport)
{
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 0);
    EXPECT_EQ(viewport[1], 0);
    EXPECT_EQ(viewport[2], kWidth);
    EXPECT_EQ(viewport[3], kHeight);

    GLboolean doubleBuffered = GL_FALSE;
    glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffered);
    EXPECT_EQ(doubleBuffered, GL_TRUE);
    GLint depthBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    EXPECT_GE(depthBits, 16);

    EXPECT_EQ(glutGet(GLUT_WINDOW_WIDTH), kWidth);
    EXPECT_EQ(glutGet(GLUT_WINDOW_HEIGHT), kHeight);
    EXPECT_TRUE(glErrorsClear().empty());
}

// The test window must not cover the viewer's window while end-to-end tests share the screen.
TEST_F(GlEnvSmoke, WindowIsNotMapped)
{
#ifdef _WIN32
    const HDC dc = wglGetCurrentDC();
    ASSERT_NE(dc, nullptr);
    const HWND window = WindowFromDC(dc);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(IsWindowVisible(window));
#else
    Display* dpy = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    ASSERT_NE(dpy, nullptr);
    ASSERT_NE(drawable, 0u);
    XWindowAttributes attributes{};
    ASSERT_NE(XGetWindowAttributes(dpy, drawable, &attributes), 0);
    EXPECT_EQ(attributes.map_state, IsUnmapped);
#endif
}

TEST_F(GlEnvSmoke, ShaderEntryPointsAreLoaded)
{
    EXPECT_TRUE(GLEW_VERSION_2_0);
    EXPECT_NE(glCreateShader, nullptr);
    EXPECT_NE(glCreateProgram, nullptr);
}

TEST_F(GlEnvSmoke, ClearColorReadsBackExactly)
{
    struct Case {
        const char* name;
        float r, g, b;
        Rgb expected;
    };
    const Case cases[] = {
        {"black", 0.0f, 0.0f, 0.0f, {0, 0, 0}},
        {"white", 1.0f, 1.0f, 1.0f, {255, 255, 255}},
        {"mixed", 0.5f, 0.25f, 0.75f, {128, 64, 191}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        glClearColor(c.r, c.g, c.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        EXPECT_EQ(readPixel(0, 0), c.expected);
        EXPECT_EQ(readPixel(kWidth - 1, kHeight - 1), c.expected);
        EXPECT_EQ(countColor(0, 0, kWidth, kHeight, c.expected, 0), kWidth * kHeight);
    }
}

// Pixel (0, 0) is the bottom-left corner, as in glReadPixels.
TEST_F(GlEnvSmoke, ReadbackOriginIsBottomLeft)
{
    glMatrixMode(GL_PROJECTION);
    glOrtho(0.0, kWidth, 0.0, kHeight, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);

    // A red square over the bottom-left 100 x 50 pixels.
    glColor3f(1.0f, 0.0f, 0.0f);
    glBegin(GL_QUADS);
    glVertex2f(0.0f, 0.0f);
    glVertex2f(100.0f, 0.0f);
    glVertex2f(100.0f, 50.0f);
    glVertex2f(0.0f, 50.0f);
    glEnd();

    const Rgb red{255, 0, 0};
    const Rgb black{0, 0, 0};
    EXPECT_EQ(readPixel(5, 5), red);
    EXPECT_EQ(readPixel(99, 49), red);
    EXPECT_EQ(readPixel(100, 49), black);
    EXPECT_EQ(readPixel(5, kHeight - 5), black);
    EXPECT_EQ(countColor(0, 0, kWidth, kHeight, red, 3), 100 * 50);
    EXPECT_EQ(countColor(0, 0, 50, 25, red, 3), 50 * 25);
    EXPECT_EQ(countColor(0, 0, 0, 10, red, 3), 0);
    EXPECT_TRUE(glErrorsClear().empty());
}

// Mesa keeps only the first error until it is read, so each case raises one.
TEST_F(GlEnvSmoke, ErrorQueueIsDrained)
{
    struct Case {
        const char* name;
        void (*raise)();
        unsigned expected;
    };
    const Case cases[] = {
        {"invalid enum", [] { glEnable(0xFFFF); }, GL_INVALID_ENUM},
        {"stack underflow", [] { glPopMatrix(); }, GL_STACK_UNDERFLOW},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.raise();
        const std::vector<unsigned> errors = glErrorsClear();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0], c.expected);
        EXPECT_TRUE(glErrorsClear().empty());
    }
}

}  // namespace
