// What one frame costs in the program's own code on top of the GL driver. For each scene and
// mode, display() is timed against the same frame recorded once into a display list and
// replayed: the list hands GL the same commands without running any of the program's code
// (matrices, the own back-face test and shading, the sweep's grid walk, the dispatch), so
// the ratio display / list bounds what our code adds to the driver's work. It also holds
// what the list saves the driver and GLU (immediate-mode packing, quadric tessellation);
// callgrind tells the two apart (docs/performance.md). Clearing and swapping
// an empty frame is reported beside them as the floor of any frame.
//
// The cases are interleaved round by round (and which of display and list goes first
// alternates), so that a noisy neighbour on a shared machine slows both sides alike. Each
// ratio is the median over the rounds of display / list in the process's CPU time, which
// waiting for a core on a busy machine does not stretch; wall-clock medians are printed
// beside it. Before timing, each case's list is checked once to draw the same
// pixels as display() (read from the back buffer before the swap).
//
//   bench_frame [--rounds N] [--frames M] [--case NAME]
//     N rounds of M frames per case and side; --case keeps one case (e.g. for a profiler)
//
// Needs an X display; exits with 77 when there is none, unless KORVATH_REQUIRE_DISPLAY=1.

#include <GL/freeglut.h>
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "BenchArgs.h"
#include "BenchSupport.h"
#include "Korvath.h"
#include "Menu.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 800;

// What the next buffer swap does: the real swap, nothing (while display() is being recorded
// into a list), or a read of the finished back buffer followed by the real swap.
enum class SwapMode { Real, Skip, CaptureThenSwap };
SwapMode swapMode = SwapMode::Real;
std::vector<unsigned char> captured;

void readBackBuffer(std::vector<unsigned char>& out)
{
    out.assign(static_cast<std::size_t>(kWidth) * kHeight * 3, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, out.data());
}

}  // namespace

// display() ends with glutSwapBuffers; defined here, this takes freeglut's place for the
// program's code and passes on to freeglut's own unless the benchmark says otherwise.
extern "C" void glutSwapBuffers(void)
{
    using Swap = void (*)();
    static const Swap freeglutSwap = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "glutSwapBuffers"));
    if (swapMode == SwapMode::Skip)
        return;
    if (swapMode == SwapMode::CaptureThenSwap)
        readBackBuffer(captured);
    freeglutSwap();
}

namespace {

using Clock = std::chrono::steady_clock;

// Every case starts from Reset and the wire-frame entry, then chooses its modes through the
// same menu commands a user would.
void startFresh()
{
    mainMenu(MainEntry::kReset);
    shadeMenu(ShadeEntry::kNoShading);
}

void worldWire() { startFresh(); }

void worldConstantOwnCullLit()
{
    startFresh();
    cullMenu(CullEntry::kMyBackFace);
    shadeMenu(ShadeEntry::kMyConstant);
    lightMenu(DragStep::kLightOn);
}

void worldSmoothGlCullLit()
{
    startFresh();
    cullMenu(CullEntry::kGLBackFaceDepth);
    shadeMenu(ShadeEntry::kGLSmooth);
    lightMenu(DragStep::kLightOn);
}

void worldTexture()
{
    startFresh();
    cullMenu(CullEntry::kGLBackFaceDepth);
    shadeMenu(ShadeEntry::kTexture);
}

void solarTexture()
{
    startFresh();
    shadeMenu(ShadeEntry::kTexture);
    animateMenu(AnimateEntry::kSolarSystem);
    // The frame, not the animation, is measured.
    animateMenu(AnimateEntry::kStop);
}

void surfaceSmoothLit()
{
    startFresh();
    const float pts[5][2] = {{60, -200}, {180, -120}, {40, 0}, {150, 120}, {20, 200}};
    for (const auto& p : pts)
        myBezier.addCtrlPt(Point(p[0], p[1], 0.0f));
    curveSurfaceMenu(CurveEntry::kRotationSurface);
    cullMenu(CullEntry::kGLBackFaceDepth);
    shadeMenu(ShadeEntry::kGLSmooth);
    lightMenu(DragStep::kLightOn);
}

// What a frame took: wall-clock time, and the CPU time of the whole process, llvmpipe's
// rasterizer threads included. Other programs on a shared machine stretch the first far
// more than the second, so the ratios are taken from CPU time.
struct Cost {
    double wallMs;
    double cpuMs;
};

struct Case {
    Case(const char* n, void (*s)()) : name(n), setUp(s) {}
    const char* name;
    void (*setUp)();
    GLuint list = 0;
    std::vector<Cost> displayCost;
    std::vector<Cost> listCost;
    std::vector<double> cpuRatio;  // display / list of each round
};

void listFrame(GLuint list)
{
    glCallList(list);
    glFlush();
    glutSwapBuffers();
}

void emptyFrame()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFlush();
    glutSwapBuffers();
}

double cpuNowMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// The cost per frame over `frames` frames, with the driver's queue drained on both ends.
template <typename Frame>
Cost costPerFrame(int frames, Frame frame)
{
    glFinish();
    const Clock::time_point start = Clock::now();
    const double cpuStart = cpuNowMs();
    for (int i = 0; i < frames; ++i)
        frame();
    glFinish();
    const double cpu = cpuNowMs() - cpuStart;
    const double wall = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    return {wall / frames, cpu / frames};
}

double medianWall(const std::vector<Cost>& costs)
{
    std::vector<double> v;
    for (const Cost& c : costs)
        v.push_back(c.wallMs);
    return median(v);
}

double medianCpu(const std::vector<Cost>& costs)
{
    std::vector<double> v;
    for (const Cost& c : costs)
        v.push_back(c.cpuMs);
    return median(v);
}

