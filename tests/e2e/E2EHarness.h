#pragma once
// Drives the real korvath binary for end-to-end tests.
// KorvathProcess starts the viewer in a chosen working directory (by default the source
// tree, whose texture/ holds the images), captures its standard output and error in files,
// finds its window by title and feeds it pointer input through xdotool. Screenshots come from
// ImageMagick's `import`. Nothing waits a fixed time: every wait polls a condition (a window
// appears or goes, a line is printed, a screenshot satisfies a predicate) up to a timeout.
// All input coordinates are window pixels, origin top-left, y downwards, as the viewer's
// mouse callbacks see them. Image pixels use the same convention.
// Fixtures derive from E2ETest: without a usable display (and xdotool and import) each test
// is skipped with the reason, or fails when KORVATH_REQUIRE_DISPLAY=1.

#include <gtest/gtest.h>

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "MenuListing.h"
#include "TestColor.h"

namespace e2e {

using Millis = std::chrono::milliseconds;

// Generous: the tests share two cores with a software rasteriser and other test processes.
constexpr Millis kDefaultTimeout{20000};

// An RGB image, rows from top to bottom.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // 3 bytes per pixel

    bool empty() const { return width <= 0 || height <= 0; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    Rgb at(int x, int y) const;
    // Pixels within tolerance of colour in the rectangle (x, y, w, h), clipped to the image;
    // w or h below 0 means up to the image's edge.
    int countNear(Rgb color, int tolerance, int x = 0, int y = 0, int w = -1, int h = -1) const;
    // Whether any pixel within tolerance of colour lies in the square of half-size radius
    // around (cx, cy). Rasterised lines land within a pixel or two of their ideal position.
    bool anyNear(Rgb color, int tolerance, int cx, int cy, int radius) const;
    // Pixels whose colour differs from other's by more than tolerance in some channel; every
    // pixel when the sizes differ.
    int countDifferent(const Image& other, int tolerance) const;
    // Writes a PNG (through ImageMagick); creates the directory. False on failure.
    bool savePng(const std::string& path) const;
};

// Parses binary PPM (P6, maxval 255). Nullopt on malformed input.
std::optional<Image> parsePpm(const std::string& bytes);

// A perspective camera as the viewer sets it up with gluPerspective and gluLookAt.
// The defaults are the viewer's start-up camera.
struct ViewCamera {
    double eye[3] = {5.0, 5.0, 10.0};
    double ref[3] = {0.0, 0.0, 0.0};
    double up[3] = {0.0, 0.0, 1.0};
    double fovyDegrees = 40.0;
    double aspect = 1.0;
};

struct WindowPoint {
    double x;
    double y;
};

// Window position (origin top-left) of the world point p in a width x height viewport;
// nullopt when p is not in front of the camera.
std::optional<WindowPoint> project(const ViewCamera& camera, const double p[3], int width = 800,
                                   int height = 800);

// A rasterised line or a 3-pixel dot lies within a pixel or two of its ideal position.
constexpr int kLineRadius = 2;

// The models' start scale: the cube's corners lie at +-0.8, the pyramid's apex 0.8 above its
// origin.
constexpr double kStartScale = 0.8;

// Pixels a Reset may leave different from the first frame. Start-up leaves the depth test on
// for the very first frame only, so there the z axis stays in front of the cube's hidden
// vertical edge it runs along (about 90 pixels); every later frame of the start scene draws
// that edge over the axis. A Reset that missed anything (scale, placement, camera, culling,
// shading) changes far more pixels.
constexpr int kResetPixelTolerance = 100;

// What the viewer prints for a texture image it cannot open, file being a name in texture/.
inline std::string missingMessage(const std::string& file)
{
    return " can't open file: texture/" + file + "\n";
}

// Whether a pixel of the colour lies within radius of where the world point p is drawn.
bool lineAt(const Image& img, Rgb color, const double p[3], const ViewCamera& camera = {},
            int radius = kLineRadius);

// The popup menu tree as the viewer builds it (menuAsShown() of support/MenuListing.h).
const std::vector<MenuEntry>& mainMenu();

struct WindowGeometry {
    std::string id;  // X window id, decimal, as xdotool prints it
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Screen point at the centre of entry i of a menu window with count entries.
std::pair<int, int> menuEntryCentre(const WindowGeometry& menu, int count, int i);

// s quoted for /bin/sh as one word.
std::string shellQuote(const std::string& s);

// Runs cmd with /bin/sh; stdout and stderr go to out and err when given. Returns the exit
// status (-1 when the command could not be run or did not exit normally). Xvfb now and then
// resets a new connection, so a command that failed only to open the display is run again.
int runCommand(const std::string& cmd, std::string* out = nullptr, std::string* err = nullptr);

// The processor time a process has used so far, in clock ticks (utime + stime of
// /proc/PID/stat), or -1 when it cannot be read.
long cpuTicks(pid_t pid);
// "env NAME=VALUE ... " giving a viewer started through runCommand the same environment
// as KorvathProcess gives it (in the sanitizer build, the preload that keeps the GL
// driver loaded for the leak check at exit); empty in other builds.
std::string viewerEnvPrefix();

// Empty when the display, xdotool and import are usable; otherwise why not.
std::string displayProblem();

// Whether KORVATH_REQUIRE_DISPLAY=1.
bool displayRequired();

// A directory under the temporary directory, removed with everything in it on destruction.
class TempDir {
public:
    explicit TempDir(const std::string& prefix = "korvath-e2e");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

class KorvathProcess {
public:
    static std::string binaryPath();
    static std::string sourceDir();

