// The native side of the browser benchmark (web/test/bench.js): what a frame of each animation
// costs the native viewer, drawn and finished. Each animation is started from the Animation menu
// in the order the browser benchmark starts it, in an 800 x 800 window; then each frame is one
// step of the animation's idle callback, display() (the frame and its buffer swap) and glFinish,
// timed on the wall clock. Prints one JSON object per line:
//   {"animation": "Simple solar system", "shading": "Texture", "frames": 200, "median_ms": 7.1}
// where "shading" is the Shading entry picked before the animation, or null for the start-up's.
//
//   animation_frame [FRAMES]     (default 200, after 20 frames not timed)
//
// Needs an X display; exits with 77 when there is none, unless KORVATH_REQUIRE_DISPLAY=1.

#include <GL/freeglut.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "BenchSupport.h"
#include "Korvath.h"
#include "Menu.h"
#include "Modes.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 800;
constexpr int kWarmUp = 20;

struct Case {
    const char* animation;
    int entry;
    const char* shading;  // the Shading entry's text, or null
    int shade;            // its value, or -1
};

double frameMs()
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    if (currentIdleCallback != nullptr)
        currentIdleCallback();
    display();
    glFinish();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? std::atoi(argv[1]) : 200;
    if (frames < 1) {
        std::fprintf(stderr, "usage: animation_frame [FRAMES]\n");
        return 2;
    }
    // The textures are read from texture/ below the working directory.
    if (const int status = enterSourceTreeWithDisplay("animation_frame"); status != 0)
        return status;

    static char name[] = "animation_frame";
    static char* fakeArgv[] = {name, nullptr};
    int fakeArgc = 1;
    glutInit(&fakeArgc, fakeArgv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB | GLUT_DEPTH);
    glutInitWindowSize(kWidth, kHeight);
    glutCreateWindow("animation_frame");
    // Unmapped, the window cannot cover another program's window on a shared display.
    glutDisplayFunc([] {});
    glutHideWindow();
    glutMainLoopEvent();
    glViewport(0, 0, kWidth, kHeight);
    init();

    const Case cases[] = {
        {"Single object", AnimateEntry::kSingleObject, nullptr, -1},
        {"Multiple objects", AnimateEntry::kMultipleObjects, nullptr, -1},
        {"Simple solar system", AnimateEntry::kSolarSystem, nullptr, -1},
        {"Simple solar system", AnimateEntry::kSolarSystem, "Texture", ShadeEntry::kTexture},
    };
    for (const Case& c : cases) {
        if (c.shade >= 0)
            shadeMenu(c.shade);
        animateMenu(c.entry);
        for (int i = 0; i < kWarmUp; ++i)
            frameMs();
        std::vector<double> times;
        for (int i = 0; i < frames; ++i)
            times.push_back(frameMs());
        animateMenu(AnimateEntry::kStop);
        std::printf("{\"animation\": \"%s\", \"shading\": %s%s%s, \"frames\": %d, \"median_ms\": %.3f}\n",
                    c.animation, c.shading ? "\"" : "", c.shading ? c.shading : "null", c.shading ? "\"" : "",
                    frames, median(times));
    }
    return glGetError() == GL_NO_ERROR ? 0 : 1;
}
