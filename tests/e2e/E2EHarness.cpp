/*
 * Runs the viewer as a separate process on an X display, operates it with xdotool and judges it by
 * its window's pixels, its console output and its exit status. A start notes the windows already
 * present, forks the viewer with its output going to files, and polls until one new window
 * appears; that window's stored position then turns window coordinates into screen coordinates for
 * clicks, drags and menus. Screenshots come from ImageMagick as PPM bytes and are parsed into
 * images. Process steps that fail leave a message through fail(), and the waits poll against a
 * deadline.
 */
#include "E2EHarness.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "Matrix.h"

#ifndef KORVATH_BINARY
#error "KORVATH_BINARY must name the korvath executable"
#endif
#ifndef KORVATH_SOURCE_DIR
#error "KORVATH_SOURCE_DIR must name the source tree"
#endif

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

// How often conditions are polled; short against the timeouts, long against a frame.
constexpr Millis kPollInterval{25};

// xdotool takes the pattern as a regular expression, so the parentheses are escaped, and the
// anchors keep out longer titles that merely contain this text. The callers put it in single
// quotes so that the shell leaves the backslashes alone.
constexpr const char* kWindowTitlePattern = "^Korvath \\(Dunmere\\)$";
constexpr const char* kMenuTitlePattern = "^freeglut menu$";

// freeglut draws a menu with a 2-pixel border around equal-height entries.
constexpr int kMenuBorder = 2;
// Far enough inside an entry to be clear of the border, whatever the entry's width.
constexpr int kMenuEntryInsetX = 10;

void pause() { std::this_thread::sleep_for(kPollInterval); }

// A file that cannot be opened reads as an empty string, so callers cannot tell it from an empty
// file.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Empty lines are dropped, so a command that printed nothing gives an empty list, which callers
// test with empty().
std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

bool contains(const std::vector<std::string>& v, const std::string& s)
{
    for (const std::string& e : v)
        if (e == s)
            return true;
    return false;
}

// Keeps the end of the text, where the latest messages are. The limit n counts bytes and leaves
// out the three dots put in front.
std::string tail(const std::string& text, size_t n)
{
    return text.size() <= n ? text : "..." + text.substr(text.size() - n);
}

// Reads the KEY=value lines of `xdotool getwindowgeometry --shell`.
bool parseGeometry(const std::string& text, WindowGeometry* g)
{
    int found = 0;
    for (const std::string& line : splitLines(text)) {
        const size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string key = line.substr(0, eq);
        const int value = std::atoi(line.c_str() + eq + 1);
        if (key == "X") {
            g->x = value;
            ++found;
        } else if (key == "Y") {
            g->y = value;
            ++found;
        } else if (key == "WIDTH") {
            g->width = value;
            ++found;
        } else if (key == "HEIGHT") {
            g->height = value;
            ++found;
        }
    }
    // An answer lacking one of the four keys is rejected, although the values already read have
    // been written to g. Lines with other keys are passed over without being counted.
    return found == 4;
}

// When xdotool fails, g is left untouched; when its answer does not parse, g already holds the new
// id and perhaps some of the values.
bool windowGeometry(const std::string& id, WindowGeometry* g)
{
    std::string out;
    if (runCommand("xdotool getwindowgeometry --shell " + id, &out) != 0)
        return false;
    g->id = id;
    return parseGeometry(out, g);
}

double dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

