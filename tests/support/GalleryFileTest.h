/*
 * Gives each test a fresh folder under /tmp and deletes it with its contents afterwards, and
 * builds small RGB images in memory. Images are packed, three bytes a pixel, row after row, and
 * the helpers share that layout.
 */
#pragma once
// A temporary folder for the tests of the gallery's files, and small images to write there.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "GalleryImage.h"

inline RgbImage filled(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    RgbImage img;
    img.width = width;
    img.height = height;
    // Filled in place: GCC 12 for Windows sees a false overflow in inserting a list here.
    img.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    for (std::size_t i = 0; i < img.pixels.size(); i += 3) {
        img.pixels[i] = r;
        img.pixels[i + 1] = g;
        img.pixels[i + 2] = b;
    }
    return img;
}

inline void setPixel(RgbImage& img, int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    // Nothing checks the range, so x and y must lie inside the image. At width 4, the pixel x = 1,
    // y = 2 starts at byte (8 + 1) * 3 = 27.
    const size_t i = (static_cast<size_t>(y) * img.width + x) * 3;
    img.pixels[i] = r;
    img.pixels[i + 1] = g;
    img.pixels[i + 2] = b;
}

class GalleryFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array.
        char pattern[] = "/tmp/korvath-gallery-test.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override
    {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing.
        std::filesystem::remove_all(dir, ec);
    }

    // Lists one level only, in no set order.
    std::vector<std::string> entries(const std::filesystem::path& where) const
    {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(where))
            names.push_back(e.path().filename().string());
        return names;
    }

    void makeFile(const std::filesystem::path& path, const std::string& text) const { std::ofstream(path) << text; }

    std::filesystem::path dir;
};
