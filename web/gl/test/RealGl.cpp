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
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    for (int i = 0; i < count; ++i) {
        const Step& s = steps[i];
        const double* a = s.a;
        switch (s.kind) {
        case Step::Identity:
            glLoadIdentity();
            break;
        case Step::Perspective:
            gluPerspective(a[0], a[1], a[2], a[3]);
            break;
        case Step::LookAt:
            gluLookAt(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]);
            break;
        case Step::Ortho2D:
            gluOrtho2D(a[0], a[1], a[2], a[3]);
            break;
        case Step::Mult:
            glMultMatrixf(s.m);
            break;
        case Step::Scale:
            glScalef(static_cast<float>(a[0]), static_cast<float>(a[1]), static_cast<float>(a[2]));
            break;
        case Step::Push:
            glPushMatrix();
            break;
        case Step::Pop:
            glPopMatrix();
            break;
        case Step::Projection:
            glMatrixMode(GL_PROJECTION);
            break;
        case Step::Modelview:
            glMatrixMode(GL_MODELVIEW);
            break;
        }
    }
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
}

}  // namespace realgl
