#pragma once
// Support for tests that run drawing code in a real GL context.
// A global test environment creates one hidden 800 x 800 freeglut window per test process
// (double-buffered RGB with depth, like the viewer's) when the tests start, never at static
// initialisation, so the tests can be listed without a display. GLEW is initialised, so the
// GL 2.0 shader entry points are usable. Fixtures derive from GlTest: without a context each
// test is skipped with the reason, or fails when KORVATH_REQUIRE_DISPLAY=1.
// Pixels are read from GL_BACK (the front buffer reads back as zeros under Xvfb), so read
// before any swap; coordinates are GL window coordinates, origin bottom-left.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestColor.h"

class GlTest : public ::testing::Test {
public:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 800;

    using Rgb = ::Rgb;

    // True once the environment has a current context.
    static bool hasContext();
    // Why there is no context (empty when there is one).
    static const std::string& contextProblem();

    // One pixel of the back buffer.
    static Rgb readPixel(int x, int y);
    // Pixels of the back-buffer rectangle (x, y, w, h) within tolerance of colour.
    static int countColor(int x, int y, int w, int h, Rgb color, int tolerance = kColorTolerance);
    // Drains the GL error queue; returns the errors in the order GL reported them.
    static std::vector<unsigned> glErrorsClear();

protected:
    // Skips or fails without a context; otherwise starts the test from a known state:
    // full-window viewport, drawing to and reading from GL_BACK, identity projection and
    // model-view matrices (model-view current), black colour buffer, cleared depth buffer,
    // empty error queue.
    void SetUp() override;
};
