#pragma once
// The program's icon: the viewer's textured cube seen from a corner, the top
// showing one image and the two visible sides two others, each side a little
// darker as if lit from above, on a transparent background. Pure computation on
// pixmaps: the icon file of the install and the window's own icon are drawn by
// the same code. An empty pixmap paints its face a plain grey.

#include <cstdint>
#include <vector>

class RGBpixmap;

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // r, g, b, a per pixel, not premultiplied; rows top to bottom
};

// A size x size icon (size >= 1) with the given images on the top, right and
// left faces.
RgbaImage drawIcon(const RGBpixmap& top, const RGBpixmap& right, const RGBpixmap& left, int size);