void cross(const double a[3], const double b[3], double out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// A zero vector is left as it is instead of being divided by zero.
void normalise(double v[3])
{
    const double len = std::sqrt(dot(v, v));
    if (len > 0.0)
        for (int i = 0; i < 3; ++i)
            v[i] /= len;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Images

Rgb Image::at(int x, int y) const
{
    // Positions outside the image read as black, so a caller looking for dark colours has to clip
    // its own range first, as countNear does.
    if (!contains(x, y))
        return {0, 0, 0};
    // Rows follow one another without padding, three bytes to a pixel: in an image 800 wide, pixel
    // (2, 1) starts at byte (800 + 2) * 3 = 2406.
    const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 3;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
}

// A negative w or h means up to the image's edge. The rectangle is clipped to the image, so x = -2
// with w = 5 covers columns 0 to 2, and one wholly outside counts 0.
int Image::countNear(Rgb color, int tolerance, int x, int y, int w, int h) const
{
    const int x1 = w < 0 ? width : std::min(width, x + w);
    const int y1 = h < 0 ? height : std::min(height, y + h);
    int n = 0;
    for (int py = std::max(0, y); py < y1; ++py)
        for (int px = std::max(0, x); px < x1; ++px)
            if (nearColor(at(px, py), color, tolerance))
                ++n;
    return n;
}

// Looks at a square of side 2 * radius + 1 centred on (cx, cy); radius 0 tests a single pixel. The
// radius must not be negative: -1 would give a width of -1, which countNear takes as up to the
// edge.
bool Image::anyNear(Rgb color, int tolerance, int cx, int cy, int radius) const
{
    return countNear(color, tolerance, cx - radius, cy - radius, 2 * radius + 1, 2 * radius + 1) > 0;
}

// Images of unequal size cannot be compared pixel by pixel, so they count as wholly different, by
// the pixel count of the larger: 800 x 800 against 400 x 400 gives 640000.
int Image::countDifferent(const Image& other, int tolerance) const
{
    if (width != other.width || height != other.height)
        return std::max(width * height, other.width * other.height);
    int n = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (!nearColor(at(x, y), other.at(x, y), tolerance))
                ++n;
    return n;
}

bool Image::savePng(const std::string& path) const
{
    if (empty())
        return false;
    // The error code keeps create_directories from throwing. If the folder cannot be made, the
    // converter cannot write its file, and that shows in its exit status.
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty())
        std::filesystem::create_directories(parent, ec);
    // ImageMagick's own convert: the first `convert` on PATH is not always ImageMagick.
    const std::string convert =
        runCommand("command -v convert-im6.q16 >/dev/null 2>&1") == 0 ? "convert-im6.q16" : "convert";
    FILE* pipe = popen((convert + " ppm:- png:" + shellQuote(path)).c_str(), "w");
    if (pipe == nullptr)
        return false;
    std::fprintf(pipe, "P6\n%d %d\n255\n", width, height);
    std::fwrite(pixels.data(), 1, pixels.size(), pipe);
    // pclose waits for the converter to end, so the file is finished by the time this returns
    // true.
    return pclose(pipe) == 0;
}

// Accepts binary PPM (P6) with one byte per sample and gives no image for anything else, including
// data cut short. Bytes after the last sample are ignored.
std::optional<Image> parsePpm(const std::string& bytes)
{
    size_t pos = 0;
    // Header fields are separated by whitespace; '#' starts a comment up to the line end.
    auto nextField = [&](std::string* field) {
        // Blank space and comments may alternate several times before a field, so after each
        // comment the search for the field's start begins again.
        for (;;) {
            while (pos < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[pos])))
                ++pos;
            if (pos < bytes.size() && bytes[pos] == '#') {
                while (pos < bytes.size() && bytes[pos] != '\n')
                    ++pos;
                continue;
            }
            break;
        }
        const size_t start = pos;
        while (pos < bytes.size() && !std::isspace(static_cast<unsigned char>(bytes[pos])))
            ++pos;
        *field = bytes.substr(start, pos - start);
        return !field->empty();
    };
    std::string magic, w, h, maxval;
    if (!nextField(&magic) || magic != "P6" || !nextField(&w) || !nextField(&h) || !nextField(&maxval))
        return std::nullopt;
    // Exactly one whitespace byte separates the header from the samples.
    if (pos >= bytes.size())
        return std::nullopt;
    // Just one byte is skipped, because the first sample may itself have the value of a space (32)
    // or a newline (10) and must not be lost.
    ++pos;
    Image img;
    img.width = std::atoi(w.c_str());
    img.height = std::atoi(h.c_str());
    // atoi gives 0 for text that is not a number, so the positive test rejects malformed sizes
    // too. A maximum of 255 is what makes each sample one byte.
    if (img.width <= 0 || img.height <= 0 || maxval != "255")
        return std::nullopt;
    const size_t size = size_t(img.width) * size_t(img.height) * 3;
    // pos is at most bytes.size() here, so the unsigned subtraction cannot wrap round.
    if (bytes.size() - pos < size)
        return std::nullopt;
    img.pixels.assign(bytes.begin() + long(pos), bytes.begin() + long(pos + size));
    return img;
}

// Gives the place in the window where the camera shows world point p, or nothing for a point level
// with the eye or behind it. Points outside the view are not rejected: their coordinates simply
// fall outside 0 to width or 0 to height.
std::optional<WindowPoint> project(const ViewCamera& camera, const double p[3], int width, int height)
{
    // The eye frame of gluLookAt: s to the right, u up, f forwards.
    double f[3] = {camera.ref[0] - camera.eye[0], camera.ref[1] - camera.eye[1],
                   camera.ref[2] - camera.eye[2]};
    normalise(f);
    double s[3];
    // The up vector must not be parallel to the line of sight. Their cross product would be zero,
    // s and u would stay zero, and every point in front of the eye would land at the window's
    // centre.
    cross(f, camera.up, s);
    normalise(s);
    double u[3];
    // s and f are perpendicular unit vectors, so u has unit length without being normalised.
    cross(s, f, u);

    const double d[3] = {p[0] - camera.eye[0], p[1] - camera.eye[1], p[2] - camera.eye[2]};
    // The distance along the line of sight, not the straight distance to the point; the
    // perspective division below needs it to be positive.
    const double depth = dot(f, d);
    if (depth <= 0.0)
        return std::nullopt;

    // gluPerspective, then the viewport; window y grows downwards.
    const double cot = 1.0 / std::tan(camera.fovyDegrees * kPi / 360.0);
    // With fovy 90 the half angle is 45 degrees and cot is 1. At aspect 1, a point 10 ahead, 5 to
    // the right and 5 up gives 0.5 for both coordinates, which is (600, 200) in an 800 x 800
    // window.
    const double ndcX = cot / camera.aspect * dot(s, d) / depth;
    const double ndcY = cot * dot(u, d) / depth;
    return WindowPoint{(ndcX + 1.0) / 2.0 * width, height - (ndcY + 1.0) / 2.0 * height};
}

