#include "FrameReadback.h"

// WebGL2's own call, not the GL 1.x subset's: this file includes only the browser's GLES header.
#include <GLES3/gl3.h>

#include <algorithm>
#include <cstddef>
#include <vector>

const unsigned char* readFrameRgba(int width, int height)
{
    static std::vector<unsigned char> rows;
    static std::vector<unsigned char> bottomUp;
    const size_t row = static_cast<size_t>(width) * 4;
    rows.assign(row * static_cast<size_t>(height), 0);
    bottomUp.assign(rows.size(), 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // GL's rows run bottom to top.
    for (int y = 0; y < height; ++y)
        std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(height - 1 - y)),
                    row, rows.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(y)));
    return rows.data();
}
