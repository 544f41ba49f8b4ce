#include "GlTestEnv.h"
#include "GLPlatform.h"
#include "GLRenderer.h"
#include "GlTestUtil.h"
#include "Korvath.h"

// GLEW's header must come before any other GL header.
#include <GL/glew.h>

#include <GL/freeglut.h>
#ifndef _WIN32
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <link.h>
#endif

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#ifndef _WIN32
// Xvfb now and then resets a new connection, and freeglut ends the process when its one
// attempt to open the display fails. Defined in the test executable, this wrapper takes the
// place of Xlib's function for freeglut too and gives the connection a few more tries.
extern "C" Display* XOpenDisplay(const char* name)
{
    using Open = Display* (*)(const char*);
    static const Open xlibOpen = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "XOpenDisplay"));
    if (xlibOpen == nullptr)
        return nullptr;
    constexpr int kAttempts = 10;
    for (int attempt = 1;; ++attempt) {
        if (Display* d = xlibOpen(name))
            return d;
        if (attempt == kAttempts)
            return nullptr;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}
#endif

namespace {

struct ContextState {
    bool ready = false;
    std::string problem = "the GL test environment has not run";
};

ContextState& state()
{
    static ContextState s;
    return s;
}

bool displayRequired()
{
    const char* v = std::getenv("KORVATH_REQUIRE_DISPLAY");
    return v != nullptr && std::strcmp(v, "1") == 0;
}

#ifdef _WIN32
// A Windows desktop is always there, and the GL driver stays loaded.
void pinLoadedLibraries() {}
std::string displayProblem() { return {}; }
#else
// The GL driver is loaded at run time and unloaded when Xlib closes the display at exit. Its
// allocations then look leaked to the sanitizer build's leak checker, from no module that a
// suppression could name. Marking every library loaded so far as never to be unloaded keeps
// the driver's own references to them alive.
void pinLoadedLibraries()
{
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0')
                dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

// freeglut ends the process when it cannot open the display, so ask Xlib first.
std::string displayProblem()
{
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || name[0] == '\0')
        return "DISPLAY is not set";
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr)
        return std::string("cannot open display '") + name + "'";
    XCloseDisplay(d);
    return {};
}
#endif

class GlContextEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        ContextState& s = state();
        s.problem = displayProblem();
        if (s.problem.empty())
            s.problem = createWindow();
        s.ready = s.problem.empty();
        // Not fatal: a fatal failure here makes GoogleTest report every test as skipped, which
        // CTest would count as not run rather than failed. GlTest::SetUp fails each test.
        if (!s.ready && displayRequired())
            ADD_FAILURE() << "No GL context (" << s.problem << ") and KORVATH_REQUIRE_DISPLAY=1";
    }

private:
    static std::string createWindow()
    {
        static char name[] = "korvath_gl_test";
        static char* argv[] = {name, nullptr};
        int argc = 1;
        glutInit(&argc, argv);
        glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB | GLUT_DEPTH);
        glutInitWindowSize(GlTest::kWidth, GlTest::kHeight);
        glutInitWindowPosition(100, 100);
        glutCreateWindow("korvath gl test");
        // freeglut processes its window work (here the hide) only in its event loop, and it
        // wants a display callback for that. Unmapped, the window cannot cover the viewer's
        // window while end-to-end tests share the screen.
        glutDisplayFunc([] {});
        glutHideWindow();
        glutMainLoopEvent();

        // The reshape callback never runs without the main loop.
        glViewport(0, 0, GlTest::kWidth, GlTest::kHeight);

        glewExperimental = GL_TRUE;
        const GLenum glewStatus = glewInit();
        if (glewStatus != GLEW_OK)
            return std::string("glewInit failed: ") +
                   reinterpret_cast<const char*>(glewGetErrorString(glewStatus));
        pinLoadedLibraries();
        // The drawings reach OpenGL through the program's renderer, the window requests freeglut
        // through its platform, and the drawings read the program's globals, as after main's
        // start-up and init().
        installGLRenderer();
        installGLPlatform();
        useStateInputs();

        // glewInit may leave an error behind on some drivers; the tests start from a clean queue.
        GlTest::glErrorsClear();
        return {};
    }
};

// Registered before main runs; the window itself is created only when the tests start.
[[maybe_unused]] ::testing::Environment* const glEnvironment =
    ::testing::AddGlobalTestEnvironment(new GlContextEnvironment);

}  // namespace

bool GlTest::hasContext() { return state().ready; }

const std::string& GlTest::contextProblem() { return state().problem; }

void GlTest::SetUp()
{
    if (!hasContext()) {
        if (displayRequired())
            GTEST_FAIL() << "No GL context: " << contextProblem() << " (KORVATH_REQUIRE_DISPLAY=1)";
        GTEST_SKIP() << "No GL context: " << contextProblem()
                     << ". Run under Xvfb (scripts/test.sh does) to run the GL tests.";
    }

    glViewport(0, 0, kWidth, kHeight);
    glDrawBuffer(GL_BACK);
    glReadBuffer(GL_BACK);
    loadIdentityMatrices();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glErrorsClear();
}

GlTest::Rgb GlTest::readPixel(int x, int y)
{
    GLubyte px[3] = {0, 0, 0};
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, px);
    return {px[0], px[1], px[2]};
}

int GlTest::countColor(int x, int y, int w, int h, Rgb color, int tolerance)
{
    if (w <= 0 || h <= 0)
        return 0;
    std::vector<GLubyte> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, w, h, GL_RGB, GL_UNSIGNED_BYTE, px.data());
    int n = 0;
    for (size_t i = 0; i + 2 < px.size(); i += 3)
        if (nearColor({px[i], px[i + 1], px[i + 2]}, color, tolerance))
            ++n;
    return n;
}

std::vector<unsigned> GlTest::glErrorsClear()
{
    std::vector<unsigned> errors;
    // Bounded: without a current context glGetError may keep answering the same error.
    for (int i = 0; i < 32; ++i) {
        const GLenum e = glGetError();
        if (e == GL_NO_ERROR)
            break;
        errors.push_back(e);
    }
    return errors;
}
