// The viewer under a real window manager, as on a user's desktop: the window manager's close
// (its close button) ends the viewer with status 0 and no message, whatever it is doing; a
// gallery being written goes on and finishes; and an animation whose window is iconified takes
// no processor time, and goes on when the window is restored.
// Each test has a desktop of its own: a private Xvfb with openbox on it, so that no other test's
// window is ever managed, moved or focused by a window manager. The window manager is asked as
// a pager or a taskbar asks it (wmctrl: _NET_CLOSE_WINDOW, _NET_ACTIVE_WINDOW) and as a
// program's own minimize does (xdotool: WM_CHANGE_STATE); it then sends the viewer
// WM_DELETE_WINDOW, or unmaps and maps its window, exactly as after a click on its buttons.

#include "E2EHarness.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace e2e {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr Millis kPollInterval{25};

// Polls cond until it holds or the timeout passes.
bool waitFor(const std::function<bool()>& cond, Millis timeout = kDefaultTimeout)
{
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        if (cond())
            return true;
        if (Clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(kPollInterval);
    }
}

// Starts program with args; its standard error goes to the file log, its other standard
// streams to /dev/null, and the descriptor passOn (if not -1) becomes its descriptor 3. -1 on
// failure.
pid_t startProgram(const std::vector<std::string>& args, const std::string& log, int passOn = -1)
{
    // Built before the fork: the child may only make async-signal-safe calls.
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (std::string& a : copy)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child != 0)
        return child;
    // Descriptor 3 first, so that none of the files opened below takes its number.
    if (passOn == 3)
        fcntl(3, F_SETFD, 0);  // dup2 onto itself would keep the close-on-exec flag
    else if (passOn >= 0 && dup2(passOn, 3) != 3)
        _exit(126);
    const int in = open("/dev/null", O_RDONLY);
    const int out = open("/dev/null", O_WRONLY);
    const int err = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0)
        _exit(126);
    dup2(in, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    execvp(argv[0], argv.data());
    _exit(127);
}

