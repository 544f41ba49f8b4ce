// Start-up to the first frame on screen: the real viewer against bare_window, a freeglut
// program with the same window and menu tree that draws the same first frame (the axes and the
// wire-frame models, under the same GL state) in plain OpenGL and does nothing else. So the
// ratio is what the viewer's own start-up (static objects, scene set-up, images, texture
// upload, its own drawing code) adds to what freeglut, Xlib and Mesa cost anyway, the driver's
// first compile of the frame's shaders included.
//
// Both run with first_swap_exit preloaded, which ends each process right after its first
// buffer swap has reached the X server. First one untimed run of each checks that their first
// frames are the same picture (the benchmark fails if not). Then the two are started
// alternately (the first of each pair alternating too), and the medians are compared.
//
//   bench_startup [--pairs N] [--no-phases]
//     N pairs, 20 by default; then, unless --no-phases, N more pairs with startup_phases preloaded
//     and prints what the time to the first frame is made of, step by step
//
// Needs an X display; exits with 77 when there is none, unless KORVATH_REQUIRE_DISPLAY=1.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "BenchArgs.h"
#include "BenchSupport.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kTimeout = std::chrono::seconds(60);

// The environment of the parent with the shims put first in LD_PRELOAD, in this order.
std::vector<std::string> childEnvironment(const std::string& shims)
{
    std::vector<std::string> env;
    std::string preload = "LD_PRELOAD=" + shims;
    for (char** e = environ; *e != nullptr; ++e) {
        if (std::strncmp(*e, "LD_PRELOAD=", 11) == 0)
            preload += std::string(" ") + (*e + 11);
        else
            env.emplace_back(*e);
    }
    env.push_back(preload);
    return env;
}

// Wall-clock time from spawn to exit, and the CPU time the process used (its threads
// included), in milliseconds. Waiting for a core on a busy machine stretches the first; the
// second is the work done. Negative if the program did not end with status 0 in time.
struct Cost {
    double wallMs;
    double cpuMs;
};

double ms(const timeval& t)
{
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) * 1e-3;
}

Cost timeToFirstFrame(const char* binary, const std::vector<std::string>& env)
{
    constexpr Cost kFailed{-1.0, -1.0};
    std::vector<char*> envp;
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(binary), nullptr};

    // The viewer's console output would only disturb the table.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);

    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, binary, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        std::fprintf(stderr, "bench_startup: cannot start %s: %s\n", binary, std::strerror(rc));
        return kFailed;
    }

    // Polled rather than waited on, so that a program that never draws is ended; the poll
    // interval is far below the start-up times measured.
    int status = 0;
    rusage usage{};
    for (;;) {
        const pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid)
            break;
        if (Clock::now() - start > kTimeout) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            std::fprintf(stderr, "bench_startup: %s drew no frame within %lld s\n", binary,
                         static_cast<long long>(kTimeout.count()));
            return kFailed;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    const double wall = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "bench_startup: %s ended without drawing a frame (status %d)\n", binary, status);
        return kFailed;
    }
    return {wall, ms(usage.ru_utime) + ms(usage.ru_stime)};
}

// The steps of start-up, from the marks of startup_phases: each step's name, the mark that
// ends it and the mark that begins it ("" for the spawn).
struct Phase {
    const char* name;
    const char* end;
    const char* begin;
};
constexpr Phase kPhases[] = {
    {"exec, libraries, static objects", "loaded", ""},
    {"glutInit (X connection, GLX, Mesa)", "glutInit<", "glutInit>"},
    {"glutCreateWindow", "window<", "glutInit<"},
    {"menu tree", "init>", "menus>"},
    {"init (images, textures, scene)", "loop>", "init>"},
    {"  of which texture upload", "upload", ""},
    {"first frame drawn", "swap>", "loop>"},
    {"swap until on screen and exit", "exit", "swap>"},
    {"total", "exit", ""},
};
constexpr int kPhaseCount = static_cast<int>(sizeof kPhases / sizeof kPhases[0]);

// Runs one program with startup_phases preloaded and returns each phase's milliseconds, or
// an empty vector if it failed.
std::vector<double> phasesOf(const char* binary)
{
    char path[] = "/tmp/korvath-startup-phases.XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) {
        std::perror("bench_startup: mkstemp");
        return {};
    }
    close(fd);
    std::vector<std::string> env =
        childEnvironment(std::string(STARTUP_PHASES_SHIM) + " " + FIRST_SWAP_EXIT_SHIM);
    env.push_back(std::string("STARTUP_PHASES_FILE=") + path);
    const auto spawnNs =
        std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
    env.push_back("STARTUP_PHASES_SPAWN_NS=" + std::to_string(spawnNs));
    const Cost cost = timeToFirstFrame(binary, env);

    std::vector<std::pair<std::string, double>> marks;
    if (FILE* f = std::fopen(path, "r")) {
        char name[64];
        double ms = 0.0;
        while (std::fscanf(f, "%63s %lf", name, &ms) == 2)
            marks.emplace_back(name, ms);
        std::fclose(f);
    }
    std::remove(path);
    if (cost.wallMs < 0.0)
        return {};
    marks.emplace_back("exit", cost.wallMs);
    marks.emplace_back("", 0.0);

    const auto at = [&](const char* name) {
        for (const auto& m : marks)
            if (m.first == name)
                return m.second;
        return -1.0;
    };
    std::vector<double> out;
    for (const Phase& p : kPhases) {
        const double end = at(p.end);
        const double begin = at(p.begin);
        if (end < 0.0 || begin < 0.0) {
            std::fprintf(stderr, "bench_startup: %s left no mark for \"%s\"\n", binary, p.name);
            return {};
        }
        out.push_back(end - begin);
    }
    return out;
}

