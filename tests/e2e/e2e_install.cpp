// The program as users get it. The built binary's --help, --version and unknown options;
// then an installed tree, started from folders that have nothing to do with the source
// tree: it finds its images in the installed data folder, a texture/ folder in the working
// folder still wins, and an image missing from both is reported exactly as before.
// The installed tree is made with `cmake --install` into a temporary prefix, or is the one
// named by KORVATH_TEST_PREFIX (scripts/package-test.sh names an unpacked Debian package).

#include "CommandLine.h"
#include "E2EHarness.h"
#include "GalleryStates.h"
#include "RGBpixmap.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace e2e {
namespace {

namespace fs = std::filesystem;

TEST(CommandLineOptions, OutputAndExitStatus)
{
    struct Case {
        const char* name;
        const char* args;
        int status;
        std::string out;
        std::string err;
    };
    const std::string unknown = "korvath: unknown option '--no-such-option' (try 'korvath --help')\n";
    const Case cases[] = {
        {"help", "--help", 0, usageText(), ""},
        {"version", "--version", 0, std::string("korvath ") + KORVATH_PROJECT_VERSION + "\n", ""},
        {"unknown option", "--no-such-option", 2, "", unknown},
        {"unknown option after freeglut's", "-sync -display :0 --no-such-option", 2, "", unknown},
        {"unknown option before help", "--no-such-option --help", 2, "", unknown},
        // freeglut-style options nobody takes, and stray words, are refused alike.
        {"-h", "-h", 2, "", "korvath: unknown option '-h' (try 'korvath --help')\n"},
        {"unknown single-dash option", "-bogus", 2, "", "korvath: unknown option '-bogus' (try 'korvath --help')\n"},
        {"stray word", "picture", 2, "", "korvath: unexpected argument 'picture' (try 'korvath --help')\n"},
        // freeglut would end the program over the pair with its own line and status 1.
        {"-direct with -indirect", "-direct -indirect", 2, "",
         "korvath: -direct and -indirect cannot both be given (try 'korvath --help')\n"},
        {"-display without its name", "-display", 2, "",
         "korvath: option '-display' needs a value (try 'korvath --help')\n"},
        {"an option where the gallery's directory belongs", "--gallery --help", 2, "",
         "korvath: --gallery needs a directory, not the option '--help': korvath --gallery DIR "
         "(try 'korvath --help')\n"},
        // The gallery's states as texts, and a text refused, need no display either.
        {"list states", "--list-states", 0, galleryStateList(), ""},
        {"a state's text refused", "--state 'Reset; Shading > Flat'", 2, "",
         "korvath: --state: step 2 'Shading > Flat' (character 8): no entry 'Flat' in the submenu "
         "'Shading'\n"},
        {"a render text refused", "--render 'Reset;;' out.png", 2, "",
         "korvath: --render: step 2 '' (character 7): an empty step\n"},
        {"the gallery with a state", "--gallery dir --state Reset", 2, "",
         "korvath: --gallery renders its own states and takes no --state or --render "
         "(try 'korvath --help')\n"},
        {"list states to a full disk", "--list-states >/dev/full", 1, "",
         "korvath: cannot write to standard output: No space left on device\n"},
        // What cannot be written is not a success.
        {"help to a full disk", "--help >/dev/full", 1, "",
         "korvath: cannot write to standard output: No space left on device\n"},
        {"version to a full disk", "--version >/dev/full", 1, "",
         "korvath: cannot write to standard output: No space left on device\n"},
    };
    // None of them needs, or opens, a display: without one they answer the same.
    for (const char* environment : {"", "env -u DISPLAY "}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (environment[0] != '\0' ? ", no DISPLAY" : ""));
            std::string out, err;
            const int status =
                runCommand(std::string(environment) + shellQuote(KorvathProcess::binaryPath()) + " " +
                               c.args + " </dev/null",
                           &out, &err);
            EXPECT_EQ(status, c.status);
            EXPECT_EQ(out, c.out);
            EXPECT_EQ(err, c.err);
        }
    }
}