const std::vector<MenuEntry>& mainMenu() { return menuAsShown(); }

namespace {

// One run of cmd with its stderr captured in errText.
int runOnce(const std::string& cmd, std::string* out, std::string* errText)
{
    // popen offers a single pipe, which carries the command's standard output, so its standard
    // error goes through a temporary file.
    std::string errPath = (std::filesystem::temp_directory_path() / "korvath-e2e-stderr-XXXXXX").string();
    const int errFd = mkstemp(errPath.data());
    if (errFd < 0)
        return -1;
    // mkstemp is used to create a file with a unique name; the shell opens it again by path.
    close(errFd);
    // The braces make the redirection cover the whole of cmd, even a list or a pipeline, and the
    // newline ends its last command, as the shell requires before a closing brace.
    FILE* pipe = popen(("{ " + cmd + "\n} 2>" + shellQuote(errPath)).c_str(), "r");
    if (pipe == nullptr) {
        std::remove(errPath.c_str());
        return -1;
    }
    std::string text;
    char buf[65536];
    size_t n;
    // The output is read to its end before pclose, since a command still writing would otherwise
    // lose its pipe. Appending by length keeps zero bytes, which image data contains.
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0)
        text.append(buf, n);
    const int status = pclose(pipe);
    *errText = readFile(errPath);
    std::remove(errPath.c_str());
    if (out != nullptr)
        *out = std::move(text);
    // A command that could not be waited for or was ended by a signal gives -1, which no exit
    // status (0 to 255) can equal.
    if (status == -1 || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// What xdotool ("Can't open display"), ImageMagick ("unable to open X server") and freeglut
// ("failed to open display") print when the display refused the connection.
bool displayRefused(const std::string& errText)
{
    return errText.find("open display") != std::string::npos ||
           errText.find("open X server") != std::string::npos;
}

// Shared by runCommand() for single tools and by start() for the viewer itself.
constexpr int kDisplayAttempts = 5;

}  // namespace

// Nothing can be escaped inside single quotes, so a quote in the text closes the string, adds an
// escaped quote and opens the string again: it's becomes 'it'\''s'.
std::string shellQuote(const std::string& s)
{
    std::string q = "'";
    for (const char c : s) {
        if (c == '\'')
            q += "'\\''";
        else
            q += c;
    }
    return q + "'";
}

// Returns the command's exit status, or -1 if it did not run to a normal end. Only a refused
// display connection is tried again, after a pause; any other failure returns at once, because the
// command may already have acted. A repeated run replaces the output of the one before.
int runCommand(const std::string& cmd, std::string* out, std::string* err)
{
    int status = -1;
    std::string errText;
    for (int attempt = 0; attempt < kDisplayAttempts; ++attempt) {
        status = runOnce(cmd, out, &errText);
        if (status == 0 || !displayRefused(errText))
            break;
        pause();
    }
    if (err != nullptr)
        *err = std::move(errText);
    return status;
}

// An empty result means the display can be used. The tools are looked for before the connection is
// tried, because the connection test itself runs xdotool and a missing tool would otherwise be
// reported as a display that cannot be opened.
std::string displayProblem()
{
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || display[0] == '\0')
        return "DISPLAY is not set";
    for (const char* tool : {"xdotool", "import"})
        if (runCommand(std::string("command -v ") + tool + " >/dev/null 2>&1") != 0)
            return std::string(tool) + " is not installed (scripts/install-deps.sh installs it)";
    if (runCommand("xdotool getdisplaygeometry") != 0)
        return std::string("cannot open display '") + display + "'";
    return {};
}

// Only the exact value 1 counts; 0, yes or an empty value leave the display optional.
bool displayRequired()
{
    const char* v = std::getenv("KORVATH_REQUIRE_DISPLAY");
    return v != nullptr && std::strcmp(v, "1") == 0;
}

// mkdtemp replaces the X characters in place, so pattern holds the real name afterwards. If it
// fails, path_ stays empty and the destructor removes nothing.
TempDir::TempDir(const std::string& prefix)
{
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) != nullptr)
        path_ = pattern;
}

TempDir::~TempDir()
{
    if (!path_.empty()) {
        // The overload with an error code is used so that a failed removal does not throw out of
        // the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
}

// ---------------------------------------------------------------------------------------------
// The viewer process

std::string KorvathProcess::binaryPath() { return KORVATH_BINARY; }

namespace {
// The viewer's environment: this process's, plus, in the sanitizer build, the preload that
// keeps the GL driver loaded until the leak check at exit (support/keep_modules.cpp). The
// preload comes ahead of the sanitizer runtime, so the runtime is told not to insist on being
// first.
std::vector<std::string> viewerEnvironment()
{
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e)
        env.emplace_back(*e);
#ifdef KORVATH_PRELOAD
    // Takes a variable out of the list and returns its value, empty if it was not set. The caller
    // adds it again with the new value, so the old entry does not remain beside the new one.
    const auto take = [&env](const std::string& name) {
        std::string value;
        const auto it = std::find_if(env.begin(), env.end(),
                                     [&](const std::string& e) { return e.rfind(name + "=", 0) == 0; });
        if (it != env.end()) {
            value = it->substr(name.size() + 1);
            env.erase(it);
        }
        return value;
    };
    const std::string preload = take("LD_PRELOAD");
    env.push_back(std::string("LD_PRELOAD=") + KORVATH_PRELOAD + (preload.empty() ? "" : ":" + preload));
    // The caller's own options are kept, with the extra one after a colon: detect_leaks=1 becomes
    // detect_leaks=1:verify_asan_link_order=0.
    const std::string asan = take("ASAN_OPTIONS");
    env.push_back("ASAN_OPTIONS=" + asan + (asan.empty() ? "" : ":") + "verify_asan_link_order=0");
#endif
    return env;
}
}  // namespace

