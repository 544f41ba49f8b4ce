// The viewer in a web page: the same window, menu, set-up and callbacks as the native program,
// on the browser's GLUT subset, which is the page's side of the window calls (GLPlatform runs
// over it as over freeglut); and the hooks with
// which the page's tests render the gallery's states and read frames back.

#include <GL/freeglut.h>
#include <emscripten/emscripten.h>

#include <cstdio>
#include <string>
#include <vector>

#include "FrameReadback.h"
#include "GLPlatform.h"
#include "GalleryStates.h"
#include "Korvath.h"
#include "Menu.h"
#include "World.h"

namespace {
// The gallery's frames are all this size, as the native gallery's.
constexpr int kGallerySize = 800;

const std::vector<GalleryState>& states()
{
    static const std::vector<GalleryState> all = galleryStates();
    return all;
}
}  // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::setvbuf(stderr, nullptr, _IONBF, 0);

    glutInitWindowPosition(100, 100);
    glutInitWindowSize(winWidth, winHeight);
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB | GLUT_DEPTH);
    if (glutCreateWindow("Korvath (Dunmere)") == 0)
        return 1;

    // Redisplay, idle and the menu through the page's GLUT subset, from the menu's building on.
    installGLPlatform();
    menu();
    init();

    glutDisplayFunc(display);
    glutMotionFunc(mouseMotionFcn);
    glutMouseFunc(glutMouseAction);
    glutReshapeFunc(reshape);
    glutAttachMenu(GLUT_RIGHT_BUTTON);

    glutMainLoop();
    return 0;
}

extern "C" {

EMSCRIPTEN_KEEPALIVE int korvath_gallery_count() { return static_cast<int>(states().size()); }

// The state's file name in the native gallery, or null past the end.
EMSCRIPTEN_KEEPALIVE const char* korvath_gallery_file(int index)
{
    if (index < 0 || index >= korvath_gallery_count())
        return nullptr;
    return states()[static_cast<size_t>(index)].file.c_str();
}

// The state's menu entries, e.g. "Reset, Culling > My back-face", or null past the end.
EMSCRIPTEN_KEEPALIVE const char* korvath_gallery_label(int index)
{
    static std::string label;
    if (index < 0 || index >= korvath_gallery_count())
        return nullptr;
    label = galleryLabel(states()[static_cast<size_t>(index)]);
    return label.c_str();
}

// Renders gallery state `index` into the back buffer, as the native gallery does: at 800 x 800,
// by the state's steps through the program's own handlers, with a frame after every pick. The
// solar system's steps count from start-up, so the native frames come out when the states are
// rendered in order from a freshly loaded page. Returns 0 for an index past the end.
EMSCRIPTEN_KEEPALIVE int korvath_gallery_render(int index)
{
    if (index < 0 || index >= korvath_gallery_count())
        return 0;
    static GalleryProgress progress;
    if (winWidth != kGallerySize || winHeight != kGallerySize)
        glutReshapeWindow(kGallerySize, kGallerySize);
    // The light's console report paces a user's frames; nobody watches these.
    const bool reports = World::reportsLight;
    World::reportsLight = false;
    applyGallerySteps(states()[static_cast<size_t>(index)], progress, drawFrame);
    drawFrame();
    World::reportsLight = reports;
    return 1;
}

// Draws the frame the window shows now, without showing it, for reading back.
EMSCRIPTEN_KEEPALIVE void korvath_draw_frame() { drawFrame(); }

// The frame just drawn as RGBA rows from the top, winWidth x winHeight; valid until the next call.
EMSCRIPTEN_KEEPALIVE const unsigned char* korvath_read_frame() { return readFrameRgba(winWidth, winHeight); }

}  // extern "C"
