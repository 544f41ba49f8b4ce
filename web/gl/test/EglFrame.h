#pragma once
// An OpenGL ES 3.0 context of Mesa's software renderer through EGL, without a window or a
// display server, drawing into a frame buffer of its own; for the GL subset's native tests.

#include <string>

#include "GalleryImage.h"

class EglFrame {
public:
    // Makes the context current with an RGBA8 and 24-bit depth frame buffer of the size;
    // error() says why when it could not.
    EglFrame(int width, int height);
    ~EglFrame();
    EglFrame(const EglFrame&) = delete;
    EglFrame& operator=(const EglFrame&) = delete;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    // The frame drawn so far, rows top to bottom.
    RgbImage read() const;
    // As WebGL 2 always does: the largest index of its type restarts the primitive.
    void restartPrimitivesAsWebGl2();

private:
    int width_;
    int height_;
    std::string error_;
    void* display_ = nullptr;
    void* context_ = nullptr;
    unsigned int framebuffer_ = 0;
    unsigned int renderbuffers_[2] = {0, 0};
};