    // binary: the viewer to start, by default the one built with the tests.
    explicit KorvathProcess(std::string workDir = sourceDir(), std::string binary = binaryPath());
    // Arguments after the program name, for the next start() or spawn().
    void setArguments(std::vector<std::string> args) { args_ = std::move(args); }
    // Ends the viewer if it is still running (TERM, then KILL).
    ~KorvathProcess();
    KorvathProcess(const KorvathProcess&) = delete;
    KorvathProcess& operator=(const KorvathProcess&) = delete;

    // Starts the viewer and waits until its window is mapped. On failure error() says why,
    // with what the viewer printed.
    bool start(Millis timeout = kDefaultTimeout);
    // Starts the viewer without waiting for a window, for runs that open none or end by
    // themselves (the gallery).
    bool spawn();
    // Drives a viewer that another process started (the soak's): its pid and its window's X id.
    // Such a viewer is never ended or waited for here, and it runs while its pid is in use.
    bool attach(pid_t pid, const std::string& windowId);
    // Sends the viewer a signal; false when it is not running.
    bool sendSignal(int signalNumber);
    // What the last failed operation went wrong on.
    const std::string& error() const { return error_; }

    pid_t pid() const { return pid_; }
    bool running();
    // The window's geometry as found by start() or the last refreshGeometry().
    const WindowGeometry& window() const { return window_; }
    bool refreshGeometry();

    // Left click (or another button) at a window point.
    bool click(int x, int y, int button = 1);
    // Presses button 1 at (x0, y0), moves to (x, y0) for each x in xs, releases at the last
    // point. Every move yields one motion event, so consecutive positions must differ.
    bool drag(int x0, int y0, const std::vector<int>& xs);
    // The same with free positions.
    bool drag(int x0, int y0, const std::vector<std::pair<int, int>>& points);

    // Window point where the right click opens the popup menu.
    void setMenuAnchor(int x, int y);
    // Picks a plain main-menu entry ("Reset", "Quit").
    bool pickMenu(const std::string& label);
    // Picks entry in the submenu labelled submenu, e.g. ("Shading", "Texture").
    bool pickMenu(const std::string& submenu, const std::string& entry);
    // By position: mainIndex in 0..10 as in mainMenu(); subIndex -1 for a plain entry.
    bool pickMenuAt(int mainIndex, int subIndex = -1);
    // Opens the main menu at the anchor and leaves it open, its screen geometry in main. With
    // mainIndex 0..10 the pointer then rests on that entry; a submenu's entry opens the
    // submenu, whose geometry goes to sub when given.
    bool openMenu(WindowGeometry* main, int mainIndex = -1, WindowGeometry* sub = nullptr);
    // Moves the pointer to a window point without clicking.
    bool pointerAt(int x, int y);
    // Closes any open menu with Escape and waits until none is open.
    bool closeMenus(Millis timeout = kDefaultTimeout);
    // Waits until no menu is open.
    bool waitForNoMenus(Millis timeout = kDefaultTimeout);
    // Waits until a menu window not among the ids known is shown; its geometry goes to menu.
    bool waitForNewMenu(const std::vector<std::string>& known, WindowGeometry* menu,
                        Millis timeout = kDefaultTimeout);

    // The window's current contents; empty on failure (error() says why).
    Image screenshot();
    // The current contents of another window, such as a menu's.
    Image screenshotOf(const WindowGeometry& window);
    // Polls screenshots until pred holds. The last screenshot goes to last when given.
    bool waitForScreen(const std::function<bool(const Image&)>& pred, Millis timeout = kDefaultTimeout,
                       Image* last = nullptr);

    // Everything written so far to standard output / standard error.
    std::string output() const;
    std::string errorOutput() const;
    bool waitForOutput(const std::string& text, Millis timeout = kDefaultTimeout);

    // Exit status once the viewer ends (128 + signal number when a signal ended it); nullopt
    // on timeout.
    std::optional<int> waitForExit(Millis timeout = kDefaultTimeout);
    // TERM, poll, then KILL. Safe to call when not running.
    void kill();

private:
    bool fail(const std::string& message);
    std::string describe() const;
    bool xdotool(const std::string& args, std::string* out = nullptr);
    std::vector<std::string> visibleMenus();
    bool pointerTo(int screenX, int screenY);
    bool reap(bool block);
    bool prepareLaunch();
    bool launch();
    bool waitForWindow(const std::vector<std::string>& windowsBefore, Millis timeout);

    std::string workDir_;
    std::string binary_;
    std::vector<std::string> args_;
    std::string outDir_;
    std::string stdoutPath_;
    std::string stderrPath_;
    pid_t pid_ = -1;
    bool attached_ = false;
    std::optional<int> exitStatus_;
    WindowGeometry window_;
    int menuAnchorX_ = 40;
    int menuAnchorY_ = 40;
    std::string error_;
};

// Skips, or fails when KORVATH_REQUIRE_DISPLAY=1, without a usable display.
class E2ETest : public ::testing::Test {
protected:
    void SetUp() override;
    // Saves image under e2e-artifacts/ of the test's working directory for a failing test to
    // show; returns the path written.
    static std::string saveArtifact(const Image& image, const std::string& name);
};

// Whether the screen keeps changing, as it does while an animation runs: waits until it differs
// from the screenshot before it by more than a few pixels (frames of the same state are
// identical), count times in a row. last gets the last screenshot taken.
bool keepsChanging(KorvathProcess& app, int count, Image* last);

}  // namespace e2e