// Gives screen coordinates for entry i, counted from 0; count must not be 0. A menu 104 pixels
// high with 5 entries has (104 - 4) / 5 = 20 pixels for each, so entry 2 is centred 2 + 40 + 10 =
// 52 below the menu's top. The height stays fractional until the final rounding, so errors do not
// add up down the menu.
std::pair<int, int> menuEntryCentre(const WindowGeometry& menu, int count, int i)
{
    const double entryHeight = double(menu.height - 2 * kMenuBorder) / count;
    return {menu.x + kMenuEntryInsetX,
            menu.y + kMenuBorder + int(std::lround(entryHeight * i + entryHeight / 2))};
}

// For shell commands that run the viewer outside KorvathProcess. Only the two changed variables
// are spelled out, as the shell passes on the others, and the trailing space lets the caller
// append the command directly.
std::string viewerEnvPrefix()
{
#ifdef KORVATH_PRELOAD
    std::string prefix = "env";
    for (const std::string& e : viewerEnvironment())
        if (e.rfind("LD_PRELOAD=", 0) == 0 || e.rfind("ASAN_OPTIONS=", 0) == 0)
            prefix += " " + shellQuote(e);
    return prefix + " ";
#else
    return "";
#endif
}

std::string KorvathProcess::sourceDir() { return KORVATH_SOURCE_DIR; }

// Only stores its arguments; no process exists until start(), spawn() or attach().
KorvathProcess::KorvathProcess(std::string workDir, std::string binary)
    : workDir_(std::move(workDir)), binary_(std::move(binary))
{}

KorvathProcess::~KorvathProcess()
{
    // The viewer is ended before its output folder is removed, so that it is no longer writing
    // there. After attach() both steps do nothing, since kill() spares an attached viewer and
    // outDir_ is empty.
    kill();
    if (!outDir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(outDir_, ec);
    }
}

// Returns false so that callers can record the reason and return in one statement. A later message
// replaces an earlier one.
bool KorvathProcess::fail(const std::string& message)
{
    error_ = message;
    return false;
}

// The ending appended to failure messages. The exit status appears only once reap() has recorded
// it, and the output files are read afresh at each call.
std::string KorvathProcess::describe() const
{
    std::string s;
    if (exitStatus_)
        s += "\n  korvath exited with status " + std::to_string(*exitStatus_);
    s += "\n  stdout: " + tail(output(), 2000);
    s += "\n  stderr: " + tail(errorOutput(), 2000);
    return s;
}

// Returns true when there is nothing left to wait for and false while the child runs. With block
// set, it waits for the child to end.
bool KorvathProcess::reap(bool block)
{
    // A child can be waited for once. A second waitpid would fail and replace the recorded status
    // with -1.
    if (pid_ <= 0 || exitStatus_)
        return true;
    int status = 0;
    pid_t r;
    do {
        r = waitpid(pid_, &status, block ? 0 : WNOHANG);
    } while (r == -1 && errno == EINTR);
    if (r == pid_) {
        // A death by signal is recorded the way shells report it, as 128 plus the signal's number:
        // SIGTERM (15) gives 143.
        if (WIFEXITED(status))
            exitStatus_ = WEXITSTATUS(status);
        else if (WIFSIGNALED(status))
            exitStatus_ = 128 + WTERMSIG(status);
        else
            return false;
        return true;
    }
    if (r == -1) {
        // Not our child any more; nothing left to wait for.
        exitStatus_ = -1;
        return true;
    }
    return false;
}

bool KorvathProcess::running()
{
    // An attached viewer is not our child, so waitpid cannot be used. Signal 0 delivers nothing
    // and only tests that the process exists, so one that has ended but has not been reaped by its
    // parent still counts as running.
    if (attached_)
        return pid_ > 0 && ::kill(pid_, 0) == 0;
    reap(false);
    return pid_ > 0 && !exitStatus_;
}

