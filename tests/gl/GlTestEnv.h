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

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

// Colours read back exactly under Xvfb; a few levels per channel allow for rounding.
constexpr int kPixelTol = 3;

class GlTest : public ::testing::Test {
public:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 800;

    struct Rgb {
        std::uint8_t r;
        std::uint8_t g;
        std::uint8_t b;
    };

    // True once the environment has a current context.
    static bool hasContext();
    // Why there is no context (empty when there is one).
    static const std::string& contextProblem();

    // One pixel of the back buffer.
    static Rgb readPixel(int x, int y);
    // Every channel within tolerance levels (0..255) of the other.
    static bool nearColor(Rgb a, Rgb b, int tolerance);
    // Pixels of the back-buffer rectangle (x, y, w, h) within tolerance of colour.
    static int countColor(int x, int y, int w, int h, Rgb color, int tolerance = kPixelTol);
    // Drains the GL error queue; returns the errors in the order GL reported them.
    static std::vector<unsigned> glErrorsClear();

protected:
    // Skips or fails without a context; otherwise starts the test from a known state:
    // full-window viewport, drawing to and reading from GL_BACK, identity projection and
    // model-view matrices (model-view current), black colour buffer, cleared depth buffer,
    // empty error queue.
    void SetUp() override;
};

// The pure colours the program draws with.
inline constexpr GlTest::Rgb kBlack{0, 0, 0};
inline constexpr GlTest::Rgb kWhite{255, 255, 255};
inline constexpr GlTest::Rgb kRed{255, 0, 0};
inline constexpr GlTest::Rgb kGreen{0, 255, 0};
inline constexpr GlTest::Rgb kYellow{255, 255, 0};

inline bool operator==(GlTest::Rgb a, GlTest::Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

inline std::ostream& operator<<(std::ostream& os, GlTest::Rgb c)
{
    return os << '(' << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ')';
}
