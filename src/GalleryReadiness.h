#pragma once
// What would make the gallery's pictures wrong, found before anything is written.

#include <string>

// Why the gallery would be degraded, or empty when it would not: an image of
// pix[1..6] that could not be read (its frames would show white solids) or that
// lacks pixels because its file is cut short (they would show black), or a window
// with fewer than 8 bits in a colour channel (its colours would be rounded).
std::string galleryImageProblem();
// The same, with the images' installed copies in installedDir rather than the running
// executable's installed data folder.
std::string galleryImageProblem(const std::string& installedDir);
std::string galleryColorProblem(int redBits, int greenBits, int blueBits);