// Where the time to the first frame goes, step by step, for both programs: medians of
// `pairs` more interleaved runs. The steady clock is the monotonic clock on Linux, which is
// what startup_phases reads.
bool printPhases(const char* const programs[2], int pairs)
{
    std::vector<double> ms[2][kPhaseCount];
    for (int i = 0; i < pairs; ++i) {
        for (int k = 0; k < 2; ++k) {
            const int which = (i + k) % 2;
            const std::vector<double> p = phasesOf(programs[which]);
            if (p.empty())
                return false;
            for (int j = 0; j < kPhaseCount; ++j)
                ms[which][j].push_back(p[j]);
        }
    }
    std::printf("phase: %-36s %9s %9s\n", "(medians, ms)", "korvath", "bare");
    for (int j = 0; j < kPhaseCount; ++j)
        std::printf("phase: %-36s %9.1f %9.1f\n", kPhases[j].name, median(ms[0][j]), median(ms[1][j]));
    return true;
}

// A first frame as first_swap_exit wrote it: width, height and RGB bytes; empty on failure.
struct Frame {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
};

Frame firstFrameOf(const char* binary, std::vector<std::string> env)
{
    char path[] = "/tmp/korvath-first-frame.XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) {
        std::perror("bench_startup: mkstemp");
        return {};
    }
    close(fd);
    env.push_back(std::string("FIRST_FRAME_FILE=") + path);
    Frame frame;
    if (timeToFirstFrame(binary, env).wallMs >= 0.0) {
        if (FILE* f = std::fopen(path, "rb")) {
            if (std::fscanf(f, "%d %d", &frame.width, &frame.height) == 2 && std::fgetc(f) == '\n' &&
                frame.width > 0 && frame.height > 0) {
                frame.rgb.resize(static_cast<std::size_t>(frame.width) *
                                 static_cast<std::size_t>(frame.height) * 3);
                if (std::fread(frame.rgb.data(), 1, frame.rgb.size(), f) != frame.rgb.size())
                    frame.rgb.clear();
            }
            std::fclose(f);
        }
    }
    std::remove(path);
    return frame;
}

// The baseline is only a floor if it draws what the viewer draws: the two first frames must be
// the same picture, within the few edge pixels a rasteriser may place otherwise (a pixel
// differs when a channel differs by more than 2 levels). Prints the count of differing pixels.
constexpr long kFrameTolerancePixels = 16;

bool sameFirstFrames(const char* const programs[2], const std::vector<std::string>& env)
{
    const Frame a = firstFrameOf(programs[0], env);
    const Frame b = firstFrameOf(programs[1], env);
    if (a.rgb.empty() || b.rgb.empty()) {
        std::fprintf(stderr, "bench_startup: could not read the first frame of %s\n",
                     a.rgb.empty() ? programs[0] : programs[1]);
        return false;
    }
    if (a.width != b.width || a.height != b.height) {
        std::fprintf(stderr, "bench_startup: the first frames differ in size: %d x %d and %d x %d\n", a.width,
                     a.height, b.width, b.height);
        return false;
    }
    long differing = 0, lit = 0;
    for (std::size_t p = 0; p + 2 < a.rgb.size(); p += 3) {
        bool differs = false;
        for (std::size_t c = p; c < p + 3; ++c)
            differs = differs || std::abs(static_cast<int>(a.rgb[c]) - static_cast<int>(b.rgb[c])) > 2;
        differing += differs ? 1 : 0;
        lit += (a.rgb[p] | a.rgb[p + 1] | a.rgb[p + 2]) != 0 ? 1 : 0;
    }
    std::printf("first frame: %ld of the viewer's %ld drawn pixels differ in the bare window's\n", differing,
                lit);
    if (differing > kFrameTolerancePixels) {
        std::fprintf(stderr,
                     "bench_startup: the bare window's first frame is not the viewer's (%ld pixels differ);"
                     " bare_window.cpp must draw what the viewer's first frame shows\n",
                     differing);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    StartupOptions options;
    if (!startupArgs(&options).parse(argc, argv))
        return kUsageStatus;
    const int pairs = options.pairs;
    const bool phases = options.phases;

    // The viewer reads its images from texture/ below the working directory.
    if (const int status = enterSourceTreeWithDisplay("bench_startup"); status != 0)
        return status;
    const std::vector<std::string> env = childEnvironment(FIRST_SWAP_EXIT_SHIM);
    const char* const programs[2] = {KORVATH_BINARY, BARE_WINDOW_BINARY};

    // One untimed pair brings both programs and their libraries into the page cache, and shows
    // that they draw the same first frame.
    if (!sameFirstFrames(programs, env))
        return 1;

    std::vector<double> wall[2];
    std::vector<double> cpu[2];
    for (int i = 0; i < pairs; ++i) {
        for (int k = 0; k < 2; ++k) {
            const int which = (i + k) % 2;
            const Cost cost = timeToFirstFrame(programs[which], env);
            if (cost.wallMs < 0.0)
                return 1;
            wall[which].push_back(cost.wallMs);
            cpu[which].push_back(cost.cpuMs);
        }
    }

    std::printf(
        "startup: korvath %.1f ms (cpu %.1f ms), bare window %.1f ms (cpu %.1f ms), medians of %d pairs\n",
        median(wall[0]), median(cpu[0]), median(wall[1]), median(cpu[1]), pairs);
    // To the first frame on screen, as a user waits for it (the X server's share included).
    std::printf("ratio: startup_vs_bare = %.2f\n", median(wall[0]) / median(wall[1]));
    // The work of the process itself, which a busy machine disturbs less.
    std::printf("ratio: startup_cpu_vs_bare = %.2f\n", median(cpu[0]) / median(cpu[1]));

    if (phases && !printPhases(programs, pairs))
        return 1;
    return 0;
}
