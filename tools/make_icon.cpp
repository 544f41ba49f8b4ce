// Draws the program's icon: the viewer's textured cube, seen from a corner, with
// the mandrill on top and the ice cream and moon images on the two sides, each
// side a little darker as if lit from above. The images are the texture/ BMP
// files read with the viewer's own reader; the background is transparent.
// The icon is written as a 256 x 256 RGBA PNG in uncompressed deflate blocks,
// which needs no image library (the package compresses it anyway).
//
// Usage: make_icon TEXTURE_DIR OUTPUT.png

#include "RGBpixmap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 256;
// Samples per pixel along each axis, for smooth cube edges.
constexpr int kSubsamples = 4;
// Half the cube's projected height in pixels; the cube spans 0.87 x 0.94 of the icon.
constexpr double kScale = 120.0;

using Bytes = std::vector<std::uint8_t>;

struct Vec2 {
    double x, y;
};

// Isometric screen directions of the cube's x, y and z axes (y down on screen).
const Vec2 kAxisX{std::cos(M_PI / 6) * kScale, 0.5 * kScale};
const Vec2 kAxisY{-std::cos(M_PI / 6) * kScale, 0.5 * kScale};
const Vec2 kAxisZ{0.0, -kScale};

// A visible face: the point  centre + origin + a * edgeA + b * edgeB  for a, b in [0, 1] is
// texel (s, t) = (a, b) of its image, darkened by shade.
struct Face {
    const char* image;
    Vec2 origin;
    Vec2 edgeA;
    Vec2 edgeB;
    double shade;
};

Vec2 combine(double x, double y, double z)
{
    return {x * kAxisX.x + y * kAxisY.x + z * kAxisZ.x, x * kAxisX.y + y * kAxisY.y + z * kAxisZ.y};
}

const Face kFaces[] = {
    // Top (z = +1/2), seen from above.
    {"mandrill.bmp", combine(-0.5, 0.5, 0.5), combine(1, 0, 0), combine(0, -1, 0), 1.0},
    // Right side (x = +1/2): s runs along -y, t up.
    {"icecream.bmp", combine(0.5, 0.5, -0.5), combine(0, -1, 0), combine(0, 0, 1), 0.8},
    // Left side (y = +1/2): s runs along +x, t up.
    {"moon.bmp", combine(-0.5, 0.5, -0.5), combine(1, 0, 0), combine(0, 0, 1), 0.62},
};

struct Rgba {
    double r = 0, g = 0, b = 0, a = 0;  // colour premultiplied by a
};

// The face's colour at screen offset p from the icon centre, or nothing outside the face.
bool sampleFace(const Face& f, const RGBpixmap& img, Vec2 p, Rgba* out)
{
    const double px = p.x - f.origin.x, py = p.y - f.origin.y;
    const double det = f.edgeA.x * f.edgeB.y - f.edgeA.y * f.edgeB.x;
    const double a = (px * f.edgeB.y - py * f.edgeB.x) / det;
    const double b = (f.edgeA.x * py - f.edgeA.y * px) / det;
    if (a < 0 || a >= 1 || b < 0 || b >= 1)
        return false;
    const int col = std::min(img.nCols - 1, int(a * img.nCols));
    const int row = std::min(img.nRows - 1, int(b * img.nRows));
    const mRGB& c = img.pixel[row * img.nCols + col];
    *out = {c.r * f.shade, c.g * f.shade, c.b * f.shade, 255.0};
    return true;
}

void put32(Bytes& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(std::uint8_t(v >> shift));
}

