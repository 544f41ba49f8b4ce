#pragma once
// The gallery's image arithmetic: differing pixels, shrinking and the contact sheet.
// Images are 8-bit RGB with rows from top to bottom, as PNG and the window's
// pixel coordinates have them.

#include <cstdint>
#include <vector>

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // 3 bytes per pixel, rows top to bottom
};

// Pixels whose colour differs in any channel; every pixel of the larger image
// when the sizes differ.
long countDifferentPixels(const RgbImage& a, const RgbImage& b);

// The image made smaller by `shrink`: each pixel the mean of a shrink x shrink
// block (a partial block at the right or bottom edge is dropped).
RgbImage shrinkImage(const RgbImage& image, int shrink);

// Tiles laid out `columns` to a row in the given order, each cell as large as
// the largest tile, with a grey gap around every cell.
constexpr int kContactSheetColumns = 6;
constexpr int kContactSheetShrink = 5;
constexpr int kContactSheetGap = 4;
RgbImage composeContactSheet(const std::vector<RgbImage>& tiles, int columns);