bool KorvathProcess::prepareLaunch()
{
    // pid_ stays set after the viewer has ended, so one object serves one viewer; only the retry
    // in start() clears it.
    if (pid_ > 0)
        return fail("start() called twice");
    const std::string& binary = binary_;
    if (access(binary.c_str(), X_OK) != 0)
        return fail("korvath binary not found: " + binary);

    std::string pattern = (std::filesystem::temp_directory_path() / "korvath-e2e-out-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        return fail("cannot create a directory for the viewer's output");
    outDir_ = pattern;
    stdoutPath_ = outDir_ + "/stdout.txt";
    stderrPath_ = outDir_ + "/stderr.txt";
    return true;
}

// Starts the viewer without waiting for a window. window_ is left unset, so this suits runs judged
// by their output or exit status.
bool KorvathProcess::spawn() { return prepareLaunch() && launch(); }

// Lets the tests operate a viewer that another process started. The object does not own it: kill()
// leaves it running, output() and errorOutput() are empty, and its exit status is never known.
bool KorvathProcess::attach(pid_t pid, const std::string& windowId)
{
    if (pid_ > 0)
        return fail("attach() after start()");
    if (pid <= 0)
        return fail("no process to attach to");
    // Both members are set before running() is asked, since it reads them to choose how to look
    // for the process.
    pid_ = pid;
    attached_ = true;
    if (!running())
        return fail("no process " + std::to_string(pid));
    if (!windowGeometry(windowId, &window_))
        return fail("cannot read the geometry of window " + windowId);
    return true;
}

bool KorvathProcess::sendSignal(int signalNumber)
{
    // running() reaps a child that has ended, so the signal is not sent to its old pid, which the
    // system may have given to another process.
    if (!running())
        return fail("korvath is not running" + describe());
    return ::kill(pid_, signalNumber) == 0 || fail(std::string("kill failed: ") + std::strerror(errno));
}

bool KorvathProcess::start(Millis timeout)
{
    if (!prepareLaunch())
        return false;

    // The windows have to be listed before the launch, as waitForWindow() recognises the new one
    // by its absence from this list. Hidden windows are included, so one that becomes visible
    // later is not mistaken for ours.
    std::string out;
    runCommand(std::string("xdotool search --name '") + kWindowTitlePattern + "'", &out);
    const std::vector<std::string> windowsBefore = splitLines(out);

    // Xvfb now and then resets a new connection; freeglut then ends the viewer at once.
    for (int attempt = 1;; ++attempt) {
        if (!launch())
            return false;
        if (waitForWindow(windowsBefore, timeout))
            return true;
        // Another attempt is made only if the viewer has ended and its own error output blames the
        // display. Otherwise the message left by waitForWindow() stands. Each attempt gets the
        // full timeout.
        if (attempt == kDisplayAttempts || running() || !displayRefused(errorOutput()))
            return false;
        // A recorded status would make running() report the next child as ended from the start.
        // The output folder is kept, and launch() empties the files in it.
        pid_ = -1;
        exitStatus_.reset();
        pause();
    }
}

bool KorvathProcess::launch()
{
    const std::string& binary = binary_;
    // Built before the fork: the child may only make async-signal-safe calls.
    std::vector<std::string> env = viewerEnvironment();
    // These pointers refer to the strings in env, as those in argv do to binary and args_, so the
    // strings must stay unchanged until the fork. execve needs a null pointer at the end of both
    // lists.
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<char*> argv{const_cast<char*>(binary.c_str())};
    for (std::string& a : args_)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child < 0)
        return fail(std::string("fork failed: ") + std::strerror(errno));
    if (child == 0) {
        // Only async-signal-safe calls from here on.
        const int in = open("/dev/null", O_RDONLY);
        // O_TRUNC discards what an earlier attempt wrote, so that displayRefused() judges the
        // present attempt alone.
        const int out = open(stdoutPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(stderrPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // _exit is used because exit would run the parent's exit handlers and flush its copied
        // stdio buffers a second time from the child.
        if (in < 0 || out < 0 || err < 0)
            _exit(126);
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        // The directory changes before execve, so a relative binary path would be looked up from
        // workDir_, whereas prepareLaunch() checks it from the harness's own directory. An
        // absolute path means the same in both.
        if (chdir(workDir_.c_str()) != 0) {
            static const char msg[] = "e2e harness: cannot enter the working directory\n";
            [[maybe_unused]] const ssize_t w = write(STDERR_FILENO, msg, sizeof msg - 1);
            _exit(126);
        }
        // execve returns only when it fails. The message then goes to the viewer's error file and
        // the status is 127, as in a shell, so describe() shows both.
        execve(binary.c_str(), argv.data(), envp.data());
        static const char msg[] = "e2e harness: exec failed\n";
        [[maybe_unused]] const ssize_t w = write(STDERR_FILENO, msg, sizeof msg - 1);
        _exit(127);
    }
    pid_ = child;
    return true;
}

bool KorvathProcess::waitForWindow(const std::vector<std::string>& windowsBefore, Millis timeout)
{
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        // Checked in each round so that a viewer that fails at start-up is reported at once and
        // not after the whole timeout.
        if (!running())
            return fail("korvath ended before its window appeared" + describe());
        std::string out;
        runCommand(std::string("xdotool search --onlyvisible --name '") + kWindowTitlePattern + "'", &out);
        // freeglut does not record the owner's pid on the window, so another viewer already
        // on the display is told apart by having been there before this one started.
        std::vector<std::string> ids;
        for (const std::string& id : splitLines(out))
            if (!contains(windowsBefore, id))
                ids.push_back(id);
        // Exactly one new window is accepted. With none the viewer is still starting; with several
        // there is no telling which is ours, so polling goes on and the final message gives their
        // number.
        if (ids.size() == 1 && windowGeometry(ids.front(), &window_))
            return true;
        if (Clock::now() > deadline)
            return fail("no window titled \"Korvath (Dunmere)\" within " + std::to_string(timeout.count()) +
                        " ms (" + std::to_string(ids.size()) + " candidates)" + describe());
        pause();
    }
}

// To be called after the window has moved or changed size: clicks, drags and menus use the stored
// geometry and do not ask for it again.
bool KorvathProcess::refreshGeometry()
{
    if (window_.id.empty())
        return fail("no window");
    if (!windowGeometry(window_.id, &window_))
        return fail("cannot read the window's geometry" + describe());
    return true;
}

bool KorvathProcess::xdotool(const std::string& args, std::string* out)
{
    std::string errText;
    if (runCommand("xdotool " + args, out, &errText) != 0)
        return fail("xdotool " + args + " failed: " + errText);
    return true;
}

// Takes screen coordinates, unlike click() and pointerAt(), which take window coordinates. With
// --sync xdotool waits for the pointer to move, so a click that follows lands in the new place.
bool KorvathProcess::pointerTo(int screenX, int screenY)
{
    return xdotool("mousemove --sync " + std::to_string(screenX) + " " + std::to_string(screenY));
}

bool KorvathProcess::click(int x, int y, int button)
{
    if (!running())
        return fail("korvath is not running" + describe());
    // With the window at (100, 100), a click at (400, 300) goes to (500, 400) on the screen.
    return pointerTo(window_.x + x, window_.y + y) && xdotool("click " + std::to_string(button));
}

// A drag along the row y0, for gestures in which only the horizontal movement matters.
bool KorvathProcess::drag(int x0, int y0, const std::vector<int>& xs)
{
    std::vector<std::pair<int, int>> points;
    for (const int x : xs)
        points.emplace_back(x, y0);
    return drag(x0, y0, points);
}

bool KorvathProcess::drag(int x0, int y0, const std::vector<std::pair<int, int>>& points)
{
    if (!running())
        return fail("korvath is not running" + describe());
    // A move to where the pointer already is produces no motion event.
    std::pair<int, int> previous{x0, y0};
    for (const auto& p : points) {
        if (p == previous)
            return fail("drag: consecutive positions must differ");
        previous = p;
    }
    // The press, the moves and the release go into one xdotool run. With the window at (100, 100),
    // a drag from (10, 20) to (30, 20) becomes: mousemove --sync 110 120 mousedown 1 mousemove
    // --sync 130 120 mouseup 1.
    std::string args = "mousemove --sync " + std::to_string(window_.x + x0) + " " +
                       std::to_string(window_.y + y0) + " mousedown 1";
    for (const auto& p : points)
        args += " mousemove --sync " + std::to_string(window_.x + p.first) + " " +
                std::to_string(window_.y + p.second);
    args += " mouseup 1";
    return xdotool(args);
}

// Sets where in the window openMenu() presses the right button, in window coordinates.
void KorvathProcess::setMenuAnchor(int x, int y)
{
    menuAnchorX_ = x;
    menuAnchorY_ = y;
}

std::vector<std::string> KorvathProcess::visibleMenus()
{
    std::string out;
    // The status is not looked at, so a search that fails gives an empty list just as one that
    // finds no menu does.
    runCommand(std::string("xdotool search --onlyvisible --name '") + kMenuTitlePattern + "'", &out);
    return splitLines(out);
}

bool KorvathProcess::waitForNewMenu(const std::vector<std::string>& known, WindowGeometry* menu,
                                    Millis timeout)
{
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        // Reading the geometry is part of the condition, so a menu that vanishes between the
        // search and the query is passed over and the wait goes on.
        for (const std::string& id : visibleMenus())
            if (!contains(known, id) && windowGeometry(id, menu))
                return true;
        if (!running())
            return fail("korvath ended while a menu was opening" + describe());
        if (Clock::now() > deadline)
            return fail("no menu opened within " + std::to_string(timeout.count()) + " ms");
        pause();
    }
}

