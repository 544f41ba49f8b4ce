/*
 * Renders a fixed set of scenes through the program's own menu and mouse handlers and saves them
 * as PNG images, a contact sheet and an HTML index. galleryStates describes each picture as a list
 * of steps; runGallery replays them, reads the back buffer and passes the frame to the PNG writer,
 * the culling comparison and the thumbnails. galleryLabel makes the captions from the same steps.
 * Output goes through writeThrough, which shares its temporary file's name with the signal handler
 * in static buffers. The index is written last, so its presence marks a finished gallery.
 */
#include "Gallery.h"

#include <GL/freeglut.h>
#include <png.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <system_error>

#include "DataPath.h"
#include "Korvath.h"
#include "Menu.h"
#include "World.h"

#ifdef _WIN32
#include <windows.h>
#endif

// The position in this list is the shading number that GalleryState carries, so kShadingEntries
// must keep the same order. The words also become part of the file names: a change here must be
// made in kTourImages too, or galleryTourStep returns 0 for the renamed images and their tour
// links vanish.
const char* const kGalleryShadingNames[kGalleryShadingCount] = {"wire",   "constant", "flat",
                                                                "smooth", "texture",  "phong"};
// The position is the culling number. runGallery relies on 1 being "own" and 2 being "opengl" when
// it picks the two frames to compare.
const char* const kGalleryCullingNames[kGalleryCullingCount] = {"none", "own", "opengl"};
const char* const kGalleryContactSheetFile = "contact-sheet.png";
const char* const kGalleryIndexFile = "index.html";
// Stands in for a file name in prepareGalleryDir's write test, so that isGalleryTemporary can
// recognise a probe left behind by a run that was killed between making and removing it.
const char* const kGalleryProbeName = "korvath-gallery";

namespace {

// The Shading and Culling entries behind the names above, in the same order.
struct Entry {
    int value;
    const char* text;
};
// Indexed by shading number. The value is what the menu handler receives when a step is replayed;
// the text goes only into captions and headings, so a wrong text would mislabel a picture without
// changing it.
constexpr Entry kShadingEntries[kGalleryShadingCount] = {
    {ShadeEntry::kNoShading, "No shading"},
    {ShadeEntry::kMyConstant, "My constant shading"},
    {ShadeEntry::kGLFlat, "OpenGL flat shading"},
    {ShadeEntry::kGLSmooth, "OpenGL smooth shading"},
    {ShadeEntry::kTexture, "Texture"},
    {ShadeEntry::kGLSLPhong, "GLSL Phong shading"},
};
constexpr Entry kCullingEntries[kGalleryCullingCount] = {
    {CullEntry::kNoCulling, "No culling"},
    {CullEntry::kMyBackFace, "My back-face"},
    {CullEntry::kGLBackFaceDepth, "OpenGL back-face & depth buffer"},
};

// Five control points, clicked bottom to top, that sweep into a vase: window
// pixels, 800 x 800 window, centre (400, 400).
struct Click {
    int x;
    int y;
};
// Window y counts downwards, so the first click, at y 600, is the lowest. All five lie to the
// right of the centre, by 60, 180, 40, 60 and 140 pixels. The numbers are plain pixels and are not
// scaled, so they give this shape only in a window of the stated size.
constexpr Click kControlPointClicks[] = {{460, 600}, {580, 520}, {440, 400}, {460, 280}, {540, 200}};

// Replaying a step uses only the handler and its value; the submenu and entry texts serve
// galleryLabel. A null submenu means that the entry stands in the main menu, and the label then
// shows the entry alone.
GalleryStep menuStep(void (*handler)(int), int value, const char* submenu, const char* entry)
{
    GalleryStep s;
    s.kind = GalleryStep::Kind::Menu;
    s.handler = handler;
    s.value = value;
    s.submenu = submenu;
    s.entry = entry;
    return s;
}

// Begins the step list of every state, so that a picture does not depend on the menu choices of
// the one rendered before it.
GalleryStep resetStep() { return menuStep(mainMenu, MainEntry::kReset, nullptr, "Reset"); }

// The shading number indexes the table unchecked: it must be from 0 to kGalleryShadingCount - 1.
// The same holds for cullingStep with its own count.
GalleryStep shadingStep(int shading)
{
    return menuStep(shadeMenu, kShadingEntries[shading].value, "Shading", kShadingEntries[shading].text);
}

GalleryStep cullingStep(int culling)
{
    return menuStep(cullMenu, kCullingEntries[culling].value, "Culling", kCullingEntries[culling].text);
}

GalleryStep lightStep(bool on)
{
    return on ? menuStep(lightMenu, DragStep::kLightOn, "Lighting", "Turn on light")
              : menuStep(lightMenu, DragStep::kLightOff, "Lighting", "Turn off light");
}

GalleryStep curveStep(int value, const char* entry)
{
    return menuStep(curveSurfaceMenu, value, "Curve & Surface", entry);
}

// Get control points, then the five clicks.
void addControlPoints(std::vector<GalleryStep>& steps)
{
    steps.push_back(curveStep(CurveEntry::kControlPoints, "Get control points"));
    for (const Click& c : kControlPointClicks) {
        GalleryStep s;
        s.kind = GalleryStep::Kind::LeftClick;
        s.x = c.x;
        s.y = c.y;
        steps.push_back(s);
    }
}

// Part of the file names, in the form that kTourImages spells out.
std::string lightSuffix(bool on) { return on ? "light-on" : "light-off"; }

// Works in one pass over the input, so the ampersand of an entity just written is not escaped
// again. Single quotes stay as they are, which is why the index puts its attribute values in
// double quotes.
std::string htmlEscape(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The images that docs/tour.md shows, and the step (its anchor "step-N") that
// shows each.
struct TourImage {
    const char* file;
    int step;
};
// Each name must be spelled as galleryStates builds it. One step may show several images, as step
// 7 does with three; an image absent from this list gets no tour link in the index.
constexpr TourImage kTourImages[] = {
    {"world-wire-none-light-off.png", 1},
    {"world-wire-own-light-off.png", 2},
    {"world-wire-opengl-light-off.png", 3},
    {"world-constant-none-light-off.png", 4},
    {"world-constant-opengl-light-off.png", 5},
    {"world-constant-own-light-on.png", 6},
    {"world-flat-opengl-light-on.png", 7},
    {"world-smooth-opengl-light-on.png", 7},
    {"world-smooth-opengl-light-off.png", 7},
    {"world-texture-opengl-light-off.png", 8},
    {"world-texture-none-light-off.png", 8},
    {"solar-texture.png", 9},
    {"solar-wire.png", 9},
    {"control-points.png", 10},
    {"curve.png", 10},
    {"surface-smooth-light-on.png", 11},
    {"surface-wire-light-off.png", 11},
    {"surface-phong-light-on.png", 11},
};

// A file:// URL of an absolute path; bytes other than letters, digits and
// "/-._~" are percent-encoded, so that spaces and '#' in folder names survive.
std::string fileUrl(const std::string& absolutePath)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string path = absolutePath;
    const char* kept = "/-._~";
#ifdef _WIN32
    // A Windows path C:\a\b takes the URL form /C:/a/b, its drive's colon kept.
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.size() >= 2 && path[1] == ':')
        path = "/" + path;
    kept = "/-._~:";
#endif
    std::string url = "file://";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0 || std::strchr(kept, c) != nullptr) {
            url += c;
        } else {
            url += '%';
            // The high four bits give the first digit and the low four the second. The unsigned
            // byte matters: a negative char would shift to a negative index.
            url += kHex[byte >> 4];
            url += kHex[byte & 15];
        }
    }
    return url;
}

