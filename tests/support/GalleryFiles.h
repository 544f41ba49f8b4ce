#pragma once
// The file names the gallery promises, as the unit tests of its states and the end-to-end run
// of `--gallery` both expect them: "world-<shading>-<culling>-light-<on|off>.png",
// "solar-<shading>.png", "surface-<shading>-<culling>-light-<on|off>.png" and the two curve
// frames.

#include <set>
#include <string>

inline const char* const kGalleryShadings[] = {"wire", "constant", "flat", "smooth", "texture", "phong"};
inline const char* const kGalleryCullings[] = {"none", "own", "opengl"};
inline const char* const kGalleryLights[] = {"on", "off"};

// One frame file a state, 80 in all.
inline std::set<std::string> galleryFrameFiles()
{
    std::set<std::string> files = {"control-points.png", "curve.png"};
    for (const char* s : kGalleryShadings) {
        files.insert(std::string("solar-") + s + ".png");
        for (const char* l : kGalleryLights) {
            for (const char* c : kGalleryCullings) {
                files.insert(std::string("world-") + s + "-" + c + "-light-" + l + ".png");
                files.insert(std::string("surface-") + s + "-" + c + "-light-" + l + ".png");
            }
        }
    }
    return files;
}