bool KorvathProcess::closeMenus(Millis timeout)
{
    // Without an open menu no key is sent, since Escape would then go to whichever window has the
    // keyboard.
    if (visibleMenus().empty())
        return true;
    return xdotool("key Escape") && waitForNoMenus(timeout);
}

bool KorvathProcess::waitForNoMenus(Millis timeout)
{
    const auto deadline = Clock::now() + timeout;
    while (!visibleMenus().empty()) {
        if (Clock::now() > deadline)
            return fail("the menu stayed open for " + std::to_string(timeout.count()) + " ms");
        pause();
    }
    return true;
}

// Finds entries that act when clicked. A label that opens a submenu is passed over here and needs
// the form that also names the submenu's entry.
bool KorvathProcess::pickMenu(const std::string& label)
{
    const std::vector<MenuEntry>& menu = mainMenu();
    for (size_t i = 0; i < menu.size(); ++i)
        if (menu[i].label == label && menu[i].entries.empty())
            return pickMenuAt(int(i));
    return fail("no plain main-menu entry \"" + label + "\"");
}

bool KorvathProcess::pickMenu(const std::string& submenu, const std::string& entry)
{
    const std::vector<MenuEntry>& menu = mainMenu();
    for (size_t i = 0; i < menu.size(); ++i) {
        if (menu[i].label != submenu)
            continue;
        for (size_t j = 0; j < menu[i].entries.size(); ++j)
            if (menu[i].entries[j] == entry)
                return pickMenuAt(int(i), int(j));
    }
    return fail("no menu entry \"" + submenu + "\" > \"" + entry + "\"");
}

