// The viewer among other programs on a desktop: freeglut's -geometry sizes and places the
// window; the window names its class, its process and its icon for a taskbar, and the desktop
// entry names the same class; a window destroyed by another program ends the viewer with a
// message, idle or animating; and an image that is a named pipe or a device does not stop the
// start.

#include "E2EHarness.h"
#include "Icon.h"
#include "RGBpixmap.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace e2e {
namespace {

namespace fs = std::filesystem;

const char* const kTextureFiles[] = {"mandrill.bmp", "sun.bmp",  "earth.bmp",
                                     "moon.bmp",     "draw.bmp", "icecream.bmp"};

bool axesShown(const Image& img)
{
    const double x[3] = {1.5, 0.0, 0.0};
    return lineAt(img, kRed, x);
}

class Desktop : public E2ETest {};

TEST_F(Desktop, GeometryOptionSizesAndPlacesTheWindow)
{
    KorvathProcess app;
    app.setArguments({"-geometry", "400x300+10+20"});
    ASSERT_TRUE(app.start()) << app.error();
    EXPECT_EQ(app.window().x, 10);
    EXPECT_EQ(app.window().y, 20);
    EXPECT_EQ(app.window().width, 400);
    EXPECT_EQ(app.window().height, 300);
    // The scene follows the window's shape: the axes show at the new size.
    Image frame;
    EXPECT_TRUE(app.waitForScreen([](const Image& img) { return img.width == 400 && img.height == 300; },
                                  kDefaultTimeout, &frame))
        << app.error();
}

// -geometry is read as X reads it: a part left out keeps its default (800 x 800 at 100, 100),
// and an offset after '-' counts from the screen's right or bottom edge.
TEST_F(Desktop, GeometryPartsLeftOutKeepTheirDefaults)
{
    std::string screen;
    ASSERT_EQ(runCommand("xdotool getdisplaygeometry", &screen), 0);
    int screenWidth = 0, screenHeight = 0;
    ASSERT_EQ(std::sscanf(screen.c_str(), "%d %d", &screenWidth, &screenHeight), 2) << screen;
    struct Case {
        const char* geometry;
        int x, y, width, height;
    };
    const Case cases[] = {
        {"+50+60", 50, 60, 800, 800},
        {"300x200", 100, 100, 300, 200},
        {"300x200-0-0", screenWidth - 300, screenHeight - 200, 300, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.geometry);
        KorvathProcess app;
        app.setArguments({"-geometry", c.geometry});
        ASSERT_TRUE(app.start()) << app.error();
        EXPECT_EQ(app.window().x, c.x);
        EXPECT_EQ(app.window().y, c.y);
        EXPECT_EQ(app.window().width, c.width);
        EXPECT_EQ(app.window().height, c.height);
        EXPECT_EQ(app.errorOutput(), "");
    }
}

// A value that is not a geometry, or a size the display cannot draw (which crashed the driver
// at the first frame), is refused with exit status 2 before any frame.
TEST_F(Desktop, GeometryThatCannotBeUsedIsRefused)
{
    struct Case {
        const char* geometry;
        std::string messageStart;
    };
    const std::string invalid = "korvath: invalid -geometry '";
    const Case cases[] = {
        {"800x",
         invalid + "800x': give [WIDTHxHEIGHT][{+-}X{+-}Y], e.g. 400x300+10+20 (try 'korvath --help')\n"},
        {"+50", invalid + "+50': give"},
        {"32768x100", invalid + "32768x100': give"},
        {"32767x32767", "korvath: -geometry '32767x32767': this display draws at most "},
        {"100x32767+0+0", "korvath: -geometry '100x32767+0+0': this display draws at most "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.geometry);
        std::string out, err;
        // A viewer that takes the value opens its window and runs on: the time limit ends it.
        const int status =
            runCommand("timeout 60 " + viewerEnvPrefix() + shellQuote(KorvathProcess::binaryPath()) +
                           " -geometry " + shellQuote(c.geometry) + " </dev/null",
                       &out, &err);
        EXPECT_EQ(status, 2) << err;
        EXPECT_EQ(err.substr(0, c.messageStart.size()), c.messageStart) << err;
        EXPECT_EQ(out, "");
    }
}

// The values of the line "NAME = v1, v2, ..." that `xprop -notype` prints (strings keep their
// quotes). With a format (such as "32c"), every value is printed as a plain number.
std::vector<std::string> propertyValues(const std::string& windowId, const std::string& name,
                                        const std::string& format = "")
{
    std::string out;
    const std::string asNumbers = format.empty() ? "" : " -f " + name + " " + format + " ' = $0+'";
    if (runCommand("xprop -notype -id " + windowId + asNumbers + " " + name, &out) != 0)
        return {};
    const std::string prefix = name + " = ";
    if (out.rfind(prefix, 0) != 0)
        return {};
    std::vector<std::string> values;
    std::istringstream in(out.substr(prefix.size()));
    std::string value;
    while (std::getline(in, value, ',')) {
        const size_t start = value.find_first_not_of(" \n");
        const size_t end = value.find_last_not_of(" \n");
        values.push_back(start == std::string::npos ? "" : value.substr(start, end - start + 1));
    }
    return values;
}

TEST_F(Desktop, WindowCarriesClassProcessAndIcon)
{
    KorvathProcess app;
    ASSERT_TRUE(app.start()) << app.error();
    ASSERT_TRUE(app.waitForScreen(axesShown)) << app.error();
    const std::string& id = app.window().id;

    EXPECT_EQ(propertyValues(id, "WM_CLASS"), (std::vector<std::string>{"\"korvath\"", "\"Korvath\""}));
    EXPECT_EQ(propertyValues(id, "_NET_WM_PID"), std::vector<std::string>{std::to_string(app.pid())});
    EXPECT_FALSE(propertyValues(id, "WM_CLIENT_MACHINE").empty());

    // The icon is the installed icon's picture, drawn from the same images, at three sizes.
    RGBpixmap top, right, left;
    const std::string textures = KorvathProcess::sourceDir() + "/texture/";
    ASSERT_EQ(top.readBMPFile(textures + "mandrill.bmp"), 1);
    ASSERT_EQ(right.readBMPFile(textures + "icecream.bmp"), 1);
    ASSERT_EQ(left.readBMPFile(textures + "moon.bmp"), 1);
    std::vector<std::string> expected;
    for (const int size : {32, 64, 128}) {
        const RgbaImage icon = drawIcon(top, right, left, size);
        expected.push_back(std::to_string(size));
        expected.push_back(std::to_string(size));
        for (size_t i = 0; i + 3 < icon.pixels.size(); i += 4)
            expected.push_back(std::to_string((std::uint32_t{icon.pixels[i + 3]} << 24) |
                                              (std::uint32_t{icon.pixels[i]} << 16) |
                                              (std::uint32_t{icon.pixels[i + 1]} << 8) | icon.pixels[i + 2]));
    }
    const std::vector<std::string> icon = propertyValues(id, "_NET_WM_ICON", "32c");
    ASSERT_EQ(icon.size(), expected.size());
    EXPECT_TRUE(icon == expected) << "the window's icon differs from the drawn one";

    // A taskbar ties the window to the launcher through the class.
    std::ifstream entry(KorvathProcess::sourceDir() + "/data/korvath.desktop");
    std::string line;
    std::vector<std::string> startupClass;
    while (std::getline(entry, line))
        if (line.rfind("StartupWMClass=", 0) == 0)
            startupClass.push_back(line.substr(15));
    EXPECT_EQ(startupClass, std::vector<std::string>{"Korvath"});
}

// freeglut ignores the destruction of its window; the viewer must not run on without one, nor
// die of a raw X error while it animates.
TEST_F(Desktop, WindowDestroyedByAnotherProgramEndsTheViewer)
{
    struct Case {
        const char* name;
        bool animating;
    };
    const Case cases[] = {{"idle", false}, {"during the solar system's animation", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KorvathProcess app;
        ASSERT_TRUE(app.start()) << app.error();
        ASSERT_TRUE(app.waitForScreen(axesShown)) << app.error();
        if (c.animating) {
            ASSERT_TRUE(app.pickMenu("Animation", "Simple solar system")) << app.error();
            Image first = app.screenshot();
            ASSERT_TRUE(app.waitForScreen([&first](const Image& img) {
                return img.countDifferent(first, 0) > 50;
            })) << app.error();
        }
        std::string err;
        ASSERT_EQ(runCommand("xdotool windowclose " + app.window().id, nullptr, &err), 0) << err;
        const std::optional<int> status = app.waitForExit();
        ASSERT_TRUE(status.has_value()) << app.error();
        EXPECT_EQ(*status, 1);
        EXPECT_EQ(app.errorOutput(), "korvath: the window was closed by another program; exiting\n");
    }
}

// An image that is not a regular file is reported with its name and why, and the viewer goes
// on to draw; a named pipe used to stop it for good before its first frame.
TEST_F(Desktop, ImageThatIsNotAFileIsReportedAndPassedOver)
{
    struct Case {
        const char* name;
        std::string reason;
        bool pipe;  // else a link to /dev/zero
    };
    const Case cases[] = {{"a named pipe", "a named pipe, not an image file", true},
                          {"a device", "a device, not an image file", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir work("korvath-desktop");
        ASSERT_TRUE(fs::create_directory(work.path() + "/texture"));
        for (const char* file : kTextureFiles)
            if (std::string(file) != "sun.bmp")
                fs::copy_file(KorvathProcess::sourceDir() + "/texture/" + file,
                              work.path() + "/texture/" + file);
        const std::string sun = work.path() + "/texture/sun.bmp";
        if (c.pipe) {
            ASSERT_EQ(mkfifo(sun.c_str(), 0600), 0);
        } else {
            fs::create_symlink("/dev/zero", sun);
        }

        KorvathProcess app(work.path());
        ASSERT_TRUE(app.start()) << app.error();
        EXPECT_TRUE(
            app.waitForOutput(missingMessage("sun.bmp") + "korvath: texture/sun.bmp: " + c.reason + "\n"))
            << app.error();
        Image frame;
        EXPECT_TRUE(app.waitForScreen(axesShown, kDefaultTimeout, &frame))
            << app.error() << "\n  screenshot: " << saveArtifact(frame, "desktop-sun-not-a-file");
        EXPECT_EQ(app.output().find("mandrill"), std::string::npos) << app.output();
        // It still answers its window: Quit ends it.
        ASSERT_TRUE(app.pickMenu("Quit")) << app.error();
        const std::optional<int> status = app.waitForExit();
        ASSERT_TRUE(status.has_value()) << app.error();
        EXPECT_EQ(*status, 0);
    }
}

#ifdef __linux__
// An image whose read fails part-way (a failing disk) used to abort the viewer through the
// file stream's exception. It is reported with the system's reason; the viewer starts without
// it, and a gallery, whose textured frames would be wrong, refuses. Reading a process's own
// memory from its start fails so, every time.
TEST_F(Desktop, ImageThatFailsToReadIsReportedAndPassedOver)
{
    TempDir work("korvath-desktop");
    ASSERT_TRUE(fs::create_directory(work.path() + "/texture"));
    for (const char* file : kTextureFiles)
        if (std::string(file) != "sun.bmp")
            fs::copy_file(KorvathProcess::sourceDir() + "/texture/" + file, work.path() + "/texture/" + file);
    fs::create_symlink("/proc/self/mem", work.path() + "/texture/sun.bmp");
    const std::string message = "korvath: texture/sun.bmp: Input/output error\n";

    KorvathProcess app(work.path());
    ASSERT_TRUE(app.start()) << app.error();
    ASSERT_TRUE(app.waitForOutput(message)) << app.error();
    Image frame;
    EXPECT_TRUE(app.waitForScreen(axesShown, kDefaultTimeout, &frame))
        << app.error() << "\n  screenshot: " << saveArtifact(frame, "desktop-sun-read-error");
    ASSERT_TRUE(app.pickMenu("Quit")) << app.error();
    const std::optional<int> status = app.waitForExit();
    ASSERT_TRUE(status.has_value()) << app.error();
    EXPECT_EQ(*status, 0) << app.errorOutput();
    // The installed copy beside the build's binary is tried in its place, and holds none.
    const std::string installed = (fs::canonical(KorvathProcess::binaryPath()).parent_path() / ".." /
                                   "share" / "korvath" / "texture" / "sun.bmp")
                                      .lexically_normal()
                                      .string();
    EXPECT_EQ(app.output(), message + " can't open file: " + installed + "\nkorvath: " + installed +
                                ": No such file or directory\n");

    TempDir gallery("korvath-desktop-gallery");
    std::string out, err;
    const int galleryStatus = runCommand("cd " + shellQuote(work.path()) + " && " + viewerEnvPrefix() +
                                             shellQuote(KorvathProcess::binaryPath()) + " --gallery " +
                                             shellQuote(gallery.path()) + " </dev/null",
                                         &out, &err);
    EXPECT_EQ(galleryStatus, 1) << err;
    EXPECT_NE(out.find(message), std::string::npos) << out;
    EXPECT_NE(err.find("texture/sun.bmp could not be read"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(gallery.path() + "/index.html"));
}
#endif

}  // namespace
}  // namespace e2e
