#pragma once
// The rule by which a frame drawn through the GL subset matches the viewer's own: at most
// kFramePixelTolerance pixels off by more than kChannelTolerance levels in a channel. It has no
// allowance for a shift: a frame moved by one pixel differs in thousands of pixels.

#include <cstdlib>

#include "GalleryImage.h"

constexpr int kChannelTolerance = 2;
constexpr long kFramePixelTolerance = 128;

// Pixels off by more than `levels` in any channel; every pixel when the sizes differ.
inline long countOffPixels(const RgbImage& a, const RgbImage& b, int levels = kChannelTolerance)
{
    if (a.width != b.width || a.height != b.height || a.pixels.size() != b.pixels.size())
        return static_cast<long>(a.width) * a.height + static_cast<long>(b.width) * b.height;
    long n = 0;
    for (size_t i = 0; i + 2 < a.pixels.size(); i += 3)
        for (size_t c = 0; c < 3; ++c)
            if (std::abs(int(a.pixels[i + c]) - int(b.pixels[i + c])) > levels) {
                ++n;
                break;
            }
    return n;
}
