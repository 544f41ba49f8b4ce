// Draws the program's icon: the viewer's textured cube, seen from a corner, with
// the mandrill on top and the ice cream and moon images on the two sides (drawn
// by drawIcon, which also gives the viewer's window its icon). The images are
// the texture/ BMP files read with the viewer's own reader.
// The icon is written as a 256 x 256 RGBA PNG in uncompressed deflate blocks,
// which needs no image library (the package compresses it anyway).
//
// Usage: make_icon TEXTURE_DIR OUTPUT.png

#include "Icon.h"
#include "RGBpixmap.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 256;

// The images of the top, right and left faces.
const char* const kFaceImages[] = {"mandrill.bmp", "icecream.bmp", "moon.bmp"};

using Bytes = std::vector<std::uint8_t>;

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
    RGBpixmap images[std::size(kFaceImages)];
    for (std::size_t i = 0; i < std::size(kFaceImages); ++i) {
        const std::string path = textureDir + "/" + kFaceImages[i];
        if (images[i].readBMPFile(path) != 1 || images[i].nRows <= 0 || images[i].nCols <= 0) {
            std::fprintf(stderr, "make_icon: cannot read %s\n", path.c_str());
            return 1;
        }
    }
    const std::vector<std::uint8_t> rgba = drawIcon(images[0], images[1], images[2], kSize).pixels;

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
