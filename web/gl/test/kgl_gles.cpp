// The OpenGL ES sink drawing on Mesa's OpenGL ES through EGL, in a context that behaves as
// WebGL 2's do where they differ from OpenGL ES 3.0's defaults.

#include <gtest/gtest.h>

#include <cstddef>

#include "EglFrame.h"
#include "GL/kgl.h"
#include "KglContext.h"

namespace {

constexpr int kSize = 64;

long litPixels(const RgbImage& image)
{
    long n = 0;
    for (std::size_t i = 0; i + 2 < image.pixels.size(); i += 3)
        n += (image.pixels[i] | image.pixels[i + 1] | image.pixels[i + 2]) != 0 ? 1 : 0;
    return n;
}

// A draw's vertices are indexed; where two bytes an index are enough they are used, but WebGL 2
// takes the largest two-byte index, 65535, for a primitive restart. A block of the most
// vertices a block takes, 65536, ends with a line across the frame whose last corner is vertex
// 65535: it is drawn, as is a line of a smaller block, whose vertices fit below the restart.
TEST(KglGles, TheLastLineOfTheLargestBlockIsDrawnUnderWebGl2sPrimitiveRestart)
{
    EglFrame frame(kSize, kSize);
    ASSERT_TRUE(frame.ok()) << frame.error();
    frame.restartPrimitivesAsWebGl2();
    kgl::glViewport(0, 0, kSize, kSize);
    for (const int lines : {int(kgl::kMaxBlockVertices / 2), 100}) {
        SCOPED_TRACE(lines);
        kgl::glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        kgl::glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        kgl::glColor3f(1.0f, 1.0f, 1.0f);
        kgl::glBegin(GL_LINES);
        // All but the last line outside the frame.
        for (int i = 0; i + 1 < lines; ++i) {
            kgl::glVertex3f(5.0f, 5.0f, 0.0f);
            kgl::glVertex3f(6.0f, 5.0f, 0.0f);
        }
        kgl::glVertex3f(-1.0f, 0.1f, 0.0f);
        kgl::glVertex3f(1.0f, 0.1f, 0.0f);
        kgl::glEnd();
        kgl::glFlush();
        EXPECT_GT(litPixels(frame.read()), kSize / 2);
    }
}

}  // namespace