bool KorvathProcess::pickMenuAt(int mainIndex, int subIndex)
{
    const std::vector<MenuEntry>& menu = mainMenu();
    if (mainIndex < 0 || mainIndex >= int(menu.size()))
        return fail("main-menu index out of range");
    const MenuEntry& item = menu[size_t(mainIndex)];
    // A plain entry takes a negative subIndex and an entry with a submenu needs a valid one: with
    // 3 submenu entries, 0 to 2 are accepted and -1 and 3 are refused.
    if (item.entries.empty() != (subIndex < 0) || subIndex >= int(item.entries.size()))
        return fail("submenu index does not fit \"" + item.label + "\"");
    if (!running())
        return fail("korvath is not running" + describe());

    WindowGeometry main;
    WindowGeometry sub;
    if (!openMenu(&main, mainIndex, &sub))
        return false;
    if (subIndex >= 0) {
        // Move onto the target entry of the submenu that hovering its entry opened.
        const auto [x, y] = menuEntryCentre(sub, int(item.entries.size()), subIndex);
        if (!pointerTo(x, y))
            return false;
    }
    // Waiting until the menus are gone lets the next pick start cleanly, because openMenu()
    // refuses to work while one is open.
    return xdotool("click 1") && waitForNoMenus(kDefaultTimeout);
}

// Opens the main menu and hovers one of its entries without clicking. A negative mainIndex stops
// once the main menu is open. For a plain entry, or with sub null, it stops after hovering and no
// submenu geometry is written.
bool KorvathProcess::openMenu(WindowGeometry* main, int mainIndex, WindowGeometry* sub)
{
    const std::vector<MenuEntry>& menu = mainMenu();
    if (mainIndex >= int(menu.size()))
        return fail("main-menu index out of range");
    if (!running())
        return fail("korvath is not running" + describe());
    // A menu left open would take the right click meant for the window, so it is treated as an
    // error.
    const std::vector<std::string> before = visibleMenus();
    if (!before.empty())
        return fail("a menu is already open");

    // Open the main menu with the right button.
    if (!pointerTo(window_.x + menuAnchorX_, window_.y + menuAnchorY_) || !xdotool("click 3") ||
        !waitForNewMenu(before, main, kDefaultTimeout))
        return false;
    if (mainIndex < 0)
        return true;

    const auto [x, y] = menuEntryCentre(*main, int(menu.size()), mainIndex);
    if (!pointerTo(x, y))
        return false;
    // Hovering a submenu's entry opens it.
    if (menu[size_t(mainIndex)].entries.empty() || sub == nullptr)
        return true;
    // The main menu is the only one known at this point, so the next new menu window is the
    // submenu.
    return waitForNewMenu({main->id}, sub, kDefaultTimeout);
}

bool KorvathProcess::pointerAt(int x, int y) { return pointerTo(window_.x + x, window_.y + y); }

// On failure the image is empty and the reason is in error_, so callers test empty() before
// looking at pixels.
Image KorvathProcess::screenshot()
{
    if (window_.id.empty()) {
        fail("no window");
        return {};
    }
    return screenshotOf(window_);
}

Image KorvathProcess::screenshotOf(const WindowGeometry& window)
{
    std::string bytes;
    std::string errText;
    // A depth of 8 yields samples with a maximum of 255, the only kind parsePpm() accepts.
    if (runCommand("import -silent -window " + window.id + " -depth 8 ppm:-", &bytes, &errText) != 0) {
        fail("import failed for window " + window.id + ": " + errText);
        return {};
    }
    std::optional<Image> img = parsePpm(bytes);
    if (!img) {
        fail("import gave no readable image");
        return {};
    }
    return std::move(*img);
}

bool KorvathProcess::waitForScreen(const std::function<bool(const Image&)>& pred, Millis timeout, Image* last)
{
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        Image img = screenshot();
        // The predicate never sees an empty image. A screenshot that failed is simply taken again
        // in the next round.
        const bool ok = !img.empty() && pred(img);
        // last receives each readable picture, not just the one that matched, so after a timeout
        // the test can save what the screen really showed.
        if (last != nullptr && !img.empty())
            *last = img;
        if (ok)
            return true;
        if (!running())
            return fail("korvath ended while waiting for the screen" + describe());
        if (Clock::now() > deadline)
            return fail("the screen did not show what was expected within " +
                        std::to_string(timeout.count()) + " ms");
        pause();
    }
}

std::string KorvathProcess::output() const
{
    return stdoutPath_.empty() ? std::string() : readFile(stdoutPath_);
}