// An errno of 0 means that the failing call gave no system reason, as when libpng rejects
// something itself; callers clear errno beforehand so that a stale value is not reported instead.
std::string errnoText(int err) { return err != 0 ? std::strerror(err) : "the write failed"; }

// ---- Interruption ----------------------------------------------------------------------
// SIGINT or SIGTERM during a gallery run removes the temporary file being written,
// says that the gallery is incomplete, and ends the program with 128 + the signal's
// number. The handler may only make async-signal-safe calls, so what it needs is
// prepared beforehand in plain buffers.

constexpr size_t kPathCapacity = 4096;
// Holds a usable path only while temporaryPending is nonzero. It is a plain array because the
// handler cannot touch a std::string that may be changing at that moment.
char interruptedTemporary[kPathCapacity];
// The flag between normal code and the handler: set after the path has been copied, cleared once
// the file is renamed or removed. Its type is the one the language lets a handler read while the
// program writes it.
volatile sig_atomic_t temporaryPending = 0;
// Composed in full before the handler is installed, as formatting text inside a handler is not
// allowed. The extra 128 bytes leave room for the words around the folder's name.
char interruptMessage[kPathCapacity + 128];
// The message is stored without a terminating null, so this length is what tells write where it
// ends.
size_t interruptMessageLength = 0;

// Ends the process with _exit rather than exit, because exit would run destructors and flush stdio
// streams, which is not permitted in a signal handler. SIGINT, signal 2, thus gives status 130,
// and SIGTERM, signal 15, gives 143.
void onInterrupt(int signalNumber)
{
    if (temporaryPending != 0)
        unlink(interruptedTemporary);
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, interruptMessage, interruptMessageLength);
    _exit(128 + signalNumber);
}

#ifndef _WIN32
// The two signals that interrupt a gallery run.
sigset_t interruptionSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

// Holds SIGINT and SIGTERM back from the calling thread while it lives, so that the
// handler sees a temporary file either recorded or not yet made, never half-way.
class HeldInterruptions {
public:
    HeldInterruptions()
    {
        const sigset_t set = interruptionSignals();
        pthread_sigmask(SIG_BLOCK, &set, &previous_);
    }
    // Restores the mask found at construction instead of unblocking the signals, so a scope
    // entered while they are already held leaves them held. A signal that arrived meanwhile stays
    // pending and is delivered once the mask lets it through.
    ~HeldInterruptions() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    HeldInterruptions(const HeldInterruptions&) = delete;
    HeldInterruptions& operator=(const HeldInterruptions&) = delete;

private:
    sigset_t previous_{};
};
#else
// Windows has no signal masks; an interruption there may leave one temporary file.
class HeldInterruptions {
public:
    HeldInterruptions() {}
};
#endif

// A path too long for the buffer is left unrecorded, since a cut-off path could name some other
// file. The copy includes the terminating null that unlink needs, and the flag is raised only
// after it. The caller holds the signals during this.
void recordTemporary(const std::string& path)
{
    if (path.size() >= kPathCapacity)
        return;
    std::memcpy(interruptedTemporary, path.c_str(), path.size() + 1);
    temporaryPending = 1;
}

