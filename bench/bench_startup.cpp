// Start-up to the first frame on screen: the real viewer against bare_window, a freeglut
// program with the same window and menu tree and nothing else, so the ratio is what the
// viewer's own start-up (static objects, scene set-up, images, texture upload, a first frame
// with the axes and models) adds to what freeglut, Xlib and Mesa cost anyway.
//
// Both run with first_swap_exit preloaded, which ends each process right after its first
// buffer swap has reached the X server. The two are started alternately (the first of each
// pair alternating too), and the medians are compared.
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

}  // namespace

int main(int argc, char** argv)
{
    int pairs = 20;
    bool phases = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--pairs") == 0 && i + 1 < argc) {
            pairs = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--no-phases") == 0) {
            phases = false;
        } else {
            std::fprintf(stderr, "usage: bench_startup [--pairs N] [--no-phases]\n");
            return 2;
        }
    }
    if (pairs < 1)
        pairs = 1;

    // The viewer reads its images from texture/ below the working directory.
    if (const int status = enterSourceTreeWithDisplay("bench_startup"); status != 0)
        return status;
    const std::vector<std::string> env = childEnvironment(FIRST_SWAP_EXIT_SHIM);
    const char* const programs[2] = {KORVATH_BINARY, BARE_WINDOW_BINARY};

    // One untimed pair brings both programs and their libraries into the page cache.
    for (const char* p : programs)
        if (timeToFirstFrame(p, env).wallMs < 0.0)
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
