#include "RGBpixmap.h"

#include <GL/gl.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <system_error>

namespace {
// Every read goes through inf and every write through outf, one byte at a time.
// The bytes are taken straight from the streams' buffers: a formatted get() or
// put() per byte, with its sentry, costs several times the byte itself.
std::ifstream inf;
std::ofstream outf;

// Eight times the default stream buffers, so that a 12 MiB image takes about
// 200 reads or writes of the file rather than 1,500.
constexpr std::streamsize kStreamBufferSize = 1 << 16;
char infBuffer[kStreamBufferSize];
char outfBuffer[kStreamBufferSize];

// Set once inf has run out: every later byte is 0 without asking the file
// again, so a header that promises more than the file holds costs no reads.
bool infEnded = false;
// Bytes asked for after the end, for the report of a short file.
long long infMissing = 0;

void openInf(const std::string& fname)
{
    inf.clear();
    inf.rdbuf()->pubsetbuf(infBuffer, kStreamBufferSize);
    inf.open(fname.c_str(), std::ios::in | std::ios::binary);
    infEnded = false;
    infMissing = 0;
}

// A byte from inf, or 0 once the file has ended, so that a short file never
// yields undefined values.
unsigned int getByte()
{
    if (!infEnded) {
        const std::char_traits<char>::int_type c = inf.rdbuf()->sbumpc();
        if (c != std::char_traits<char>::eof())
            return static_cast<unsigned int>(c) & 0xFFu;
        infEnded = true;
    }
    ++infMissing;
    return 0u;
}

// Set once a write to outf has failed; the stream is then marked bad, as put()
// would mark it, so that the check after closing sees the failure.
bool outfFailed = false;

// A byte to outf. After a failed write no more bytes are offered: the buffer
// that refused one is full, and writing on would run past its end.
void putByte(unsigned int v)
{
    if (outfFailed)
        return;
    if (outf.rdbuf()->sputc(static_cast<char>(v & 0xFFu)) == std::char_traits<char>::eof()) {
        outfFailed = true;
        outf.setstate(std::ios::badbit);
    }
}

// Row length in the file: 3 bytes a pixel, padded to a multiple of 4.
std::uint32_t rowLength(std::uint32_t width) { return ((3u * width + 3u) / 4u) * 4u; }

// Why fname cannot be read as an image before it is opened, or empty. Only a
// regular file is opened: a folder opens as a stream but holds no bytes, and a
// named pipe or a terminal would block the reader until someone writes to it.
std::string notARegularFile(const std::string& fname)
{
    std::error_code ec;
    const std::filesystem::file_status st = std::filesystem::status(fname, ec);
    if (ec)
        return ec.message();
    switch (st.type()) {
    case std::filesystem::file_type::regular:
        return {};
    case std::filesystem::file_type::directory:
        return "a folder, not an image file";
    case std::filesystem::file_type::fifo:
        return "a named pipe, not an image file";
    case std::filesystem::file_type::character:
    case std::filesystem::file_type::block:
        return "a device, not an image file";
    default:
        return "not a regular file";
    }
}

// The line that follows a message lacking the file's name or the reason.
void explain(const std::string& fname, const std::string& reason)
{
    std::printf("korvath: %s: %s\n", fname.c_str(), reason.c_str());
    std::fflush(stdout);
}

std::string byteCount(unsigned long long n) { return std::to_string(n) + (n == 1 ? " byte" : " bytes"); }

// Size of the header this reader takes: the 14-byte file header and the
// 40-byte information header.
constexpr std::uint32_t kHeaderBytes = 54;
}  // namespace

void putShort(unsigned short v)
{
    putByte(v & 0xFFu);
    putByte((v >> 8) & 0xFFu);
}

void putLong(unsigned long v)
{
    putByte(static_cast<unsigned int>(v & 0xFFu));
    putByte(static_cast<unsigned int>((v >> 8) & 0xFFu));
    putByte(static_cast<unsigned int>((v >> 16) & 0xFFu));
    putByte(static_cast<unsigned int>((v >> 24) & 0xFFu));
}

unsigned short getShort()
{
    const unsigned int lo = getByte();
    const unsigned int hi = getByte();
    return static_cast<unsigned short>(lo + 256u * hi);
}

unsigned long getLong()
{
    const unsigned long b0 = getByte();
    const unsigned long b1 = getByte();
    const unsigned long b2 = getByte();
    const unsigned long b3 = getByte();
    return b0 + (b1 << 8) + (b2 << 16) + (b3 << 24);
}

RGBpixmap::RGBpixmap() : pixel(nullptr), nRows(0), nCols(0) {}

RGBpixmap::~RGBpixmap() { delete[] pixel; }

