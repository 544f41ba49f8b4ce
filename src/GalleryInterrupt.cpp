/*
 * Keeps the path of the temporary file and a ready-made message in static buffers, so that the
 * signal handler needs only unlink, write and _exit. A signal and abandonGalleryRun both go
 * through abandon, but only the signal ends the process there.
 */
#include "GalleryInterrupt.h"

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstring>

#include "GalleryFolder.h"

namespace {

constexpr size_t kPathCapacity = 4096;
char interruptedTemporary[kPathCapacity];
volatile sig_atomic_t temporaryPending = 0;
char interruptMessage[kPathCapacity + 128];
size_t interruptMessageLength = 0;

// Before catchGalleryInterruptions has run, the message length is 0 and nothing is printed.
void abandon()
{
    if (temporaryPending != 0)
        unlink(interruptedTemporary);
    temporaryPending = 0;
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, interruptMessage, interruptMessageLength);
}

void onInterrupt(int signalNumber)
{
    abandon();
    // Unlike exit, _exit runs no atexit handlers and flushes no stdio buffers, which would be
    // unsafe in a handler. SIGINT (2) gives status 130.
    _exit(128 + signalNumber);
}

#ifndef _WIN32
// The signals that interrupt a gallery run.
sigset_t interruptionSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    return set;
}
#endif

}  // namespace

#ifndef _WIN32
HeldGalleryInterruptions::HeldGalleryInterruptions()
{
    const sigset_t set = interruptionSignals();
    pthread_sigmask(SIG_BLOCK, &set, &previous_);
}

// Restores the earlier mask instead of unblocking, so signals that were already held stay held.
HeldGalleryInterruptions::~HeldGalleryInterruptions() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
#endif

void recordGalleryTemporary(const std::string& path)
{
    // A path that does not fit with its terminating null is not recorded.
    if (path.size() >= kPathCapacity)
        return;
    std::memcpy(interruptedTemporary, path.c_str(), path.size() + 1);
    temporaryPending = 1;
}

void forgetGalleryTemporary() { temporaryPending = 0; }

void catchGalleryInterruptions(const std::string& dir)
{
    const std::string message = "korvath: gallery interrupted; " + dir + " is incomplete (it has no " +
                                kGalleryIndexFile + ", which is written last)\n";
    interruptMessageLength = std::min(message.size(), sizeof interruptMessage);
    std::memcpy(interruptMessage, message.data(), interruptMessageLength);
#ifndef _WIN32
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    // Blocks all three signals while the handler runs, so a second one cannot interrupt the
    // cleanup.
    action.sa_mask = interruptionSignals();
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
    // Unblocked only after the handlers are installed: a signal pending since
    // holdGalleryInterruptions then reaches onInterrupt, not the default action.
    const sigset_t set = interruptionSignals();
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
#else
    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);
#endif
}

void abandonGalleryRun() { abandon(); }

void holdGalleryInterruptions()
{
#ifndef _WIN32
    const sigset_t set = interruptionSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
#endif
}
