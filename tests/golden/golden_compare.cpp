// Compares a fresh gallery with the reference images under tests/golden, image by image:
//   golden_compare REFERENCE_DIR NEW_DIR
// Every frame the gallery promises must be in both folders and match within the tolerances
// below. For each image that does not, it prints the name and the number of differing pixels
// and writes NAME.diff.png beside the new image: the new frame dimmed to a quarter, with the
// differing pixels in full magenta, so that a person sees at once what changed.
// Exit status: 0 all match, 1 some image differs or is missing, 2 wrong usage.

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "GLGallery.h"
#include "GalleryFiles.h"
#include "PngRead.h"

namespace {

// The references come from Mesa's llvmpipe on Debian 12, the renderer every run of the tests
// uses. A pixel counts as changed when a channel moves by more than kChannelTolerance levels,
// and an image as changed when more than kPixelTolerance pixels do. Both absorb only the edge
// noise a rasteriser may show on another CPU (a different vector width or thread count moves
// a few edge pixels); the smallest real change, such as the light marker moving or one face
// changing colour, covers hundreds of pixels.
constexpr int kChannelTolerance = 2;
constexpr long kPixelTolerance = 16;

bool changed(const std::uint8_t* a, const std::uint8_t* b)
{
    for (int c = 0; c < 3; ++c)
        if (std::abs(int(a[c]) - int(b[c])) > kChannelTolerance)
            return true;
    return false;
}

// The number of changed pixels, and the marked image of the new frame.
long compare(const RgbImage& ref, const RgbImage& fresh, RgbImage* marked)
{
    *marked = fresh;
    long n = 0;
    for (size_t i = 0; i + 2 < fresh.pixels.size(); i += 3) {
        std::uint8_t* m = &marked->pixels[i];
        if (changed(&ref.pixels[i], &fresh.pixels[i])) {
            ++n;
            m[0] = 255;
            m[1] = 0;
            m[2] = 255;
        } else {
            for (int c = 0; c < 3; ++c)
                m[c] = static_cast<std::uint8_t>(m[c] / 4);
        }
    }
    return n;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: golden_compare REFERENCE_DIR NEW_DIR\n");
        return 2;
    }
    const std::string refDir = argv[1];
    const std::string newDir = argv[2];
    int failed = 0;
    int compared = 0;
    long worst = -1;
    std::string worstName;
    for (const std::string& name : galleryFrameFiles()) {
        const std::optional<RgbImage> ref = readPng(refDir + "/" + name);
        const std::optional<RgbImage> fresh = readPng(newDir + "/" + name);
        if (!ref || !fresh) {
            std::printf("golden: %s: %s\n", name.c_str(),
                        !ref ? "no reference image (run tests/golden/bless.sh)" : "not in the new gallery");
            ++failed;
            continue;
        }
        ++compared;
        if (ref->width != fresh->width || ref->height != fresh->height) {
            std::printf("golden: %s: size %d x %d, reference %d x %d\n", name.c_str(), fresh->width,
                        fresh->height, ref->width, ref->height);
            ++failed;
            continue;
        }
        RgbImage marked;
        const long n = compare(*ref, *fresh, &marked);
        if (n > worst) {
            worst = n;
            worstName = name;
        }
        if (n > kPixelTolerance) {
            ++failed;
            const std::string diffPath = newDir + "/" + name.substr(0, name.size() - 4) + ".diff.png";
            std::string error;
            if (!writePng(diffPath, marked, &error))
                std::printf("golden: %s: %ld pixels differ; the diff image could not be written: %s\n",
                            name.c_str(), n, error.c_str());
            else
                std::printf("golden: %s: %ld pixels differ; new %s/%s, diff %s\n", name.c_str(), n,
                            newDir.c_str(), name.c_str(), diffPath.c_str());
        }
    }
    std::printf("golden: %d of %zu images compared, %d differ or are missing; most differing pixels: %ld (%s); "
                "tolerance %ld pixels beyond %d levels\n",
                compared, galleryFrameFiles().size(), failed, worst < 0 ? 0 : worst,
                worstName.empty() ? "-" : worstName.c_str(), kPixelTolerance, kChannelTolerance);
    return failed == 0 ? 0 : 1;
}
