// The 24-bit BMP reader and writer of RGBpixmap, and the procedural checkerboard.
// Fixture files are assembled byte by byte here, little-endian, in a temporary
// directory of each test. Row 0 of a pixmap is the first row stored in the file.

#include "RGBpixmap.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "PixmapImage.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

void putLE(Bytes& out, std::uint32_t v, int size)
{
    for (int i = 0; i < size; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

std::uint32_t getLE(const Bytes& in, std::size_t offset, int size)
{
    std::uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = (v << 8) | in.at(offset + static_cast<std::size_t>(i));
    return v;
}

std::uint32_t rowLength(std::uint32_t width) { return (3 * width + 3) / 4 * 4; }

// The fields of a 54-byte header; defaults describe a valid 24-bit file.
struct Header {
    char sig0 = 'B', sig1 = 'M';
    std::uint32_t width = 1, height = 1;
    std::uint16_t bitsPerPixel = 24;
    std::uint32_t dataOffset = 54, infoSize = 40, compression = 0;
    bool sizesFromDimensions = true;  // file size and image size computed, else 0
};

Bytes headerBytes(const Header& h)
{
    const std::uint32_t image = h.sizesFromDimensions ? rowLength(h.width) * h.height : 0;
    Bytes out;
    out.push_back(static_cast<std::uint8_t>(h.sig0));
    out.push_back(static_cast<std::uint8_t>(h.sig1));
    putLE(out, h.sizesFromDimensions ? image + 54 : 0, 4);
    putLE(out, 0, 2);
    putLE(out, 0, 2);
    putLE(out, h.dataOffset, 4);
    putLE(out, h.infoSize, 4);
    putLE(out, h.width, 4);
    putLE(out, h.height, 4);
    putLE(out, 1, 2);
    putLE(out, h.bitsPerPixel, 2);
    putLE(out, h.compression, 4);
    putLE(out, image, 4);
    for (int i = 0; i < 4; ++i)
        putLE(out, 0, 4);
    return out;
}

// A distinct colour for every position, so that swapped channels, rows or
// columns all show.
mRGB patternPixel(int row, int col)
{
    return mRGB(static_cast<unsigned char>(17 + 40 * row + 3 * col),
                static_cast<unsigned char>(200 - 7 * col + row),
                static_cast<unsigned char>(90 + 11 * row + 29 * col));
}

// Pixel rows as a file stores them: b, g, r per pixel, then padding bytes.
Bytes pixelRows(int width, int height, std::uint8_t padByte = 0)
{
    Bytes out;
    const std::uint32_t padding =
        rowLength(static_cast<std::uint32_t>(width)) - 3u * static_cast<std::uint32_t>(width);
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            const mRGB p = patternPixel(row, col);
            out.insert(out.end(), {p.b, p.g, p.r});
        }
        out.insert(out.end(), padding, padByte);
    }
    return out;
}

Bytes concat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Replaces the pixmap's image by the pattern; the pixmap owns the new array.
void fillPattern(RGBpixmap& pm, int rows, int cols) { replaceImage(pm, rows, cols, patternPixel); }

bool samePixel(const mRGB& a, const mRGB& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// Everything a refused read must leave as it was.
struct Snapshot {
    const mRGB* pixel;
    int nRows, nCols;
    std::vector<mRGB> pixels;

    explicit Snapshot(const RGBpixmap& pm) : pixel(pm.pixel), nRows(pm.nRows), nCols(pm.nCols)
    {
        if (pm.pixel != nullptr)
            pixels.assign(pm.pixel, pm.pixel + static_cast<std::size_t>(pm.nRows) * pm.nCols);
    }

    void expectUnchanged(const RGBpixmap& pm) const
    {
        EXPECT_EQ(pm.pixel, pixel);
        EXPECT_EQ(pm.nRows, nRows);
        EXPECT_EQ(pm.nCols, nCols);
        for (std::size_t k = 0; k < pixels.size(); ++k)
            ASSERT_TRUE(samePixel(pm.pixel[k], pixels[k])) << "pixel " << k;
    }
};

void expectPattern(const RGBpixmap& pm, int rows, int cols)
{
    ASSERT_EQ(pm.nRows, rows);
    ASSERT_EQ(pm.nCols, cols);
    ASSERT_NE(pm.pixel, nullptr);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j)
            ASSERT_TRUE(samePixel(pm.at(i, j), patternPixel(i, j))) << "row " << i << ", column " << j;
}

// Captures standard output for its lifetime; released even when the code under
// test throws, so that one failing case cannot break the captures after it.
class StdoutCapture {
public:
    StdoutCapture() { testing::internal::CaptureStdout(); }
    ~StdoutCapture()
    {
        if (!taken)
            testing::internal::GetCapturedStdout();
    }
    std::string take()
    {
        taken = true;
        return testing::internal::GetCapturedStdout();
    }

private:
    bool taken = false;
};

class BmpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "korvath_bmp_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }

    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    std::string path(const std::string& name) const { return (dir / name).string(); }

    std::string writeFixture(const std::string& name, const Bytes& bytes) const
    {
        std::ofstream out(path(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        EXPECT_TRUE(out.good());
        return path(name);
    }

    static Bytes readAll(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    fs::path dir;
};

// ---------------------------------------------------------------- writing

TEST_F(BmpTest, WrittenRowsArePaddedToFourBytes)
{
    struct Case {
        int width;
        std::uint32_t rowLength, padding;
    };
    const Case cases[] = {{1, 4, 1}, {2, 8, 2}, {3, 12, 3}, {4, 12, 0}, {5, 16, 1}, {64, 192, 0}};
    const int height = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE("width " + std::to_string(c.width));
        RGBpixmap pm;
        fillPattern(pm, height, c.width);
        const std::string file = path("w" + std::to_string(c.width) + ".bmp");
        ASSERT_EQ(pm.writeBMPFile(file), 1);

        const Bytes bytes = readAll(file);
        ASSERT_EQ(bytes.size(), 54 + c.rowLength * height);
        EXPECT_EQ(getLE(bytes, 2, 4), 54 + c.rowLength * height);  // file size
        EXPECT_EQ(getLE(bytes, 18, 4), static_cast<std::uint32_t>(c.width));
        EXPECT_EQ(getLE(bytes, 22, 4), static_cast<std::uint32_t>(height));
        EXPECT_EQ(getLE(bytes, 34, 4), c.rowLength * height);  // image size
        for (int row = 0; row < height; ++row) {
            const std::size_t start = 54 + row * c.rowLength;
            // The first pixel of each row, blue first; the bottom row is stored first.
            const mRGB first = patternPixel(row, 0);
            EXPECT_EQ(bytes[start], first.b);
            EXPECT_EQ(bytes[start + 1], first.g);
            EXPECT_EQ(bytes[start + 2], first.r);
            for (std::uint32_t k = 0; k < c.padding; ++k)
                EXPECT_EQ(bytes[start + 3 * c.width + k], 0) << "padding byte " << k << " of row " << row;
        }
    }
}

TEST_F(BmpTest, OnePixelImageIsA58ByteFile)
{
    RGBpixmap pm;
    fillPattern(pm, 1, 1);
    pm.pixel[0] = mRGB(10, 20, 30);
    const std::string file = path("one.bmp");
    ASSERT_EQ(pm.writeBMPFile(file), 1);

    Header h;
    const Bytes expected = concat(headerBytes(h), {30, 20, 10, 0});
    const Bytes actual = readAll(file);
    ASSERT_EQ(actual.size(), 58u);
    EXPECT_EQ(getLE(actual, 2, 4), 58u);
    EXPECT_EQ(getLE(actual, 34, 4), 4u);
    EXPECT_EQ(actual, expected);
}

TEST_F(BmpTest, WriteThenReadGivesTheSameImage)
{
    struct Case {
        int rows, cols;
    };
    const Case cases[] = {{1, 1}, {3, 2}, {3, 3}, {7, 5}, {1, 13}, {2, 64}, {64, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cols) + " x " + std::to_string(c.rows));
        RGBpixmap out;
        fillPattern(out, c.rows, c.cols);
        const std::string file = path("round.bmp");
        ASSERT_EQ(out.writeBMPFile(file), 1);
        RGBpixmap in;
        ASSERT_EQ(in.readBMPFile(file), 1);
        expectPattern(in, c.rows, c.cols);
    }
}