// Prepares the message first and installs the handlers after it, so that no signal can find the
// buffer half filled. Installing comes before unblocking for the same reason: a signal kept
// pending by holdGalleryInterruptions then reaches onInterrupt, not the default action.
void catchInterruptions(const std::string& dir)
{
    const std::string message = "korvath: gallery interrupted; " + dir + " is incomplete (it has no " +
                                kGalleryIndexFile + ", which is written last)\n";
    // An overlong folder name cuts the message short rather than running past the buffer.
    interruptMessageLength = std::min(message.size(), sizeof interruptMessage);
    std::memcpy(interruptMessage, message.data(), interruptMessageLength);
#ifndef _WIN32
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    // Both signals are blocked while the handler runs, so a second one cannot interrupt it
    // halfway.
    action.sa_mask = interruptionSignals();
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    const sigset_t set = interruptionSignals();
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
#else
    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);
#endif
}

// libpng's errors end the encoding quietly; the caller reports the failure with its reason.
[[noreturn]] void quietPngError(png_structp png, png_const_charp /*message*/) { png_longjmp(png, 1); }
// Passed explicitly because libpng's default warning function would print to standard error.
void quietPngWarning(png_structp /*png*/, png_const_charp /*message*/) {}

#ifdef _WIN32
// The system's message ends in a full stop and a line break; both are stripped because the text is
// placed at the end of a longer error line. If no message is found, n is 0 and the general wording
// is returned.
std::string windowsErrorText(DWORD err)
{
    char text[256] = {};
    const DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, err,
                                   0, text, sizeof text, nullptr);
    std::string message(text, n);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.'))
        message.pop_back();
    return message.empty() ? "the write failed" : message;
}
#endif

// Writes through `fill` into a temporary file beside `path`, then renames it
// into place; on any failure the temporary file is removed.
bool writeThrough(const std::string& path, const std::function<bool(std::FILE*)>& fill, std::string* error)
{
    const std::filesystem::path target(path);
    const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : ".";
    // The temporary file shares the target's folder, and so its file system, which a rename needs.
    // For "out/curve.png" the pattern is "out/.curve.png.XXXXXX"; isGalleryTemporary takes this
    // form apart again, so the two must change together.
    std::string tmp = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
    // Removes the temporary file, with nothing left for an interruption to remove.
    const auto discard = [&tmp]() {
        const HeldInterruptions held;
        unlink(tmp.c_str());
        temporaryPending = 0;
    };
    int fd = -1;
    errno = 0;
    {
        // Creating the file and recording its name happen under one hold. Without it, a signal
        // between the two would end the program and leave a file that the handler does not know
        // of.
        const HeldInterruptions held;
        fd = mkstemp(tmp.data());
        if (fd >= 0)
            recordTemporary(tmp);
    }
    if (fd < 0) {
        *error = "cannot write " + path + ": " + errnoText(errno);
        return false;
    }
    // On success the stream owns the descriptor, and fclose closes it; only when fdopen fails must
    // the descriptor be closed here by hand.
    std::FILE* f = fdopen(fd, "wb");
    if (f == nullptr) {
        *error = "cannot write " + path + ": " + errnoText(errno);
        close(fd);
        discard();
        return false;
    }
    // Cleared so that a value left by earlier calls is not taken for the reason of a failure in
    // fill.
    errno = 0;
    // The flush forces buffered bytes out now, so that a full disk shows here while the reason can
    // still be read.
    const bool filled = fill(f) && std::fflush(f) == 0 && std::ferror(f) == 0;
    // Saved at once because fclose may change errno. If filling went well and only closing failed,
    // the message uses the errno of fclose instead.
    const int fillErr = errno;
    // The stream is closed even after a failed fill, since it would leak otherwise. Closing is
    // checked as well, because some write errors are reported only then.
    const bool closed = std::fclose(f) == 0;
    if (!filled || !closed) {
        *error = "cannot write " + path + ": " + errnoText(filled ? errno : fillErr);
        discard();
        return false;
    }
    // The usual permissions under the umask, as for any file the user writes; mkstemp gave 600.
    const mode_t mask = umask(0);
    // The mask can be read only by setting it, so the value is put back immediately. With a mask
    // of 022 the file gets 0666 & ~022 = 0644.
    umask(mask);
    chmod(tmp.c_str(), 0666 & ~mask);
    bool renamed = false;
    std::string reason;
    {
        // Keeps the flag in step with the folder: the handler sees either a temporary file that is
        // still there or a finished rename with the flag already cleared.
        const HeldInterruptions held;
#ifdef _WIN32
        // Windows' rename refuses to replace a file, as a second gallery run into one folder needs.
        renamed = MoveFileExA(tmp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
        if (!renamed)
            reason = windowsErrorText(GetLastError());
#else
        // On POSIX systems the rename replaces an existing target in one step, so a reader finds
        // the old file or the whole new one.
        renamed = std::rename(tmp.c_str(), path.c_str()) == 0;
        if (!renamed)
            reason = errnoText(errno);
#endif
        if (renamed)
            temporaryPending = 0;
    }
    if (!renamed) {
        *error = "cannot write " + path + ": " + reason;
        discard();
        return false;
    }
    return true;
}

// libpng reports errors by longjmp, so this frame holds only plain values.
bool encodePng(std::FILE* f, int width, int height, png_bytepp rows)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, quietPngError, quietPngWarning);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // From here on a libpng error lands in this branch, which frees both structures. They are
    // created before setjmp and not assigned again until they are destroyed, so their values are
    // still defined after the jump. The rows and the stream belong to the caller and are not
    // released here.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    // Completes the PNG data but may leave bytes in the stdio buffer; writeThrough flushes and
    // checks the stream afterwards.
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// The frame just drawn, from the back buffer: the front buffer of a window
// may read back empty, and the frame is read before it is shown.
RgbImage readBackBuffer(int width, int height)
{
    RgbImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 3, 0);
    std::vector<std::uint8_t> bottomUp(image.pixels.size());
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    // With GL's default alignment of 4, a width of 801 would make each row 2404 bytes instead of
    // 2403, which would skew the image and overrun the buffer. The push and pop around it give the
    // caller's pixel-store settings back.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    glPopClientAttrib();
    // GL's rows run bottom to top.
    const size_t row = static_cast<size_t>(width) * 3;
    // Output row y comes from GL row height - 1 - y, so in a window 800 pixels high the top row is
    // GL's row 799.
    for (int y = 0; y < height; ++y)
        std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(height - 1 - y)),
                    row, image.pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(y)));
    return image;
}

