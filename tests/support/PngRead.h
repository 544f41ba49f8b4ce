#pragma once
// Reads back the PNG files the gallery writes, for the golden comparison and the end-to-end
// run of `--gallery`.

#include <optional>
#include <string>

#include "GLGallery.h"

// The image as 8-bit RGB, rows top to bottom; nullopt when the file is missing or not a PNG
// libpng can read.
std::optional<RgbImage> readPng(const std::string& path);