// TERM, poll, then KILL; reaps the process.
void stopProgram(pid_t pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    const bool ended = waitFor([pid] { return waitpid(pid, nullptr, WNOHANG) != 0; }, Millis(5000));
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

// The ICCCM state the window manager gives a window it manages ("Normal", "Iconic"); empty for
// a window it does not manage (yet).
std::string wmState(const std::string& windowId)
{
    std::string out;
    if (runCommand("xprop -id " + windowId + " WM_STATE", &out) != 0)
        return {};
    const std::string key = "window state: ";
    const size_t at = out.find(key);
    if (at == std::string::npos)
        return {};
    const size_t end = out.find_first_of(" \n", at + key.size());
    return out.substr(at + key.size(), end == std::string::npos ? std::string::npos : end - at - key.size());
}

// Whether the window itself is mapped (xwininfo's "Map State" is IsUnMapped when it is not).
bool mapped(const std::string& windowId)
{
    std::string out;
    return runCommand("xwininfo -id " + windowId, &out) == 0 && out.find("IsUnMapped") == std::string::npos &&
           out.find("Map State:") != std::string::npos;
}

// Whether the window and every window above it are mapped, so that its pixels can be read:
// just after a restore the viewer's window may be mapped inside a frame not yet shown.
bool viewable(const std::string& windowId)
{
    std::string out;
    return runCommand("xwininfo -id " + windowId, &out) == 0 && out.find("IsViewable") != std::string::npos;
}

bool axesShown(const Image& img)
{
    const double x[3] = {1.5, 0.0, 0.0};
    return lineAt(img, kRed, x);
}

// A private Xvfb with openbox on it, made the display of this test process (and so of the
// viewer and of xdotool) for the test's length.
class WindowManager : public E2ETest {
protected:
    void SetUp() override
    {
        const char* previous = std::getenv("DISPLAY");
        if (previous != nullptr)
            previousDisplay_ = previous;
        for (const char* tool : {"Xvfb", "openbox", "wmctrl", "xprop", "xwininfo"})
            if (runCommand(std::string("command -v ") + tool + " >/dev/null 2>&1") != 0) {
                const std::string why =
                    std::string(tool) + " is not installed (scripts/install-deps.sh test installs it)";
                if (displayRequired())
                    GTEST_FAIL() << why << " (KORVATH_REQUIRE_DISPLAY=1)";
                GTEST_SKIP() << why;
            }
        ASSERT_FALSE(home_.path().empty());
        ASSERT_TRUE(startDisplay()) << "Xvfb did not start: " << log("xvfb.log");
        ASSERT_TRUE(startWindowManager()) << "openbox did not start: " << log("openbox.log");
        E2ETest::SetUp();
    }

    void TearDown() override
    {
        stopProgram(windowManager_);
        stopProgram(xvfb_);
        if (previousDisplay_)
            setenv("DISPLAY", previousDisplay_->c_str(), 1);
        else
            unsetenv("DISPLAY");
    }

    // Asks the window manager to close the window, as its close button does.
    static bool closeThroughWindowManager(const std::string& windowId, std::string* err)
    {
        return runCommand("wmctrl -i -c " + windowId, nullptr, err) == 0;
    }

    // Waits until the window manager manages the window (and shows it).
    static bool waitUntilManaged(const std::string& windowId)
    {
        return waitFor([&windowId] { return wmState(windowId) == "Normal" && viewable(windowId); });
    }

private:
    std::string log(const std::string& name) const
    {
        std::ifstream in(home_.path() + "/" + name);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Xvfb as scripts/xvfb.sh starts it, on a free display number, which it writes to
    // descriptor 3 once it accepts connections.
    bool startDisplay()
    {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            return false;
        xvfb_ = startProgram(
            {"Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"},
            home_.path() + "/xvfb.log", fds[1]);
        close(fds[1]);
        std::string number;
        const auto deadline = Clock::now() + kDefaultTimeout;
        while (xvfb_ > 0 && number.find('\n') == std::string::npos && Clock::now() < deadline) {
            pollfd p{fds[0], POLLIN, 0};
            if (poll(&p, 1, int(kPollInterval.count())) <= 0)
                continue;
            char buf[32];
            const ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0)
                break;
            number.append(buf, size_t(n));
        }
        close(fds[0]);
        const int display = std::atoi(number.c_str());
        if (number.empty() || number[0] < '0' || number[0] > '9')
            return false;
        setenv("DISPLAY", (":" + std::to_string(display)).c_str(), 1);
        return true;
    }

    // openbox with its packaged configuration only: the user's own (in XDG_CONFIG_HOME) could
    // bind other actions or place windows otherwise.
    bool startWindowManager()
    {
        std::vector<std::pair<const char*, std::optional<std::string>>> saved;
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
            const char* value = std::getenv(name);
            saved.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
            setenv(name, home_.path().c_str(), 1);
        }
        windowManager_ = startProgram({"openbox", "--sm-disable"}, home_.path() + "/openbox.log");
        for (const auto& [name, value] : saved)
            if (value)
                setenv(name, value->c_str(), 1);
            else
                unsetenv(name);
        // A window manager that is ready says so on the root window (_NET_SUPPORTING_WM_CHECK).
        return windowManager_ > 0 && waitFor([this] {
                   return waitpid(windowManager_, nullptr, WNOHANG) == 0 && runCommand("wmctrl -m") == 0;
               });
    }

    TempDir home_{"korvath-wm"};
    std::optional<std::string> previousDisplay_;
    pid_t xvfb_ = -1;
    pid_t windowManager_ = -1;
};

// freeglut destroys its window itself on the window manager's close, closes the display and
// exits with status 0: the viewer must not take that for another program destroying its window.
TEST_F(WindowManager, CloseEndsTheViewerWithStatus0)
{
    enum class Doing { Idle, Animating, MenuOpen };
    struct Case {
        const char* name;
        Doing doing;
    };
    const Case cases[] = {{"idle", Doing::Idle},
                          {"during the solar system's animation", Doing::Animating},
                          {"with the popup menu open", Doing::MenuOpen}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KorvathProcess app;
        ASSERT_TRUE(app.start()) << app.error();
        ASSERT_TRUE(waitUntilManaged(app.window().id)) << "openbox did not manage the window";
        ASSERT_TRUE(app.refreshGeometry()) << app.error();
        ASSERT_TRUE(app.waitForScreen(axesShown)) << app.error();
        if (c.doing == Doing::Animating) {
            ASSERT_TRUE(app.pickMenu("Animation", "Simple solar system")) << app.error();
            Image frame;
            ASSERT_TRUE(keepsChanging(app, 2, &frame)) << app.error();
        }
        if (c.doing == Doing::MenuOpen) {
            WindowGeometry menu;
            ASSERT_TRUE(app.openMenu(&menu)) << app.error();
        }
        std::string err;
        ASSERT_TRUE(closeThroughWindowManager(app.window().id, &err)) << err;
        const std::optional<int> status = app.waitForExit();
        ASSERT_TRUE(status.has_value()) << app.error();
        EXPECT_EQ(*status, 0) << app.errorOutput();
        EXPECT_EQ(app.errorOutput(), "");
    }
}