std::string joinPath(const std::string& dir, const std::string& file)
{
    return (std::filesystem::path(dir) / file).string();
}

}  // namespace

// Takes "--gallery DIR" out of the arguments so that later parsing does not meet it. argv must
// have the usual null at argv[argc], which is moved along too. On an error the scan stops there
// and option.error holds the text; a repeated option leaves requested true as well, so the error
// has to be looked at first.
GalleryOption takeGalleryOption(int& argc, char** argv)
{
    GalleryOption option;
    int i = 1;
    while (i < argc) {
        if (std::strcmp(argv[i], "--gallery") != 0) {
            ++i;
            continue;
        }
        if (i + 1 >= argc || argv[i + 1][0] == '\0') {
            option.error = "--gallery needs a directory: korvath --gallery DIR";
            return option;
        }
        // An option where the directory belongs is a slip, not a folder name
        // ("./-name" still names such a folder).
        if (argv[i + 1][0] == '-') {
            option.error = std::string("--gallery needs a directory, not the option '") + argv[i + 1] +
                           "': korvath --gallery DIR";
            return option;
        }
        if (option.requested) {
            option.error = "--gallery is given more than once";
            return option;
        }
        option.requested = true;
        option.dir = argv[i + 1];
        // The rest moves down over the two arguments, the terminating null included.
        for (int j = i; j + 2 <= argc; ++j)
            argv[j] = argv[j + 2];
        // The index stays put, because the next unread argument has just moved into this place.
        // For "korvath --gallery out -x", argc goes from 4 to 2 and argv[1] becomes "-x", which is
        // examined next.
        argc -= 2;
    }
    return option;
}

// Builds the whole list without drawing. With six shadings and three culling methods it holds 36
// world, 6 solar and 12 surface states, then the control points and the curve: 56 in all. Fields
// that a scene does not set are looked up as -1 by galleryIndexHtml.
std::vector<GalleryState> galleryStates()
{
    std::vector<GalleryState> states;
    // Culling must remain the innermost loop: runGallery compares the "opengl" frame with the
    // "own" frame rendered just before it for the same shading and light.
    for (int shading = 0; shading < kGalleryShadingCount; ++shading)
        for (const bool light : {false, true})
            for (int culling = 0; culling < kGalleryCullingCount; ++culling) {
                GalleryState s;
                s.file = std::string("world-") + kGalleryShadingNames[shading] + "-" +
                         kGalleryCullingNames[culling] + "-" + lightSuffix(light) + ".png";
                s.scene = GalleryScene::World;
                s.shading = shading;
                s.culling = culling;
                s.light = light ? 1 : 0;
                // Shading comes last, so it is chosen with the culling and the light already in
                // place.
                s.steps = {resetStep(), cullingStep(culling), lightStep(light), shadingStep(shading)};
                states.push_back(s);
            }

    for (int shading = 0; shading < kGalleryShadingCount; ++shading) {
        GalleryState s;
        s.file = std::string("solar-") + kGalleryShadingNames[shading] + ".png";
        s.scene = GalleryScene::Solar;
        s.shading = shading;
        GalleryStep run;
        // The animation steps are taken between starting and stopping: runGallery calls the idle
        // callback that the start entry installed, and none may be left once the animation is
        // stopped.
        run.kind = GalleryStep::Kind::SolarSteps;
        run.count = kGallerySolarSteps;
        s.steps = {resetStep(), shadingStep(shading),
                   menuStep(animateMenu, AnimateEntry::kSolarSystem, "Animation", "Simple solar system"), run,
                   menuStep(animateMenu, AnimateEntry::kStop, "Animation", "Stop animation")};
        states.push_back(s);
    }

    for (const bool light : {false, true})
        for (int shading = 0; shading < kGalleryShadingCount; ++shading) {
            GalleryState s;
            s.file =
                std::string("surface-") + kGalleryShadingNames[shading] + "-" + lightSuffix(light) + ".png";
            s.scene = GalleryScene::Surface;
            s.shading = shading;
            s.light = light ? 1 : 0;
            s.steps = {resetStep()};
            addControlPoints(s.steps);
            s.steps.push_back(curveStep(CurveEntry::kRotationSurface, "Bezier curve rotation surface"));
            s.steps.push_back(lightStep(light));
            s.steps.push_back(shadingStep(shading));
            states.push_back(s);
        }

    GalleryState points;
    points.file = "control-points.png";
    points.scene = GalleryScene::ControlPoints;
    points.steps = {resetStep()};
    addControlPoints(points.steps);
    states.push_back(points);

    // Starts as a copy of the control-points state, so the curve is drawn from the same reset and
    // clicks with one more command at the end.
    GalleryState curve = points;
    curve.file = "curve.png";
    curve.scene = GalleryScene::Curve;
    curve.steps.push_back(curveStep(CurveEntry::kBezierCurve, "Bezier curve"));
    states.push_back(curve);
    return states;
}

