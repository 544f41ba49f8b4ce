#include "GalleryReadiness.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DataPath.h"
#include "Korvath.h"

namespace {

// The header the reader takes: the 14-byte file header and the 40-byte information header.
constexpr std::size_t kBmpHeaderBytes = 54;

std::uint32_t littleEndian(const unsigned char* at, int bytes)
{
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | at[i];
    return v;
}

// The bytes the BMP file at path lacks of the pixels its header promises, when the header
// describes an uncompressed, bottom-up 24-bit image of rows x cols as the reader takes one; -1
// when it does not (a header cut short included), so that the image in memory cannot have come
// from this file. The reader reads such a file however short its pixel rows are, and leaves
// the missing pixels black.
long long missingPixelBytes(const std::string& path, int rows, int cols)
{
    // Opened by its narrow name, as the reader opens it (on Windows a name in the ANSI code page).
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff end = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (end < 0 || !in.seekg(0))
        return -1;
    const auto size = static_cast<unsigned long long>(end);
    unsigned char header[kBmpHeaderBytes] = {};
    in.read(reinterpret_cast<char*>(header), kBmpHeaderBytes);
    const std::uint32_t dataOffset = littleEndian(header + 10, 4);
    const long long width = static_cast<std::int32_t>(littleEndian(header + 18, 4));
    const long long height = static_cast<std::int32_t>(littleEndian(header + 22, 4));
    const std::uint32_t bitsPerPixel = littleEndian(header + 28, 2);
    const std::uint32_t compression = littleEndian(header + 30, 4);
    if (size < kBmpHeaderBytes || header[0] != 'B' || header[1] != 'M' || bitsPerPixel != 24 ||
        compression != 0 || width != cols || height != rows || dataOffset < kBmpHeaderBytes ||
        (dataOffset > kBmpHeaderBytes && dataOffset > size))
        return -1;
    // Rows of 3 bytes a pixel, padded to a multiple of 4.
    const long long rowLength = (3 * width + 3) / 4 * 4;
    const long long needed = static_cast<long long>(dataOffset) + rowLength * rows;
    return needed > static_cast<long long>(size) ? needed - static_cast<long long>(size) : 0;
}

// Whether the image read for relativeName lacks pixels. The viewer reads a whole copy of
// the working folder's or the installed one whenever there is one, and a copy cut short only
// when neither is whole; so the image lacks pixels when a copy that matches it is cut short
// and none that matches it is whole.
bool lacksPixels(const RGBpixmap& image, const std::string& relativeName, const std::string& installedDir)
{
    std::vector<std::string> candidates = {relativeName};
    if (!installedDir.empty())
#ifdef _WIN32
        candidates.push_back(installedDir + '\\' + relativeName);
#else
        candidates.push_back((std::filesystem::path(installedDir) / relativeName).string());
#endif
    bool cutShort = false;
    for (const std::string& path : candidates) {
        const long long missing = missingPixelBytes(path, image.nRows, image.nCols);
        if (missing == 0)
            return false;
        cutShort = cutShort || missing > 0;
    }
    return cutShort;
}

}  // namespace

std::string galleryImageProblem() { return galleryImageProblem(installedDataDir()); }

std::string galleryImageProblem(const std::string& installedDir)
{
    for (int i = 1; i < kTextureCount; ++i) {
        if (pix[i].pixel == nullptr || pix[i].nRows <= 0 || pix[i].nCols <= 0)
            return std::string("the image ") + kTexturePaths[i] +
                   " could not be read (see above), so the textured frames would be wrong; "
                   "no gallery is written";
        // Its missing pixels are black: the frames would show a black sun or earth.
        if (lacksPixels(pix[i], kTexturePaths[i], installedDir))
            return std::string("the image ") + kTexturePaths[i] +
                   " could not be read in full (see above), so the textured frames would be wrong; "
                   "no gallery is written";
    }
    return {};
}

std::string galleryColorProblem(int redBits, int greenBits, int blueBits)
{
    if (redBits >= 8 && greenBits >= 8 && blueBits >= 8)
        return {};
    return "the window has " + std::to_string(redBits) + "/" + std::to_string(greenBits) + "/" +
           std::to_string(blueBits) +
           " bits of red/green/blue, and the gallery needs 8 bits per channel to show the colours "
           "exactly; use a display of depth 24 (e.g. Xvfb -screen 0 1280x1024x24); no gallery is written";
}