// scripts/run.sh without a display hands what the viewer answers without one straight through,
// with the viewer's status, and starts no Xvfb (which it would announce on standard output).
TEST(CommandLineOptions, RunScriptPassesAnswersThroughWithoutADisplay)
{
    const std::string binary = shellQuote(KorvathProcess::binaryPath());
    const std::string script = shellQuote(KorvathProcess::sourceDir() + "/scripts/run.sh");
    for (const char* args : {"--help", "--version", "--bogus", "-geometry 800x", "--gallery"}) {
        SCOPED_TRACE(args);
        std::string expectedOut, expectedErr;
        const int expected =
            runCommand("env -u DISPLAY " + binary + " " + args + " </dev/null", &expectedOut, &expectedErr);
        std::string out, err;
        const int status = runCommand("env -u DISPLAY KORVATH_RUN_BINARY=" + binary + " bash " + script +
                                          " " + args + " </dev/null",
                                      &out, &err);
        EXPECT_EQ(status, expected);
        EXPECT_EQ(out, expectedOut);
        EXPECT_EQ(err, expectedErr);
    }
}

// freeglut's own arguments still reach it: with no DISPLAY, the display named by -display is
// the one freeglut tries to open (no server runs at this number).
TEST(CommandLineOptions, FreeglutOptionsReachTheWindowSystem)
{
    std::string out, err;
    const int status = runCommand("env -u DISPLAY " + shellQuote(KorvathProcess::binaryPath()) +
                                      " -sync -display :4242 </dev/null",
                                  &out, &err);
    EXPECT_EQ(status, 1);
    EXPECT_NE(err.find("failed to open display ':4242'"), std::string::npos) << err;
}

// -indirect asks the X server for an indirect OpenGL context, which a current server refuses
// unless it was started to allow it (Xvfb's +iglx). Refused, the viewer says so in one line
// with status 1, instead of freeglut's line and a raw X error; allowed, the viewer runs.
TEST(CommandLineOptions, IndirectRenderingOnlyWhereTheDisplayOffersIt)
{
    const std::string binary = shellQuote(KorvathProcess::binaryPath());
    std::string out, err;
    const int refused =
        runCommand("xvfb-run -a -s '-screen 0 640x480x24' " + binary + " -indirect </dev/null", &out, &err);
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(out, "");
    EXPECT_TRUE(std::regex_match(err, std::regex("korvath: the X display ':[0-9]+' offers no indirect OpenGL "
                                                 "rendering; run korvath without -indirect\\.\n")))
        << err;

    // The viewer's window shows, then the viewer is stopped. Mesa's indirect GLX client hands
    // strtol a one-byte string without its terminating zero while it makes the window, which the
    // sanitizer build's strtol check stops at; that check is off for this run alone (in other
    // builds the variable is not read).
    const std::string script =
        "env ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}replace_str=0\" " + binary +
        " -indirect </dev/null & p=$!; i=0; while [ $i -lt 600 ]; do "
        "if xdotool search --pid $p >/dev/null 2>&1; then kill $p; exit 0; fi; "
        "kill -0 $p 2>/dev/null || exit 3; sleep 0.1; i=$((i+1)); done; kill $p; exit 4";
    const int allowed =
        runCommand("xvfb-run -a -s '+iglx -screen 0 1280x1024x24' sh -c " + shellQuote(script), &out, &err);
    EXPECT_EQ(allowed, 0) << "3: the viewer ended, 4: no window\n" << out << err;
}

// The cube, pyramid and house textured, with back faces culled.
bool pickTextureMode(KorvathProcess& app)
{
    return app.pickMenu("Culling", "OpenGL back-face & depth buffer") && app.pickMenu("Shading", "Texture");
}

bool axesShown(const Image& img)
{
    const double x[3] = {1.5, 0.0, 0.0};
    const double y[3] = {0.0, 2.5, 0.0};
    return lineAt(img, kRed, x) && lineAt(img, kGreen, y);
}

// Texture mode fills faces that are outlines at start: far more pixels change than the
// culling alone changes in wire-frame.
constexpr int kFilledPixels = 5000;