// Joins the steps with commas and gathers consecutive clicks into one count. The control-points
// state becomes "Reset, Curve & Surface > Get control points, 5 left clicks". The result is plain
// text; the index escapes it.
std::string galleryLabel(const GalleryState& state)
{
    std::string label;
    int clicks = 0;
    const auto add = [&label](const std::string& part) {
        if (!label.empty())
            label += ", ";
        label += part;
    };
    // Called before every step that is not a click and once after the loop. Without the last call,
    // clicks at the end of a list would be missing, as in the control-points state. A count of
    // zero adds nothing.
    const auto flushClicks = [&clicks, &add]() {
        if (clicks > 0)
            add(std::to_string(clicks) + (clicks == 1 ? " left click" : " left clicks"));
        clicks = 0;
    };
    for (const GalleryStep& s : state.steps) {
        if (s.kind == GalleryStep::Kind::LeftClick) {
            ++clicks;
            continue;
        }
        flushClicks();
        if (s.kind == GalleryStep::Kind::SolarSteps)
            add(std::to_string(s.count) + " animation steps");
        else if (s.submenu == nullptr)
            add(s.entry);
        else
            add(std::string(s.submenu) + " > " + s.entry);
    }
    flushClicks();
    return label;
}

// A pixel counts once however many of its channels differ, and there is no tolerance: a difference
// of one level is enough. Images of unequal size count as wholly different, by the area of the
// larger one.
long countDifferentPixels(const RgbImage& a, const RgbImage& b)
{
    if (a.width != b.width || a.height != b.height)
        return std::max(static_cast<long>(a.width) * a.height, static_cast<long>(b.width) * b.height);
    long count = 0;
    for (size_t i = 0; i + 2 < a.pixels.size(); i += 3)
        if (a.pixels[i] != b.pixels[i] || a.pixels[i + 1] != b.pixels[i + 1] ||
            a.pixels[i + 2] != b.pixels[i + 2])
            ++count;
    return count;
}

// Averages blocks of shrink by shrink pixels, channel by channel. Columns and rows that do not
// fill a block are dropped: 800 pixels shrunk by 3 give 266, and the last 2 are ignored. A shrink
// below 1, or above either side, returns an empty image.
RgbImage shrinkImage(const RgbImage& image, int shrink)
{
    RgbImage out;
    if (shrink < 1 || image.width < shrink || image.height < shrink)
        return out;
    out.width = image.width / shrink;
    out.height = image.height / shrink;
    out.pixels.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 3);
    const int area = shrink * shrink;
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            for (int c = 0; c < 3; ++c) {
                // Half the area is added before dividing, so levels 10, 11, 11 and 11 with a
                // shrink of 2 give (43 + 2) / 4 = 11 rather than 10.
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

// Lays the tiles out row by row in cells as large as the widest and the tallest tile; a smaller
// tile sits at the top left of its cell. No tiles, or fewer than one column, gives an empty image,
// which writePng rejects.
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
    // Rounded up so that a part-filled last row gets its space: 56 tiles in 10 columns need (56 +
    // 9) / 10 = 6 rows.
    const int rows = (count + columns - 1) / columns;
    // With fewer tiles than columns the sheet is only as wide as the tiles need. The gaps number
    // one more than the cells each way, as the outer edges have them too.
    const int usedColumns = std::min(columns, count);
    sheet.width = usedColumns * cellW + (usedColumns + 1) * kContactSheetGap;
    sheet.height = rows * cellH + (rows + 1) * kContactSheetGap;
    // Grey, so that the black backgrounds of neighbouring frames stay apart.
    constexpr std::uint8_t kGrey = 96;
    sheet.pixels.assign(static_cast<size_t>(sheet.width) * static_cast<size_t>(sheet.height) * 3, kGrey);
    for (int i = 0; i < count; ++i) {
        const RgbImage& t = tiles[static_cast<size_t>(i)];
        const int left = kContactSheetGap + (i % columns) * (cellW + kContactSheetGap);
        const int top = kContactSheetGap + (i / columns) * (cellH + kContactSheetGap);
        for (int y = 0; y < t.height; ++y)
            std::copy_n(t.pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * t.width * 3),
                        static_cast<size_t>(t.width) * 3,
                        sheet.pixels.begin() + static_cast<std::ptrdiff_t>(
                                                   (static_cast<size_t>(top + y) * sheet.width + left) * 3));
    }
    return sheet;
}

// Returns 0 for an image that the tour does not show; listed steps start at 1, so the index can
// test for a value above 0.
int galleryTourStep(const std::string& file)
{
    for (const TourImage& t : kTourImages)
        if (file == t.file)
            return t.step;
    return 0;
}

