/*
 * Compares, shrinks and tiles RGB images stored as packed rows, so the pixel at (x, y) starts at
 * byte (y * width + x) * 3. The functions share no state and leave their inputs unchanged. Each
 * image's pixel vector must match its width and height, since the loops index by those sizes.
 */
#include "GalleryImage.h"

#include <algorithm>
#include <cstddef>

long countDifferentPixels(const RgbImage& a, const RgbImage& b)
{
    // Sizes 10x10 and 20x4 give max(100, 80) = 100. Returning here also keeps the loop below,
    // which is bounded by a alone, inside b.
    if (a.width != b.width || a.height != b.height)
        return std::max(static_cast<long>(a.width) * a.height, static_cast<long>(b.width) * b.height);
    long count = 0;
    for (size_t i = 0; i + 2 < a.pixels.size(); i += 3)
        if (a.pixels[i] != b.pixels[i] || a.pixels[i + 1] != b.pixels[i + 1] ||
            a.pixels[i + 2] != b.pixels[i + 2])
            ++count;
    return count;
}

RgbImage shrinkImage(const RgbImage& image, int shrink)
{
    RgbImage out;
    // A shrink below 1, or larger than either side, gives an empty 0x0 image.
    if (shrink < 1 || image.width < shrink || image.height < shrink)
        return out;
    // Integer division drops the partial block: width 13 with shrink 5 gives 2, and columns 10 to
    // 12 are never read.
    out.width = image.width / shrink;
    out.height = image.height / shrink;
    out.pixels.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 3);
    // Half of this is added before dividing: for shrink 2, a sum of 10 gives (10 + 2) / 4 = 3.
    const int area = shrink * shrink;
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int dy = 0; dy < shrink; ++dy)
                    for (int dx = 0; dx < shrink; ++dx) {
                        const int row = y * shrink + dy;
                        const int col = x * shrink + dx;
                        const size_t at = static_cast<size_t>(row) * static_cast<size_t>(image.width) +
                                          static_cast<size_t>(col);
                        sum += image.pixels[at * 3 + c];
                    }
                // Rounded to the nearest level.
                out.pixels[(static_cast<size_t>(y) * out.width + x) * 3 + c] =
                    static_cast<std::uint8_t>((sum + area / 2) / area);
            }
    return out;
}

RgbImage composeContactSheet(const std::vector<RgbImage>& tiles, int columns)
{
    RgbImage sheet;
    if (tiles.empty() || columns < 1)
        return sheet;
    int cellW = 0;
    int cellH = 0;
    for (const RgbImage& t : tiles) {
        cellW = std::max(cellW, t.width);
        cellH = std::max(cellH, t.height);
    }
    const int count = static_cast<int>(tiles.size());
    // Rounds up, so 7 tiles in 6 columns take (7 + 5) / 6 = 2 rows.
    const int rows = (count + columns - 1) / columns;
    // Fewer tiles than columns make a narrower sheet, without empty cells at the right.
    const int usedColumns = std::min(columns, count);
    sheet.width = usedColumns * cellW + (usedColumns + 1) * kContactSheetGap;
    sheet.height = rows * cellH + (rows + 1) * kContactSheetGap;
    // Grey, so that the black backgrounds of neighbouring frames stay apart.
    constexpr std::uint8_t kGrey = 96;
    sheet.pixels.assign(static_cast<size_t>(sheet.width) * static_cast<size_t>(sheet.height) * 3, kGrey);
    for (int i = 0; i < count; ++i) {
        const RgbImage& t = tiles[static_cast<size_t>(i)];
        // With 6 columns, tile 7 lands in column 1 of row 1, counting from 0.
        const int left = kContactSheetGap + (i % columns) * (cellW + kContactSheetGap);
        const int top = kContactSheetGap + (i / columns) * (cellH + kContactSheetGap);
        // Copied row by row because the sheet's rows are longer; a tile smaller than its cell sits
        // at the top left.
        for (int y = 0; y < t.height; ++y)
            std::copy_n(t.pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * t.width * 3),
                        static_cast<size_t>(t.width) * 3,
                        sheet.pixels.begin() + static_cast<std::ptrdiff_t>(
                                                   (static_cast<size_t>(top + y) * sheet.width + left) * 3));
    }
    return sheet;
}