int RGBpixmap::readBMPFile(std::string fname)
{
    // The type is checked before the file is opened: opening a named pipe
    // waits for a writer, and reading a device may never end.
    std::string reason = notARegularFile(fname);
    if (reason.empty()) {
        errno = 0;
        openInf(fname);
        if (!inf)
            reason = errno != 0 ? std::strerror(errno) : "the file cannot be opened";
    }
    if (!reason.empty()) {
        std::printf(" can't open file: %s\n", fname.c_str());
        std::fflush(stdout);
        explain(fname, reason);
        inf.close();
        inf.clear();
        return 0;
    }
    std::error_code sizeError;
    const std::uintmax_t fileSize = std::filesystem::file_size(fname, sizeError);

    // The header, field by field. The size, the bit depth, the compression and
    // where the pixel data starts matter; the rest is not checked.
    getByte();   // signature 'B'
    getByte();   // signature 'M'
    getLong();   // file size
    getShort();  // reserved
    getShort();  // reserved
    const unsigned long dataOffset = getLong();
    getLong();  // information header size
    const std::uint32_t width = static_cast<std::uint32_t>(getLong());
    const std::uint32_t height = static_cast<std::uint32_t>(getLong());
    getShort();  // planes
    const unsigned short bitsPerPixel = getShort();
    const unsigned long compression = getLong();
    for (int i = 0; i < 5; ++i)
        getLong();  // image size .. important colours
    // Header bytes the file lacks; those read as 0.
    const long long headerMissing = infMissing;

    if (bitsPerPixel != 24) {
        std::printf("not a 24 bit/pixelimage!\n");
        inf.close();
        if (sizeError)
            explain(fname, "not a 24-bit image");
        else if (fileSize == 0)
            explain(fname, "the file is empty");
        else if (headerMissing > 0)
            explain(fname, "only " + byteCount(fileSize) + ", too short for the " +
                               std::to_string(kHeaderBytes) + "-byte header of a BMP image");
        else
            explain(fname, std::to_string(bitsPerPixel) + " bits per pixel; only 24-bit images are read");
        return 0;
    }
    if (compression != 0) {
        inf.close();
        explain(fname, "compressed (compression " + std::to_string(compression) +
                           "); only uncompressed 24-bit images are read");
        return 0;
    }

    // The header's numbers are signed 32-bit in the format. A negative one (a
    // top-down file) or one too large to hold is refused before anything is
    // allocated; sizes are computed in 64 bits so they cannot wrap.
    const std::int32_t w = static_cast<std::int32_t>(width);
    const std::int32_t h = static_cast<std::int32_t>(height);
    const long long count = static_cast<long long>(w) * static_cast<long long>(h);
    if (w < 0 || h < 0 || w > kMaxSide || h > kMaxSide || count > kMaxPixels) {
        std::printf("unsupported image size: %d x %d\n", static_cast<int>(w), static_cast<int>(h));
        inf.close();
        explain(fname, "images of up to " + std::to_string(kMaxSide) + " pixels a side and " +
                           std::to_string(kMaxPixels) + " pixels in all are read");
        return 0;
    }

    // Tools that write a larger information header put the pixels further on;
    // the data offset says where. Data at byte 54 is read as it always was,
    // even from a file cut short inside the header.
    if (dataOffset != kHeaderBytes) {
        if (dataOffset < kHeaderBytes) {
            inf.close();
            explain(fname, "the pixel data offset " + std::to_string(dataOffset) + " lies inside the " +
                               std::to_string(kHeaderBytes) + "-byte header");
            return 0;
        }
        if (sizeError || dataOffset > fileSize) {
            inf.close();
            explain(fname, "the pixel data offset " + std::to_string(dataOffset) +
                               " lies past the end of the file (" + byteCount(sizeError ? 0 : fileSize) +
                               ")");
            return 0;
        }
        if (inf.rdbuf()->pubseekpos(static_cast<std::streamoff>(dataOffset), std::ios::in) !=
            std::streampos(static_cast<std::streamoff>(dataOffset))) {
            inf.close();
            explain(fname, "cannot reach the pixel data at byte " + std::to_string(dataOffset));
            return 0;
        }
    }

    const std::uint32_t padding = rowLength(width) - 3u * width;

    // Zero-filled, so pixels past the end of a short file are black.
    mRGB* fresh = new (std::nothrow) mRGB[static_cast<std::size_t>(count)];
    if (fresh == nullptr) {
        inf.close();
        return 0;
    }
    delete[] pixel;
    pixel = fresh;
    nRows = h;
    nCols = w;

    // The pixel bytes are taken from inf's buffer directly, one at a time:
    // this loop is nearly all the time of a read. A byte is 0..255 and the end
    // is negative, so one test per pixel finds the end of a short file. The
    // rest of the array is already black, so the rows stop there; the bytes
    // the header promised are then reported.
    static_assert(std::char_traits<char>::eof() < 0, "the end of a stream is negative");
    std::streambuf* const bytes = inf.rdbuf();
    const std::uint32_t rowLen = rowLength(width);
    const int cols = nCols;
    int row = 0;
    for (; row < nRows && !infEnded; ++row) {
        mRGB* const out = pixel + static_cast<long long>(row) * cols;
        for (int col = 0; col < cols; ++col) {
            const int b = bytes->sbumpc();
            const int g = bytes->sbumpc();
            const int r = bytes->sbumpc();
            if ((b | g | r) < 0) {
                // The file ends inside this pixel; the bytes it still holds are kept.
                const int taken = b < 0 ? 0 : (g < 0 ? 1 : 2);
                out[col] = mRGB(0, static_cast<unsigned char>(taken > 1 ? g : 0),
                                static_cast<unsigned char>(taken > 0 ? b : 0));
                infEnded = true;
                infMissing += static_cast<long long>(rowLen) - 3LL * col - taken;
                break;
            }
            out[col] = mRGB(static_cast<unsigned char>(r), static_cast<unsigned char>(g),
                            static_cast<unsigned char>(b));
        }
        if (!infEnded) {
            for (std::uint32_t p = 0; p < padding; ++p)
                getByte();
        }
    }
    inf.close();
    // Missing: the bytes asked for after the end, and those of the rows never begun.
    const long long missing = infMissing + static_cast<long long>(rowLen) * (nRows - row);
    if (missing > 0) {
        std::printf(" file too short: %s lacks %lld bytes; the missing pixels are black\n", fname.c_str(),
                    missing);
        std::fflush(stdout);
    }
    return 1;
}

