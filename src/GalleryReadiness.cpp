#include "GalleryReadiness.h"

#include "Korvath.h"

std::string galleryImageProblem()
{
    for (int i = 1; i < kTextureCount; ++i)
        if (pix[i].pixel == nullptr || pix[i].nRows <= 0 || pix[i].nCols <= 0)
            return std::string("the image ") + kTexturePaths[i] +
                   " could not be read (see above), so the textured frames would be wrong; "
                   "no gallery is written";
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