std::uint32_t crc32(const std::uint8_t* data, std::size_t n, std::uint32_t crc = 0)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (std::size_t i = 0; i < n; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void putChunk(Bytes& png, const char type[4], const Bytes& data)
{
    put32(png, std::uint32_t(data.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    png.insert(png.end(), typed.begin(), typed.end());
    put32(png, crc32(typed.data(), typed.size()));
}

// A zlib stream of stored (uncompressed) deflate blocks.
Bytes zlibStored(const Bytes& raw)
{
    Bytes z{0x78, 0x01};
    std::size_t at = 0;
    do {
        const std::size_t n = std::min<std::size_t>(raw.size() - at, 65535);
        const bool last = at + n == raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(std::uint8_t(n));
        z.push_back(std::uint8_t(n >> 8));
        z.push_back(std::uint8_t(~n));
        z.push_back(std::uint8_t(~n >> 8));
        z.insert(z.end(), raw.begin() + long(at), raw.begin() + long(at + n));
        at += n;
    } while (at < raw.size());
    std::uint32_t s1 = 1, s2 = 0;
    for (std::uint8_t byte : raw) {
        s1 = (s1 + byte) % 65521;
        s2 = (s2 + s1) % 65521;
    }
    put32(z, (s2 << 16) | s1);
    return z;
}

Bytes encodePng(const std::vector<std::uint8_t>& rgba, int width, int height)
{
    Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    put32(header, std::uint32_t(width));
    put32(header, std::uint32_t(height));
    // 8 bits per channel, RGBA, deflate, adaptive filtering, no interlace.
    header.insert(header.end(), {8, 6, 0, 0, 0});
    putChunk(png, "IHDR", header);

    Bytes raw;
    raw.reserve(std::size_t(height) * (1 + 4 * std::size_t(width)));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // filter: none
        const auto row = rgba.begin() + long(y) * width * 4;
        raw.insert(raw.end(), row, row + width * 4);
    }
    putChunk(png, "IDAT", zlibStored(raw));
    putChunk(png, "IEND", {});
    return png;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_icon TEXTURE_DIR OUTPUT.png\n");
        return 2;
    }
    const std::string textureDir = argv[1];
    RGBpixmap images[std::size(kFaces)];
    for (std::size_t i = 0; i < std::size(kFaces); ++i) {
        const std::string path = textureDir + "/" + kFaces[i].image;
        if (images[i].readBMPFile(path) != 1 || images[i].nRows <= 0 || images[i].nCols <= 0) {
            std::fprintf(stderr, "make_icon: cannot read %s\n", path.c_str());
            return 1;
        }
    }

    std::vector<std::uint8_t> rgba(std::size_t(kSize) * kSize * 4);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            Rgba sum;
            for (int sy = 0; sy < kSubsamples; ++sy)
                for (int sx = 0; sx < kSubsamples; ++sx) {
                    const Vec2 p{x + (sx + 0.5) / kSubsamples - kSize / 2.0,
                                 y + (sy + 0.5) / kSubsamples - kSize / 2.0};
                    for (std::size_t i = 0; i < std::size(kFaces); ++i) {
                        Rgba c;
                        if (sampleFace(kFaces[i], images[i], p, &c)) {
                            sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, sum.a + c.a};
                            break;
                        }
                    }
                }
            const double n = kSubsamples * kSubsamples;
            const double alpha = sum.a / n;
            // Back from premultiplied: the colour of the covered part of the pixel.
            const double unmul = sum.a > 0 ? 255.0 / sum.a : 0.0;
            std::uint8_t* px = &rgba[(std::size_t(y) * kSize + std::size_t(x)) * 4];
            px[0] = std::uint8_t(std::lround(std::min(255.0, sum.r * unmul)));
            px[1] = std::uint8_t(std::lround(std::min(255.0, sum.g * unmul)));
            px[2] = std::uint8_t(std::lround(std::min(255.0, sum.b * unmul)));
            px[3] = std::uint8_t(std::lround(alpha));
        }

    const Bytes png = encodePng(rgba, kSize, kSize);
    std::FILE* f = std::fopen(argv[2], "wb");
    if (f == nullptr) {
        std::fprintf(stderr, "make_icon: cannot write %s\n", argv[2]);
        return 1;
    }
    const bool written = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    if (std::fclose(f) != 0 || !written) {
        std::fprintf(stderr, "make_icon: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
