// Start-up of the real viewer: its window, its first frame, start-up without the texture
// images, a drag straight after start, and Quit; start-up with closed standard streams, on an
// X server that resets when its last client leaves, and with the display named in odd ways.

#include "E2EHarness.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace e2e {
namespace {

const char* const kTextureFiles[] = {"mandrill.bmp", "sun.bmp",  "earth.bmp",
                                     "moon.bmp",     "draw.bmp", "icecream.bmp"};

struct AxisSample {
    const char* name;
    Rgb color;
    double point[3];
};

// Points on the world axes where no model's outline crosses them in the start-up view (the
// cube's nearest vertical edge hides the negative z axis below z = -0.8).
const AxisSample kAxisSamples[] = {
    {"x axis, positive side", kRed, {1.5, 0.0, 0.0}},   {"x axis, negative side", kRed, {-1.5, 0.0, 0.0}},
    {"y axis, positive side", kGreen, {0.0, 2.5, 0.0}}, {"y axis, negative side", kGreen, {0.0, -1.5, 0.0}},
    {"z axis, positive side", kBlue, {0.0, 0.0, 2.5}},  {"z axis, negative side", kBlue, {0.0, 0.0, -0.5}},
};

bool axesVisible(const Image& img)
{
    for (const AxisSample& s : kAxisSamples)
        if (!lineAt(img, s.color, s.point))
            return false;
    return true;
}

// Explains which expectation on the first frame a screenshot misses.
void expectFirstFrame(const Image& img)
{
    ASSERT_EQ(img.width, 800);
    ASSERT_EQ(img.height, 800);
    for (const AxisSample& s : kAxisSamples) {
        SCOPED_TRACE(s.name);
        EXPECT_TRUE(lineAt(img, s.color, s.point)) << "expected " << s.color << " near the projected point";
    }
    // The background is black: the corners, and most of the window.
    const std::pair<int, int> corners[] = {{0, 0}, {799, 0}, {0, 799}, {799, 799}};
    for (const auto& [x, y] : corners)
        EXPECT_EQ(img.at(x, y), kBlack) << "corner " << x << ", " << y;
    EXPECT_GT(img.countNear(kBlack, 0), 800 * 800 * 9 / 10);
}

class Startup : public E2ETest {};

TEST_F(Startup, WindowHasTitlePositionAndSize)
{
    KorvathProcess app;
    ASSERT_TRUE(app.start()) << app.error();

    std::string title;
    ASSERT_EQ(runCommand("xdotool getwindowname " + app.window().id, &title), 0);
    EXPECT_EQ(title, "Korvath (Dunmere)\n");
    EXPECT_EQ(app.window().x, 100);
    EXPECT_EQ(app.window().y, 100);
    EXPECT_EQ(app.window().width, 800);
    EXPECT_EQ(app.window().height, 800);
}

TEST_F(Startup, FirstFrameShowsColoredAxesOnBlack)
{
    KorvathProcess app;
    ASSERT_TRUE(app.start()) << app.error();

    Image frame;
    const bool drawn = app.waitForScreen(axesVisible, kDefaultTimeout, &frame);
    expectFirstFrame(frame);
    if (!drawn || HasFailure()) {
        ADD_FAILURE() << app.error() << "\n  screenshot: " << saveArtifact(frame, "startup-first-frame");
    }

    // The images are read relative to the working directory, here the source tree.
    for (const char* file : kTextureFiles) {
        const bool present = std::filesystem::exists(KorvathProcess::sourceDir() + "/texture/" + file);
        if (present) {
            EXPECT_EQ(app.output().find(missingMessage(file)), std::string::npos) << file;
        } else {
            EXPECT_TRUE(app.waitForOutput(missingMessage(file))) << app.error();
        }
    }
}

TEST_F(Startup, StartsWithoutTextureImages)
{
    struct Case {
        const char* name;
        bool makeTextureDir;
    };
    const Case cases[] = {
        {"no texture directory", false},
        {"empty texture directory", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        ASSERT_FALSE(dir.path().empty());
        if (c.makeTextureDir) {
            ASSERT_TRUE(std::filesystem::create_directory(dir.path() + "/texture"));
        }

        KorvathProcess app(dir.path());
        ASSERT_TRUE(app.start()) << app.error();

        // Every image is reported, in the order they are read.
        size_t previous = 0;
        for (const char* file : kTextureFiles) {
            ASSERT_TRUE(app.waitForOutput(missingMessage(file))) << app.error();
            const std::string out = app.output();
            const size_t at = out.find(missingMessage(file));
            EXPECT_GE(at, previous) << file << " reported out of order:\n" << out;
            EXPECT_EQ(out.find(missingMessage(file), at + 1), std::string::npos) << file << " reported twice";
            previous = at;
        }

        Image frame;
        const bool drawn = app.waitForScreen(axesVisible, kDefaultTimeout, &frame);
        expectFirstFrame(frame);
        if (!drawn || HasFailure()) {
            ADD_FAILURE() << app.error() << "\n  screenshot: "
                          << saveArtifact(frame,
                                          std::string("startup-") + (c.makeTextureDir ? "empty" : "none"));
        }
        EXPECT_TRUE(app.running());
    }
}

// At start a drag scales the selected object, the cube: each motion event left of the press
// point adds 0.02 to its half-edge of 0.8.
TEST_F(Startup, LeftDragRightAfterStartScalesTheCube)
{
    const double cornerAtStart[3] = {0.8, -0.8, 0.8};
    const double cornerAfterTenSteps[3] = {1.0, -1.0, 1.0};

    KorvathProcess app;
    ASSERT_TRUE(app.start()) << app.error();

    Image frame;
    const auto startCube = [&](const Image& img) {
        return lineAt(img, kWhite, cornerAtStart) && !lineAt(img, kWhite, cornerAfterTenSteps);
    };
    ASSERT_TRUE(app.waitForScreen(startCube, kDefaultTimeout, &frame))
        << app.error() << "\n  screenshot: " << saveArtifact(frame, "startup-cube-before-drag");

    // Ten motion events, all left of the press point.
    ASSERT_TRUE(app.drag(700, 700, {690, 680, 670, 660, 650, 640, 630, 620, 610, 600})) << app.error();

    const auto grownCube = [&](const Image& img) {
        return lineAt(img, kWhite, cornerAfterTenSteps) && !lineAt(img, kWhite, cornerAtStart, {}, 1);
    };
    EXPECT_TRUE(app.waitForScreen(grownCube, kDefaultTimeout, &frame))
        << app.error() << "\n  screenshot: " << saveArtifact(frame, "startup-cube-after-drag");
}

TEST_F(Startup, QuitEndsTheProgramWithStatusZero)
{
    KorvathProcess app;
    ASSERT_TRUE(app.start()) << app.error();
    ASSERT_TRUE(app.waitForScreen(axesVisible)) << app.error();

    ASSERT_TRUE(app.pickMenu("Quit")) << app.error();
    const std::optional<int> status = app.waitForExit();
    ASSERT_TRUE(status.has_value()) << app.error();
    EXPECT_EQ(*status, 0) << app.errorOutput();
}

// A working folder with every image but the sun's, so that the viewer prints a line once its
// window exists (init reads the images after the window is made).
void makeWorkFolderWithoutTheSun(const TempDir& work)
{
    ASSERT_TRUE(std::filesystem::create_directory(work.path() + "/texture"));
    for (const char* file : kTextureFiles)
        if (std::string(file) != "sun.bmp")
            std::filesystem::copy_file(KorvathProcess::sourceDir() + "/texture/" + file,
                                       work.path() + "/texture/" + file);
}

// A closed standard stream used to be the number the X connection took: the first line
// printed went into the connection, and the viewer froze. Each case closes streams through
// the shell that starts the viewer; each stream closed must then lead to /dev/null.
TEST_F(Startup, ClosedStandardStreamsDoNotStopTheViewer)
{
    struct Case {
        const char* name;
        const char* redirection;
        std::vector<int> closed;
    };
    const Case cases[] = {{"standard output closed", ">&-", {1}},
                          {"standard input closed", "<&-", {0}},
                          {"all three closed", "<&- >&- 2>&-", {0, 1, 2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir work("korvath-closed");
        makeWorkFolderWithoutTheSun(work);
        KorvathProcess app(work.path(), "/bin/sh");
        app.setArguments(
            {"-c", std::string("exec \"$0\" \"$@\" ") + c.redirection, KorvathProcess::binaryPath()});
        ASSERT_TRUE(app.start()) << app.error();
        Image frame;
        EXPECT_TRUE(app.waitForScreen(axesVisible, kDefaultTimeout, &frame))
            << app.error() << "\n  screenshot: " << saveArtifact(frame, "startup-closed-streams");
        for (const int fd : c.closed) {
            // The shell execs the viewer, so its process is the viewer's.
            const std::string link = "/proc/" + std::to_string(app.pid()) + "/fd/" + std::to_string(fd);
            std::error_code error;
            EXPECT_EQ(std::filesystem::read_symlink(link, error).string(), "/dev/null")
                << "descriptor " << fd << (error ? ": " + error.message() : std::string());
        }
        ASSERT_TRUE(app.pickMenu("Quit")) << app.error();
        const std::optional<int> status = app.waitForExit();
        ASSERT_TRUE(status.has_value()) << app.error();
        EXPECT_EQ(*status, 0) << app.errorOutput();
    }
}

// The gallery prints a line for every frame; with standard output closed it used to never end.
TEST_F(Startup, GalleryWithStandardOutputClosedEnds)
{
    TempDir out("korvath-closed-gallery");
    KorvathProcess app(KorvathProcess::sourceDir(), "/bin/sh");
    app.setArguments({"-c", "exec \"$0\" \"$@\" >&-", KorvathProcess::binaryPath(), "--gallery", out.path()});
    ASSERT_TRUE(app.spawn()) << app.error();
    const std::optional<int> status = app.waitForExit(Millis(150000));
    ASSERT_TRUE(status.has_value()) << app.error();
    EXPECT_EQ(*status, 0) << app.errorOutput();
    EXPECT_TRUE(std::filesystem::exists(out.path() + "/index.html"));
}

// A private X server started without -noreset: it resets whenever its last client leaves, and
// refuses a client that connects just then. Stopped (TERM, then KILL) on destruction.
class ResettingServer {
public:
    ResettingServer()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            // Only async-signal-safe calls from here on.
            const int null = open("/dev/null", O_RDWR);
            dup2(null, STDIN_FILENO);
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
            dup2(fds[1], 3);
            execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "640x480x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // Xvfb writes the display number once it accepts connections.
        std::string number;
        char c;
        while (pid_ > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (!number.empty())
            display_ = ":" + number;
    }
    ~ResettingServer()
    {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGTERM);
        for (int i = 0; i < 50 && waitpid(pid_, nullptr, WNOHANG) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (waitpid(pid_, nullptr, WNOHANG) == 0) {
            ::kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    ResettingServer(const ResettingServer&) = delete;
    ResettingServer& operator=(const ResettingServer&) = delete;

    // Empty when the server did not start.
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// The display check opened and closed a connection of its own before freeglut connected; on a
// resetting server the reset that followed often refused freeglut (a third of the starts).
// Nothing else connects to this server while the viewer starts; no start is tried again.
TEST_F(Startup, StartsOnAServerThatResets)
{
    if (runCommand("command -v Xvfb >/dev/null") != 0)
        GTEST_SKIP() << "Xvfb is not installed";
    ResettingServer server;
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
    TempDir work("korvath-resetting");
    makeWorkFolderWithoutTheSun(work);
    constexpr int kStarts = 16;
    for (int start = 1; start <= kStarts; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        KorvathProcess app(work.path());
        app.setArguments({"-display", server.display()});
        ASSERT_TRUE(app.spawn()) << app.error();
        // The line comes from init, after the window is made: freeglut is connected.
        const bool started = app.waitForOutput(missingMessage("sun.bmp"));
        EXPECT_TRUE(started) << app.error() << "\n  standard error: " << app.errorOutput();
        app.kill();
        if (!started)
            break;
    }
}

// The display checked before start is the one freeglut opens: with -display given twice, the
// last; an empty -display stands for DISPLAY's, and without DISPLAY the message says so.
TEST_F(Startup, DisplayCheckedIsTheOneFreeglutOpens)
{
    const std::string binary = shellQuote(KorvathProcess::binaryPath());
    {
        SCOPED_TRACE("-display twice, the last one usable");
        KorvathProcess app;
        app.setArguments({"-display", ":4242", "-display", std::getenv("DISPLAY")});
        ASSERT_TRUE(app.start()) << app.error();
    }
    {
        SCOPED_TRACE("an empty -display with DISPLAY set");
        KorvathProcess app;
        app.setArguments({"-display", ""});
        ASSERT_TRUE(app.start()) << app.error();
    }
    struct Case {
        const char* name;
        std::string args;
        std::string firstLine;
    };
    const Case cases[] = {
        {"an empty -display without DISPLAY", "-display ''",
         "korvath: no X display (-display names none, and DISPLAY is not set)."},
        {"-display twice, the last one unusable", "-display \"$DISPLAY\" -display :4242",
         "korvath: no X display: failed to open display ':4242'."},
        {"an empty -display after an unusable one, without DISPLAY", "-display :4242 -display ''",
         "korvath: no X display (-display names none, and DISPLAY is not set)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string err;
        // DISPLAY is read by the shell before env unsets it for the viewer.
        const int status =
            runCommand("env -u DISPLAY " + binary + " " + c.args + " </dev/null", nullptr, &err);
        EXPECT_EQ(status, 1);
        EXPECT_EQ(err.substr(0, err.find('\n')), c.firstLine) << err;
    }
}

}  // namespace
}  // namespace e2e