// Looks under the working directory first, then in the installed documentation. An empty result
// means that neither holds the file, and the index then leaves out its tour links.
std::string galleryTourUrl()
{
    std::error_code ec;
    const std::filesystem::path inTree = std::filesystem::absolute("docs/tour.md", ec);
    if (!ec && std::filesystem::is_regular_file(inTree, ec))
        return fileUrl(inTree.lexically_normal().string());
    const std::string data = installedDataDir();
    if (data.empty())
        return {};
    // <prefix>/share/korvath -> <prefix>/share/doc/korvath/tour.md
    const std::filesystem::path installed =
        std::filesystem::path(data).parent_path() / "doc" / "korvath" / "tour.md";
    if (std::filesystem::is_regular_file(installed, ec))
        return fileUrl(installed.string());
    return {};
}

// Builds the page in memory from the states alone, without looking at the image files. Links use
// bare file names, so the page works from the folder that holds the images and can be moved along
// with it.
std::string galleryIndexHtml(const std::vector<GalleryState>& states,
                             const std::vector<GalleryComparison>& comparisons, const std::string& tourUrl)
{
    const auto find = [&states](GalleryScene scene, int shading, int culling,
                                int light) -> const GalleryState* {
        for (const GalleryState& s : states)
            if (s.scene == scene && s.shading == shading && s.culling == culling && s.light == light)
                return &s;
        return nullptr;
    };
    // A state that is not found becomes an empty cell, which keeps the later cells under their own
    // headings.
    const auto figure = [&tourUrl](const GalleryState* s) {
        if (s == nullptr)
            return std::string("<td></td>");
        const std::string file = htmlEscape(s->file);
        const std::string label = htmlEscape(galleryLabel(*s));
        std::string tour;
        const int step = galleryTourStep(s->file);
        if (!tourUrl.empty() && step > 0)
            tour = "<br><a href=\"" + htmlEscape(tourUrl) + "#step-" + std::to_string(step) +
                   "\">Tour, step " + std::to_string(step) + "</a>";
        return "<td><figure><a href=\"" + file + "\"><img src=\"" + file +
               "\" width=\"240\" height=\"240\" alt=\"" + label + "\"></a><figcaption>" + label +
               "<br><code>" + file + "</code>" + tour + "</figcaption></figure></td>";
    };

    std::string html;
    html += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
    html += "<title>Korvath (Dunmere) gallery</title>\n";
    html += "<style>\nbody { font-family: sans-serif; background: #202020; color: #e0e0e0; }\n"
            "a { color: #9cf; }\ntable { border-collapse: collapse; }\n"
            "td, th { vertical-align: top; padding: 4px; }\nfigure { margin: 0; width: 240px; }\n"
            "figcaption { font-size: small; }\n.diff { font-weight: bold; }\n</style>\n";
    html += "</head>\n<body>\n<h1>Korvath (Dunmere) gallery</h1>\n";
    html +=
        "<p>Each image was rendered by <code>korvath --gallery</code> from a fresh start: Reset, then the "
        "menu commands under it, through the program's own menu handlers. All images on one page: <a "
        "href=\"" +
        std::string(kGalleryContactSheetFile) + "\">" + kGalleryContactSheetFile + "</a>.</p>\n";

    html += "<h2>The world</h2>\n";
    html += "<p>For each shading the three culling methods side by side, and the number of pixels in which "
            "&ldquo;My back-face&rdquo; and &ldquo;OpenGL back-face &amp; depth buffer&rdquo; differ.</p>\n";
    for (int shading = 0; shading < kGalleryShadingCount; ++shading) {
        html +=
            "<h3>Shading &gt; " + htmlEscape(kShadingEntries[shading].text) + "</h3>\n<table>\n<tr><th></th>";
        for (const Entry& e : kCullingEntries)
            html += "<th>Culling &gt; " + htmlEscape(e.text) + "</th>";
        html += "<th>My back-face vs OpenGL</th></tr>\n";
        for (const int light : {0, 1}) {
            html += std::string("<tr><th>Lighting &gt; ") + (light ? "Turn on light" : "Turn off light") +
                    "</th>";
            for (int culling = 0; culling < kGalleryCullingCount; ++culling)
                html += figure(find(GalleryScene::World, shading, culling, light));
            html += "<td class=\"diff\">";
            // Matches on both shading and light. If no comparison was recorded for the pair, the
            // cell stays empty rather than claiming zero pixels.
            for (const GalleryComparison& c : comparisons)
                if (c.shading == shading && c.light == (light == 1))
                    html += std::to_string(c.differingPixels) +
                            (c.differingPixels == 1 ? " pixel" : " pixels") + " differ";
            html += "</td></tr>\n";
        }
        html += "</table>\n";
    }

    html += "<h2>Simple solar system</h2>\n<table>\n<tr>";
    for (int shading = 0; shading < kGalleryShadingCount; ++shading)
        html += figure(find(GalleryScene::Solar, shading, -1, -1));
    html += "</tr>\n</table>\n";

    html += "<h2>Curve &amp; Surface</h2>\n<table>\n<tr>";
    html += figure(find(GalleryScene::ControlPoints, -1, -1, -1));
    html += figure(find(GalleryScene::Curve, -1, -1, -1));
    html += "</tr>\n</table>\n";
    html += "<h3>Bezier curve rotation surface</h3>\n<table>\n";
    for (const int light : {0, 1}) {
        html += "<tr>";
        for (int shading = 0; shading < kGalleryShadingCount; ++shading)
            html += figure(find(GalleryScene::Surface, shading, -1, light));
        html += "</tr>\n";
    }
    html += "</table>\n</body>\n</html>\n";
    return html;
}