TEST_F(BmpTest, DegenerateImageIsNotWrittenButLeavesAnEmptyFile)
{
    struct Case {
        const char* name;
        int rows, cols;
    };
    const Case cases[] = {{"empty", 0, 0}, {"no rows", 0, 5}, {"no columns", 4, 0}, {"negative", -1, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RGBpixmap pm;
        pm.nRows = c.rows;
        pm.nCols = c.cols;
        const std::string file = path(std::string(c.name) + ".bmp");
        StdoutCapture out;
        const int result = pm.writeBMPFile(file);
        EXPECT_EQ(out.take(), "\n degenerate image!\n");
        EXPECT_EQ(result, 0);
        ASSERT_TRUE(fs::exists(file));
        EXPECT_EQ(fs::file_size(file), 0u);
    }
}

TEST_F(BmpTest, WriteIntoAMissingDirectoryFails)
{
    RGBpixmap pm;
    pm.makeCheckerboard();
    StdoutCapture out;
    const int result = pm.writeBMPFile(path("no_such_directory/out.bmp"));
    EXPECT_EQ(out.take(), " can't open file!\nkorvath: " + path("no_such_directory/out.bmp") +
                              ": No such file or directory\n");
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(fs::exists(dir / "no_such_directory"));
}

// A disk that fills up while the pixel rows go out must not pass for a written image.
TEST_F(BmpTest, WriteToAFullDiskFails)
{
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full on this system";
    RGBpixmap pm;
    fillPattern(pm, 256, 256);  // larger than the stream's buffer, so a write fails mid-image
    StdoutCapture out;
    const int result = pm.writeBMPFile("/dev/full");
    EXPECT_EQ(out.take(), " can't write file!\nkorvath: /dev/full: No space left on device\n");
    EXPECT_EQ(result, 0);
}

// ---------------------------------------------------------------- reading

TEST_F(BmpTest, MissingFileIsReportedByName)
{
    RGBpixmap pm;
    pm.makeCheckerboard();
    const Snapshot before(pm);
    const std::string file = path("absent.bmp");
    StdoutCapture out;
    const int result = pm.readBMPFile(file);
    EXPECT_EQ(out.take(),
              " can't open file: " + file + "\nkorvath: " + file + ": No such file or directory\n");
    EXPECT_EQ(result, 0);
    before.expectUnchanged(pm);
}

TEST_F(BmpTest, DirectoryIsReportedLikeAMissingFile)
{
    const std::string name = path("folder.bmp");
    ASSERT_TRUE(fs::create_directory(name));
    RGBpixmap pm;
    pm.makeCheckerboard();
    const Snapshot before(pm);
    StdoutCapture out;
    const int result = pm.readBMPFile(name);
    EXPECT_EQ(out.take(),
              " can't open file: " + name + "\nkorvath: " + name + ": a folder, not an image file\n");
    EXPECT_EQ(result, 0);
    before.expectUnchanged(pm);
}

TEST_F(BmpTest, OtherBitDepthsAreRefusedAndLeaveTheImage)
{
    for (const std::uint16_t bits : {1, 8, 16, 32}) {
        SCOPED_TRACE("bits per pixel " + std::to_string(bits));
        Header h;
        h.width = 4;
        h.height = 2;
        h.bitsPerPixel = bits;
        const std::string file = writeFixture("depth.bmp", concat(headerBytes(h), Bytes(4 * 4 * 2, 0x55)));
        RGBpixmap pm;
        fillPattern(pm, 3, 5);
        const Snapshot before(pm);
        StdoutCapture out;
        const int result = pm.readBMPFile(file);
        EXPECT_EQ(out.take(), "not a 24 bit/pixelimage!\nkorvath: " + file + ": " + std::to_string(bits) +
                                  " bits per pixel; only 24-bit images are read\n");
        EXPECT_EQ(result, 0);
        before.expectUnchanged(pm);
    }
}

// Besides the signature and the width, the height, the bit depth, the compression and the
// data offset (below), no header field matters.
TEST_F(BmpTest, UncheckedHeaderFieldsDoNotMatter)
{
    struct Case {
        const char* name;
        Header header;
    };
    std::vector<Case> cases(3);
    cases[0].name = "valid";
    cases[1].name = "information header size 12";
    cases[1].header.infoSize = 12;
    cases[2].name = "file and image size 0";
    cases[2].header.sizesFromDimensions = false;
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.header.width = 3;
        c.header.height = 2;
        const std::string file = writeFixture("fields.bmp", concat(headerBytes(c.header), pixelRows(3, 2)));
        RGBpixmap pm;
        ASSERT_EQ(pm.readBMPFile(file), 1);
        expectPattern(pm, 2, 3);
    }
}

