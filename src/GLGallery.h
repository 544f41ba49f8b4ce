#pragma once
// The gallery (`korvath --gallery DIR`): every scene and mode rendered by the
// program itself, each from a fresh Reset through the real menu handlers, saved
// as PNG files with an index page and one contact sheet of all images.
// Everything but runGallery works without a GL context; runGallery needs the
// viewer's window and its set-up (init). Its parts, one idea a header:
//   GalleryOption     the command-line option
//   GalleryStates     the states, their labels and the runner of their steps
//   GalleryImage      pixel counts, shrinking and the contact sheet
//   GalleryPage       the index page and its links into the tour
//   GalleryFolder     the folder, its file names, its lock and writes through a temporary name
//   GalleryInterrupt  SIGINT, SIGTERM and SIGHUP, or a lost window, during a run
//   GalleryReadiness  what would make the pictures wrong
//   GLGalleryPng      the images as PNG files (libpng)

#include <string>

#include "GLGalleryPng.h"
#include "GalleryFolder.h"
#include "GalleryImage.h"
#include "GalleryInterrupt.h"
#include "GalleryOption.h"
#include "GalleryPage.h"
#include "GalleryReadiness.h"
#include "GalleryStates.h"

// Renders every state in the current window and writes the PNGs, the contact
// sheet and index.html into dir. First refuses, with a message, a window of
// fewer than 8 bits a channel, an image that could not be read or lacks pixels,
// a folder that cannot be made or written (prepareGalleryDir), one that is not
// a gallery's and one another run holds (claimGalleryDir), which then removes
// temporary files of an interrupted run and the index and contact sheet of an
// earlier one. SIGINT, SIGTERM or SIGHUP then removes the file being written,
// says the gallery is incomplete and exits with 130, 143 or 129. Returns the
// exit status: 0 when every file was written and reported, 1 after reporting
// the first failure.
int runGallery(const std::string& dir);

// Takes the steps in the current window, draws the frame they leave and writes it to file as
// PNG through a temporary name, as the gallery writes its images (`korvath --render`). First
// refuses, with a message, a window of fewer than 8 bits a channel or an image that could not
// be read. Returns the exit status: 0 when the file was written, 1 after reporting a failure.
int renderState(const std::vector<StateStep>& steps, const std::string& file);
