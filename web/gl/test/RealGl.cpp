/*
 * Keeps one desktop OpenGL context for the process and runs sequences of matrix steps in it. The
 * order is start(), then run() as often as wanted, then stop(), with the two file-level handles
 * carrying the state between them. run() needs the context current on the calling thread.
 */
#include "RealGl.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glu.h>

namespace realgl {

namespace {
EGLDisplay display = EGL_NO_DISPLAY;
EGLContext context = EGL_NO_CONTEXT;
}  // namespace

bool start(std::string* error)
{
    display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || eglInitialize(display, nullptr, nullptr) != EGL_TRUE) {
        *error = "no surfaceless EGL display";
        return false;
    }
    // EGL's default is OpenGL ES; this has to come before eglCreateContext, which makes a context
    // of the bound API.
    eglBindAPI(EGL_OPENGL_API);
    const EGLint attribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                              EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (eglChooseConfig(display, attribs, &config, 1, &count) != EGL_TRUE || count < 1) {
        *error = "no EGL configuration for desktop OpenGL";
        return false;
    }
    // A compatibility context, where the matrix stacks and GLU live.
    context = eglCreateContext(display, config, EGL_NO_CONTEXT, nullptr);
    if (context == EGL_NO_CONTEXT ||
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context) != EGL_TRUE) {
        *error = "no desktop OpenGL context";
        return false;
    }
    return true;
}

void stop()
{
    // The tests call stop() after a failed start() too, so the display and the context are checked
    // separately. Both are reset below, and a second call returns here.
    if (display == EGL_NO_DISPLAY)
        return;
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context != EGL_NO_CONTEXT)
        eglDestroyContext(display, context);
    eglTerminate(display);
    display = EGL_NO_DISPLAY;
    context = EGL_NO_CONTEXT;
}

void run(const Step* steps, int count, float modelview[16], float projection[16])
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The context outlives each run, so the previous run's matrices are cleared. Model-view comes
    // second to be the mode the steps start in: the look-at cases set none.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
#include "RunMatrixSteps.inc"
}

}  // namespace realgl