// Iconified, the window is unmapped: the animation takes no steps, so the viewer sleeps instead
// of keeping a core busy; restored, the animation goes on. Running, the animation takes all the
// processor time it is given; sleeping, the viewer takes none, so the bound below leaves room
// for a few X events and nothing more.
constexpr Millis kQuietInterval{1000};
constexpr long kSleepingTicksPerInterval = 5;

TEST_F(WindowManager, IconifiedAnimationSleepsAndGoesOnWhenRestored)
{
    KorvathProcess app;
    ASSERT_TRUE(app.start()) << app.error();
    const std::string id = app.window().id;
    ASSERT_TRUE(waitUntilManaged(id)) << "openbox did not manage the window";
    ASSERT_TRUE(app.refreshGeometry()) << app.error();
    ASSERT_TRUE(app.waitForScreen(axesShown)) << app.error();
    ASSERT_TRUE(app.pickMenu("Animation", "Single object")) << app.error();
    Image frame;
    ASSERT_TRUE(keepsChanging(app, 2, &frame)) << app.error();

    // The program's own minimize: WM_CHANGE_STATE to the window manager, which unmaps it.
    ASSERT_EQ(runCommand("xdotool windowminimize " + id), 0);
    ASSERT_TRUE(waitFor([&id] { return wmState(id) == "Iconic" && !mapped(id); })) << "not iconified";

    // The viewer hears of the unmapping at once; an interval with (nearly) no processor time
    // used must follow. A viewer that goes on animating never has one.
    long before = cpuTicks(app.pid());
    ASSERT_GE(before, 0);
    long used = -1;
    const bool sleeps = waitFor([&] {
        std::this_thread::sleep_for(kQuietInterval);
        const long now = cpuTicks(app.pid());
        used = now - before;
        before = now;
        return used <= kSleepingTicksPerInterval;
    });
    EXPECT_TRUE(sleeps) << "the viewer kept running while iconified: " << used << " ticks in the last "
                        << kQuietInterval.count() << " ms";
    EXPECT_TRUE(app.running()) << app.errorOutput();

    // Restored as a taskbar does: activating the window maps it again.
    std::string err;
    ASSERT_EQ(runCommand("wmctrl -i -a " + id, nullptr, &err), 0) << err;
    ASSERT_TRUE(waitUntilManaged(id)) << "not restored: " << wmState(id);
    ASSERT_TRUE(app.refreshGeometry()) << app.error();
    EXPECT_TRUE(keepsChanging(app, 3, &frame))
        << app.error() << "\n  screenshot: " << saveArtifact(frame, "window-manager-after-restore");
    EXPECT_EQ(app.errorOutput(), "");
}

// A gallery draws its frames without reading the window's events: the close request waits
// unread, and the gallery is written whole, with status 0.
TEST_F(WindowManager, GalleryIgnoresTheClose)
{
    TempDir tmp("korvath-wm-gallery");
    const fs::path dir = fs::path(tmp.path()) / "gallery";
    KorvathProcess app;
    app.setArguments({"--gallery", dir.string()});
    ASSERT_TRUE(app.spawn()) << app.error();
    std::string id;
    ASSERT_TRUE(waitFor([&] {
        std::string out;
        // The display is this test's own: the viewer's is the only window of that title (by
        // the process's id, xdotool would also find the menus' windows).
        if (runCommand("xdotool search --name '^Korvath \\(Dunmere\\)$'", &out) == 0 && !out.empty())
            id = out.substr(0, out.find('\n'));
        return !app.running() || (!id.empty() && wmState(id) == "Normal");
    }));
    ASSERT_TRUE(app.running()) << "the gallery ended before its window was managed: status "
                               << app.waitForExit().value_or(-1) << ", window " << id << ", standard error "
                               << app.errorOutput();
    ASSERT_FALSE(id.empty()) << "no window of the viewer's process";
    ASSERT_EQ(wmState(id), "Normal") << "openbox did not manage the window";

    std::string err;
    ASSERT_TRUE(closeThroughWindowManager(id, &err)) << err;
    // The request reached a gallery still at work.
    ASSERT_TRUE(app.running()) << app.errorOutput();
    ASSERT_FALSE(fs::exists(dir / "index.html"));

    // The whole gallery: about 10 s here, and up to a minute and a half in the sanitizer build
    // on two busy cores. The limit stays inside the test's own time limit (180 s).
    const std::optional<int> status = app.waitForExit(7 * kDefaultTimeout);
    ASSERT_TRUE(status.has_value()) << app.error();
    EXPECT_EQ(*status, 0) << app.errorOutput();
    EXPECT_EQ(app.errorOutput(), "");
    EXPECT_NE(app.output().find("gallery: "), std::string::npos) << app.output();
    EXPECT_TRUE(fs::exists(dir / "index.html"));
}

}  // namespace
}  // namespace e2e
