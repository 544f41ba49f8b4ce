#pragma once
// The gallery's command-line option, "--gallery DIR", which is the program's own.

#include <string>

// What the command line asked of the gallery. takeGalleryOption removes
// "--gallery DIR" from the arguments so that freeglut sees only its own.
struct GalleryOption {
    bool requested = false;
    std::string dir;
    std::string error;  // non-empty when the option was given wrongly
};
GalleryOption takeGalleryOption(int& argc, char** argv);
