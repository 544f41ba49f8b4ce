#pragma once
// The gallery's index page: every image labelled by its menu entries, the culling methods
// side by side with the count of pixels in which two of them differ, and links into the
// first-hour tour (docs/tour.md, made a page of its own, tour.html, by the build).

#include <string>
#include <vector>

#include "GalleryStates.h"

// The number of pixels in which "My back-face" and OpenGL culling differ, for
// one shading with the light on or off.
struct GalleryComparison {
    int shading = 0;
    bool light = false;
    long differingPixels = 0;
};

// The step of the first-hour tour (docs/tour.md) that shows a gallery image,
// e.g. 3 for "world-wire-opengl-light-off.png"; 0 for an image it does not show.
int galleryTourStep(const std::string& file);

// The tour as a file:// URL for the index page's links, the first of: the page
// doc/tour.html beside the executable (a build tree, or the Windows zip; the
// pictures it shows are in doc/images/), the page installed with the documentation,
// <folder of the executable>/../share/doc/korvath/tour.html, and the Markdown
// docs/tour.md below the working folder (a source tree whose build made no page);
// empty when there is none.
std::string galleryTourUrl();
// The same for a program in executableDir (empty when it is not known).
std::string galleryTourUrl(const std::string& executableDir);

// index.html: every image labelled by its menu entries and its state's text (galleryStateText,
// as `korvath --state` takes it); for each shading the
// three culling methods side by side with the comparison's count. With a
// tourUrl, the caption of each image the tour shows links to its step there.
// Its second line is kGalleryIndexMarker, by which a later run knows the folder.
std::string galleryIndexHtml(const std::vector<GalleryState>& states,
                             const std::vector<GalleryComparison>& comparisons,
                             const std::string& tourUrl = std::string());
