#pragma once
// SIGINT, SIGTERM or SIGHUP (a closed terminal) during a gallery run removes the
// temporary file being written, says that the gallery is incomplete, and ends the
// program with 128 + the signal's number. The handler may only make async-signal-safe
// calls, so what it needs is prepared beforehand in plain buffers.

#include <string>

#ifndef _WIN32
#include <signal.h>
#endif

// Called before the window is made: holds the three signals back from the
// calling thread and so from every thread started later (the GL driver's), so
// that runGallery's handler runs on the thread that writes the files.
void holdGalleryInterruptions();

// Installs the handler, whose message names dir, and lets the signals through again.
void catchGalleryInterruptions(const std::string& dir);

// For a run that ends otherwise (the window destroyed, the display lost): once the handler is
// installed, removes the file being written and says that the gallery is incomplete. Only
// async-signal-safe calls; nothing when no gallery runs.
void abandonGalleryRun();

// The temporary file the handler removes: recorded once it exists, forgotten once it is
// renamed into place or removed. Both are called with the interruptions held.
void recordGalleryTemporary(const std::string& path);
void forgetGalleryTemporary();

#ifndef _WIN32
// Holds the three signals back from the calling thread while it lives, so that the
// handler sees a temporary file either recorded or not yet made, never half-way.
class HeldGalleryInterruptions {
public:
    HeldGalleryInterruptions();
    ~HeldGalleryInterruptions();
    HeldGalleryInterruptions(const HeldGalleryInterruptions&) = delete;
    HeldGalleryInterruptions& operator=(const HeldGalleryInterruptions&) = delete;

private:
    sigset_t previous_{};
};
#else
// Windows has no signal masks; an interruption there may leave one temporary file.
class HeldGalleryInterruptions {
public:
    HeldGalleryInterruptions() {}
};
#endif
