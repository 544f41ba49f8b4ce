// The gallery's PNG files, which the GL layer encodes with libpng: written whole or not at all,
// and every failure reported with its reason.

#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "GLGallery.h"
#include "GalleryFileTest.h"

namespace {

namespace fs = std::filesystem;

TEST_F(GalleryFileTest, PngReadsBackAsWritten)
{
    RgbImage img = filled(7, 3, 0, 0, 0);
    setPixel(img, 0, 0, 255, 0, 0);
    setPixel(img, 6, 0, 0, 255, 0);
    setPixel(img, 3, 2, 1, 2, 3);
    std::string error;
    ASSERT_TRUE(writePng((dir / "a.png").string(), img, &error)) << error;

    png_image read{};
    read.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&read, (dir / "a.png").string().c_str())) << read.message;
    read.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(read));
    ASSERT_TRUE(png_image_finish_read(&read, nullptr, pixels.data(), 0, nullptr)) << read.message;
    EXPECT_EQ(read.width, 7u);
    EXPECT_EQ(read.height, 3u);
    EXPECT_EQ(pixels, img.pixels);
    EXPECT_EQ(entries(dir), std::vector<std::string>{"a.png"}) << "a temporary file is left";
}

TEST_F(GalleryFileTest, FailedWritesReportAndLeaveNothingBehind)
{
    makeFile(dir / "plain", "keep");
    fs::create_directory(dir / "taken.png");
    const RgbImage img = filled(2, 2, 1, 2, 3);
    struct Case {
        const char* name;
        fs::path path;
    };
    const Case cases[] = {
        {"directory missing", dir / "missing" / "a.png"},
        {"under a regular file", dir / "plain" / "a.png"},
        {"a directory holds the name", dir / "taken.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(writePng(c.path.string(), img, &error));
        EXPECT_NE(error.find(c.path.string()), std::string::npos) << error;
        std::string htmlError;
        EXPECT_FALSE(writeFileAtomically(c.path.string(), "<p>", &htmlError));
        EXPECT_FALSE(htmlError.empty());
    }
    std::vector<std::string> left = entries(dir);
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"plain", "taken.png"}));
    EXPECT_TRUE(entries(dir / "taken.png").empty());
    std::ifstream plain(dir / "plain");
    std::string text;
    plain >> text;
    EXPECT_EQ(text, "keep");
}

#ifndef _WIN32
// libpng's own "Write Error" must not precede the program's message: a file that may not grow
// (RLIMIT_FSIZE, as a full disk would refuse it) fails with the system's reason alone. Windows
// has no per-process file size limit to make such a write fail.
TEST_F(GalleryFileTest, AFailedPngWriteIsReportedOnceWithItsReason)
{
    // Repeatable noise, which no compression shrinks below the limit.
    RgbImage img = filled(64, 64, 0, 0, 0);
    std::mt19937 noise(1);
    for (std::uint8_t& byte : img.pixels)
        byte = static_cast<std::uint8_t>(noise() >> 24);
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction previousAction {};
    ASSERT_EQ(sigaction(SIGXFSZ, &ignore, &previousAction), 0);
    rlimit small = previous;
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

    testing::internal::CaptureStderr();
    std::string error;
    const bool written = writePng((dir / "big.png").string(), img, &error);
    const std::string printed = testing::internal::GetCapturedStderr();
    setrlimit(RLIMIT_FSIZE, &previous);
    sigaction(SIGXFSZ, &previousAction, nullptr);

    EXPECT_FALSE(written);
    EXPECT_EQ(printed, "") << "libpng spoke for itself";
    EXPECT_EQ(error, "cannot write " + (dir / "big.png").string() + ": File too large");
    EXPECT_TRUE(entries(dir).empty()) << "a temporary file is left";
}
#endif

}  // namespace
