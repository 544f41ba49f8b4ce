// Preloaded (LD_PRELOAD) into the viewer and into bare_window by bench_startup, so that each
// process ends right after its first buffer swap: the time from starting the process to its
// exit is then the time to the first frame on screen. It exists only in the benchmark build;
// the shipped viewer has no such exit.
//
// With FIRST_FRAME_FILE set, it first writes the frame about to be swapped to that file
// ("WIDTH HEIGHT\n", then the RGB bytes, bottom row first), so that bench_startup can check
// that both programs draw the same first frame. The timed runs leave it unset.

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {
template <typename Fn>
Fn next(const char* name)
{
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

// The back buffer, read with the GL calls found at run time (the shim links no GL); GL's
// enumerants are spelled out for the same reason.
bool writeFrame(const char* path)
{
    using GetIntegerv = void (*)(unsigned, int*);
    using PixelStorei = void (*)(unsigned, int);
    using ReadBuffer = void (*)(unsigned);
    using ReadPixels = void (*)(int, int, int, int, unsigned, unsigned, void*);
    constexpr unsigned kViewport = 0x0BA2, kPackAlignment = 0x0D05, kBack = 0x0405, kRgb = 0x1907,
                       kUnsignedByte = 0x1401;
    const auto getIntegerv = next<GetIntegerv>("glGetIntegerv");
    const auto pixelStorei = next<PixelStorei>("glPixelStorei");
    const auto readBuffer = next<ReadBuffer>("glReadBuffer");
    const auto readPixels = next<ReadPixels>("glReadPixels");
    if (getIntegerv == nullptr || pixelStorei == nullptr || readBuffer == nullptr || readPixels == nullptr)
        return false;
    int viewport[4] = {0, 0, 0, 0};
    getIntegerv(kViewport, viewport);
    const int w = viewport[2], h = viewport[3];
    if (w <= 0 || h <= 0)
        return false;
    std::vector<unsigned char> rgb(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
    pixelStorei(kPackAlignment, 1);
    readBuffer(kBack);
    readPixels(0, 0, w, h, kRgb, kUnsignedByte, rgb.data());
    std::FILE* f = std::fopen(path, "wb");
    if (f == nullptr)
        return false;
    const bool ok =
        std::fprintf(f, "%d %d\n", w, h) > 0 && std::fwrite(rgb.data(), 1, rgb.size(), f) == rgb.size();
    return std::fclose(f) == 0 && ok;
}
}  // namespace

extern "C" void glutSwapBuffers(void)
{
    using Swap = void (*)();
    using CurrentDisplay = void* (*)();
    using Sync = int (*)(void*, int);
    using GetWindow = int (*)();
    const Swap swap = next<Swap>("glutSwapBuffers");
    if (swap == nullptr)
        _exit(2);
    // The viewer swaps its menus' windows once at start, before any frame; freeglut counts
    // those as no window of the program's (0). Only the program's window shows the first frame.
    if (const auto getWindow = next<GetWindow>("glutGetWindow"); getWindow != nullptr && getWindow() == 0) {
        swap();
        return;
    }
    if (const char* path = std::getenv("FIRST_FRAME_FILE"); path != nullptr && !writeFrame(path))
        _exit(3);
    swap();
    // The swap only queues the image for the X server; waiting for the server to have
    // handled it is what puts the frame on screen. Found at run time so the shim needs no
    // GL or X headers and links nothing the programs do not load already.
    const CurrentDisplay currentDisplay = next<CurrentDisplay>("glXGetCurrentDisplay");
    const Sync sync = next<Sync>("XSync");
    if (currentDisplay != nullptr && sync != nullptr) {
        if (void* display = currentDisplay())
            sync(display, 0);
    }
    _exit(0);
}