// Creates missing parent folders too; a folder that already exists is no error. Returns false with
// *error set on failure and leaves *error untouched otherwise, which runGallery relies on.
bool prepareGalleryDir(const std::string& dir, std::string* error)
{
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        *error = "cannot create the gallery directory " + dir + ": " + ec.message();
        return false;
    }
    if (!std::filesystem::is_directory(dir, ec)) {
        *error = "the gallery directory " + dir + " is not a directory";
        return false;
    }
    // A directory that exists may still refuse new files; find out before rendering.
    std::string probe = joinPath(dir, "." + std::string(kGalleryProbeName) + ".XXXXXX");
    const int fd = mkstemp(probe.data());
    if (fd < 0) {
        *error = "cannot write in the gallery directory " + dir + ": " + errnoText(errno);
        return false;
    }
    // Only the ability to create a file was in question, so the probe is closed and removed
    // without being written to.
    close(fd);
    unlink(probe.c_str());
    return true;
}

// A short fwrite counts as a failure, so the temporary file is discarded and an earlier file at
// the path stays as it was.
bool writeFileAtomically(const std::string& path, const std::string& bytes, std::string* error)
{
    return writeThrough(
        path,
        [&bytes](std::FILE* f) { return std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size(); },
        error);
}

// Checks that the pixel data matches the stated size before pointing libpng at it, as the row
// pointers would otherwise reach outside the buffer. They point into the image itself, which must
// stay unchanged until the writing ends.
bool writePng(const std::string& path, const RgbImage& image, std::string* error)
{
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3) {
        *error = "cannot write " + path + ": the image is empty";
        return false;
    }
    std::vector<png_bytep> rows(static_cast<size_t>(image.height));
    // The const is cast away only because libpng's row type lacks it; writing an image does not
    // alter the rows.
    for (int y = 0; y < image.height; ++y)
        rows[static_cast<size_t>(y)] = const_cast<png_bytep>(
            image.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(image.width) * 3);
    return writeThrough(
        path, [&](std::FILE* f) { return encodePng(f, image.width, image.height, rows.data()); }, error);
}

// Decides which leftovers runGallery may delete, so it accepts only names built from the gallery's
// own files and leaves other hidden files alone.
bool isGalleryTemporary(const std::string& name, const std::vector<GalleryState>& states)
{
    // "." + a name the gallery writes (or the write probe's) + "." + mkstemp's six characters.
    constexpr size_t kSuffix = 7;
    if (name.size() < 1 + kSuffix + 1 || name[0] != '.' || name[name.size() - kSuffix] != '.')
        return false;
    for (size_t i = name.size() - kSuffix + 1; i < name.size(); ++i)
        if (std::isalnum(static_cast<unsigned char>(name[i])) == 0)
            return false;
    // Cuts off the leading dot and the seven-character ending. In ".curve.png.a1B2c3", 17
    // characters long, the second dot is at position 10 and the middle 9 characters are
    // "curve.png".
    const std::string base = name.substr(1, name.size() - 1 - kSuffix);
    if (base == kGalleryContactSheetFile || base == kGalleryIndexFile || base == kGalleryProbeName)
        return true;
    return std::any_of(states.begin(), states.end(), [&base](const GalleryState& s) { return s.file == base; });
}

// Blocks the two signals for the calling thread until catchInterruptions lets them through; a
// signal sent in between waits for the gallery's handler. On Windows this does nothing.
void holdGalleryInterruptions()
{
#ifndef _WIN32
    const sigset_t set = interruptionSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
#endif
}

// Expects the images to have been loaded already. It starts at index 1 and does not examine entry
// 0, and it names only the first image that fails.
std::string galleryImageProblem()
{
    for (int i = 1; i < kTextureCount; ++i)
        if (pix[i].pixel == nullptr || pix[i].nRows <= 0 || pix[i].nCols <= 0)
            return std::string("the image ") + kTexturePaths[i] +
                   " could not be read (see above), so the textured frames would be wrong; "
                   "no gallery is written";
    return {};
}

// Every channel must have at least 8 bits. A window with 5/6/5 bits would round the colours, and
// those three numbers are then given in the message. An empty result means that there is no
// problem.
std::string galleryColorProblem(int redBits, int greenBits, int blueBits)
{
    if (redBits >= 8 && greenBits >= 8 && blueBits >= 8)
        return {};
    return "the window has " + std::to_string(redBits) + "/" + std::to_string(greenBits) + "/" +
           std::to_string(blueBits) +
           " bits of red/green/blue, and the gallery needs 8 bits per channel to show the colours "
           "exactly; use a display of depth 24 (e.g. Xvfb -screen 0 1280x1024x24); no gallery is written";
}

