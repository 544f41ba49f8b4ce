// The GL subset after its context is lost and a new one is given (as a browser gives a WebGL
// context back): nothing of what it made in the old context is there, and restoreContextObjects
// makes it all again, the textures from the images the viewer gave at start-up, so that every
// frame comes out as before, to the pixel. Drawn by the unchanged GL layer on Mesa's OpenGL ES.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EglFrame.h"
#include "FrameCompare.h"
#include "GL/gl.h"
#include "GalleryStates.h"
#include "Korvath.h"
#include "World.h"

namespace {

constexpr int kFrameSize = 400;

TEST(KglContextRestore, FramesComeBackTheSameInTheContextGivenBack)
{
    auto frame = std::make_unique<EglFrame>(kFrameSize, kFrameSize);
    ASSERT_TRUE(frame->ok()) << frame->error();
    glViewport(0, 0, kFrameSize, kFrameSize);
    init();
    World::reportsLight = false;

    // Textured scenes, whose images the viewer uploads once, and one without a texture.
    const std::vector<std::string> files = {"world-texture-own-light-off.png", "solar-texture.png",
                                            "surface-texture-none-light-off.png", "curve.png"};
    GalleryProgress progress;
    int checked = 0;
    for (const GalleryState& state : galleryStates()) {
        bool wanted = false;
        for (const std::string& f : files)
            wanted = wanted || f == state.file;
        if (!wanted)
            continue;
        SCOPED_TRACE(state.file);
        applyGallerySteps(state, progress, drawFrame);
        drawFrame();
        const RgbImage before = frame->read();

        // The old context goes with all it held; the new one has nothing of the subset's.
        frame.reset();
        frame = std::make_unique<EglFrame>(kFrameSize, kFrameSize);
        ASSERT_TRUE(frame->ok()) << frame->error();
        EXPECT_TRUE(kgl::restoreContextObjects());
        drawFrame();
        EXPECT_EQ(countOffPixels(before, frame->read(), 0), 0);
        ++checked;
    }
    EXPECT_EQ(checked, static_cast<int>(files.size()));
}

}  // namespace