// Where the popup menu opens (the harness's default anchor, 40, 40) the scene is black. Until
// the viewer redraws after a pick, a screenshot may still show the menu there.
bool menuAreaClear(const Image& img)
{
    constexpr int x = 30, y = 30, w = 230, h = 300;
    return img.countNear(kBlack, 0, x, y, w, h) == w * h;
}

// Pixels that differ between a and b, leaving out those near the world axes: the axes are
// drawn before the models under whatever depth test and texturing the previous frame left, so
// how they look depends on how many frames came before.
int differentOffTheAxes(const Image& a, const Image& b)
{
    if (a.width != b.width || a.height != b.height)
        return std::max(a.width * a.height, b.width * b.height);
    struct Segment {
        WindowPoint from, to;
    };
    std::vector<Segment> axes;
    const double ends[3][2][3] = {{{-2, 0, 0}, {4, 0, 0}}, {{0, -2, 0}, {0, 4, 0}}, {{0, 0, -2}, {0, 0, 4}}};
    for (const auto& end : ends) {
        const std::optional<WindowPoint> from = project(ViewCamera{}, end[0]),
                                         to = project(ViewCamera{}, end[1]);
        if (from && to)
            axes.push_back({*from, *to});
    }
    const auto nearAxis = [&](double x, double y) {
        for (const Segment& s : axes) {
            const double dx = s.to.x - s.from.x, dy = s.to.y - s.from.y;
            const double t =
                std::clamp(((x - s.from.x) * dx + (y - s.from.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
            if (std::hypot(x - (s.from.x + t * dx), y - (s.from.y + t * dy)) <= kLineRadius + 1)
                return true;
        }
        return false;
    };
    int count = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (!nearColor(a.at(x, y), b.at(x, y), kColorTolerance) && !nearAxis(x + 0.5, y + 0.5))
                ++count;
    return count;
}

class Installed : public E2ETest {
protected:
    static void SetUpTestSuite()
    {
        const char* given = std::getenv("KORVATH_TEST_PREFIX");
        if (given != nullptr && given[0] != '\0') {
            prefix_ = given;
            return;
        }
        installDir_ = std::make_unique<TempDir>("korvath-prefix");
        std::string out, err;
        installStatus_ =
            runCommand(shellQuote(KORVATH_CMAKE_COMMAND) + " --install " + shellQuote(KORVATH_BUILD_DIR) +
                           " --prefix " + shellQuote(installDir_->path()),
                       &out, &err);
        installLog_ = out + err;
        prefix_ = installDir_->path();
    }
    static void TearDownTestSuite() { installDir_.reset(); }

    void SetUp() override
    {
        E2ETest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_EQ(installStatus_, 0) << "cmake --install failed:\n" << installLog_;
        ASSERT_TRUE(fs::is_regular_file(binary())) << binary();
    }

    static std::string binary() { return prefix_ + "/bin/korvath"; }

    // The frame texture mode shows once the viewer in app has drawn its first frame. Empty,
    // with the reason added as a failure, when it does not come.
    Image texturedFrame(KorvathProcess& app, const std::string& name)
    {
        Image start;
        if (!app.start() || !app.waitForScreen(axesShown, kDefaultTimeout, &start)) {
            ADD_FAILURE() << name << ": " << app.error() << "\n  screenshot: " << saveArtifact(start, name);
            return {};
        }
        const auto textured = [&](const Image& img) {
            return img.countDifferent(start, 0) > kFilledPixels && menuAreaClear(img);
        };
        Image frame;
        if (!pickTextureMode(app) || !app.waitForScreen(textured, kDefaultTimeout, &frame)) {
            ADD_FAILURE() << name << ": " << app.error() << "\n  screenshot: " << saveArtifact(frame, name);
            return {};
        }
        return frame;
    }

    // Texture mode of the viewer built with the tests, run in the source tree, whose
    // texture/ holds the images.
    Image referenceFrame()
    {
        KorvathProcess app;
        return texturedFrame(app, "install-reference");
    }

    static std::string prefix_;
    static std::unique_ptr<TempDir> installDir_;
    static int installStatus_;
    static std::string installLog_;
};

std::string Installed::prefix_;
std::unique_ptr<TempDir> Installed::installDir_;
int Installed::installStatus_ = 0;
std::string Installed::installLog_;

TEST_F(Installed, RunsWithItsImagesFromAnUnrelatedFolder)
{
    const Image reference = referenceFrame();
    ASSERT_FALSE(reference.empty());

    TempDir elsewhere("korvath-elsewhere");
    KorvathProcess app(elsewhere.path(), binary());
    const Image frame = texturedFrame(app, "install-elsewhere");
    ASSERT_FALSE(frame.empty());

    EXPECT_EQ(app.output().find("can't open file"), std::string::npos) << app.output();
    EXPECT_EQ(differentOffTheAxes(frame, reference), 0)
        << "texture mode differs from the source tree's\n  screenshot: "
        << saveArtifact(frame, "install-elsewhere")
        << "\n  reference: " << saveArtifact(reference, "install-reference");
}

TEST_F(Installed, ImageInTheWorkingFolderWinsOverTheInstalledOne)
{
    const Image reference = referenceFrame();
    ASSERT_FALSE(reference.empty());

    // A texture/ folder with a plain magenta image in place of the mandrill (the cube's top).
    TempDir work("korvath-work");
    ASSERT_TRUE(fs::create_directory(work.path() + "/texture"));
    RGBpixmap magenta;
    magenta.makeCheckerboard();
    for (int i = 0; i < magenta.nRows * magenta.nCols; ++i)
        magenta.pixel[i] = mRGB(255, 0, 255);
    ASSERT_EQ(magenta.writeBMPFile(work.path() + "/texture/mandrill.bmp"), 1);

    KorvathProcess app(work.path(), binary());
    const Image frame = texturedFrame(app, "install-working-folder");
    ASSERT_FALSE(frame.empty());

    EXPECT_EQ(app.output().find("can't open file"), std::string::npos) << app.output();
    EXPECT_GT(frame.countNear(kMagenta, kColorTolerance),
              reference.countNear(kMagenta, kColorTolerance) + kFilledPixels)
        << "the working folder's image is not shown\n  screenshot: "
        << saveArtifact(frame, "install-working-folder");
}

// An image that neither folder holds in a usable form is reported for each place tried, the
// installed copy by its own path and reason, and the viewer starts without it. Root reads any
// file whatever its mode, so a folder in the file's place stands for an unreadable copy.
TEST_F(Installed, ImageUnusableInBothFoldersIsReportedForEachPlace)
{
    struct Case {
        const char* name;
        bool folder;  // a folder in the installed file's place, else nothing there
        std::string reason;
    };
    const Case cases[] = {
        {"missing", false, "No such file or directory"},
        {"a folder in its place", true, "a folder, not an image file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy of the installed tree without the sun.
        TempDir copy("korvath-prefix-copy");
        fs::copy(prefix_, copy.path(), fs::copy_options::recursive);
        const std::string installedSun = copy.path() + "/share/korvath/texture/sun.bmp";
        ASSERT_TRUE(fs::remove(installedSun));
        if (c.folder) {
            ASSERT_TRUE(fs::create_directory(installedSun));
        }

        TempDir elsewhere("korvath-elsewhere");
        KorvathProcess app(elsewhere.path(), copy.path() + "/bin/korvath");
        ASSERT_TRUE(app.start()) << app.error();
        // The images are all read before the first frame.
        Image frame;
        ASSERT_TRUE(app.waitForScreen(axesShown, kDefaultTimeout, &frame))
            << app.error() << "\n  screenshot: " << saveArtifact(frame, "install-missing-sun");
        // The report is waited for rather than read at once: the window's picture is read from
        // the screen, where an earlier viewer's window may still lie over it for a moment.
        const std::string installed = fs::weakly_canonical(installedSun).string();
        const std::string lastLine = "korvath: " + installed + ": " + c.reason + "\n";
        EXPECT_TRUE(app.waitForOutput(lastLine, kDefaultTimeout)) << app.error();
        EXPECT_EQ(app.output(), missingMessage("sun.bmp") +
                                    "korvath: texture/sun.bmp: No such file or directory\n" +
                                    " can't open file: " + installed + "\n" + lastLine);
        EXPECT_TRUE(app.running());
    }
}

// An image in the working folder that cannot be used (a named pipe, an empty file, a file cut
// short in its header or in its pixels, which would show black) is reported, and the installed
// copy is used in its place, with a line saying so.
TEST_F(Installed, UnreadableImageInTheWorkingFolderGivesWayToTheInstalledOne)
{
    const Image reference = referenceFrame();
    ASSERT_FALSE(reference.empty());
    enum class Fault { Pipe, Empty, HeaderCut, PixelsCut };
    struct Case {
        const char* name;
        const char* artifact;
        Fault fault;
        std::string report;
    };
    const Case cases[] = {
        {"a named pipe", "pipe", Fault::Pipe,
         " can't open file: texture/mandrill.bmp\nkorvath: texture/mandrill.bmp: a named pipe, not an image "
         "file\n"},
        {"an empty file", "empty", Fault::Empty,
         "not a 24 bit/pixelimage!\nkorvath: texture/mandrill.bmp: the file is empty\n"},
        {"cut inside the header", "header-cut", Fault::HeaderCut,
         "korvath: texture/mandrill.bmp: only 40 bytes, too short for the 54-byte header of a BMP image\n"},
        {"cut inside the pixels", "pixels-cut", Fault::PixelsCut,
         " file too short: texture/mandrill.bmp lacks 1000 bytes\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir work("korvath-work");
        ASSERT_TRUE(fs::create_directory(work.path() + "/texture"));
        const std::string mandrill = work.path() + "/texture/mandrill.bmp";
        if (c.fault == Fault::Pipe) {
            ASSERT_EQ(mkfifo(mandrill.c_str(), 0600), 0);
        } else if (c.fault == Fault::Empty) {
            std::ofstream{mandrill};
        } else {
            // The shipped image, cut short: whatever it still holds is not shown.
            fs::copy_file(KorvathProcess::sourceDir() + "/texture/mandrill.bmp", mandrill);
            fs::resize_file(mandrill, c.fault == Fault::HeaderCut ? 40 : fs::file_size(mandrill) - 1000);
        }
        KorvathProcess app(work.path(), binary());
        const Image frame = texturedFrame(app, std::string("install-unreadable-") + c.artifact);
        ASSERT_FALSE(frame.empty());
        const std::string installed =
            fs::weakly_canonical(prefix_ + "/share/korvath/texture/mandrill.bmp").string();
        EXPECT_EQ(app.output(), c.report + "korvath: using the installed copy " + installed + " instead\n");
        EXPECT_EQ(differentOffTheAxes(frame, reference), 0)
            << "the installed image is not shown\n  screenshot: " << saveArtifact(frame, "install-unreadable");
    }
}

// A gallery started where the working folder's sun is cut short takes the installed sun in its
// place, and is written: the black pixels that would make it refuse are in no image it shows.
TEST_F(Installed, GalleryTakesTheInstalledCopyOfAnImageCutShort)
{
    TempDir work("korvath-work");
    ASSERT_TRUE(fs::create_directory(work.path() + "/texture"));
    const std::string sun = work.path() + "/texture/sun.bmp";
    fs::copy_file(KorvathProcess::sourceDir() + "/texture/sun.bmp", sun);
    fs::resize_file(sun, fs::file_size(sun) - 1000);
    TempDir gallery("korvath-install-gallery");
    std::string out, err;
    const int status =
        runCommand("cd " + shellQuote(work.path()) + " && " + viewerEnvPrefix() + shellQuote(binary()) +
                       " --gallery " + shellQuote(gallery.path()) + " </dev/null",
                   &out, &err);
    EXPECT_EQ(status, 0) << out << err;
    const std::string installed = fs::weakly_canonical(prefix_ + "/share/korvath/texture/sun.bmp").string();
    EXPECT_EQ(
        out.find(" file too short: texture/sun.bmp lacks 1000 bytes\nkorvath: using the installed copy " +
                 installed + " instead\n"),
        0u)
        << out;
    EXPECT_TRUE(fs::is_regular_file(gallery.path() + "/index.html")) << err;
}

}  // namespace
}  // namespace e2e
