// Start-up to the first frame on screen: the real viewer against bare_window, a freeglut
// program with the same window and menu tree and nothing else, so the ratio is what the
// viewer's own start-up (static objects, scene set-up, images, texture upload, a first frame
// with the axes and models) adds to what freeglut, Xlib and Mesa cost anyway.
//
// Both run with first_swap_exit preloaded, which ends each process right after its first
// buffer swap has reached the X server. The two are started alternately (the first of each
// pair alternating too), and the medians are compared.
//
//   bench_startup [--pairs N]   N pairs, 20 by default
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
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kTimeout = std::chrono::seconds(60);

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// The environment of the parent with the shim put first in LD_PRELOAD.
std::vector<std::string> childEnvironment()
{
    std::vector<std::string> env;
    std::string preload = std::string("LD_PRELOAD=") + FIRST_SWAP_EXIT_SHIM;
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

}  // namespace

int main(int argc, char** argv)
{
    int pairs = 20;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--pairs") == 0 && i + 1 < argc) {
            pairs = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: bench_startup [--pairs N]\n");
            return 2;
        }
    }
    if (pairs < 1)
        pairs = 1;

    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0') {
        const char* require = std::getenv("KORVATH_REQUIRE_DISPLAY");
        std::fprintf(stderr, "bench_startup: no X display (DISPLAY is not set)\n");
        return (require != nullptr && std::strcmp(require, "1") == 0) ? 1 : 77;
    }

    // The viewer reads its images from texture/ below the working directory.
    if (chdir(KORVATH_SOURCE_DIR) != 0) {
        std::perror("bench_startup: chdir " KORVATH_SOURCE_DIR);
        return 1;
    }
    const std::vector<std::string> env = childEnvironment();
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
    return 0;
}
