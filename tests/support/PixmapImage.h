#pragma once
// Shared by the image module's unit and GL tests: replaces a pixmap's image by one
// made pixel by pixel. The pixmap owns the new array, as after a read.

#include <cstddef>

#include "RGBpixmap.h"

// pixelAt(row, column) gives each pixel, row 0 at the bottom as the module stores them.
template <typename PixelAt>
void replaceImage(RGBpixmap& pm, int rows, int cols, PixelAt pixelAt)
{
    delete[] pm.pixel;
    pm.pixel = new mRGB[static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols)];
    pm.nRows = rows;
    pm.nCols = cols;
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j)
            pm.pixel[i * cols + j] = pixelAt(i, j);
}
