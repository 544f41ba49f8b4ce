#include "GLGallery.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>

#include "Korvath.h"
#include "World.h"

namespace {

// The frame just drawn, from the back buffer: the front buffer of a window
// may read back empty, and the frame is read before it is shown.
RgbImage readBackBuffer(int width, int height)
{
    RgbImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 3, 0);
    std::vector<std::uint8_t> bottomUp(image.pixels.size());
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    glPopClientAttrib();
    // GL's rows run bottom to top.
    const size_t row = static_cast<size_t>(width) * 3;
    for (int y = 0; y < height; ++y)
        std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(height - 1 - y)),
                    row, image.pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(y)));
    return image;
}

// What would make the pictures wrong: too few colour bits, an image not read.
std::string pictureProblem()
{
    std::string problem = galleryColorProblem(glutGet(GLUT_WINDOW_RED_SIZE), glutGet(GLUT_WINDOW_GREEN_SIZE),
                                              glutGet(GLUT_WINDOW_BLUE_SIZE));
    if (problem.empty())
        problem = galleryImageProblem();
    return problem;
}

}  // namespace

int runGallery(const std::string& dir)
{
    // Everything that would make the pictures wrong, or the folder unusable, is found
    // before anything is written.
    std::string problem = pictureProblem();
    if (problem.empty())
        prepareGalleryDir(dir, &problem);
    if (!problem.empty()) {
        std::fprintf(stderr, "korvath: %s\n", problem.c_str());
        return 1;
    }

    const std::vector<GalleryState> states = galleryStates();
    // Held until the run ends: a second run into the folder is refused meanwhile.
    GalleryDirLock lock;
    if (!claimGalleryDir(dir, states, &lock, &problem)) {
        std::fprintf(stderr, "korvath: %s\n", problem.c_str());
        return 1;
    }
    catchGalleryInterruptions(dir);
    // The light's console report paces a user's frames; here nobody watches them.
    World::reportsLight = false;

    std::vector<RgbImage> thumbnails;
    std::vector<GalleryComparison> comparisons;
    // The "My back-face" frame of the shading and light being rendered, compared
    // with OpenGL culling's frame, which follows it.
    RgbImage ownFrame;
    GalleryProgress progress;
    std::string error;

    for (const GalleryState& state : states) {
        // A frame after every pick, as the main loop draws one: a later command (the
        // fixed lighting set-up) may depend on what that frame left.
        applyGallerySteps(state, progress, drawFrame);
        drawFrame();
        RgbImage frame = readBackBuffer(winWidth, winHeight);
        // Shown in the window too, so that a watching user sees the gallery go by.
        glutSwapBuffers();

        if (!writePng(joinGalleryPath(dir, state.file), frame, &error)) {
            std::fprintf(stderr, "korvath: %s\n", error.c_str());
            return 1;
        }
        if (state.scene == GalleryScene::World && state.culling == 1)
            ownFrame = frame;
        if (state.scene == GalleryScene::World && state.culling == 2)
            comparisons.push_back({state.shading, state.light == 1, countDifferentPixels(ownFrame, frame)});
        thumbnails.push_back(shrinkImage(frame, kContactSheetShrink));
    }

    if (!writePng(joinGalleryPath(dir, kGalleryContactSheetFile),
                  composeContactSheet(thumbnails, kContactSheetColumns), &error) ||
        !writeFileAtomically(joinGalleryPath(dir, kGalleryIndexFile),
                             galleryIndexHtml(states, comparisons, galleryTourUrl()), &error)) {
        std::fprintf(stderr, "korvath: %s\n", error.c_str());
        return 1;
    }
    errno = 0;
    if (std::printf("gallery: %zu images, %s and %s written to %s\n", states.size(), kGalleryContactSheetFile,
                    kGalleryIndexFile, dir.c_str()) < 0 ||
        std::fflush(stdout) != 0) {
        std::fprintf(stderr, "korvath: cannot write to standard output: %s\n",
                     galleryErrnoText(errno).c_str());
        return 1;
    }
    return 0;
}

int renderState(const std::vector<StateStep>& steps, const std::string& file)
{
    std::string error = pictureProblem();
    if (!error.empty()) {
        std::fprintf(stderr, "korvath: %s\n", error.c_str());
        return 1;
    }
    World::reportsLight = false;
    // A frame after every pick, as the main loop draws one (see runGallery).
    StateProgress progress;
    applyStateSteps(steps, progress, drawFrame);
    drawFrame();
    const RgbImage frame = readBackBuffer(winWidth, winHeight);
    if (!writePng(file, frame, &error)) {
        std::fprintf(stderr, "korvath: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
