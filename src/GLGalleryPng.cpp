/*
 * Writes an RgbImage as an RGB PNG: writePng checks the pixel buffer, builds a table of row
 * pointers into it, and has encodePng feed those rows to libpng on the stream that
 * writeFileThrough supplies.
 */
#include "GLGalleryPng.h"

#include <png.h>

#include <cstddef>
#include <cstdio>
#include <vector>

#include "GalleryFolder.h"

namespace {

// libpng's errors end the encoding quietly; the caller reports the failure with its reason.
[[noreturn]] void quietPngError(png_structp png, png_const_charp /*message*/) { png_longjmp(png, 1); }
void quietPngWarning(png_structp /*png*/, png_const_charp /*message*/) {}

// libpng reports errors by longjmp, so this frame holds only plain values.
bool encodePng(std::FILE* f, int width, int height, png_bytepp rows)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, quietPngError, quietPngWarning);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // A libpng error in the calls below resumes here with a nonzero value, so this stands before
    // the first of them. Both pointers are set earlier and stay unchanged while encoding, so they
    // are still valid to free.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool writePng(const std::string& path, const RgbImage& image, std::string* error)
{
    // Exactly three bytes a pixel are required, as libpng reads every row in full: a 4 x 2 image
    // needs 24.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3) {
        *error = "cannot write " + path + ": the image is empty";
        return false;
    }
    // The table lives here, not in encodePng, because a longjmp would skip its destructor. It
    // points into image without copying.
    std::vector<png_bytep> rows(static_cast<size_t>(image.height));
    for (int y = 0; y < image.height; ++y)
        rows[static_cast<size_t>(y)] = const_cast<png_bytep>(
            image.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(image.width) * 3);
    return writeFileThrough(
        path, [&](std::FILE* f) { return encodePng(f, image.width, image.height, rows.data()); }, error);
}