// Needs a current window, whose colour depth is asked for first. Returns 0 on success and 1 after
// reporting a failure on standard error. Images already written stay in the folder after a
// failure, but without an index.
int runGallery(const std::string& dir)
{
    // Everything that would make the pictures wrong, or the folder unusable, is found
    // before anything is written.
    std::string problem = galleryColorProblem(glutGet(GLUT_WINDOW_RED_SIZE), glutGet(GLUT_WINDOW_GREEN_SIZE),
                                              glutGet(GLUT_WINDOW_BLUE_SIZE));
    if (problem.empty())
        problem = galleryImageProblem();
    // Runs last of the three checks because it is the one that touches the disk. Its return value
    // is not needed, since it fills problem exactly when it fails.
    if (problem.empty())
        prepareGalleryDir(dir, &problem);
    if (!problem.empty()) {
        std::fprintf(stderr, "korvath: %s\n", problem.c_str());
        return 1;
    }

    const std::vector<GalleryState> states = galleryStates();
    // Files an interrupted run left behind go first. The index and the contact sheet
    // of an earlier gallery go next and come back last: a folder without index.html
    // is an unfinished gallery, whatever else it holds.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (isGalleryTemporary(entry.path().filename().string(), states))
            std::filesystem::remove(entry.path(), ec);
    // The index goes first, so that stopping between the two removals already leaves the folder
    // marked as unfinished. A file that does not exist is fine, as in a new folder.
    for (const char* file : {kGalleryIndexFile, kGalleryContactSheetFile}) {
        const std::string path = joinPath(dir, file);
        if (unlink(path.c_str()) != 0 && errno != ENOENT) {
            std::fprintf(stderr, "korvath: cannot replace %s: %s\n", path.c_str(), std::strerror(errno));
            return 1;
        }
    }
    // Comes after the removal because the message it prepares says that the folder has no index,
    // which is true only from here on.
    catchInterruptions(dir);
    // The light's console report paces a user's frames; here nobody watches them.
    World::reportsLight = false;

    std::vector<RgbImage> thumbnails;
    std::vector<GalleryComparison> comparisons;
    // The "My back-face" frame of the shading and light being rendered, compared
    // with OpenGL culling's frame, which follows it.
    RgbImage ownFrame;
    // Counts over the whole run and is not reset between states: once the step count has been
    // reached, later solar states start and stop the animation without further steps.
    int solarStepsTaken = 0;
    std::string error;

    for (const GalleryState& state : states) {
        for (const GalleryStep& step : state.steps) {
            switch (step.kind) {
            case GalleryStep::Kind::Menu:
                step.handler(step.value);
                // The main loop redraws after every pick; a later command (the
                // fixed lighting set-up) may depend on what that frame left.
                drawFrame();
                break;
            case GalleryStep::Kind::LeftClick:
                // A click is a press followed by a release at the same place, so no button is left
                // held for the next step.
                mouseActionFcn(GLUT_LEFT_BUTTON, GLUT_DOWN, step.x, step.y);
                mouseActionFcn(GLUT_LEFT_BUTTON, GLUT_UP, step.x, step.y);
                break;
            case GalleryStep::Kind::SolarSteps:
                // The steps of the installed animation, as its idle calls would take them.
                while (solarStepsTaken < step.count && currentIdleCallback != nullptr) {
                    currentIdleCallback();
                    ++solarStepsTaken;
                }
                break;
            }
        }
        // Clicks and animation steps are not followed by a drawing of their own above, so a state
        // that ends with clicks needs this frame to show them.
        drawFrame();
        // Must come before the buffers are swapped, since the back buffer's contents are undefined
        // afterwards.
        RgbImage frame = readBackBuffer(winWidth, winHeight);
        // Shown in the window too, so that a watching user sees the gallery go by.
        glutSwapBuffers();

        if (!writePng(joinPath(dir, state.file), frame, &error)) {
            std::fprintf(stderr, "korvath: %s\n", error.c_str());
            return 1;
        }
        // Kept only until the next state, whose frame has the same shading and light under OpenGL
        // culling.
        if (state.scene == GalleryScene::World && state.culling == 1)
            ownFrame = frame;
        if (state.scene == GalleryScene::World && state.culling == 2)
            comparisons.push_back({state.shading, state.light == 1, countDifferentPixels(ownFrame, frame)});
        // Only the small version is kept. A full frame of 800 x 800 pixels takes 1,920,000 bytes,
        // so keeping all 56 would need over 100 MB.
        thumbnails.push_back(shrinkImage(frame, kContactSheetShrink));
    }

    // The order matters: the index is attempted only after the contact sheet has been written, so
    // a failure of the sheet leaves the gallery marked as unfinished.
    if (!writePng(joinPath(dir, kGalleryContactSheetFile),
                  composeContactSheet(thumbnails, kContactSheetColumns), &error) ||
        !writeFileAtomically(joinPath(dir, kGalleryIndexFile),
                             galleryIndexHtml(states, comparisons, galleryTourUrl()), &error)) {
        std::fprintf(stderr, "korvath: %s\n", error.c_str());
        return 1;
    }
    // Printed text may wait in a buffer, so the flush is what reveals an output that cannot be
    // written, such as a full disk. The cleared errno keeps an older error out of the message.
    errno = 0;
    if (std::printf("gallery: %zu images, %s and %s written to %s\n", states.size(), kGalleryContactSheetFile,
                    kGalleryIndexFile, dir.c_str()) < 0 ||
        std::fflush(stdout) != 0) {
        std::fprintf(stderr, "korvath: cannot write to standard output: %s\n", errnoText(errno).c_str());
        return 1;
    }
    return 0;
}
