/*
 * Decodes through libpng's simplified interface in two steps: the header gives the size for the
 * buffer, then the pixels are converted to RGB into it.
 */
#include "PngRead.h"

#include <png.h>

std::optional<RgbImage> readPng(const std::string& path)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str()))
        return std::nullopt;
    png.format = PNG_FORMAT_RGB;
    RgbImage img;
    img.width = static_cast<int>(png.width);
    img.height = static_cast<int>(png.height);
    img.pixels.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, img.pixels.data(), 0, nullptr))
        return std::nullopt;
    return img;
}
