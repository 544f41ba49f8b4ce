/*
 * Sets up an offscreen OpenGL ES context step by step and copies what was drawn in it back into
 * memory. The constructor stores the display and context as each is made and stops at the first
 * EGL failure with error_ set, so the destructor can tell from them how far it got. Drawing and
 * read() go through the thread's current context, not through the object: a second EglFrame on the
 * same thread would redirect both, so the first has to be destroyed before it.
 */
#include "EglFrame.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <cstddef>
#include <vector>

EglFrame::EglFrame(int width, int height) : width_(width), height_(height)
{
    EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || eglInitialize(display, nullptr, nullptr) != EGL_TRUE) {
        error_ = "no surfaceless EGL display";
        return;
    }
    // Stored only once eglInitialize has succeeded; a null display_ tells the destructor there is
    // nothing to terminate.
    display_ = display;
    eglBindAPI(EGL_OPENGL_ES_API);
    // The frame buffer is the context's own, so any surface type will do.
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE,
                                    EGL_PBUFFER_BIT,
                                    EGL_RENDERABLE_TYPE,
                                    EGL_OPENGL_ES3_BIT,
                                    EGL_RED_SIZE,
                                    8,
                                    EGL_GREEN_SIZE,
                                    8,
                                    EGL_BLUE_SIZE,
                                    8,
                                    EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // Finding no match is still EGL_TRUE, with a count of 0, so both are tested.
    if (eglChooseConfig(display, configAttribs, &config, 1, &count) != EGL_TRUE || count < 1) {
        error_ = "no EGL configuration for OpenGL ES 3";
        return;
    }
    const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
    if (context == EGL_NO_CONTEXT) {
        error_ = "no OpenGL ES 3.0 context";
        return;
    }
    context_ = context;
    if (eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context) != EGL_TRUE) {
        error_ = "the OpenGL ES context cannot be made current without a surface";
        return;
    }
    glGenFramebuffers(1, &framebuffer_);
    // Without a surface there is no default frame buffer to draw into, so this one stays bound
    // after the constructor.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glGenRenderbuffers(2, renderbuffers_);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers_[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffers_[0]);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers_[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              renderbuffers_[1]);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        error_ = "the frame buffer is incomplete";
    // A context first made current without a surface starts with a 0 x 0 viewport, which would let
    // nothing be drawn.
    glViewport(0, 0, width, height);
}

EglFrame::~EglFrame()
{
    if (display_ == nullptr)
        return;
    // The GL objects go while their context is still current; it is released next, since
    // eglDestroyContext only defers the end of a current one.
    if (context_ != nullptr) {
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteRenderbuffers(2, renderbuffers_);
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display_, context_);
    }
    eglTerminate(display_);
}

RgbImage EglFrame::read() const
{
    RgbImage image;
    image.width = width_;
    image.height = height_;
    const auto w = static_cast<size_t>(width_);
    const auto h = static_cast<size_t>(height_);
    std::vector<unsigned char> rgba(w * h * 4);
    // The index arithmetic below needs rows without padding; at alignment 8, an odd width would
    // add 4 bytes to each.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // Alpha is dropped. With h = 400, image row 0 comes from GL row 399.
    image.pixels.resize(w * h * 3);
    // GL's rows run bottom to top.
    for (size_t y = 0; y < h; ++y)
        for (size_t x = 0; x < w; ++x)
            for (size_t c = 0; c < 3; ++c)
                image.pixels[(y * w + x) * 3 + c] = rgba[((h - 1 - y) * w + x) * 4 + c];
    return image;
}

void EglFrame::restartPrimitivesAsWebGl2() { glEnable(GL_PRIMITIVE_RESTART_FIXED_INDEX); }