int RGBpixmap::writeBMPFile(std::string fname) const
{
    outf.clear();
    outf.rdbuf()->pubsetbuf(outfBuffer, kStreamBufferSize);
    errno = 0;
    outf.open(fname.c_str(), std::ios::out | std::ios::binary | std::ios::trunc);
    outfFailed = false;
    if (!outf) {
        const int err = errno;
        std::printf(" can't open file!\n");
        explain(fname, err != 0 ? std::strerror(err) : "the file cannot be created");
        outf.clear();
        return 0;
    }
    if (nRows <= 0 || nCols <= 0) {
        std::printf("\n degenerate image!\n");
        outf.close();
        return 0;
    }

    // A failed write leaves its reason in errno for the report after closing.
    errno = 0;
    const int rowLen = ((3 * nCols + 3) / 4) * 4;
    const int padding = rowLen - 3 * nCols;
    const long imageSize = static_cast<long>(rowLen) * nRows;

    putShort(0x4D42);                                     // 'B', 'M'
    putLong(static_cast<unsigned long>(imageSize + 54));  // file size
    putShort(0);                                          // reserved
    putShort(0);                                          // reserved
    putLong(54);                                          // offset of the pixel data
    putLong(40);                                          // information header size
    putLong(static_cast<unsigned long>(nCols));
    putLong(static_cast<unsigned long>(nRows));
    putShort(1);   // planes
    putShort(24);  // bits per pixel
    putLong(0);    // compression
    putLong(static_cast<unsigned long>(imageSize));
    putLong(0);  // horizontal resolution
    putLong(0);  // vertical resolution
    putLong(0);  // colours used
    putLong(0);  // important colours

    // The pixel bytes go into outf's buffer directly, one at a time. After a
    // byte is refused no more are offered (see putByte).
    std::streambuf* const bytes = outf.rdbuf();
    const auto put = [bytes](unsigned char v) {
        return bytes->sputc(static_cast<char>(v)) != std::char_traits<char>::eof();
    };
    const int rows = nRows, cols = nCols;
    for (int row = 0; row < rows && !outfFailed; ++row) {
        const mRGB* const in = pixel + static_cast<long long>(row) * cols;
        for (int col = 0; col < cols; ++col) {
            const mRGB p = in[col];
            if (!put(p.b) || !put(p.g) || !put(p.r)) {
                outfFailed = true;
                outf.setstate(std::ios::badbit);
                break;
            }
        }
        for (int k = 0; k < padding; ++k)
            putByte(0);
    }
    outf.close();
    // A full disk or a vanished directory must not pass for a written image.
    if (!outf) {
        const int err = errno;
        std::printf(" can't write file!\n");
        explain(fname, err != 0 ? std::strerror(err) : "the image could not be written in full");
        outf.clear();
        return 0;
    }
    return 1;
}

void RGBpixmap::setTexture(unsigned int textureName) const
{
    glBindTexture(GL_TEXTURE_2D, textureName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    // Pixel rows are packed without padding, so any width uploads unskewed
    // only with an alignment of 1; the caller's alignment is put back after.
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, nCols, nRows, 0, GL_RGB, GL_UNSIGNED_BYTE, pixel);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
}

void RGBpixmap::makeCheckerboard()
{
    mRGB* fresh = new (std::nothrow) mRGB[std::size_t{64} * 64];
    if (fresh == nullptr) {
        std::printf("out of memory!");
        return;
    }
    delete[] pixel;
    pixel = fresh;
    nCols = 64;
    nRows = 64;
    for (int i = 0; i < 64; ++i)
        for (int j = 0; j < 64; ++j) {
            const unsigned char c = static_cast<unsigned char>(((i / 8 + j / 8) % 2) * 255);
            pixel[i * 64 + j] = mRGB(c, c, 0);
        }
}