// Mesa rounds a colour sent from a display list by at most one level differently from the
// same colour sent in immediate mode; anything more means the list draws another frame.
constexpr int kRoundingLevels = 1;

struct PixelCheck {
    std::size_t rounded = 0;    // channels that differ within the rounding
    std::size_t differing = 0;  // channels that differ by more
    int largest = 0;
};

// Compares the list of a case with display(), both in the steady state of repeated frames:
// a frame starts with the texture binding and current values the previous one left, and
// the axes, drawn before any model sets its own state, show them.
PixelCheck checkList(Case& c)
{
    c.setUp();
    display();
    swapMode = SwapMode::CaptureThenSwap;
    display();
    const std::vector<unsigned char> fromDisplay = captured;
    listFrame(c.list);
    swapMode = SwapMode::Real;

    PixelCheck check;
    for (std::size_t i = 0; i < fromDisplay.size(); ++i) {
        const int d = std::abs(static_cast<int>(fromDisplay[i]) - static_cast<int>(captured[i]));
        if (d > kRoundingLevels)
            ++check.differing;
        else if (d != 0)
            ++check.rounded;
        check.largest = std::max(check.largest, d);
    }
    return check;
}

}  // namespace

int main(int argc, char** argv)
{
    FrameOptions options;
    if (!frameArgs(&options).parse(argc, argv))
        return kUsageStatus;
    const int rounds = options.rounds;
    const int frames = options.frames;

    // The textures are read from texture/ below the working directory.
    if (const int status = enterSourceTreeWithDisplay("bench_frame"); status != 0)
        return status;

    static char name[] = "bench_frame";
    static char* fakeArgv[] = {name, nullptr};
    int fakeArgc = 1;
    glutInit(&fakeArgc, fakeArgv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB | GLUT_DEPTH);
    glutInitWindowPosition(100, 100);
    glutInitWindowSize(kWidth, kHeight);
    glutCreateWindow("bench_frame");
    // Unmapped, the window cannot cover another program's window on a shared display;
    // freeglut carries out the hide in its event loop, which wants a display callback.
    glutDisplayFunc([] {});
    glutHideWindow();
    glutMainLoopEvent();
    // Without the main loop no reshape arrives.
    glViewport(0, 0, kWidth, kHeight);
    init();

    std::vector<Case> cases = {
        {"world_wire", worldWire},
        {"world_constant_owncull_lit", worldConstantOwnCullLit},
        {"world_smooth_glcull_lit", worldSmoothGlCullLit},
        {"world_texture_glcull", worldTexture},
        {"solar_texture", solarTexture},
        {"surface_smooth_lit", surfaceSmoothLit},
    };
    if (!options.onlyCase.empty()) {
        cases.erase(std::remove_if(cases.begin(), cases.end(),
                                   [&](const Case& c) { return options.onlyCase != c.name; }),
                    cases.end());
        if (cases.empty()) {
            std::fprintf(stderr, "bench_frame: no case named %s\n", options.onlyCase.c_str());
            return kUsageStatus;
        }
    }

    // Each case's frame, recorded once with the state its menu commands leave.
    for (Case& c : cases) {
        c.setUp();
        c.list = glGenLists(1);
        swapMode = SwapMode::Skip;
        glNewList(c.list, GL_COMPILE);
        display();
        glEndList();
        swapMode = SwapMode::Real;
    }

    int status = 0;
    for (Case& c : cases) {
        const PixelCheck check = checkList(c);
        if (check.differing != 0) {
            std::fprintf(stderr,
                         "bench_frame: %s: the list draws %zu channel values differently "
                         "(by up to %d levels); its timing compares unlike frames\n",
                         c.name, check.differing, check.largest);
            status = 1;
        } else {
            std::printf("check: %s list draws the same pixels (%zu channel values rounded "
                        "one level apart)\n",
                        c.name, check.rounded);
        }
    }
    if (glGetError() != GL_NO_ERROR) {
        std::fprintf(stderr, "bench_frame: GL reported an error while setting up\n");
        status = 1;
    }

    std::vector<Cost> floorCost;
    for (int r = 0; r < rounds; ++r) {
        floorCost.push_back(costPerFrame(frames, emptyFrame));
        // A different case leads each round, and display() and the list take turns going first.
        for (std::size_t k = 0; k < cases.size(); ++k) {
            Case& c = cases[(k + static_cast<std::size_t>(r)) % cases.size()];
            c.setUp();
            const auto timeDisplay = [&] { c.displayCost.push_back(costPerFrame(frames, display)); };
            const auto timeList = [&] {
                c.listCost.push_back(costPerFrame(frames, [&] { listFrame(c.list); }));
            };
            if ((r + static_cast<int>(k)) % 2 == 0) {
                timeDisplay();
                timeList();
            } else {
                timeList();
                timeDisplay();
            }
            // The two sides of one round ran back to back, under the same load.
            c.cpuRatio.push_back(c.displayCost.back().cpuMs / c.listCost.back().cpuMs);
        }
    }

    std::printf("frames: %d rounds of %d frames per case and side, 800 x 800\n", rounds, frames);
    std::printf("floor: clear_and_swap = %.3f ms per frame (cpu %.3f ms)\n", medianWall(floorCost),
                medianCpu(floorCost));
    for (const Case& c : cases)
        std::printf("frame_%s: display %.3f ms (cpu %.3f), list %.3f ms (cpu %.3f)\n", c.name,
                    medianWall(c.displayCost), medianCpu(c.displayCost), medianWall(c.listCost),
                    medianCpu(c.listCost));
    // Each ratio is the median over the rounds of display / list in CPU time.
    for (const Case& c : cases)
        std::printf("ratio: frame_%s_vs_list = %.2f\n", c.name, median(c.cpuRatio));
    return status;
}
