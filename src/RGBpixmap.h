#pragma once
// One RGB image in memory, with a reader and writer for uncompressed 24-bit
// BMP files and an upload, through the renderer, as the image a fixed image id names.
// Row 0 is the bottom row of the picture (the first row stored in a BMP file,
// and t = 0 of a texture). The pixmap owns its pixel array.

#include <cstddef>
#include <string>

class mRGB {
public:
    unsigned char r, g, b;
    mRGB() : r(0), g(0), b(0) {}
    mRGB(unsigned char red, unsigned char green, unsigned char blue) : r(red), g(green), b(blue) {}
};

// What one read of an image file found, for a caller that has other copies of the image to
// turn to and so decides itself what to print and which copy to keep.
struct BmpReadReport {
    // The lines the read would print, in order, but for the one about a file cut short.
    std::string messages;
    // Bytes of pixel rows (padding included) the file lacks: the image read holds black
    // pixels in their place. 0 for a whole file.
    long long missingBytes = 0;
};

// The line that reports a file lacking missing bytes of its pixel rows. With blackened, it
// also says that the image read from it shows those pixels black.
std::string shortFileMessage(const std::string& name, long long missing, bool blackened);

// Little-endian byte helpers on the writer's file stream.
void putShort(unsigned short v);
void putLong(unsigned long v);

class RGBpixmap {
public:
    mRGB* pixel;
    int nRows;
    int nCols;

    // Largest width or height the reader accepts, and the largest pixel count;
    // bigger headers are refused rather than allocated.
    static constexpr int kMaxSide = 16384;
    static constexpr long long kMaxPixels = 1LL << 24;

    RGBpixmap();
    ~RGBpixmap();
    RGBpixmap(const RGBpixmap&) = delete;
    RGBpixmap& operator=(const RGBpixmap&) = delete;

    // 1 on success, 0 on failure (the pixmap is then unchanged).
    int readBMPFile(std::string fname);
    // The same read, printing nothing: what it would print, and how many bytes of pixels the
    // file lacks, go into report.
    int readBMPFile(const std::string& fname, BmpReadReport& report);
    // The same read from the size bytes at data, as they would lie in a file;
    // name stands for them in the messages where a file's name would.
    int readBMPBytes(const unsigned char* data, std::size_t size, const std::string& name);
    int writeBMPFile(std::string fname) const;
    // Hands the image to the renderer as the one the program's image id textureName names
    // (Renderer::uploadImage); it is then the bound image.
    void setTexture(unsigned int textureName) const;
    void makeCheckerboard();

    const mRGB& at(int row, int col) const { return pixel[row * nCols + col]; }
};
