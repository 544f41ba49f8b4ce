// Preloaded (LD_PRELOAD) into the viewer and into bare_window by bench_startup, so that each
// process ends right after its first buffer swap: the time from starting the process to its
// exit is then the time to the first frame on screen. It exists only in the benchmark build;
// the shipped viewer has no such exit.

#include <dlfcn.h>
#include <unistd.h>

namespace {
template <typename Fn>
Fn next(const char* name)
{
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}
}  // namespace

extern "C" void glutSwapBuffers(void)
{
    using Swap = void (*)();
    using CurrentDisplay = void* (*)();
    using Sync = int (*)(void*, int);
    const Swap swap = next<Swap>("glutSwapBuffers");
    if (swap == nullptr)
        _exit(2);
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