std::string KorvathProcess::errorOutput() const
{
    return stderrPath_.empty() ? std::string() : readFile(stderrPath_);
}

// The whole output is searched in every round, so text printed before this call counts as well.
bool KorvathProcess::waitForOutput(const std::string& text, Millis timeout)
{
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        if (output().find(text) != std::string::npos)
            return true;
        // A viewer that has ended writes nothing more, so one last look suffices.
        if (!running())
            return output().find(text) != std::string::npos ||
                   fail("korvath ended without printing \"" + text + "\"" + describe());
        if (Clock::now() > deadline)
            return fail("\"" + text + "\" not printed within " + std::to_string(timeout.count()) + " ms" +
                        describe());
        pause();
    }
}

// Gives no value on a timeout, and none for a viewer that was never started or was only attached
// to, since exitStatus_ is set only by reaping a child.
std::optional<int> KorvathProcess::waitForExit(Millis timeout)
{
    const auto deadline = Clock::now() + timeout;
    while (running()) {
        if (Clock::now() > deadline) {
            fail("korvath still running after " + std::to_string(timeout.count()) + " ms");
            return std::nullopt;
        }
        pause();
    }
    return exitStatus_;
}

void KorvathProcess::kill()
{
    // A viewer attached to belongs to the process that started it.
    if (attached_ || !running())
        return;
    ::kill(pid_, SIGTERM);
    // The viewer gets three seconds to end by itself after SIGTERM. Each call of running() also
    // reaps it, so the loop stops as soon as it has ended.
    const auto deadline = Clock::now() + Millis(3000);
    while (running() && Clock::now() < deadline)
        pause();
    if (running()) {
        ::kill(pid_, SIGKILL);
        // SIGKILL cannot be caught or ignored, so a blocking wait is acceptable here. It records
        // the status and leaves no zombie behind.
        reap(true);
    }
}

// ---------------------------------------------------------------------------------------------
// Fixture

void E2ETest::SetUp()
{
    const std::string problem = displayProblem();
    if (problem.empty())
        return;
    // A skipped test does not fail the run, so a setup that must have a display would otherwise
    // pass without testing anything. GTEST_FAIL returns from the function, so the skip below is
    // not reached.
    if (displayRequired())
        GTEST_FAIL() << "No usable display: " << problem << " (KORVATH_REQUIRE_DISPLAY=1)";
    GTEST_SKIP() << "No usable display: " << problem
                 << ". Run under Xvfb (scripts/test.sh does) to run the end-to-end tests.";
}

std::string E2ETest::saveArtifact(const Image& image, const std::string& name)
{
    std::string file;
    // Characters that could split the path or upset a file name, such as the slash in
    // parameterised test names, become underscores: menu: 3/4 turns into menu__3_4.
    for (const char c : name)
        file += std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' ? c : '_';
    const std::string path = (std::filesystem::current_path() / "e2e-artifacts" / (file + ".png")).string();
    // The result is meant for a test's failure message, so a failed save gives a readable note
    // instead of an error.
    return image.savePng(path) ? path : "(could not save " + path + ")";
}

// Tests whether the picture shows the colour where the camera projects p. A point that cannot be
// projected gives false. The position is cut to whole pixels, and the radius takes up that
// rounding.
bool lineAt(const Image& img, Rgb color, const double p[3], const ViewCamera& camera, int radius)
{
    const std::optional<WindowPoint> w = project(camera, p);
    return w && img.anyNear(color, kColorTolerance, int(w->x), int(w->y), radius);
}

// Returns the processor time used so far, user plus system, in clock ticks, or -1 if it cannot be
// read. Tests can compare two readings to see how busy the viewer was in between.
long cpuTicks(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    std::getline(in, stat);
    // The fields after the command name, which is in parentheses: state, ppid, ... utime is
    // the 14th field of the line and stime the 15th.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    long utime = -1, stime = -1;
    // Counting starts at 3 because the pid and the command name, fields 1 and 2, lie before the
    // parenthesis.
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            utime = std::stol(field);
        if (i == 15)
            stime = std::stol(field);
    }
    return utime < 0 || stime < 0 ? -1 : utime + stime;
}

// Requires count successive changes, each measured against the picture accepted before it. last
// must not be null, because it is read after each change; with count 0 it is not written and one
// readable screenshot is enough.
bool keepsChanging(KorvathProcess& app, int count, Image* last)
{
    // A moving scene changes many pixels from one screenshot to the next.
    constexpr int kChangedPixels = 50;
    // The first picture is waited for too: a window just shown again can refuse a read or two.
    Image previous;
    if (!app.waitForScreen([](const Image&) { return true; }, kDefaultTimeout, &previous))
        return false;
    for (int i = 0; i < count; ++i) {
        if (!app.waitForScreen(
                [&previous](const Image& img) { return img.countDifferent(previous, 0) > kChangedPixels; },
                kDefaultTimeout, last))
            return false;
        // Moving the reference on makes each round demand fresh movement; against the first
        // picture, a scene that moved once and stopped would pass every round.
        previous = *last;
    }
    return true;
}

}  // namespace e2e
