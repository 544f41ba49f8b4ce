// Preloaded by bench_startup (after its timed runs) in front of first_swap_exit, to see
// what the time to the first frame is made of. It notes when each start-up step begins or ends, in
// milliseconds since bench_startup spawned the process (STARTUP_PHASES_SPAWN_NS, on the
// monotonic clock), one "name ms" line per mark in the file STARTUP_PHASES_FILE. The lines
// are written at once, since the process ends with _exit right after its first swap.
//
// The steps are marked at calls that the viewer and bare_window both make in the same order:
// glutInit, glutCreateWindow, the first glutCreateMenu, glClearColor (the first call after
// the menus), glutMainLoop and glutSwapBuffers. Time spent inside glTexImage2D is summed
// as "upload".

#include <dlfcn.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

int out = -1;
long long spawnNs = 0;
double uploadMs = 0.0;

double sinceSpawnMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec - spawnNs) * 1e-6;
}

void mark(const char* name, double ms)
{
    if (out < 0)
        return;
    char line[96];
    const int n = std::snprintf(line, sizeof line, "%s %.3f\n", name, ms);
    if (n > 0 && write(out, line, static_cast<size_t>(n)) < 0)
        out = -1;
}

void mark(const char* name) { mark(name, sinceSpawnMs()); }

template <typename Fn>
Fn next(const char* name)
{
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

__attribute__((constructor)) void start()
{
    const char* file = std::getenv("STARTUP_PHASES_FILE");
    const char* spawn = std::getenv("STARTUP_PHASES_SPAWN_NS");
    if (file == nullptr || spawn == nullptr)
        return;
    spawnNs = std::atoll(spawn);
    out = open(file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    mark("loaded");
}

}  // namespace

extern "C" {

void glutInit(int* argc, char** argv)
{
    using Fn = void (*)(int*, char**);
    static const Fn fn = next<Fn>("glutInit");
    mark("glutInit>");
    fn(argc, argv);
    mark("glutInit<");
}

int glutCreateWindow(const char* title)
{
    using Fn = int (*)(const char*);
    static const Fn fn = next<Fn>("glutCreateWindow");
    const int id = fn(title);
    mark("window<");
    return id;
}

int glutCreateMenu(void (*callback)(int))
{
    using Fn = int (*)(void (*)(int));
    static const Fn fn = next<Fn>("glutCreateMenu");
    static bool first = true;
    if (first) {
        first = false;
        mark("menus>");
    }
    return fn(callback);
}

void glClearColor(float r, float g, float b, float a)
{
    using Fn = void (*)(float, float, float, float);
    static const Fn fn = next<Fn>("glClearColor");
    static bool first = true;
    if (first) {
        first = false;
        mark("init>");
    }
    fn(r, g, b, a);
}

void glTexImage2D(unsigned target, int level, int internalFormat, int width, int height, int border,
                  unsigned format, unsigned type, const void* pixels)
{
    using Fn = void (*)(unsigned, int, int, int, int, int, unsigned, unsigned, const void*);
    static const Fn fn = next<Fn>("glTexImage2D");
    const double begin = sinceSpawnMs();
    fn(target, level, internalFormat, width, height, border, format, type, pixels);
    uploadMs += sinceSpawnMs() - begin;
}

void glutMainLoop(void)
{
    using Fn = void (*)();
    static const Fn fn = next<Fn>("glutMainLoop");
    mark("loop>");
    fn();
}

void glutSwapBuffers(void)
{
    using Fn = void (*)();
    using GetWindow = int (*)();
    static const Fn fn = next<Fn>("glutSwapBuffers");
    static const GetWindow getWindow = next<GetWindow>("glutGetWindow");
    // The menus' windows (no window of the program's: 0) are swapped once at start, before any
    // frame; only the program's window marks the first frame.
    if (getWindow != nullptr && getWindow() == 0) {
        fn();
        return;
    }
    mark("upload", uploadMs);
    mark("swap>");
    fn();
}

}  // extern "C"
