// Fuzz target for the BMP reader: any bytes at all must be read or refused
// without a crash, a hang on a huge header, or undefined behaviour. An image
// that is read must also hold what the file says: the pixel at file offset
// data offset + row * row length + 3 * column has the file's blue, green and
// red bytes there, or is black where the file has ended. The data offset is
// the header's (bytes 10 to 13), which the reader takes only when it lies
// between the header's end and the file's end; 54 otherwise. Built with clang, libFuzzer
// drives it; with other compilers a small main replays the files named on the
// command line.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "FuzzReplay.h"
#include "RGBpixmap.h"

namespace {
// The pixel at (row, col) against the input's bytes; aborts on a mismatch so
// that libFuzzer keeps the input as a finding.
void checkPixel(const RGBpixmap& pm, const std::uint8_t* data, std::size_t size, int row, int col)
{
    const auto byte = [&](std::size_t k) -> unsigned { return k < size ? data[k] : 0u; };
    const std::size_t offset = byte(10) | byte(11) << 8 | byte(12) << 16 | static_cast<std::size_t>(byte(13)) << 24;
    const std::size_t start = offset >= 54u && offset <= size ? offset : 54u;
    const std::size_t rowLen = (3u * static_cast<std::size_t>(pm.nCols) + 3u) / 4u * 4u;
    const std::size_t at = start + static_cast<std::size_t>(row) * rowLen + 3u * static_cast<std::size_t>(col);
    const mRGB& p = pm.at(row, col);
    if (p.b != byte(at) || p.g != byte(at + 1) || p.r != byte(at + 2)) {
        std::fprintf(stderr, "pixel (%d, %d) does not hold the file's bytes\n", row, col);
        std::abort();
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The reader takes the bytes where they lie, as a file would hold them.
    RGBpixmap pixmap;
    if (pixmap.readBMPBytes(data, size, "fuzz input") == 1 && pixmap.nRows > 0 && pixmap.nCols > 0) {
        // The first, a middle and the last pixel: the last one also shows the
        // address sanitizer an array shorter than its sizes.
        checkPixel(pixmap, data, size, 0, 0);
        checkPixel(pixmap, data, size, pixmap.nRows / 2, pixmap.nCols / 2);
        checkPixel(pixmap, data, size, pixmap.nRows - 1, pixmap.nCols - 1);
    }
    return 0;
}

#ifndef KORVATH_LIBFUZZER
int main(int argc, char** argv) { return replayFiles(argc, argv, LLVMFuzzerTestOneInput); }
#endif
