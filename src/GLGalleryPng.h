#pragma once
// The gallery's images as PNG files (libpng), written through a temporary name like every
// file of the gallery (GalleryFolder.h).

#include <string>

#include "GalleryImage.h"

bool writePng(const std::string& path, const RgbImage& image, std::string* error);