// A file that does not start with B and M is not a BMP file, however well the rest would
// read; when its bit depth is not 24 either, the line about the depth stays first.
TEST_F(BmpTest, FileWithoutTheBmSignatureIsRefused)
{
    struct Case {
        const char* name;
        Bytes bytes;
        std::string firstLine;  // the line printed before the reason, if any
    };
    const auto withSignature = [](char a, char b) {
        Header h;
        h.sig0 = a;
        h.sig1 = b;
        h.width = 3;
        h.height = 2;
        return concat(headerBytes(h), pixelRows(3, 2));
    };
    // Text, whose bit-depth bytes "on" read as 28271.
    const std::string text = "This is a plain text file, long enough for a header (28 bytes in).\n..";
    const Case cases[] = {
        {"24-bit header signed XY", withSignature('X', 'Y'), ""},
        {"24-bit header signed XX", withSignature('X', 'X'), ""},
        {"24-bit header signed MB", withSignature('M', 'B'), ""},
        {"24-bit header signed bm", withSignature('b', 'm'), ""},
        {"text", Bytes(text.begin(), text.end()), "not a 24 bit/pixelimage!\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = writeFixture("not.bmp", c.bytes);
        RGBpixmap pm;
        fillPattern(pm, 2, 5);
        const Snapshot before(pm);
        StdoutCapture out;
        EXPECT_EQ(pm.readBMPFile(file), 0);
        EXPECT_EQ(out.take(), c.firstLine + "korvath: " + file + ": not a BMP file\n");
        before.expectUnchanged(pm);
    }
}

// An image of no pixels would make an empty texture; it is refused with a line saying so.
TEST_F(BmpTest, ImageWithoutPixelsIsRefused)
{
    struct Case {
        std::uint32_t width, height;
        std::string reason;
    };
    const Case cases[] = {{0, 0, "the image has no pixels (0 x 0)"},
                          {0, 5, "the image has no pixels (0 x 5)"},
                          {7, 0, "the image has no pixels (7 x 0)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        Header h;
        h.width = c.width;
        h.height = c.height;
        const std::string file = writeFixture("empty.bmp", concat(headerBytes(h), pixelRows(2, 2)));
        RGBpixmap pm;
        fillPattern(pm, 2, 5);
        const Snapshot before(pm);
        StdoutCapture out;
        EXPECT_EQ(pm.readBMPFile(file), 0);
        EXPECT_EQ(out.take(), "korvath: " + file + ": " + c.reason + "\n");
        before.expectUnchanged(pm);
    }
}

#ifdef __linux__
// A read that fails part-way (a failing disk, a lost network file system) is reported with
// the system's reason and leaves the image as it was; the stream's exception must not end the
// program. Reading a process's own memory from offset 0 fails so, every time.
TEST_F(BmpTest, ReadErrorIsReportedAndLeavesTheImage)
{
    const std::string file = path("failing.bmp");
    fs::create_symlink("/proc/self/mem", file);
    RGBpixmap pm;
    fillPattern(pm, 2, 5);
    const Snapshot before(pm);
    StdoutCapture out;
    int result = -1;
    EXPECT_NO_THROW(result = pm.readBMPFile(file));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(out.take(), "korvath: " + file + ": Input/output error\n");
    before.expectUnchanged(pm);
}
#endif

// Tools that write a larger information header put the pixel data further on; the data
// offset says where, and bytes between the header and the data are passed over.
TEST_F(BmpTest, PixelDataIsReadFromTheDataOffset)
{
    struct Case {
        const char* name;
        std::uint32_t dataOffset;
        std::uint32_t infoSize;
    };
    const Case cases[] = {
        {"54, the usual header", 54, 40},
        {"138, a version-5 information header", 138, 124},
        {"122, a version-4 information header", 122, 108},
        {"1078, a palette's room left before the data", 1078, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Header h;
        h.width = 3;
        h.height = 2;
        h.dataOffset = c.dataOffset;
        h.infoSize = c.infoSize;
        // What lies between the header and the data must not show as pixels.
        const Bytes gap(c.dataOffset - 54, 0xAB);
        const std::string file =
            writeFixture("offset.bmp", concat(concat(headerBytes(h), gap), pixelRows(3, 2)));
        RGBpixmap pm;
        StdoutCapture out;
        ASSERT_EQ(pm.readBMPFile(file), 1);
        EXPECT_EQ(out.take(), "");
        expectPattern(pm, 2, 3);
    }
}

// A data offset that cannot be right, and compressed pixel data, are refused with a line
// naming the file and the reason; the pixmap keeps its image.
TEST_F(BmpTest, ImpossibleDataOffsetsAndCompressionAreRefused)
{
    struct Case {
        const char* name;
        std::uint32_t dataOffset;
        std::uint32_t compression;
        std::string reason;
    };
    const std::size_t fileSize = 54 + 12 * 2;
    const Case cases[] = {
        {"data offset past the end", 1078, 0,
         "the pixel data offset 1078 lies past the end of the file (" + std::to_string(fileSize) + " bytes)"},
        {"data offset just past the end", fileSize + 1, 0,
         "the pixel data offset " + std::to_string(fileSize + 1) + " lies past the end of the file (" +
             std::to_string(fileSize) + " bytes)"},
        {"data offset 0", 0, 0, "the pixel data offset 0 lies inside the 54-byte header"},
        {"data offset inside the header", 40, 0, "the pixel data offset 40 lies inside the 54-byte header"},
        {"run-length encoded", 54, 1, "compressed (compression 1); only uncompressed 24-bit images are read"},
        {"bit fields", 54, 3, "compressed (compression 3); only uncompressed 24-bit images are read"},
        {"JPEG inside", 54, 4, "compressed (compression 4); only uncompressed 24-bit images are read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Header h;
        h.width = 3;
        h.height = 2;
        h.dataOffset = c.dataOffset;
        h.compression = c.compression;
        const std::string file = writeFixture("refused.bmp", concat(headerBytes(h), pixelRows(3, 2)));
        ASSERT_EQ(fs::file_size(file), fileSize);
        RGBpixmap pm;
        fillPattern(pm, 2, 5);
        const Snapshot before(pm);
        StdoutCapture out;
        EXPECT_EQ(pm.readBMPFile(file), 0);
        EXPECT_EQ(out.take(), "korvath: " + file + ": " + c.reason + "\n");
        before.expectUnchanged(pm);
    }
}

// A data offset at the very end leaves no pixel data: read as a short file.
TEST_F(BmpTest, DataOffsetAtTheEndIsAShortFile)
{
    Header h;
    h.width = 2;
    h.height = 2;
    h.dataOffset = 60;
    const std::string file = writeFixture("end.bmp", concat(headerBytes(h), Bytes(6, 0x11)));
    RGBpixmap pm;
    StdoutCapture out;
    ASSERT_EQ(pm.readBMPFile(file), 1);
    EXPECT_EQ(out.take(), " file too short: " + file + " lacks 16 bytes; the missing pixels are black\n");
    ASSERT_EQ(pm.nRows, 2);
    ASSERT_EQ(pm.nCols, 2);
    for (int k = 0; k < 4; ++k)
        EXPECT_TRUE(samePixel(pm.pixel[k], mRGB())) << "pixel " << k;
}

// Every refusal keeps its line as it always was, and where that line lacks the file's name or
// the reason, one more line gives both. A named pipe or a device is never opened: the read
// would wait for a writer, or never end.
TEST_F(BmpTest, RefusalsNameTheFileAndTheReason)
{
    const std::string empty = writeFixture("empty.bmp", {});
    const std::string oneByte = writeFixture("one.bmp", {'B'});
    const std::string headerCut = writeFixture("cut.bmp", Bytes{'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0});
    Header huge;
    huge.width = 100000;
    huge.height = 100000;
    huge.sizesFromDimensions = false;
    const std::string hugeFile = writeFixture("huge.bmp", concat(headerBytes(huge), pixelRows(2, 2)));

    struct Case {
        std::string name;
        std::string file;
        std::string firstLine;  // the line the reader has always printed, if any
        std::string reason;
    };
    std::vector<Case> cases = {
        {"an empty file", empty, "not a 24 bit/pixelimage!", "the file is empty"},
        {"a 1-byte file", oneByte, "not a 24 bit/pixelimage!",
         "only 1 byte, too short for the 54-byte header of a BMP image"},
        {"a 10-byte file", headerCut, "not a 24 bit/pixelimage!",
         "only 10 bytes, too short for the 54-byte header of a BMP image"},
        {"a huge header", hugeFile, "unsupported image size: 100000 x 100000",
         "images of up to 16384 pixels a side and 16777216 pixels in all are read"},
    };
#ifndef _WIN32
    // Named pipes, devices, folders and permissions as POSIX systems have them.
    const std::string fifo = path("pipe.bmp");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    cases.push_back({"a named pipe", fifo, " can't open file: " + fifo, "a named pipe, not an image file"});
    cases.push_back({"a device", "/dev/zero", " can't open file: /dev/zero", "a device, not an image file"});
    cases.push_back({"under a regular file", empty + "/x.bmp", " can't open file: " + empty + "/x.bmp",
                     "Not a directory"});
    // Root reads any file, whatever its permissions.
    if (geteuid() != 0) {
        const std::string locked = writeFixture("locked.bmp", concat(headerBytes(Header{}), pixelRows(1, 1)));
        fs::permissions(locked, fs::perms::none);
        cases.push_back(
            {"no permission to read", locked, " can't open file: " + locked, "Permission denied"});
    }
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RGBpixmap pm;
        pm.makeCheckerboard();
        const Snapshot before(pm);
        StdoutCapture out;
        EXPECT_EQ(pm.readBMPFile(c.file), 0);
        EXPECT_EQ(out.take(), c.firstLine + "\nkorvath: " + c.file + ": " + c.reason + "\n");
        before.expectUnchanged(pm);
    }
}

// Each row is stored in a whole number of 4-byte words. The rows are built here with their
// stored length written out, not computed as the reader computes it.
TEST_F(BmpTest, PaddingBytesAreSkippedWhateverTheyHold)
{
    struct Case {
        int width;
        std::size_t rowBytes;  // 3 bytes a pixel, padded to a multiple of 4
    };
    const Case cases[] = {{1, 4}, {2, 8}, {3, 12}, {4, 12}, {5, 16}, {8, 24}};
    const int height = 4;
    for (const Case& c : cases) {
        for (const std::uint8_t pad : {std::uint8_t{' '}, std::uint8_t{0xFF}}) {
            SCOPED_TRACE("width " + std::to_string(c.width) + ", padding byte " + std::to_string(pad));
            Header h;
            h.width = static_cast<std::uint32_t>(c.width);
            h.height = height;
            Bytes bytes = headerBytes(h);
            for (int row = 0; row < height; ++row) {
                const std::size_t rowStart = bytes.size();
                for (int col = 0; col < c.width; ++col) {
                    const mRGB p = patternPixel(row, col);
                    bytes.insert(bytes.end(), {p.b, p.g, p.r});
                }
                bytes.resize(rowStart + c.rowBytes, pad);
            }
            ASSERT_EQ(bytes.size(), 54 + c.rowBytes * height);
            const std::string file = writeFixture("pad.bmp", bytes);
            RGBpixmap pm;
            StdoutCapture out;
            ASSERT_EQ(pm.readBMPFile(file), 1);
            // Skipping too few or too many bytes would also leave the file short or long.
            EXPECT_EQ(out.take(), "");
            expectPattern(pm, height, c.width);
        }
    }
}

// Sizes that cannot be read are refused before anything is allocated (an attempt at the
// huge ones would abort under the address sanitizer, or replace the image). A top-down file
// stores a negative height, and a negative width is no width at all; each is refused with a
// line that says so, not with the size limits.
TEST_F(BmpTest, ImpossibleDimensionsAreRefused)
{
    const std::string limits = "images of up to 16384 pixels a side and 16777216 pixels in all are read";
    const std::string topDown = "top-down images are not supported";
    struct Case {
        const char* name;
        std::uint32_t width, height;  // the raw header fields
        std::string sizeLine;         // the size as the first line prints it
        std::string reason;
    };
    const Case cases[] = {
        {"negative height", 2, static_cast<std::uint32_t>(-2), "2 x -2", topDown},
        {"most negative height", 1, 0x80000000u, "1 x -2147483648", topDown},
        {"negative width", static_cast<std::uint32_t>(-2), 2, "-2 x 2", "the width is negative (-2)"},
        {"negative width, no rows", static_cast<std::uint32_t>(-2), 0, "-2 x 0",
         "the width is negative (-2)"},
        {"most negative width", 0x80000000u, 1, "-2147483648 x 1", "the width is negative (-2147483648)"},
        {"both negative", 0xFFFFFFFFu, 0xFFFFFFFFu, "-1 x -1", "the width is negative (-1)"},
        {"100000 x 100000", 100000, 100000, "100000 x 100000", limits},
        {"widest", 0x7FFFFFFF, 1, "2147483647 x 1", limits},
        {"tallest", 1, 0x7FFFFFFF, "1 x 2147483647", limits},
        {"both largest", 0x7FFFFFFF, 0x7FFFFFFF, "2147483647 x 2147483647", limits},
        {"product overflows 32 bits", 65536, 65537, "65536 x 65537", limits},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Header h;
        h.width = c.width;
        h.height = c.height;
        h.sizesFromDimensions = false;
        const std::string file = writeFixture("refused.bmp", concat(headerBytes(h), pixelRows(2, 2)));
        RGBpixmap pm;
        fillPattern(pm, 2, 3);
        const Snapshot before(pm);
        StdoutCapture out;
        EXPECT_EQ(pm.readBMPFile(file), 0);
        EXPECT_EQ(out.take(),
                  "unsupported image size: " + c.sizeLine + "\nkorvath: " + file + ": " + c.reason + "\n");
        before.expectUnchanged(pm);
    }
}

TEST_F(BmpTest, ShortFileGivesBlackPixelsBeyondItsEnd)
{
    struct Case {
        const char* name;
        std::size_t dataBytes;  // of the 3 rows of 12 bytes the header promises
        int wholePixels;        // pixels completely in the file, in array order
        bool partialPixel;      // the file ends inside the pixel after them
    };
    const Case cases[] = {{"no pixel data", 0, 0, false},
                          {"one row and a half", 12 + 6, 5, false},
                          {"ends inside a pixel", 12 + 4, 4, true},
                          {"ends inside the last padding", 12 + 12 + 9 + 1, 9, false}};
    const int width = 3, height = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Header h;
        h.width = width;
        h.height = height;
        Bytes rows = pixelRows(width, height);
        rows.resize(c.dataBytes);
        const std::string file = writeFixture("short.bmp", concat(headerBytes(h), rows));
        RGBpixmap pm;
        ASSERT_EQ(pm.readBMPFile(file), 1);
        ASSERT_EQ(pm.nRows, height);
        ASSERT_EQ(pm.nCols, width);
        for (int k = 0; k < width * height; ++k) {
            const mRGB& p = pm.pixel[k];
            if (k < c.wholePixels) {
                EXPECT_TRUE(samePixel(p, patternPixel(k / width, k % width))) << "pixel " << k;
            } else if (k > c.wholePixels || !c.partialPixel) {
                EXPECT_TRUE(samePixel(p, mRGB())) << "pixel " << k;
            }
        }
    }
}

// One line names a file that ends before the data its header promises, with
// the number of bytes missing; a complete file, or one with bytes to spare, reads quietly.
TEST_F(BmpTest, ShortFileIsReportedWithTheBytesMissing)
{
    struct Case {
        const char* name;
        std::uint32_t width, height;
        std::size_t fileBytes;  // the file cut to this length, header included
        long long missing;      // bytes reported missing, 0 for no report
    };
    const Case cases[] = {{"complete", 3, 3, 54 + 36, 0},
                          {"one byte short", 3, 3, 54 + 35, 1},
                          {"header only", 3, 3, 54, 36},
                          {"largest image, header only", 16384, 1024, 54, 16384LL * 3 * 1024}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Header h;
        h.width = c.width;
        h.height = c.height;
        Bytes bytes = concat(headerBytes(h), pixelRows(static_cast<int>(std::min(c.width, 4u)), 3));
        bytes.resize(c.fileBytes);
        const std::string file = writeFixture("cut.bmp", bytes);
        RGBpixmap pm;
        StdoutCapture out;
        const int result = pm.readBMPFile(file);
        const std::string expected = c.missing == 0 ? std::string()
                                                    : " file too short: " + file + " lacks " +
                                                          std::to_string(c.missing) +
                                                          " bytes; the missing pixels are black\n";
        EXPECT_EQ(out.take(), expected);
        EXPECT_EQ(result, 1);
        ASSERT_EQ(pm.nCols, static_cast<int>(c.width));
        ASSERT_EQ(pm.nRows, static_cast<int>(c.height));
        const long long count = static_cast<long long>(pm.nRows) * pm.nCols;
        // With a whole row missing, the last pixel is one the file never held.
        if (count > 0 && c.missing >= rowLength(c.width)) {
            EXPECT_TRUE(samePixel(pm.pixel[count - 1], mRGB())) << "the last pixel is black";
        }
    }
}

// A file that ends anywhere inside the 54-byte header is refused with the bytes it holds,
// whether or not the bytes it still has read as 24 bits per pixel (they do from 29 bytes on);
// the line the reader has always printed for another bit depth comes first where the cut
// leaves the depth short of 24.
TEST_F(BmpTest, FileCutInsideTheHeaderIsRefused)
{
    Header h;
    h.width = 3;
    h.height = 3;
    const Bytes whole = concat(headerBytes(h), pixelRows(3, 3));
    for (std::size_t length = 1; length < 54; ++length) {
        SCOPED_TRACE("cut to " + std::to_string(length) + " bytes");
        const std::string file = writeFixture("cut.bmp", Bytes(whole.begin(), whole.begin() + length));
        RGBpixmap pm;
        fillPattern(pm, 2, 5);
        const Snapshot before(pm);
        StdoutCapture out;
        EXPECT_EQ(pm.readBMPFile(file), 0);
        const std::string held = std::to_string(length) + (length == 1 ? " byte" : " bytes");
        EXPECT_EQ(out.take(), std::string(length <= 28 ? "not a 24 bit/pixelimage!\n" : "") +
                                  "korvath: " + file + ": only " + held +
                                  ", too short for the 54-byte header of a BMP image\n");
        before.expectUnchanged(pm);
    }
}

TEST_F(BmpTest, ReadingAgainReplacesTheImage)
{
    Header big;
    big.width = 5;
    big.height = 4;
    Header small;
    small.width = 2;
    small.height = 1;
    const std::string bigFile = writeFixture("big.bmp", concat(headerBytes(big), pixelRows(5, 4)));
    const std::string smallFile = writeFixture("small.bmp", concat(headerBytes(small), pixelRows(2, 1)));

    RGBpixmap pm;
    ASSERT_EQ(pm.readBMPFile(bigFile), 1);
    expectPattern(pm, 4, 5);
    ASSERT_EQ(pm.readBMPFile(smallFile), 1);
    expectPattern(pm, 1, 2);
    pm.makeCheckerboard();
    EXPECT_EQ(pm.nRows, 64);
    ASSERT_EQ(pm.readBMPFile(bigFile), 1);
    expectPattern(pm, 4, 5);
}

// ---------------------------------------------------------------- reading bytes in memory

// Everything a read leaves behind: its result, its messages and the image.
struct ReadOutcome {
    int result;
    std::string output;
    int nRows, nCols;
    std::vector<mRGB> pixels;
};

template <typename Read>
ReadOutcome readOutcome(Read read)
{
    RGBpixmap pm;
    fillPattern(pm, 2, 3);  // what a refused read must leave
    StdoutCapture out;
    const int result = read(pm);
    ReadOutcome o{result, out.take(), pm.nRows, pm.nCols, {}};
    o.pixels.assign(pm.pixel, pm.pixel + static_cast<std::size_t>(pm.nRows) * pm.nCols);
    return o;
}

// The fuzz target's starting corpus holds every way a header is refused,
// files cut anywhere and pixel data at other offsets; with the shipped
// images, each must read from memory exactly as from its file, messages
// included when the bytes go by the file's name.
TEST(BmpBytes, ReadLikeTheirFile)
{
    std::vector<fs::path> files;
    for (const fs::directory_entry& e : fs::directory_iterator(KORVATH_FUZZ_CORPUS_DIR))
        files.push_back(e.path());
    ASSERT_FALSE(files.empty()) << "no files in " << KORVATH_FUZZ_CORPUS_DIR;
    std::sort(files.begin(), files.end());
    for (const char* name : {"mandrill.bmp", "sun.bmp", "earth.bmp", "moon.bmp", "draw.bmp", "icecream.bmp"})
        files.push_back(fs::path(KORVATH_TEXTURE_DIR) / name);

    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        std::ifstream in(file, std::ios::binary);
        const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const ReadOutcome fromFile =
            readOutcome([&](RGBpixmap& pm) { return pm.readBMPFile(file.string()); });
        const ReadOutcome fromBytes = readOutcome(
            [&](RGBpixmap& pm) { return pm.readBMPBytes(bytes.data(), bytes.size(), file.string()); });
        EXPECT_EQ(fromBytes.result, fromFile.result);
        EXPECT_EQ(fromBytes.output, fromFile.output);
        ASSERT_EQ(fromBytes.nRows, fromFile.nRows);
        ASSERT_EQ(fromBytes.nCols, fromFile.nCols);
        for (std::size_t k = 0; k < fromFile.pixels.size(); ++k)
            ASSERT_TRUE(samePixel(fromBytes.pixels[k], fromFile.pixels[k])) << "pixel " << k;
    }
}

// Reads share nothing: two images read over and over at the same time, one
// from memory and one from its file, each come out whole every time.
TEST_F(BmpTest, ReadsAtTheSameTimeDoNotMeet)
{
    Header wide, tall;
    wide.width = 7;
    wide.height = 3;
    tall.width = 2;
    tall.height = 9;
    wide.dataOffset = 60;  // a seek to the pixel data in the middle of a read
    const Bytes wideBytes = concat(concat(headerBytes(wide), Bytes(6, 0xEE)), pixelRows(7, 3));
    const std::string tallFile = writeFixture("tall.bmp", concat(headerBytes(tall), pixelRows(2, 9)));

    // Each thread counts the reads that did not give its image.
    const auto readMany = [](auto read, int rows, int cols, int& failures) {
        for (int i = 0; i < 300; ++i) {
            RGBpixmap pm;
            bool whole = read(pm) == 1 && pm.nRows == rows && pm.nCols == cols;
            for (int k = 0; whole && k < rows * cols; ++k)
                whole = samePixel(pm.pixel[k], patternPixel(k / cols, k % cols));
            failures += whole ? 0 : 1;
        }
    };
    int wideFailures = 0, tallFailures = 0;
    std::thread memory(
        readMany, [&](RGBpixmap& pm) { return pm.readBMPBytes(wideBytes.data(), wideBytes.size(), "wide"); },
        3, 7, std::ref(wideFailures));
    std::thread file(
        readMany, [&](RGBpixmap& pm) { return pm.readBMPFile(tallFile); }, 9, 2, std::ref(tallFailures));
    memory.join();
    file.join();
    EXPECT_EQ(wideFailures, 0);
    EXPECT_EQ(tallFailures, 0);
}

// ---------------------------------------------------------------- checkerboard

TEST(Checkerboard, EightPixelSquaresOfBlackAndYellow)
{
    RGBpixmap pm;
    pm.makeCheckerboard();
    ASSERT_EQ(pm.nRows, 64);
    ASSERT_EQ(pm.nCols, 64);
    ASSERT_NE(pm.pixel, nullptr);

    const mRGB black(0, 0, 0), yellow(255, 255, 0);
    struct Case {
        int row, col;
        mRGB expected;
    };
    const Case cases[] = {{0, 0, black},    {7, 7, black},   {0, 8, yellow},  {8, 0, yellow},
                          {8, 8, black},    {63, 63, black}, {63, 0, yellow}, {0, 63, yellow},
                          {15, 16, yellow}, {16, 15, yellow}};
    for (const Case& c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.row) + ", column " + std::to_string(c.col));
        EXPECT_TRUE(samePixel(pm.at(c.row, c.col), c.expected));
    }
}

// ---------------------------------------------------------------- the shipped images

TEST(TextureFiles, EachReadsWithPowerOfTwoSizes)
{
    const fs::path textureDir = KORVATH_TEXTURE_DIR;
    for (const char* name :
         {"mandrill.bmp", "sun.bmp", "earth.bmp", "moon.bmp", "draw.bmp", "icecream.bmp"}) {
        SCOPED_TRACE(name);
        const std::string file = (textureDir / name).string();
        RGBpixmap pm;
        ASSERT_EQ(pm.readBMPFile(file), 1);
        const auto powerOfTwo = [](int v) { return v > 0 && (v & (v - 1)) == 0; };
        EXPECT_TRUE(powerOfTwo(pm.nCols)) << pm.nCols;
        EXPECT_TRUE(powerOfTwo(pm.nRows)) << pm.nRows;
        // Exactly the header and the rows: nothing missing, nothing appended.
        EXPECT_EQ(fs::file_size(file), 54 + rowLength(static_cast<std::uint32_t>(pm.nCols)) * pm.nRows);
        // A picture, not a blank: the first row differs from the middle one somewhere.
        bool varied = false;
        for (int j = 0; j < pm.nCols && !varied; ++j)
            varied = !samePixel(pm.at(0, j), pm.at(pm.nRows / 2, j)) || !samePixel(pm.at(0, j), pm.at(0, 0));
        EXPECT_TRUE(varied);
    }
}

}  // namespace
