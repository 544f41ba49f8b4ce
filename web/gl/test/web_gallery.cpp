// Every gallery state drawn by the unchanged GL layer through the GL subset, on Mesa's OpenGL
// ES, against the golden images of the viewer on Mesa's OpenGL: the oracle of the subset's
// faithfulness. KORVATH_WEB_GALLERY_OUT=DIR also writes each frame there as a PNG.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "EglFrame.h"
#include "FrameCompare.h"
#include "GL/gl.h"
#include "GalleryFiles.h"
#include "GalleryStates.h"
#include "Korvath.h"
#include "PngRead.h"
#include "World.h"

namespace {

constexpr int kFrameSize = 800;

std::string goldenPath(const std::string& file)
{
    return std::string(KORVATH_SOURCE_DIR) + "/tests/golden/" + file;
}

// The golden frame moved right by `dx` and down by `dy` pixels, the uncovered edge black.
RgbImage shifted(const RgbImage& image, int dx, int dy)
{
    RgbImage s = image;
    std::fill(s.pixels.begin(), s.pixels.end(), 0);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const int tx = x + dx, ty = y + dy;
            if (tx < 0 || ty < 0 || tx >= image.width || ty >= image.height)
                continue;
            for (int c = 0; c < 3; ++c)
                s.pixels[static_cast<size_t>((ty * image.width + tx) * 3 + c)] =
                    image.pixels[static_cast<size_t>((y * image.width + x) * 3 + c)];
        }
    return s;
}

TEST(WebGallery, EveryFrameMatchesItsGoldenImage)
{
    EglFrame frame(kFrameSize, kFrameSize);
    ASSERT_TRUE(frame.ok()) << frame.error();
    // The viewport a new window starts with: all of it.
    glViewport(0, 0, kFrameSize, kFrameSize);
    init();
    World::reportsLight = false;
    const char* outDir = std::getenv("KORVATH_WEB_GALLERY_OUT");

    GalleryProgress progress;
    int identical = 0;
    long worst = -1;
    std::string worstFile;
    const std::vector<GalleryState> states = galleryStates();
    for (const GalleryState& state : states) {
        // As the gallery takes them: a frame after every pick, then the state's frame.
        applyGallerySteps(state, progress, drawFrame);
        drawFrame();
        const RgbImage image = frame.read();
        if (outDir != nullptr) {
            std::string error;
            writePng(std::string(outDir) + "/" + state.file, image, &error);
        }
        const std::optional<RgbImage> golden = readPng(goldenPath(state.file));
        ASSERT_TRUE(golden.has_value()) << state.file;
        const long off = countOffPixels(*golden, image);
        const long exact = countOffPixels(*golden, image, 0);
        std::printf("web gallery: %-40s %6ld off by more than %d levels, %6ld differ at all\n",
                    state.file.c_str(), off, kChannelTolerance, exact);
        EXPECT_LE(off, kFramePixelTolerance) << state.file;
        if (exact == 0)
            ++identical;
        if (off > worst) {
            worst = off;
            worstFile = state.file;
        }
    }
    std::printf("web gallery: %zu frames, %d identical, worst %ld pixels (%s); the limit is %ld\n",
                states.size(), identical, worst, worstFile.c_str(), kFramePixelTolerance);
}

// The rule tells apart what must differ: every golden frame moved by one pixel, and a frame and
// a neighbouring state's, one menu choice away.
TEST(WebGallery, TheRuleRejectsAShiftedFrameAndANeighbouringState)
{
    for (const std::string& file : galleryFrameFiles()) {
        SCOPED_TRACE(file);
        const std::optional<RgbImage> golden = readPng(goldenPath(file));
        ASSERT_TRUE(golden.has_value());
        EXPECT_EQ(countOffPixels(*golden, *golden), 0);
        EXPECT_GT(countOffPixels(*golden, shifted(*golden, 1, 0)), kFramePixelTolerance);
        EXPECT_GT(countOffPixels(*golden, shifted(*golden, 0, 1)), kFramePixelTolerance);
    }
    const struct {
        const char* a;
        const char* b;
    } neighbours[] = {
        {"world-flat-none-light-off.png", "world-flat-none-light-on.png"},
        {"world-smooth-own-light-on.png", "world-smooth-opengl-light-on.png"},
        {"world-wire-none-light-off.png", "world-constant-none-light-off.png"},
        {"solar-wire.png", "solar-texture.png"},
        {"surface-flat-none-light-on.png", "surface-smooth-none-light-on.png"},
        {"surface-phong-none-light-off.png", "surface-texture-none-light-off.png"},
        {"control-points.png", "curve.png"},
    };
    for (const auto& n : neighbours) {
        SCOPED_TRACE(std::string(n.a) + " and " + n.b);
        const std::optional<RgbImage> a = readPng(goldenPath(n.a));
        const std::optional<RgbImage> b = readPng(goldenPath(n.b));
        ASSERT_TRUE(a.has_value() && b.has_value());
        EXPECT_GT(countOffPixels(*a, *b), kFramePixelTolerance);
    }
}

}  // namespace
