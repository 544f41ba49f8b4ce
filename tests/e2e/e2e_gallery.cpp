// The real binary's gallery: `korvath --gallery DIR` writes the fixed set of images, the images
// of different modes differ, "My back-face" agrees with OpenGL culling for every filled shading,
// and a bad directory or a missing display is refused with a message.

#include "E2EHarness.h"
#include "GalleryFiles.h"
#include "PngRead.h"

#include <signal.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace e2e {
namespace {

namespace fs = std::filesystem;

const char* const kFilledShadings[] = {"constant", "flat", "smooth", "texture", "phong"};

// "My back-face" draws the faces its own test keeps, without the depth buffer; OpenGL culls the
// same faces by winding and hides by depth. The frames may differ only where rasterisation
// does: a pixel counts when a channel differs by more than kColorTolerance, and at most
// 0.1 % of the frame may. One face wrongly kept or culled covers thousands of pixels.
constexpr int kCullingAgreementPixels = 800 * 800 / 1000;
// Two modes' frames are different pictures when this many pixels differ beyond the tolerance:
// fewer than the light marker alone covers, far more than edge noise.
constexpr int kDifferentPixels = 200;

std::string quote(const std::string& s)
{
    std::string q = "'";
    for (const char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The frames, the contact sheet, the index page and the lock file that marks the folder a
// gallery's.
std::set<std::string> expectedFiles()
{
    std::set<std::string> files = galleryFrameFiles();
    files.insert({"contact-sheet.png", "index.html", ".korvath-gallery.lock"});
    return files;
}

// The names and contents of the files in dir.
std::map<std::string, std::string> folderContents(const fs::path& dir)
{
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::ifstream in(e.path(), std::ios::binary);
        files[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

// The command that runs the gallery into dir from the source tree, whose images it reads.
std::string galleryCommand(const fs::path& dir)
{
    return "cd " + quote(KorvathProcess::sourceDir()) + " && " + viewerEnvPrefix() +
           quote(KorvathProcess::binaryPath()) + " --gallery " + quote(dir.string());
}

std::string world(const std::string& shading, const std::string& culling, const std::string& light)
{
    return "world-" + shading + "-" + culling + "-light-" + light + ".png";
}

// One gallery run for the whole test program: it renders 80 frames.
struct GalleryRun {
    fs::path dir;
    int status = -1;
    std::string out;
    std::string err;
    std::set<std::string> files;
    std::map<std::string, Image> images;
};

class Gallery : public E2ETest {
protected:
    static const GalleryRun& run()
    {
        static TempDir tmp("korvath-gallery");
        static GalleryRun r = [] {
            GalleryRun g;
            // A directory that does not exist yet, two levels down.
            const fs::path dir = fs::path(tmp.path()) / "new" / "gallery";
            g.dir = dir;
            g.status = runCommand(galleryCommand(dir), &g.out, &g.err);
            std::error_code ec;
            for (const auto& e : fs::directory_iterator(dir, ec)) {
                const std::string name = e.path().filename().string();
                g.files.insert(name);
                if (e.path().extension() == ".png")
                    if (std::optional<RgbImage> img = readPng(e.path().string()))
                        g.images[name] = Image{img->width, img->height, std::move(img->pixels)};
            }
            return g;
        }();
        return r;
    }

    static const Image& image(const std::string& name)
    {
        static const Image none;
        const auto it = run().images.find(name);
        return it == run().images.end() ? none : it->second;
    }
};

TEST_F(Gallery, WritesTheFixedFileSetAndExitsZero)
{
    const GalleryRun& r = run();
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    // One line of report; the viewer's console report of the light is not for the gallery.
    EXPECT_EQ(r.out.find("Light position"), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.files, expectedFiles()) << "no other file, and no temporary one, may be left";
    for (const auto& [name, img] : r.images) {
        if (name == "contact-sheet.png")
            continue;
        SCOPED_TRACE(name);
        EXPECT_EQ(img.width, 800);
        EXPECT_EQ(img.height, 800);
        EXPECT_GT(800 * 800 - img.countNear(kBlack, 0), 500) << "nothing drawn";
    }
    // Every frame and the contact sheet.
    EXPECT_EQ(r.images.size(), galleryFrameFiles().size() + 1) << "a PNG that does not decode";
    const Image& sheet = image("contact-sheet.png");
    EXPECT_GT(sheet.width, 800);
    EXPECT_GT(sheet.height, 800);
}

TEST_F(Gallery, ImagesOfDifferentModesDiffer)
{
    ASSERT_EQ(run().status, 0) << run().err;
    struct Pair {
        std::string a;
        std::string b;
    };
    std::vector<Pair> pairs;
    // Every shading of the world is its own picture with the light on. With it off, constant,
    // flat and fixed-lighting shading all show the models' plain colours, as intended.
    for (size_t i = 0; i < std::size(kGalleryShadings); ++i)
        for (size_t j = i + 1; j < std::size(kGalleryShadings); ++j)
            pairs.push_back(
                {world(kGalleryShadings[i], "none", "on"), world(kGalleryShadings[j], "none", "on")});
    const char* const unlitKinds[] = {"wire", "constant", "smooth", "texture"};
    for (size_t i = 0; i < std::size(unlitKinds); ++i)
        for (size_t j = i + 1; j < std::size(unlitKinds); ++j)
            pairs.push_back({world(unlitKinds[i], "none", "off"), world(unlitKinds[j], "none", "off")});
    // The light shows, in every shading.
    for (const char* s : kGalleryShadings)
        pairs.push_back({world(s, "opengl", "on"), world(s, "opengl", "off")});
    // In wire-frame the program's own back-face test leaves out the hidden edges.
    pairs.push_back({world("wire", "none", "off"), world("wire", "own", "off")});
    // The solar system in wire-frame, solid and textured.
    pairs.push_back({"solar-wire.png", "solar-constant.png"});
    pairs.push_back({"solar-wire.png", "solar-texture.png"});
    pairs.push_back({"solar-constant.png", "solar-texture.png"});
    // The surface in wire-frame, solid and textured, and with its light.
    pairs.push_back({"surface-wire-none-light-off.png", "surface-constant-none-light-off.png"});
    pairs.push_back({"surface-wire-none-light-off.png", "surface-texture-none-light-off.png"});
    pairs.push_back({"surface-constant-none-light-off.png", "surface-texture-none-light-off.png"});
    pairs.push_back({"surface-smooth-none-light-off.png", "surface-smooth-none-light-on.png"});
    pairs.push_back({"control-points.png", "curve.png"});

    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.a + " vs " + p.b);
        const Image& a = image(p.a);
        const Image& b = image(p.b);
        ASSERT_FALSE(a.empty());
        ASSERT_FALSE(b.empty());
        EXPECT_GT(a.countDifferent(b, kColorTolerance), kDifferentPixels);
    }
}

TEST_F(Gallery, OwnBackFaceAgreesWithOpenGlCullingForFilledShadings)
{
    ASSERT_EQ(run().status, 0) << run().err;
    for (const char* s : kFilledShadings)
        for (const char* light : kGalleryLights) {
            const std::string own = world(s, "own", light);
            const std::string opengl = world(s, "opengl", light);
            SCOPED_TRACE(own + " vs " + opengl);
            ASSERT_FALSE(image(own).empty());
            const int differing = image(own).countDifferent(image(opengl), kColorTolerance);
            if (differing > kCullingAgreementPixels) {
                saveArtifact(image(own), own);
                saveArtifact(image(opengl), opengl);
            }
            EXPECT_LE(differing, kCullingAgreementPixels);
        }
}

// The captions link the tour's page that the build made beside the program, which a browser shows
// with its pictures, not the Markdown.
TEST_F(Gallery, IndexLinksTheToursPageWithItsPictures)
{
    ASSERT_EQ(run().status, 0) << run().err;
    std::ifstream in(run().dir / "index.html");
    const std::string index((std::istreambuf_iterator<char>(in)), {});
    const fs::path page = fs::path(KorvathProcess::binaryPath()).parent_path() / "doc" / "tour.html";
    const std::string href = "<a href=\"file://" + page.lexically_normal().string() + "#step-1\">";
    EXPECT_NE(index.find(href), std::string::npos) << "no " << href;
    EXPECT_EQ(index.find("tour.md"), std::string::npos);

    std::ifstream pageIn(page);
    const std::string html((std::istreambuf_iterator<char>(pageIn)), {});
    EXPECT_NE(html.find("<a id=\"step-1\"></a>"), std::string::npos) << page;
    int pictures = 0;
    for (size_t at = html.find("<img src=\""); at != std::string::npos;
         at = html.find("<img src=\"", at + 1)) {
        const size_t start = at + std::strlen("<img src=\"");
        const std::string src = html.substr(start, html.find('"', start) - start);
        EXPECT_TRUE(fs::is_regular_file(page.parent_path() / src)) << src;
        ++pictures;
    }
    EXPECT_GE(pictures, 11) << "one picture a step at least";
}

TEST_F(Gallery, RefusesABadDirectoryOrAMissingDisplay)
{
    TempDir tmp("korvath-gallery-bad");
    const fs::path file = fs::path(tmp.path()) / "plain";
    std::ofstream(file) << "keep\n";
    const std::string binary = quote(KorvathProcess::binaryPath());
    // From the source tree, whose images let the run get as far as the folder.
    const std::string inSource = "cd " + quote(KorvathProcess::sourceDir()) + " && " + viewerEnvPrefix();

    struct Case {
        std::string name;
        std::string command;
        std::string message;  // part of what standard error must say
        fs::path absent;      // must not exist afterwards, when set
    };
    const Case cases[] = {
        {"a regular file", inSource + binary + " --gallery " + quote(file.string()), file.string(), {}},
        {"under a regular file",
         inSource + binary + " --gallery " + quote((file / "sub").string()),
         (file / "sub").string(),
         {}},
        {"not writable, even for root", inSource + binary + " --gallery /proc/korvath-gallery",
         "/proc/korvath-gallery", "/proc/korvath-gallery"},
        {"no directory given", binary + " --gallery", "--gallery", {}},
        {"no display", "env -u DISPLAY " + binary + " --gallery " + quote(tmp.path() + "/out"),
         "no X display", fs::path(tmp.path()) / "out"},
        // A display that no server answers, or one without OpenGL, is found out before the
        // folder is made, with the same advice for any install.
        {"no server at the display",
         "env DISPLAY=:4242 " + binary + " --gallery " + quote(tmp.path() + "/out"),
         "no X display: failed to open display ':4242'", fs::path(tmp.path()) / "out"},
        {"a display without OpenGL",
         "xvfb-run -a -s '-extension GLX -screen 0 640x480x24' " + binary + " --gallery " +
             quote(tmp.path() + "/out"),
         "offers no OpenGL", fs::path(tmp.path()) / "out"},
        // On a 16-bit display every colour is rounded: the gallery would differ from itself.
        {"a 16-bit display",
         "xvfb-run -a -s '-screen 0 1280x1024x16' " + binary + " --gallery " + quote(tmp.path() + "/out"),
         "8 bits per channel", fs::path(tmp.path()) / "out"},
        // Without its images every textured frame would show white solids.
        {"no texture images",
         "cd " + quote(tmp.path()) + " && " + viewerEnvPrefix() + binary + " --gallery " +
             quote(tmp.path() + "/out"),
         "texture/mandrill.bmp could not be read", fs::path(tmp.path()) / "out"},
        {"an option where the directory belongs", binary + " --gallery --help", "not the option '--help'",
         "--help"},
        {"a window size for a gallery of fixed size",
         binary + " -geometry 400x300 --gallery " + quote(tmp.path() + "/out"), "-geometry",
         fs::path(tmp.path()) / "out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out;
        std::string err;
        const int status = runCommand(c.command, &out, &err);
        EXPECT_NE(status, 0) << out << err;
        EXPECT_NE(status, -1) << "did not exit normally";
        EXPECT_NE(err.find("korvath: "), std::string::npos) << err;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        if (c.message.find("X display") != std::string::npos ||
            c.message.find("OpenGL") != std::string::npos) {
            EXPECT_NE(err.find("set DISPLAY, pass -display NAME, or run it under xvfb-run"),
                      std::string::npos)
                << err;
            EXPECT_EQ(err.find("scripts/"), std::string::npos) << "advice an installed user cannot follow";
        }
        if (!c.absent.empty()) {
            EXPECT_FALSE(fs::exists(c.absent));
        }
    }
    std::ifstream kept(file);
    std::string text;
    std::getline(kept, text);
    EXPECT_EQ(text, "keep");
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path()), fs::directory_iterator{}), 1);
}

// The window of the viewer with process id pid, as xdotool prints its id; empty when none
// shows within the timeout.
std::string windowOf(pid_t pid)
{
    const auto deadline = std::chrono::steady_clock::now() + kDefaultTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
        std::string out;
        if (runCommand("xdotool search --pid " + std::to_string(pid), &out) == 0 && !out.empty())
            return out.substr(0, out.find('\n'));
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return {};
}

// A gallery run over an earlier gallery, ended once it has written a few images by SIGINT,
// SIGTERM or SIGHUP (a closed terminal), or by the loss of its window or of its display: the
// temporary file is gone, the old index is gone (so the mix of old and new images cannot pass
// for a gallery), the message says so, and the status is 128 + the signal, or 1. Stale
// temporary files of an earlier interrupted run are cleaned at the start; other files stay,
// the user's own backups among them.
TEST_F(Gallery, InterruptedRunIsMarkedIncompleteAndLeavesNoTemporaryFile)
{
    ASSERT_EQ(run().status, 0) << run().err;
    struct Case {
        const char* name;
        int signalNumber;     // sent to the viewer, or 0
        const char* command;  // run with the window's id after it, or null
        int status;
        const char* firstLine;  // what standard error says before the gallery's line, if anything
    };
    const Case cases[] = {
        {"SIGINT", SIGINT, nullptr, 128 + SIGINT, ""},
        {"SIGTERM", SIGTERM, nullptr, 128 + SIGTERM, ""},
        {"SIGHUP", SIGHUP, nullptr, 128 + SIGHUP, ""},
        {"the window destroyed", 0, "xdotool windowclose ", 1,
         "korvath: the window was closed by another program; exiting\n"},
        {"the display's connection closed", 0, "xkill -id ", 1,
         "korvath: the connection to the X display was lost; exiting\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp("korvath-gallery-interrupt");
        const fs::path dir = fs::path(tmp.path()) / "gallery";
        fs::create_directory(dir);
        // The earlier gallery, a day old.
        const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
        for (const auto& [name, img] : run().images) {
            fs::copy_file(run().dir / name, dir / name);
            fs::last_write_time(dir / name, old);
        }
        fs::copy_file(run().dir / "index.html", dir / "index.html");
        const char* const stale[] = {".korvath-gallery.curve.png.AbC123",
                                     ".korvath-gallery.index.html.q1W2e3"};
        const std::set<std::string> users = {".index.html.backup", ".curve.png.AbC123", "notes.txt"};
        for (const char* name : stale)
            std::ofstream(dir / name) << "x";
        for (const std::string& name : users)
            std::ofstream(dir / name) << "x";

        KorvathProcess app;
        app.setArguments({"--gallery", dir.string()});
        ASSERT_TRUE(app.spawn()) << app.error();
        const std::string window = c.command != nullptr ? windowOf(app.pid()) : std::string();
        if (c.command != nullptr) {
            ASSERT_FALSE(window.empty()) << "no window of the viewer's process";
        }
        // Wait until a few new images are there: the run is then well inside its work.
        const auto deadline = std::chrono::steady_clock::now() + kDefaultTimeout;
        int fresh = 0;
        while (fresh < 3 && app.running() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
            fresh = 0;
            std::error_code ec;
            for (const auto& e : fs::directory_iterator(dir, ec))
                if (e.path().extension() == ".png" &&
                    fs::last_write_time(e.path(), ec) > old + std::chrono::hours(1))
                    ++fresh;
        }
        ASSERT_GE(fresh, 3) << app.errorOutput();
        if (c.signalNumber != 0) {
            ASSERT_TRUE(app.sendSignal(c.signalNumber)) << app.error();
        } else {
            std::string err;
            ASSERT_EQ(runCommand(c.command + window, nullptr, &err), 0) << err;
        }
        const std::optional<int> status = app.waitForExit();
        ASSERT_TRUE(status.has_value()) << app.error();
        EXPECT_EQ(*status, c.status);
        EXPECT_EQ(app.errorOutput(), std::string(c.firstLine) + "korvath: gallery interrupted; " +
                                         dir.string() +
                                         " is incomplete (it has no index.html, which is written last)\n");

        std::set<std::string> left;
        for (const auto& e : fs::directory_iterator(dir))
            left.insert(e.path().filename().string());
        EXPECT_EQ(left.count("index.html"), 0u) << "the old index makes a half run look whole";
        EXPECT_EQ(left.count("contact-sheet.png"), 0u);
        for (const std::string& name : users)
            EXPECT_EQ(left.count(name), 1u) << "a user's file is gone: " << name;
        for (const std::string& name : left) {
            const bool known = galleryFrameFiles().count(name) == 1 || users.count(name) == 1 ||
                               name == ".korvath-gallery.lock";
            EXPECT_TRUE(known) << "left behind: " << name;
        }
    }
}

// A folder whose files are someone else's is refused before anything in it changes: a web
// folder whose index.html is not a gallery's, and a folder no gallery has used that holds a
// file of a name the gallery writes.
TEST_F(Gallery, RefusesAFolderThatIsNotAGallerysAndLeavesItAsItWas)
{
    struct Case {
        const char* name;
        std::map<std::string, std::string> files;
        std::string message;  // after the folder's path
    };
    const Case cases[] = {
        {"a web folder",
         {{"index.html", "<!DOCTYPE html>\n<p>my page</p>\n"},
          {"contact-sheet.png", "my picture"},
          {".index.html.backup", "my old page"}},
         "/index.html is not a gallery's index page"},
        {"a folder of pictures", {{"curve.png", "my curve"}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp("korvath-gallery-foreign");
        const fs::path dir = fs::path(tmp.path()) / "site";
        fs::create_directory(dir);
        for (const auto& [name, text] : c.files)
            std::ofstream(dir / name, std::ios::binary) << text;
        std::string out;
        std::string err;
        const int status = runCommand(galleryCommand(dir), &out, &err);
        EXPECT_EQ(status, 1) << out << err;
        const std::string expected = c.message.empty()
                                         ? "the gallery would replace " + (dir / "curve.png").string()
                                         : dir.string() + c.message;
        EXPECT_NE(err.find("korvath: " + expected), std::string::npos) << err;
        EXPECT_EQ(folderContents(dir), c.files);
    }
}

// Without a display scripts/run.sh renders the gallery on an Xvfb of its own, and hands on the
// viewer's refusal as the viewer gave it: on standard error, with its status. The refusal
// names an index.html that is a folder as such.
TEST_F(Gallery, RunScriptWithoutADisplayKeepsTheRefusalOnStandardError)
{
    TempDir tmp("korvath-gallery-run-script");
    const fs::path dir = fs::path(tmp.path()) / "site";
    fs::create_directories(dir / "index.html");
    const std::string script = quote(KorvathProcess::sourceDir() + "/scripts/run.sh");
    std::string out;
    std::string err;
    const int status = runCommand("env -u DISPLAY KORVATH_RUN_BINARY=" + quote(KorvathProcess::binaryPath()) +
                                      " bash " + script + " --gallery " + quote(dir.string()) + " </dev/null",
                                  &out, &err);
    EXPECT_EQ(status, 1) << out << err;
    const std::string refusal = "korvath: " + (dir / "index.html").string() + " is a folder, not a file";
    EXPECT_NE(err.find(refusal), std::string::npos) << err;
    EXPECT_EQ(out.find("korvath:"), std::string::npos) << out;
    EXPECT_TRUE(fs::is_directory(dir / "index.html"));
}

// A second gallery into a folder that a first is writing is refused, saying so, and the first
// finishes whole.
TEST_F(Gallery, ASecondGalleryIntoTheSameFolderIsRefusedWhileTheFirstRuns)
{
    TempDir tmp("korvath-gallery-twice");
    const fs::path dir = fs::path(tmp.path()) / "gallery";
    KorvathProcess first;
    first.setArguments({"--gallery", dir.string()});
    ASSERT_TRUE(first.spawn()) << first.error();
    // The first holds the folder once it writes its first image.
    const auto deadline = std::chrono::steady_clock::now() + kDefaultTimeout;
    bool writing = false;
    while (!writing && first.running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dir, ec))
            writing = writing || e.path().extension() == ".png";
    }
    ASSERT_TRUE(writing) << first.errorOutput();

    std::string out;
    std::string err;
    EXPECT_EQ(runCommand(galleryCommand(dir), &out, &err), 1) << out << err;
    EXPECT_NE(err.find("korvath: another gallery is being written to " + dir.string()), std::string::npos)
        << err;

    // The rest of a whole gallery: under the sanitizers longer than one ordinary wait.
    const std::optional<int> status = first.waitForExit(kDefaultTimeout * 6);
    ASSERT_TRUE(status.has_value()) << first.error();
    EXPECT_EQ(*status, 0) << first.errorOutput();
    std::set<std::string> files;
    for (const auto& e : fs::directory_iterator(dir))
        files.insert(e.path().filename().string());
    EXPECT_EQ(files, expectedFiles());
}

// An image cut short reads with its missing pixels black; the gallery refuses it as it refuses
// an image that could not be read, instead of writing frames with a black sun.
TEST_F(Gallery, RefusesAnImageThatLacksPixels)
{
    TempDir tmp("korvath-gallery-short");
    const fs::path work = fs::path(tmp.path()) / "work";
    fs::create_directories(work);
    fs::copy(fs::path(KorvathProcess::sourceDir()) / "texture", work / "texture");
    const fs::path sun = work / "texture" / "sun.bmp";
    fs::resize_file(sun, fs::file_size(sun) - 1000);
    const fs::path dir = fs::path(tmp.path()) / "gallery";

    std::string out;
    std::string err;
    const int status =
        runCommand("cd " + quote(work.string()) + " && " + viewerEnvPrefix() +
                       quote(KorvathProcess::binaryPath()) + " --gallery " + quote(dir.string()),
                   &out, &err);
    EXPECT_EQ(status, 1) << out << err;
    EXPECT_NE(out.find("texture/sun.bmp lacks 1000 bytes"), std::string::npos) << out;
    EXPECT_NE(err.find("korvath: the image texture/sun.bmp could not be read in full"), std::string::npos)
        << err;
    EXPECT_FALSE(fs::exists(dir)) << "a refused gallery wrote its folder";
}

// Standard output that cannot be written to fails the run, though every file was written.
TEST_F(Gallery, ReportThatCannotBeWrittenFailsTheRun)
{
    TempDir tmp("korvath-gallery-full");
    std::string out;
    std::string err;
    const int status = runCommand(galleryCommand(tmp.path()) + " >/dev/full", &out, &err);
    EXPECT_EQ(status, 1) << err;
    EXPECT_EQ(err, "korvath: cannot write to standard output: No space left on device\n");
}

}  // namespace
}  // namespace e2e
