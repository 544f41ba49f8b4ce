#include "RGBpixmap.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <optional>
#include <streambuf>
#include <system_error>
#include <vector>

#include "Renderer.h"

namespace {
// Every write goes through outf, one byte at a time. The bytes go straight into
// the stream's buffer: a formatted put() per byte, with its sentry, costs
// several times the byte itself.
std::ofstream outf;

// Eight times the default stream buffers, so that a 12 MiB image takes about
// 200 reads or writes of the file rather than 1,500.
constexpr std::streamsize kStreamBufferSize = 1 << 16;
char outfBuffer[kStreamBufferSize];

// The bytes of one image being read, taken one at a time straight from the
// buffer under them: a formatted get() per byte, with its sentry, costs
// several times the byte itself. Each read has its own, so reads never meet.
struct ByteSource {
    std::streambuf& bytes;
    // Set once the bytes have run out: every later byte is 0 without asking
    // again, so a header that promises more than there is costs no reads.
    bool ended = false;
    // Bytes asked for after the end, for the report of a short file.
    long long missing = 0;

    explicit ByteSource(std::streambuf& from) : bytes(from) {}
};

// A byte of in, or 0 once it has ended, so that short input never yields
// undefined values.
unsigned int getByte(ByteSource& in)
{
    if (!in.ended) {
        const std::char_traits<char>::int_type c = in.bytes.sbumpc();
        if (c != std::char_traits<char>::eof())
            return static_cast<unsigned int>(c) & 0xFFu;
        in.ended = true;
    }
    ++in.missing;
    return 0u;
}

unsigned short getShort(ByteSource& in)
{
    const unsigned int lo = getByte(in);
    const unsigned int hi = getByte(in);
    return static_cast<unsigned short>(lo + 256u * hi);
}

unsigned long getLong(ByteSource& in)
{
    const unsigned long b0 = getByte(in);
    const unsigned long b1 = getByte(in);
    const unsigned long b2 = getByte(in);
    const unsigned long b3 = getByte(in);
    return b0 + (b1 << 8) + (b2 << 16) + (b3 << 24);
}

// Bytes in memory read as a stream, without a copy; the reader only takes
// bytes from it and moves to the pixel data, never writes.
class MemoryBytes : public std::streambuf {
public:
    MemoryBytes(const unsigned char* data, std::size_t size)
    {
        char* const begin = const_cast<char*>(reinterpret_cast<const char*>(data));
        setg(begin, begin, begin + size);
    }

protected:
    pos_type seekpos(pos_type pos, std::ios_base::openmode which) override
    {
        const off_type at = off_type(pos);
        if ((which & std::ios_base::in) == 0 || at < 0 || at > egptr() - eback())
            return pos_type(off_type(-1));
        setg(eback(), eback() + at, egptr());
        return pos;
    }
};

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
void explain(BmpReadReport& report, const std::string& fname, const std::string& reason)
{
    report.messages += "korvath: " + fname + ": " + reason + "\n";
}

// The same line, printed at once, for the writer.
void explain(const std::string& fname, const std::string& reason)
{
    std::printf("korvath: %s: %s\n", fname.c_str(), reason.c_str());
    std::fflush(stdout);
}

// What a read found, printed as the reader has always printed it: its messages, then the line
// about a file cut short, whose missing pixels the image shows black.
int printed(int result, const BmpReadReport& report, const std::string& name)
{
    std::string text = report.messages;
    if (result == 1 && report.missingBytes > 0)
        text += shortFileMessage(name, report.missingBytes, true);
    if (!text.empty()) {
        std::fputs(text.c_str(), stdout);
        std::fflush(stdout);
    }
    return result;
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

RGBpixmap::RGBpixmap() : pixel(nullptr), nRows(0), nCols(0) {}

RGBpixmap::~RGBpixmap() { delete[] pixel; }

namespace {
// Reads the image in from into pm: 1 on success, 0 on failure (pm is then
// unchanged). size is how many bytes from holds, when known; name stands for
// them in the messages.
int readBMP(RGBpixmap& pm, std::streambuf& from, std::optional<std::uintmax_t> size, const std::string& name,
            BmpReadReport& report)
{
    ByteSource in(from);
    const bool sizeKnown = size.has_value();
    const std::uintmax_t fileSize = size.value_or(0);

    // The header, field by field. The signature, the size, the bit depth, the
    // compression and where the pixel data starts matter; the rest is not checked.
    const unsigned int signature0 = getByte(in);
    const unsigned int signature1 = getByte(in);
    getLong(in);   // file size
    getShort(in);  // reserved
    getShort(in);  // reserved
    const unsigned long dataOffset = getLong(in);
    getLong(in);  // information header size
    const std::uint32_t width = static_cast<std::uint32_t>(getLong(in));
    const std::uint32_t height = static_cast<std::uint32_t>(getLong(in));
    getShort(in);  // planes
    const unsigned short bitsPerPixel = getShort(in);
    const unsigned long compression = getLong(in);
    for (int i = 0; i < 5; ++i)
        getLong(in);  // image size .. important colours
    // Header bytes the input lacks; those read as 0.
    const long long headerMissing = in.missing;
    // Every BMP file starts with the letters B and M; anything else only looks
    // like a header by chance.
    const bool bmpSignature = signature0 == 'B' && signature1 == 'M';
    const char* const notBmp = "not a BMP file";
    // The line the reader has always printed for another bit depth, which a header cut
    // before its bit depth also reads as.
    const char* const not24Bits = "not a 24 bit/pixelimage!\n";

    // A header cut short holds no image, whatever the bytes it has say: from 29 bytes on
    // they even read as 24 bits per pixel, and the zeros in place of the rest as a data
    // offset of 0 and no compression.
    if (headerMissing > 0) {
        if (bitsPerPixel != 24)
            report.messages += not24Bits;
        const unsigned long long held = static_cast<unsigned long long>(kHeaderBytes - headerMissing);
        explain(report, name,
                held == 0 ? std::string("the file is empty")
                          : "only " + byteCount(held) + ", too short for the " +
                                std::to_string(kHeaderBytes) + "-byte header of a BMP image");
        return 0;
    }
    if (bitsPerPixel != 24) {
        report.messages += not24Bits;
        if (!bmpSignature)
            explain(report, name, notBmp);
        else
            explain(report, name,
                    std::to_string(bitsPerPixel) + " bits per pixel; only 24-bit images are read");
        return 0;
    }
    if (!bmpSignature) {
        explain(report, name, notBmp);
        return 0;
    }
    if (compression != 0) {
        explain(report, name,
                "compressed (compression " + std::to_string(compression) +
                    "); only uncompressed 24-bit images are read");
        return 0;
    }

    // The header's numbers are signed 32-bit in the format. A negative one (a
    // top-down file, or a width that is none) or one too large to hold is refused
    // before anything is allocated; sizes are computed in 64 bits so they cannot wrap.
    const std::int32_t w = static_cast<std::int32_t>(width);
    const std::int32_t h = static_cast<std::int32_t>(height);
    const long long count = static_cast<long long>(w) * static_cast<long long>(h);
    if (w < 0 || h < 0 || w > RGBpixmap::kMaxSide || h > RGBpixmap::kMaxSide ||
        count > RGBpixmap::kMaxPixels) {
        report.messages += "unsupported image size: " + std::to_string(w) + " x " + std::to_string(h) + "\n";
        if (w < 0)
            explain(report, name, "the width is negative (" + std::to_string(w) + ")");
        else if (h < 0)
            explain(report, name, "top-down images are not supported");
        else
            explain(report, name,
                    "images of up to " + std::to_string(RGBpixmap::kMaxSide) + " pixels a side and " +
                        std::to_string(RGBpixmap::kMaxPixels) + " pixels in all are read");
        return 0;
    }
    // An image without pixels would make an empty texture and an empty picture.
    if (count == 0) {
        explain(report, name,
                "the image has no pixels (" + std::to_string(w) + " x " + std::to_string(h) + ")");
        return 0;
    }

    // Tools that write a larger information header put the pixels further on;
    // the data offset says where. Data at byte 54 is read as it always was.
    if (dataOffset != kHeaderBytes) {
        if (dataOffset < kHeaderBytes) {
            explain(report, name,
                    "the pixel data offset " + std::to_string(dataOffset) + " lies inside the " +
                        std::to_string(kHeaderBytes) + "-byte header");
            return 0;
        }
        if (!sizeKnown || dataOffset > fileSize) {
            explain(report, name,
                    "the pixel data offset " + std::to_string(dataOffset) +
                        " lies past the end of the file (" + byteCount(fileSize) + ")");
            return 0;
        }
        if (from.pubseekpos(static_cast<std::streamoff>(dataOffset), std::ios::in) !=
            std::streampos(static_cast<std::streamoff>(dataOffset))) {
            explain(report, name, "cannot reach the pixel data at byte " + std::to_string(dataOffset));
            return 0;
        }
    }

    // Zero-filled, so pixels past the end of short input are black. The image
    // replaces pm's only once it is read: a read that fails part-way (a disk
    // error) leaves pm as it was.
    std::unique_ptr<mRGB[]> fresh(new (std::nothrow) mRGB[static_cast<std::size_t>(count)]);
    if (fresh == nullptr)
        return 0;

    // The rows are read whole, padding included, a block at a time: this loop is
    // nearly all the time of a read. A row that comes short ends the input there:
    // its whole pixels are kept, a pixel cut inside keeps the bytes it has (blue,
    // then green), and the rest of the array is already black, so the rows stop
    // there; the bytes the header promised are then reported.
    const std::uint32_t rowLen = rowLength(width);
    const int cols = w;
    const int rows = h;
    std::vector<unsigned char> bytes(rowLen);
    int row = 0;
    for (; row < rows && !in.ended; ++row) {
        mRGB* const out = fresh.get() + static_cast<long long>(row) * cols;
        const std::streamsize got = from.sgetn(reinterpret_cast<char*>(bytes.data()), rowLen);
        const long long held = got > 0 ? static_cast<long long>(got) : 0;
        const int whole = static_cast<int>(std::min<long long>(cols, held / 3));
        const unsigned char* in3 = bytes.data();
        for (int col = 0; col < whole; ++col, in3 += 3)
            out[col] = mRGB(in3[2], in3[1], in3[0]);
        if (held < static_cast<long long>(rowLen)) {
            if (whole < cols) {
                const long long taken = held - 3LL * whole;
                out[whole] = mRGB(0, taken > 1 ? in3[1] : static_cast<unsigned char>(0),
                                  taken > 0 ? in3[0] : static_cast<unsigned char>(0));
            }
            in.ended = true;
            in.missing += static_cast<long long>(rowLen) - held;
        }
    }
    // Missing: the bytes asked for after the end, and those of the rows never begun.
    const long long missing = in.missing + static_cast<long long>(rowLen) * (rows - row);
    delete[] pm.pixel;
    pm.pixel = fresh.release();
    pm.nRows = rows;
    pm.nCols = cols;
    report.missingBytes = missing;
    return 1;
}
}  // namespace

std::string shortFileMessage(const std::string& name, long long missing, bool blackened)
{
    return " file too short: " + name + " lacks " + std::to_string(missing) + " bytes" +
           (blackened ? "; the missing pixels are black" : "") + "\n";
}

int RGBpixmap::readBMPFile(std::string fname)
{
    BmpReadReport report;
    const int result = readBMPFile(fname, report);
    return printed(result, report, fname);
}

int RGBpixmap::readBMPFile(const std::string& fname, BmpReadReport& report)
{
    report = BmpReadReport();
    // The type is checked before the file is opened: opening a named pipe
    // waits for a writer, and reading a device may never end.
    std::string reason = notARegularFile(fname);
    // Eight times the default stream buffer, so that a 12 MiB image takes about
    // 200 reads of the file rather than 1,500. It must outlive the stream.
    std::unique_ptr<char[]> buffer;
    std::ifstream file;
    if (reason.empty()) {
        buffer.reset(new (std::nothrow) char[kStreamBufferSize]);
        if (buffer != nullptr)
            file.rdbuf()->pubsetbuf(buffer.get(), kStreamBufferSize);
        errno = 0;
        file.open(fname.c_str(), std::ios::in | std::ios::binary);
        if (!file)
            reason = errno != 0 ? std::strerror(errno) : "the file cannot be opened";
    }
    if (!reason.empty()) {
        report.messages += " can't open file: " + fname + "\n";
        explain(report, fname, reason);
        return 0;
    }
    std::error_code sizeError;
    const std::uintmax_t fileSize = std::filesystem::file_size(fname, sizeError);
    // A read that fails (a failing disk, a lost network file system) makes the
    // file stream throw, whatever its exception mask: the reader takes its bytes
    // from the buffer directly. The image is then left as it was.
    try {
        return readBMP(*this, *file.rdbuf(),
                       sizeError ? std::nullopt : std::optional<std::uintmax_t>(fileSize), fname, report);
    } catch (const std::ios_base::failure& failure) {
        const std::error_code& code = failure.code();
        const bool fromSystem =
            code.category() == std::generic_category() || code.category() == std::system_category();
        explain(report, fname,
                fromSystem && code.value() != 0 ? std::strerror(code.value()) : "the file cannot be read");
        return 0;
    }
}

int RGBpixmap::readBMPBytes(const unsigned char* data, std::size_t size, const std::string& name)
{
    MemoryBytes bytes(data, size);
    BmpReadReport report;
    return printed(readBMP(*this, bytes, size, name, report), report, name);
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

void RGBpixmap::setTexture(unsigned int textureName) const
{
    renderer().uploadImage(static_cast<int>(textureName), *this);
}
