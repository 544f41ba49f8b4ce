#include "Icon.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "Matrix.h"
#include "RGBpixmap.h"

namespace {

// Samples per pixel along each axis, for smooth cube edges.
constexpr int kSubsamples = 4;
// Half the cube's projected height as a share of the icon's side: the cube spans
// 0.87 x 0.94 of the icon.
constexpr double kScaleShare = 120.0 / 256.0;
// What an empty image shows.
constexpr double kGrey = 160.0;

struct Vec2 {
    double x, y;
};

// A visible face: the point  centre + origin + a * edgeA + b * edgeB  for a, b in [0, 1] is
// texel (s, t) = (a, b) of its image, darkened by shade.
struct Face {
    const RGBpixmap* image;
    Vec2 origin;
    Vec2 edgeA;
    Vec2 edgeB;
    double shade;
};

struct Rgba {
    double r = 0, g = 0, b = 0, a = 0;  // colour premultiplied by a
};

// The face's colour at screen offset p from the icon centre, or nothing outside the face.
bool sampleFace(const Face& f, Vec2 p, Rgba* out)
{
    const double px = p.x - f.origin.x, py = p.y - f.origin.y;
    const double det = f.edgeA.x * f.edgeB.y - f.edgeA.y * f.edgeB.x;
    const double a = (px * f.edgeB.y - py * f.edgeB.x) / det;
    const double b = (f.edgeA.x * py - f.edgeA.y * px) / det;
    if (a < 0 || a >= 1 || b < 0 || b >= 1)
        return false;
    const RGBpixmap& img = *f.image;
    if (img.pixel == nullptr || img.nRows <= 0 || img.nCols <= 0) {
        *out = {kGrey * f.shade, kGrey * f.shade, kGrey * f.shade, 255.0};
        return true;
    }
    const int col = std::min(img.nCols - 1, static_cast<int>(a * img.nCols));
    const int row = std::min(img.nRows - 1, static_cast<int>(b * img.nRows));
    const mRGB& c = img.at(row, col);
    *out = {c.r * f.shade, c.g * f.shade, c.b * f.shade, 255.0};
    return true;
}

}  // namespace

RgbaImage drawIcon(const RGBpixmap& top, const RGBpixmap& right, const RGBpixmap& left, int size)
{
    // Isometric screen directions of the cube's x, y and z axes (y down on screen).
    const double scale = kScaleShare * size;
    const Vec2 axisX{std::cos(kPi / 6) * scale, 0.5 * scale};
    const Vec2 axisY{-std::cos(kPi / 6) * scale, 0.5 * scale};
    const Vec2 axisZ{0.0, -scale};
    const auto combine = [&](double x, double y, double z) {
        return Vec2{x * axisX.x + y * axisY.x + z * axisZ.x, x * axisX.y + y * axisY.y + z * axisZ.y};
    };
    const Face faces[] = {
        // Top (z = +1/2), seen from above.
        {&top, combine(-0.5, 0.5, 0.5), combine(1, 0, 0), combine(0, -1, 0), 1.0},
        // Right side (x = +1/2): s runs along -y, t up.
        {&right, combine(0.5, 0.5, -0.5), combine(0, -1, 0), combine(0, 0, 1), 0.8},
        // Left side (y = +1/2): s runs along +x, t up.
        {&left, combine(-0.5, 0.5, -0.5), combine(1, 0, 0), combine(0, 0, 1), 0.62},
    };

    RgbaImage icon;
    icon.width = size;
    icon.height = size;
    icon.pixels.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4, 0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Rgba sum;
            for (int sy = 0; sy < kSubsamples; ++sy)
                for (int sx = 0; sx < kSubsamples; ++sx) {
                    const Vec2 p{x + (sx + 0.5) / kSubsamples - size / 2.0,
                                 y + (sy + 0.5) / kSubsamples - size / 2.0};
                    for (const Face& f : faces) {
                        Rgba c;
                        if (sampleFace(f, p, &c)) {
                            sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, sum.a + c.a};
                            break;
                        }
                    }
                }
            const double n = kSubsamples * kSubsamples;
            const double alpha = sum.a / n;
            // Back from premultiplied: the colour of the covered part of the pixel.
            const double unmul = sum.a > 0 ? 255.0 / sum.a : 0.0;
            std::uint8_t* px =
                &icon.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4];
            px[0] = static_cast<std::uint8_t>(std::lround(std::min(255.0, sum.r * unmul)));
            px[1] = static_cast<std::uint8_t>(std::lround(std::min(255.0, sum.g * unmul)));
            px[2] = static_cast<std::uint8_t>(std::lround(std::min(255.0, sum.b * unmul)));
            px[3] = static_cast<std::uint8_t>(std::lround(alpha));
        }
    return icon;
}
