#pragma once
// The gallery (`korvath --gallery DIR`): every scene and mode rendered by the
// program itself, each from a fresh Reset through the real menu handlers, saved
// as PNG files with an index page and one contact sheet of all images.
// Images are 8-bit RGB with rows from top to bottom, as PNG and the window's
// pixel coordinates have them. Everything here but runGallery works without a
// GL context; runGallery needs the viewer's window and its set-up (init).

#include <cstdint>
#include <string>
#include <vector>

// The shading and culling names of the gallery's file names, in menu order.
constexpr int kGalleryShadingCount = 6;
constexpr int kGalleryCullingCount = 3;
extern const char* const kGalleryShadingNames[kGalleryShadingCount];
extern const char* const kGalleryCullingNames[kGalleryCullingCount];

// What the command line asked of the gallery. takeGalleryOption removes
// "--gallery DIR" from the arguments so that freeglut sees only its own.
struct GalleryOption {
    bool requested = false;
    std::string dir;
    std::string error;  // non-empty when the option was given wrongly
};
GalleryOption takeGalleryOption(int& argc, char** argv);

// One step of a gallery state, as a user would take it.
struct GalleryStep {
    enum class Kind {
        Menu,        // pick an entry: handler(value), labelled "submenu > entry"
        LeftClick,   // a left click at window pixel (x, y)
        SolarSteps,  // run "Simple solar system" until it has taken `count` steps
    };
    Kind kind = Kind::Menu;
    void (*handler)(int) = nullptr;
    int value = 0;
    const char* submenu = nullptr;  // null for an entry of the main menu
    const char* entry = nullptr;
    int x = 0;
    int y = 0;
    int count = 0;
};

enum class GalleryScene { World, Solar, ControlPoints, Curve, Surface };

struct GalleryState {
    std::string file;  // e.g. "world-flat-own-light-on.png"
    GalleryScene scene = GalleryScene::World;
    int shading = -1;                // index into kGalleryShadingNames, or -1
    int culling = -1;                // index into kGalleryCullingNames, or -1
    int light = -1;                  // 1 on, 0 off, -1 not part of the name
    std::vector<GalleryStep> steps;  // the first one is Reset
};

// The files written besides the states' images; index.html is always written
// last, so a folder without it holds an unfinished gallery.
extern const char* const kGalleryContactSheetFile;
extern const char* const kGalleryIndexFile;
// The name of prepareGalleryDir's write probe, between "." and mkstemp's suffix.
extern const char* const kGalleryProbeName;

// The solar system's bodies are not moved back by Reset, so its images are all
// taken at this many animation steps since start-up: the earth is then a
// quarter turn round the sun, clear of it in the default view.
constexpr int kGallerySolarSteps = 900;

// The 56 states in the order of the contact sheet: the world by shading (light
// off, then on; no, own, OpenGL culling), the solar system, the surface (light
// off, then on), the control points and the curve.
std::vector<GalleryState> galleryStates();

// The menu entries of a state's steps, e.g. "Reset, Culling > My back-face".
std::string galleryLabel(const GalleryState& state);

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // 3 bytes per pixel, rows top to bottom
};

// Pixels whose colour differs in any channel; every pixel of the larger image
// when the sizes differ.
long countDifferentPixels(const RgbImage& a, const RgbImage& b);

// The image made smaller by `shrink`: each pixel the mean of a shrink x shrink
// block (a partial block at the right or bottom edge is dropped).
RgbImage shrinkImage(const RgbImage& image, int shrink);

// Tiles laid out `columns` to a row in the given order, each cell as large as
// the largest tile, with a grey gap around every cell.
constexpr int kContactSheetColumns = 6;
constexpr int kContactSheetShrink = 5;
constexpr int kContactSheetGap = 4;
RgbImage composeContactSheet(const std::vector<RgbImage>& tiles, int columns);

// The number of pixels in which "My back-face" and OpenGL culling differ, for
// one shading with the light on or off.
struct GalleryComparison {
    int shading = 0;
    bool light = false;
    long differingPixels = 0;
};

// The step of the first-hour tour (docs/tour.md) that shows a gallery image,
// e.g. 3 for "world-wire-opengl-light-off.png"; 0 for an image it does not show.
int galleryTourStep(const std::string& file);

// The tour as a file:// URL for the index page's links: docs/tour.md below the
// working folder (the viewer run from its source tree), else the copy installed
// with the documentation, <folder of the executable>/../share/doc/korvath/tour.md;
// empty when there is neither.
std::string galleryTourUrl();

// index.html: every image labelled by its menu entries; for each shading the
// three culling methods side by side with the comparison's count. With a
// tourUrl, the caption of each image the tour shows links to its step there.
std::string galleryIndexHtml(const std::vector<GalleryState>& states,
                             const std::vector<GalleryComparison>& comparisons,
                             const std::string& tourUrl = std::string());

// Creates dir (and its parents) if needed and checks that a file can be
// written there. On failure, false and a message naming the problem.
bool prepareGalleryDir(const std::string& dir, std::string* error);

// Writes to a temporary name in the same directory and renames it into place,
// so that a failed write never leaves a partial file under the final name.
bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string* error);
bool writePng(const std::string& path, const RgbImage& image, std::string* error);

// Whether name is a temporary file a gallery run leaves when it is killed:
// "." + a file of the states, the contact sheet, the index or the write probe
// + "." + six letters or digits. Nothing else in the folder is touched.
bool isGalleryTemporary(const std::string& name, const std::vector<GalleryState>& states);

// Why the gallery would be degraded, or empty when it would not: an image of
// pix[1..6] that could not be read (its frames would show white solids), or a
// window with fewer than 8 bits in a colour channel (its colours would be rounded).
std::string galleryImageProblem();
std::string galleryColorProblem(int redBits, int greenBits, int blueBits);

// Called before the window is made: holds SIGINT and SIGTERM back from the
// calling thread and so from every thread started later (the GL driver's), so
// that runGallery's handler runs on the thread that writes the files.
void holdGalleryInterruptions();

// Renders every state in the current window and writes the PNGs, the contact
// sheet and index.html into dir. First refuses, with a message, a window of
// fewer than 8 bits a channel, an image that could not be read and a folder
// that cannot be made or written (prepareGalleryDir); then removes temporary
// files of an interrupted run and the index and contact sheet of an earlier one.
// SIGINT or SIGTERM then removes the file being written, says the gallery is
// incomplete and exits with 130 or 143. Returns the exit status: 0 when every
// file was written and reported, 1 after reporting the first failure.
int runGallery(const std::string& dir);
