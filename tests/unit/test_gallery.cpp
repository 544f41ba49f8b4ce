// The gallery's pure parts: its command-line option, its list of states (run through the real
// menu handlers without a window), labels, image composition, index page and the writes
// through a temporary name. The PNG files are the GL layer's (gl/gl_gallery_png.cpp).

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "DataPath.h"
#include "GalleryFileTest.h"
#include "GalleryFiles.h"
#include "GalleryFolder.h"
#include "GalleryImage.h"
#include "GalleryInterrupt.h"
#include "GalleryOption.h"
#include "GalleryPage.h"
#include "GalleryReadiness.h"
#include "GalleryStates.h"
#include "Korvath.h"
#include "Menu.h"
#include "MenuTable.h"

namespace {

namespace fs = std::filesystem;

// ---- Command line ------------------------------------------------------------

TEST(GalleryOptionTest, TakesTheOptionAndLeavesFreeglutItsArguments)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        bool requested;
        std::string dir;
        bool error;
        std::vector<std::string> left;  // what freeglut is handed
    };
    const Case cases[] = {
        {"no option", {"korvath"}, false, "", false, {"korvath"}},
        {"option alone", {"korvath", "--gallery", "out"}, true, "out", false, {"korvath"}},
        {"between freeglut arguments",
         {"korvath", "-display", ":1", "--gallery", "a b/c", "-sync"},
         true,
         "a b/c",
         false,
         {"korvath", "-display", ":1", "-sync"}},
        {"no directory", {"korvath", "--gallery"}, false, "", true, {}},
        {"empty directory", {"korvath", "--gallery", ""}, false, "", true, {}},
        {"given twice", {"korvath", "--gallery", "a", "--gallery", "b"}, true, "a", true, {}},
        // An option where the directory belongs is a slip, not a folder to render into.
        {"an option of ours in its place", {"korvath", "--gallery", "--help"}, false, "", true, {}},
        {"an option of freeglut's in its place", {"korvath", "--gallery", "-sync"}, false, "", true, {}},
        {"a folder whose name begins with a dash, written as a path",
         {"korvath", "--gallery", "./-out"},
         true,
         "./-out",
         false,
         {"korvath"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> storage = c.args;
        std::vector<char*> argv;
        for (std::string& a : storage)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        int argc = static_cast<int>(storage.size());

        const GalleryOption option = takeGalleryOption(argc, argv.data());
        EXPECT_EQ(option.error.empty(), !c.error) << option.error;
        if (c.error)
            continue;
        EXPECT_EQ(option.requested, c.requested);
        EXPECT_EQ(option.dir, c.dir);
        ASSERT_EQ(argc, static_cast<int>(c.left.size()));
        for (int i = 0; i < argc; ++i)
            EXPECT_EQ(argv[static_cast<size_t>(i)], c.left[static_cast<size_t>(i)]) << "argument " << i;
        EXPECT_EQ(argv[static_cast<size_t>(argc)], nullptr);
    }
}

// ---- States ------------------------------------------------------------------

TEST(GalleryStatesTest, NamesEveryStateOnceWithTheFixedNames)
{
    const std::vector<GalleryState> states = galleryStates();
    std::set<std::string> files;
    for (const GalleryState& s : states)
        EXPECT_TRUE(files.insert(s.file).second) << "twice: " << s.file;
    EXPECT_EQ(states.size(), 80u);
    EXPECT_EQ(files, galleryFrameFiles());
}

// Runs the steps through the gallery's own runner, minus the frames.
void applySteps(const GalleryState& state, GalleryProgress& progress)
{
    for (const GalleryStep& step : state.steps) {
        if (step.kind == GalleryStep::Kind::Menu) {
            ASSERT_NE(step.row, nullptr) << "a pick of no menu entry";
        }
        if (step.kind == GalleryStep::Kind::SolarSteps) {
            EXPECT_EQ(currentIdleCallback, &solar2) << "steps of another animation";
            EXPECT_EQ(step.count, kGallerySolarSteps);
        }
        applyGalleryStep(step, progress);
    }
}

// What a file name promises: "world-<shading>-<culling>-light-<on|off>.png" and so on.
struct Promise {
    int display = -1;
    int render = -1;
    int cull = -1;
    int light = -1;  // 1 on, 0 off, -1 any
    bool controlPoints = false;
};

Promise promiseOf(const std::string& file)
{
    const std::map<std::string, int> renderModes = {{"wire", 0},   {"constant", 1}, {"flat", 2},
                                                    {"smooth", 3}, {"texture", 5},  {"phong", 4}};
    const std::map<std::string, int> cullModes = {{"none", 0}, {"own", 1}, {"opengl", 4}};
    std::vector<std::string> parts;
    std::string stem = file.substr(0, file.size() - 4);
    for (size_t at = 0;;) {
        const size_t dash = stem.find('-', at);
        parts.push_back(stem.substr(at, dash - at));
        if (dash == std::string::npos)
            break;
        at = dash + 1;
    }
    Promise p;
    if (parts[0] == "world" && parts.size() == 5) {
        p.display = 0;
        p.render = renderModes.at(parts[1]);
        p.cull = cullModes.at(parts[2]);
        p.light = parts[4] == "on" ? 1 : 0;
    } else if (parts[0] == "solar" && parts.size() == 2) {
        p.display = 1;
        p.render = renderModes.at(parts[1]);
    } else if (stem == "control-points") {
        p.display = 2;
        p.controlPoints = true;
    } else if (stem == "curve") {
        p.display = 3;
        p.controlPoints = true;
    } else if (parts[0] == "surface" && parts.size() == 5) {
        p.display = 4;
        p.render = renderModes.at(parts[1]);
        p.cull = cullModes.at(parts[2]);
        p.light = parts[4] == "on" ? 1 : 0;
        p.controlPoints = true;
    }
    return p;
}

// Each state's menu commands, through the real handlers, bring the program to the modes its
// file name promises, whatever state the previous one left.
TEST(GalleryStatesTest, CommandsReachTheStateTheFileNames)
{
    GalleryProgress progress;
    for (const GalleryState& s : galleryStates()) {
        SCOPED_TRACE(s.file);
        ASSERT_FALSE(s.steps.empty());
        ASSERT_NE(s.steps.front().row, nullptr);
        EXPECT_EQ(s.steps.front().row->handler, &mainMenu);
        EXPECT_EQ(s.steps.front().row->value, 1) << "a state starts with Reset";

        applySteps(s, progress);
        if (HasFatalFailure())
            return;
        const Promise p = promiseOf(s.file);
        ASSERT_NE(p.display, -1) << "a name of no known pattern";
        EXPECT_EQ(displayOption, p.display);
        EXPECT_EQ(currentIdleCallback, nullptr) << "an animation still runs";
        if (p.render >= 0) {
            EXPECT_EQ(renderMode, p.render);
        }
        if (p.cull >= 0) {
            EXPECT_EQ(cullMode, p.cull);
        }
        if (p.light >= 0) {
            EXPECT_EQ(myLight.on, p.light == 1);
        }
        EXPECT_EQ(myBezier.nCtrlPts, p.controlPoints ? 5 : 0);
        if (p.display == 4) {
            EXPECT_EQ(selectObj, &myRBM) << "the surface is not the one swept";
        }
    }
    mainMenu(MainEntry::kReset);
}

TEST(GalleryStatesTest, LabelsNameTheMenuEntries)
{
    struct Case {
        const char* file;
        const char* label;
    };
    const Case cases[] = {
        {"world-flat-own-light-on.png",
         "Reset, Culling > My back-face, Lighting > Turn on light, Shading > OpenGL flat shading"},
        {"world-phong-opengl-light-off.png", "Reset, Culling > OpenGL back-face & depth buffer, Lighting > "
                                             "Turn off light, Shading > GLSL Phong shading"},
        {"solar-texture.png",
         "Reset, Shading > Texture, Animation > Simple solar system, 900 animation steps, "
         "Animation > Stop animation"},
        {"curve.png",
         "Reset, Curve & Surface > Get control points, 5 left clicks, Curve & Surface > Bezier curve"},
        {"surface-constant-opengl-light-on.png",
         "Reset, Curve & Surface > Get control points, 5 left clicks, Curve & Surface > Bezier curve rotation "
         "surface, Culling > OpenGL back-face & depth buffer, Lighting > Turn on light, Shading > My constant "
         "shading"},
    };
    const std::vector<GalleryState> states = galleryStates();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        bool found = false;
        for (const GalleryState& s : states)
            if (s.file == c.file) {
                found = true;
                EXPECT_EQ(galleryLabel(s), c.label);
            }
        EXPECT_TRUE(found);
    }
}

// ---- Images ------------------------------------------------------------------

std::vector<std::uint8_t> pixelAt(const RgbImage& img, int x, int y)
{
    const size_t i = (static_cast<size_t>(y) * img.width + x) * 3;
    return {img.pixels[i], img.pixels[i + 1], img.pixels[i + 2]};
}

TEST(GalleryImageTest, ShrinkAveragesBlocksAndDropsPartialOnes)
{
    // 5 x 3 at a factor of 2: blocks (0..1, 0..1) and (2..3, 0..1); column 4 and row 2 dropped.
    RgbImage img = filled(5, 3, 0, 0, 0);
    setPixel(img, 0, 0, 255, 10, 0);
    setPixel(img, 1, 1, 255, 11, 0);
    setPixel(img, 2, 0, 0, 0, 3);  // 3 / 4 rounds to 1
    setPixel(img, 4, 0, 200, 200, 200);
    setPixel(img, 0, 2, 200, 200, 200);

    const RgbImage small = shrinkImage(img, 2);
    ASSERT_EQ(small.width, 2);
    ASSERT_EQ(small.height, 1);
    EXPECT_EQ(pixelAt(small, 0, 0), (std::vector<std::uint8_t>{128, 5, 0}));
    EXPECT_EQ(pixelAt(small, 1, 0), (std::vector<std::uint8_t>{0, 0, 1}));
}

TEST(GalleryImageTest, ContactSheetTilesInOrderWithGaps)
{
    std::vector<RgbImage> tiles;
    for (int i = 0; i < 7; ++i)
        tiles.push_back(filled(3, 2, static_cast<std::uint8_t>(10 * (i + 1)), 0, 0));
    tiles[6] = filled(2, 1, 77, 0, 0);  // a smaller tile keeps the cell size

    const RgbImage sheet = composeContactSheet(tiles, 3);
    const int g = kContactSheetGap;
    ASSERT_EQ(sheet.width, 3 * 3 + 4 * g);
    ASSERT_EQ(sheet.height, 3 * 2 + 4 * g);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE("tile " + std::to_string(i));
        const int left = g + (i % 3) * (3 + g);
        const int top = g + (i / 3) * (2 + g);
        EXPECT_EQ(pixelAt(sheet, left, top)[0], 10 * (i + 1));
        EXPECT_EQ(pixelAt(sheet, left + 2, top + 1)[0], 10 * (i + 1));
        EXPECT_NE(pixelAt(sheet, left - 1, top)[0], 10 * (i + 1)) << "no gap before the tile";
        EXPECT_NE(pixelAt(sheet, left + 3, top + 1)[0], 10 * (i + 1)) << "no gap after the tile";
    }
    const int top = g + 2 * (2 + g);
    EXPECT_EQ(pixelAt(sheet, g, top)[0], 77);
    EXPECT_NE(pixelAt(sheet, g, top + 1)[0], 77) << "the small tile overflows its size";
    // The two empty cells of the last row stay the gap's colour.
    EXPECT_EQ(pixelAt(sheet, g + 3 + g, top), pixelAt(sheet, 0, 0));
    EXPECT_EQ(pixelAt(sheet, sheet.width - g - 1, top + 1), pixelAt(sheet, 0, 0));
}

TEST(GalleryImageTest, CountsPixelsThatDifferInAnyChannel)
{
    const RgbImage a = filled(4, 4, 10, 20, 30);
    RgbImage b = a;
    setPixel(b, 0, 0, 11, 20, 30);
    setPixel(b, 3, 3, 10, 20, 29);
    setPixel(b, 2, 1, 10, 21, 30);
    EXPECT_EQ(countDifferentPixels(a, a), 0);
    EXPECT_EQ(countDifferentPixels(a, b), 3);
    EXPECT_EQ(countDifferentPixels(a, filled(4, 5, 10, 20, 30)), 20);
}

// ---- Index page --------------------------------------------------------------

TEST(GalleryHtmlTest, ShowsEveryImageLabelledAndEscaped)
{
    const std::vector<GalleryState> states = galleryStates();
    const std::string html = galleryIndexHtml(states, {});
    for (const GalleryState& s : states) {
        SCOPED_TRACE(s.file);
        const std::string img = "<img src=\"" + s.file + "\"";
        const size_t at = html.find(img);
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(html.find(img, at + 1), std::string::npos) << "shown twice";
        // Its state's text, escaped, in its own caption.
        std::string text;
        for (const char c : galleryStateText(s))
            text += c == '&' ? std::string("&amp;") : c == '>' ? std::string("&gt;") : std::string(1, c);
        const size_t end = html.find("</figcaption>", at);
        ASSERT_NE(end, std::string::npos);
        const std::string figure = html.substr(at, end + 13 - at);
        EXPECT_NE(figure.find("<code class=\"state\">" + text + "</code></figcaption>"), std::string::npos)
            << figure;
    }
    EXPECT_NE(html.find("href=\"contact-sheet.png\""), std::string::npos);
    EXPECT_NE(html.find("Culling &gt; OpenGL back-face &amp; depth buffer"), std::string::npos);
    EXPECT_NE(html.find("Curve &amp; Surface &gt; Get control points"), std::string::npos);
    // Every '&' starts an entity: the menu texts' ampersands are escaped.
    for (size_t i = html.find('&'); i != std::string::npos; i = html.find('&', i + 1)) {
        const size_t semicolon = html.find(';', i);
        ASSERT_NE(semicolon, std::string::npos);
        EXPECT_LE(semicolon - i, 6u) << "bare '&' at " << html.substr(i, 20);
    }
}

// For each shading, "My back-face" and OpenGL culling stand side by side in one row, with
// the number of pixels in which they differ.
TEST(GalleryHtmlTest, PutsOwnAndOpenGlCullingSideBySideWithTheirDifference)
{
    std::vector<GalleryComparison> comparisons;
    for (int shading = 0; shading < kGalleryShadingCount; ++shading)
        for (const bool light : {false, true})
            comparisons.push_back({shading, light, 1000 * shading + (light ? 501 : 7)});
    const std::string html = galleryIndexHtml(galleryStates(), comparisons);

    for (int shading = 0; shading < kGalleryShadingCount; ++shading)
        for (const bool light : {false, true}) {
            const std::string stem = std::string("world-") + kGalleryShadingNames[shading] + "-";
            const std::string suffix = light ? "-light-on.png" : "-light-off.png";
            SCOPED_TRACE(stem + suffix);
            const size_t none = html.find("src=\"" + stem + "none" + suffix);
            const size_t own = html.find("src=\"" + stem + "own" + suffix);
            const size_t opengl = html.find("src=\"" + stem + "opengl" + suffix);
            const size_t count =
                html.find(std::to_string(1000 * shading + (light ? 501 : 7)) + " pixels differ");
            ASSERT_NE(count, std::string::npos);
            EXPECT_LT(none, own);
            EXPECT_LT(own, opengl);
            EXPECT_LT(opengl, count);
            EXPECT_EQ(html.substr(none, count - none).find("<tr"), std::string::npos) << "not in one row";
        }
}

// ---- The tour ----------------------------------------------------------------

// The images docs/tour.md embeds, each with the step whose section embeds it.
std::map<std::string, int> imagesOfTheTour()
{
    std::ifstream in(std::string(KORVATH_SOURCE_DIR) + "/docs/tour.md");
    EXPECT_TRUE(in.good()) << "docs/tour.md cannot be read";
    std::map<std::string, int> images;
    const std::string anchor = "<a id=\"step-";
    const std::string embed = "](../tests/golden/";
    int step = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(anchor, 0) == 0)
            step = std::atoi(line.c_str() + anchor.size());
        for (size_t at = line.find(embed); at != std::string::npos; at = line.find(embed, at + 1)) {
            const size_t start = at + embed.size();
            images[line.substr(start, line.find(')', start) - start)] = step;
        }
    }
    return images;
}

// The index page links an image to the tour's step that shows it; the tour and the gallery's
// table of steps must agree both ways, or a link lands on the wrong step or on none.
TEST(GalleryTourTest, TheTourAndTheIndexAgreeOnTheStepOfEveryImage)
{
    const std::map<std::string, int> tour = imagesOfTheTour();
    ASSERT_FALSE(tour.empty());
    std::set<std::string> files;
    for (const GalleryState& s : galleryStates()) {
        SCOPED_TRACE(s.file);
        files.insert(s.file);
        const auto shown = tour.find(s.file);
        EXPECT_EQ(galleryTourStep(s.file), shown == tour.end() ? 0 : shown->second);
    }
    for (const auto& [file, step] : tour) {
        SCOPED_TRACE(file);
        EXPECT_EQ(files.count(file), 1u) << "the tour shows an image the gallery does not write";
        EXPECT_GT(step, 0) << "embedded before the first step";
    }
}

TEST(GalleryTourTest, CaptionsLinkToTheirStepOnlyWithATour)
{
    const std::vector<GalleryState> states = galleryStates();
    const std::string url = "file:///opt/a%20b/share/doc/korvath/tour.md";
    const std::string linked = galleryIndexHtml(states, {}, url);
    int shown = 0;
    for (const GalleryState& s : states) {
        const int step = galleryTourStep(s.file);
        if (step == 0)
            continue;
        SCOPED_TRACE(s.file);
        ++shown;
        const size_t img = linked.find("<img src=\"" + s.file + "\"");
        ASSERT_NE(img, std::string::npos);
        const size_t end = linked.find("</figure>", img);
        const std::string link = "<a href=\"" + url + "#step-" + std::to_string(step) + "\">";
        EXPECT_NE(linked.substr(img, end - img).find(link), std::string::npos);
    }
    EXPECT_GE(shown, 10);
    EXPECT_EQ(galleryIndexHtml(states, {}).find("#step-"), std::string::npos);
}

// The tour is found below the working folder, as when the viewer runs from its source tree,
// and its path becomes a file:// URL that survives spaces and '#' in folder names.
TEST(GalleryTourTest, FindsTheTourBelowTheWorkingFolder)
{
    char pattern[] = "/tmp/korvath-tour-test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path root = fs::path(pattern) / "my #1 tree";
    fs::create_directories(root / "docs");
    const fs::path before = fs::current_path();
    fs::current_path(root);
    const std::string without = galleryTourUrl();
    std::ofstream(root / "docs" / "tour.md") << "# Tour\n";
    const std::string with = galleryTourUrl();
    fs::current_path(before);
#ifdef _WIN32
    // C:\tmp\... takes the URL form /C:/tmp/...
    const std::string base = "/" + fs::absolute(pattern).generic_string();
#else
    const std::string base = pattern;
#endif
    fs::remove_all(pattern);

    // The test binary has no installed tour beside it.
    EXPECT_EQ(without, "");
    EXPECT_EQ(with, "file://" + base + "/my%20%231%20tree/docs/tour.md");
}

// The index page links the tour's page, which a browser shows with its pictures: the one a build
// keeps in doc/ beside the program, else the one installed with the documentation. The
// Markdown below the working folder is linked only when neither is there.
TEST(GalleryTourTest, LinksTheToursPageBesideTheProgramFirst)
{
    char pattern[] = "/tmp/korvath-tour-page.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path root = fs::path(pattern);
    const fs::path build = root / "build";
    const fs::path bin = root / "usr" / "bin";
    const fs::path installed = root / "usr" / "share" / "doc" / "korvath";
    const fs::path source = root / "source";
    fs::create_directories(build / "doc");
    fs::create_directories(bin);
    fs::create_directories(installed);
    fs::create_directories(source / "docs");
    std::ofstream(source / "docs" / "tour.md") << "# Tour\n";
    std::ofstream(build / "doc" / "tour.html") << "<h1>Tour</h1>\n";
    std::ofstream(installed / "tour.md") << "# Tour\n";
    std::ofstream(installed / "tour.html") << "<h1>Tour</h1>\n";
    const fs::path before = fs::current_path();
    fs::current_path(source);
    struct Case {
        const char* name;
        fs::path executableDir;
        std::string url;
    };
#ifdef _WIN32
    const std::string base = "file:///" + fs::absolute(pattern).generic_string();
#else
    const std::string base = std::string("file://") + pattern;
#endif
    const Case cases[] = {
        {"a build tree, run from the source tree", build, base + "/build/doc/tour.html"},
        {"an installed program, run from the source tree", bin, base + "/usr/share/doc/korvath/tour.html"},
        {"a program with no page beside it", root / "elsewhere", base + "/source/docs/tour.md"},
    };
    std::vector<std::string> urls;
    for (const Case& c : cases)
        urls.push_back(galleryTourUrl(c.executableDir.string()));
    fs::current_path(before);
    fs::remove_all(pattern);
    for (size_t i = 0; i < urls.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(urls[i], cases[i].url);
    }
}

// ---- Files -------------------------------------------------------------------

// The PNG files are written by the GL layer; their tests are in gl/gl_gallery_png.cpp.

// A second gallery run into the same folder replaces every file, and leaves no temporary one.
TEST_F(GalleryFileTest, WritingAgainReplacesTheFile)
{
    std::string error;
    ASSERT_TRUE(writeFileAtomically((dir / "index.html").string(), "first", &error)) << error;
    ASSERT_TRUE(writeFileAtomically((dir / "index.html").string(), "second", &error)) << error;
    std::ifstream in(dir / "index.html");
    std::string text;
    in >> text;
    EXPECT_EQ(text, "second");
    EXPECT_EQ(entries(dir), std::vector<std::string>{"index.html"}) << "a temporary file is left";
}

TEST_F(GalleryFileTest, PreparesTheDirectoryOrSaysWhyNot)
{
    makeFile(dir / "plain", "keep");
    struct Case {
        const char* name;
        fs::path path;
        bool ok;
    };
    const Case cases[] = {
        {"new, with parents", dir / "a" / "b", true},
        {"existing", dir, true},
        {"a regular file", dir / "plain", false},
        {"under a regular file", dir / "plain" / "sub", false},
        // Not writable even for root.
        {"in /proc", "/proc/korvath-gallery", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(prepareGalleryDir(c.path.string(), &error), c.ok) << error;
        if (c.ok) {
            EXPECT_TRUE(fs::is_directory(c.path));
            EXPECT_TRUE(entries(c.path).empty() || c.path == dir) << "the write probe is left";
        } else {
            EXPECT_NE(error.find(c.path.string()), std::string::npos) << error;
        }
    }
    std::vector<std::string> left = entries(dir);
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"a", "plain"}));
}

#ifndef _WIN32
// A symbolic link to nothing where the folder, or one above it, would be made is named as such:
// the system's reason alone ("File exists") says nothing a user can act on. (Windows makes such
// links only with a privilege, so the test is not built there.)
TEST_F(GalleryFileTest, SaysWhenTheDirectoryIsALinkToNothing)
{
    fs::create_directory(dir / "real");
    fs::create_symlink(dir / "nowhere", dir / "gone");
    fs::create_directory_symlink(dir / "real", dir / "alias");
    struct Case {
        const char* name;
        fs::path path;
        std::string message;  // empty when the folder is made
    };
    const std::string dangling = (dir / "gone").string() + " is a symbolic link to " +
                                 (dir / "nowhere").string() + ", which does not exist";
    const Case cases[] = {
        {"the link itself", dir / "gone", dangling},
        {"a folder below it", dir / "gone" / "a" / "b", dangling},
        {"a link to a folder", dir / "alias" / "sub", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(prepareGalleryDir(c.path.string(), &error), c.message.empty()) << error;
        if (!c.message.empty()) {
            EXPECT_EQ(error, "cannot create the gallery directory " + c.path.string() + ": " + c.message);
        }
    }
    EXPECT_FALSE(fs::exists(dir / "nowhere"));
}

// An index.html that is no file is not read for the gallery's comment (a named pipe would
// wait for a writer); the refusal says what it is.
TEST_F(GalleryFileTest, SaysWhatAnIndexThatIsNoFileIs)
{
    const std::vector<GalleryState> states = galleryStates();
    struct Case {
        const char* name;
        void (*make)(const fs::path& index);
        std::string what;
    };
    const Case cases[] = {
        {"a folder", [](const fs::path& index) { fs::create_directory(index); }, "a folder, not a file"},
        {"a named pipe", [](const fs::path& index) { ASSERT_EQ(mkfifo(index.c_str(), 0600), 0); },
         "a named pipe, not a file"},
        {"a link to nothing", [](const fs::path& index) { fs::create_symlink("old/index.html", index); },
         "a symbolic link to old/index.html, which does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = dir / "case";
        fs::remove_all(folder);
        fs::create_directory(folder);
        const fs::path index = folder / "index.html";
        c.make(index);
        GalleryDirLock lock;
        std::string error;
        EXPECT_FALSE(claimGalleryDir(folder.string(), states, &lock, &error));
        EXPECT_EQ(error.rfind(index.string() + " is " + c.what + ", so it is no gallery's index page", 0), 0u)
            << error;
        EXPECT_EQ(entries(folder), std::vector<std::string>{"index.html"});
    }
}
#endif

TEST(GalleryTemporaryTest, RecognisesOnlyItsOwnTemporaryFiles)
{
    const std::vector<GalleryState> states = galleryStates();
    struct Case {
        const char* name;
        bool temporary;
    };
    const Case cases[] = {
        {".korvath-gallery.curve.png.AbC123", true},
        {".korvath-gallery.world-flat-own-light-on.png.q1W2e3", true},
        {".korvath-gallery.index.html.ZZZZZZ", true},
        {".korvath-gallery.contact-sheet.png.000000", true},
        {".korvath-gallery.probe.x9Y8z7", true},
        {"curve.png", false},
        {".korvath-gallery.curve.png", false},
        {".korvath-gallery.curve.png.AbC12", false},
        {".korvath-gallery.curve.png.AbC1234", false},
        {".korvath-gallery.curve.png.AbC-23", false},
        {".korvath-gallery.notes.txt.AbC123", false},
        {".korvath-gallery.lock", false},
        {"x.korvath-gallery.curve.png.AbC123", false},
        // A user's own files of the same shape, without the program's prefix.
        {".index.html.backup", false},
        {".curve.png.AbC123", false},
        {".contact-sheet.png.before", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isGalleryTemporary(c.name, states), c.temporary);
    }
}

#ifndef _WIN32
// The files written through a temporary name get the usual permissions under the umask, not
// mkstemp's 600. (Windows files have no permission bits for a umask to clear, so the test is
// not built there.)
TEST_F(GalleryFileTest, WrittenFilesTakeTheirModeFromTheUmask)
{
    struct Case {
        mode_t mask;
        fs::perms perms;
    };
    using P = fs::perms;
    const Case cases[] = {
        {022, P::owner_read | P::owner_write | P::group_read | P::others_read},
        {002, P::owner_read | P::owner_write | P::group_read | P::group_write | P::others_read},
        {077, P::owner_read | P::owner_write},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("umask " + std::to_string(c.mask));
        const mode_t before = umask(c.mask);
        std::string error;
        const bool written = writeFileAtomically((dir / "index.html").string(), "page", &error);
        umask(before);
        ASSERT_TRUE(written) << error;
        EXPECT_EQ(fs::status(dir / "index.html").permissions(), c.perms);
    }
}
#endif

// The files a run would replace or remove must be a gallery's: a folder is taken when its
// index.html carries the gallery's marker, when a gallery has used it before (its lock file),
// or when it holds no file of a name the gallery writes. A claimed folder loses only the
// earlier gallery's index, contact sheet and temporary files; a refused one loses nothing.
TEST_F(GalleryFileTest, ClaimsOnlyAGallerysFolderAndRemovesOnlyItsFiles)
{
    const std::vector<GalleryState> states = galleryStates();
    const std::string galleryIndex = galleryIndexHtml(states, {});
    using Files = std::map<std::string, std::string>;
    struct Case {
        const char* name;
        Files before;
        bool claimed;
        std::string message;  // part of the refusal
        std::set<std::string> after;
    };
    const Case cases[] = {
        {"empty", {}, true, "", {".korvath-gallery.lock"}},
        {"someone else's web folder",
         {{"index.html", "<html>my page</html>"}, {"contact-sheet.png", "mine"}, {"style.css", "x"}},
         false,
         "index.html is not a gallery's index page",
         {"index.html", "contact-sheet.png", "style.css"}},
        {"an earlier gallery, with a killed run's temporary files and a user's backups",
         {{"index.html", galleryIndex},
          {"contact-sheet.png", "old"},
          {"curve.png", "old"},
          {".korvath-gallery.curve.png.AbC123", "part"},
          {".korvath-gallery.index.html.q1W2e3", "part"},
          {".korvath-gallery.probe.x9Y8z7", ""},
          {".index.html.backup", "mine"},
          {".curve.png.AbC123", "mine"},
          {"notes.txt", "mine"}},
         true,
         "",
         {"curve.png", ".index.html.backup", ".curve.png.AbC123", "notes.txt", ".korvath-gallery.lock"}},
        {"a picture of the gallery's name in a folder no gallery has used",
         {{"curve.png", "mine"}, {"notes.txt", "mine"}},
         false,
         "would replace " + (dir / "case" / "curve.png").string(),
         {"curve.png", "notes.txt"}},
        {"a contact sheet in a folder no gallery has used",
         {{"contact-sheet.png", "mine"}},
         false,
         "would replace " + (dir / "case" / "contact-sheet.png").string(),
         {"contact-sheet.png"}},
        {"an unfinished gallery: no index, but the lock file of an earlier run",
         {{".korvath-gallery.lock", ""}, {"contact-sheet.png", "old"}, {"curve.png", "old"}},
         true,
         "",
         {".korvath-gallery.lock", "curve.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = dir / "case";
        fs::remove_all(folder);
        fs::create_directory(folder);
        for (const auto& [name, text] : c.before)
            makeFile(folder / name, text);

        GalleryDirLock lock;
        std::string error;
        EXPECT_EQ(claimGalleryDir(folder.string(), states, &lock, &error), c.claimed) << error;
        EXPECT_EQ(lock.held(), c.claimed);
        if (!c.claimed) {
            EXPECT_NE(error.find(c.message), std::string::npos) << error;
            EXPECT_NE(error.find((folder / "").string()), std::string::npos) << "names no path: " << error;
        }
        const std::vector<std::string> left = entries(folder);
        EXPECT_EQ(std::set<std::string>(left.begin(), left.end()), c.after);
        // What stays is unchanged.
        for (const auto& [name, text] : c.before)
            if (c.after.count(name) == 1) {
                std::ifstream in(folder / name, std::ios::binary);
                EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text) << name;
            }
    }
}

// The index page a gallery writes is recognised as one by the next run.
TEST_F(GalleryFileTest, TheIndexPageCarriesTheGallerysMarker)
{
    std::string error;
    ASSERT_TRUE(
        writeFileAtomically((dir / "index.html").string(), galleryIndexHtml(galleryStates(), {}), &error))
        << error;
    EXPECT_TRUE(isGalleryIndex((dir / "index.html").string()));
    makeFile(dir / "other.html", "<!DOCTYPE html>\n<title>Korvath (Dunmere) gallery</title>\n");
    EXPECT_FALSE(isGalleryIndex((dir / "other.html").string()));
    EXPECT_FALSE(isGalleryIndex((dir / "absent.html").string()));
}

// While one run holds the folder a second is refused, saying so, and touches nothing; once
// the first has ended the folder can be claimed again.
TEST_F(GalleryFileTest, ASecondRunIntoTheSameFolderIsRefusedWhileTheFirstHoldsIt)
{
    const std::vector<GalleryState> states = galleryStates();
    std::string error;
    {
        GalleryDirLock first;
        ASSERT_TRUE(claimGalleryDir(dir.string(), states, &first, &error)) << error;
        // The first run's file being written.
        makeFile(dir / ".korvath-gallery.curve.png.AbC123", "part");
        GalleryDirLock second;
        EXPECT_FALSE(claimGalleryDir(dir.string(), states, &second, &error));
        EXPECT_FALSE(second.held());
        EXPECT_NE(error.find("another gallery is being written to " + dir.string()), std::string::npos)
            << error;
        EXPECT_TRUE(fs::exists(dir / ".korvath-gallery.curve.png.AbC123")) << "the first run's file is gone";
    }
    GalleryDirLock again;
    EXPECT_TRUE(claimGalleryDir(dir.string(), states, &again, &error)) << error;
    EXPECT_FALSE(fs::exists(dir / ".korvath-gallery.curve.png.AbC123")) << "a killed run's file is left";
}

TEST(GalleryReadinessTest, RefusesFewerThanEightBitsAChannel)
{
    struct Case {
        int red, green, blue;
        bool ok;
    };
    const Case cases[] = {
        {8, 8, 8, true}, {10, 10, 10, true}, {5, 6, 5, false}, {8, 8, 4, false}, {0, 0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.red) + "/" + std::to_string(c.green) + "/" + std::to_string(c.blue));
        const std::string problem = galleryColorProblem(c.red, c.green, c.blue);
        EXPECT_EQ(problem.empty(), c.ok) << problem;
        if (!c.ok) {
            EXPECT_NE(problem.find(std::to_string(c.red) + "/" + std::to_string(c.green) + "/" +
                                   std::to_string(c.blue)),
                      std::string::npos)
                << problem;
        }
    }
}

// Each texture image the viewer could not read makes the gallery refuse, naming the first.
TEST(GalleryReadinessTest, RefusesAnImageThatCouldNotBeRead)
{
    for (int i = 1; i < kTextureCount; ++i)
        pix[i].makeCheckerboard();
    EXPECT_EQ(galleryImageProblem(), "");
    for (int missing = 1; missing < kTextureCount; ++missing) {
        SCOPED_TRACE(kTexturePaths[missing]);
        RGBpixmap empty;
        std::swap(pix[missing].pixel, empty.pixel);
        std::swap(pix[missing].nRows, empty.nRows);
        std::swap(pix[missing].nCols, empty.nCols);
        const std::string problem = galleryImageProblem();
        EXPECT_NE(problem.find(kTexturePaths[missing]), std::string::npos) << problem;
        std::swap(pix[missing].pixel, empty.pixel);
        std::swap(pix[missing].nRows, empty.nRows);
        std::swap(pix[missing].nCols, empty.nCols);
    }
}

// An image whose file is cut short is read with its missing pixels black; the gallery must refuse
// it as it refuses one that could not be read, or its frames show a black sun.
TEST_F(GalleryFileTest, RefusesAnImageThatLacksPixels)
{
    for (int i = 1; i < kTextureCount; ++i)
        pix[i].makeCheckerboard();
    // A 64 x 64 image: the 54-byte header and 64 rows of 192 bytes.
    constexpr std::uintmax_t kWhole = 54 + 64 * 192;
    struct Case {
        const char* name;
        std::uintmax_t size;
        bool refused;
    };
    const Case cases[] = {
        {"whole", kWhole, false},
        {"with bytes after the pixels", kWhole + 10, false},
        {"one byte short", kWhole - 1, true},
        {"the last row missing", kWhole - 192, true},
        {"the header only", 54, true},
    };
    const fs::path before = fs::current_path();
    fs::create_directory(dir / "texture");
    fs::current_path(dir);
    const std::string name = kTexturePaths[2];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RGBpixmap image;
        image.makeCheckerboard();
        ASSERT_EQ(image.writeBMPFile(name), 1);
        ASSERT_EQ(fs::file_size(name), kWhole);
        if (c.size > kWhole)
            std::ofstream(name, std::ios::binary | std::ios::app) << std::string(c.size - kWhole, 'x');
        else
            fs::resize_file(name, c.size);
        ASSERT_EQ(pix[2].readBMPFile(name), 1) << "the reader takes a short file";
        const std::string problem = galleryImageProblem();
        EXPECT_EQ(problem.empty(), !c.refused) << problem;
        if (c.refused) {
            EXPECT_NE(problem.find(name), std::string::npos) << problem;
        }
    }
    fs::current_path(before);
    pix[2].makeCheckerboard();
}

// The gallery goes by the image the viewer used: a working copy cut short gives way to a whole
// installed one, and then nothing lacks pixels; only a cut-short copy that is used, because no
// whole copy exists, makes the gallery refuse.
TEST_F(GalleryFileTest, GoesByTheCopyTheViewerUsed)
{
    enum class Copy { Whole, PixelsCut, HeaderCut, Missing };
    struct Case {
        const char* name;
        Copy inWork, installed;
        bool refused;
    };
    const Case cases[] = {
        {"working copy cut short, installed whole", Copy::PixelsCut, Copy::Whole, false},
        {"working copy cut in the header, installed whole", Copy::HeaderCut, Copy::Whole, false},
        {"working copy whole, installed cut short", Copy::Whole, Copy::PixelsCut, false},
        {"only installed, cut short", Copy::Missing, Copy::PixelsCut, true},
        {"both cut short", Copy::PixelsCut, Copy::PixelsCut, true},
        {"working copy cut in the header, installed cut short", Copy::HeaderCut, Copy::PixelsCut, true},
    };
    for (int i = 1; i < kTextureCount; ++i)
        pix[i].makeCheckerboard();
    const fs::path before = fs::current_path();
    const fs::path work = dir / "work";
    const fs::path installed = dir / "share" / "korvath";
    const std::string name = kTexturePaths[2];
    // A 64 x 64 image: the 54-byte header and 64 rows of 192 bytes.
    constexpr std::uintmax_t kWhole = 54 + 64 * 192;
    const auto place = [&](const fs::path& file, Copy copy) {
        fs::remove_all(file.parent_path());
        if (copy == Copy::Missing)
            return;
        fs::create_directories(file.parent_path());
        RGBpixmap image;
        image.makeCheckerboard();
        ASSERT_EQ(image.writeBMPFile(file.string()), 1);
        if (copy == Copy::PixelsCut)
            fs::resize_file(file, kWhole - 1000);
        if (copy == Copy::HeaderCut)
            fs::resize_file(file, 40);
    };
    fs::create_directories(work);
    fs::current_path(work);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        place(work / name, c.inWork);
        place(installed / name, c.installed);
        RGBpixmap empty;
        std::swap(pix[2].pixel, empty.pixel);
        std::swap(pix[2].nRows, empty.nRows);
        std::swap(pix[2].nCols, empty.nCols);
        testing::internal::CaptureStdout();
        const int result = readDataImage(pix[2], name, installed.string());
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(result, 1);
        const std::string problem = galleryImageProblem(installed.string());
        EXPECT_EQ(problem.empty(), !c.refused) << problem;
        if (c.refused) {
            EXPECT_NE(problem.find("could not be read in full"), std::string::npos) << problem;
        }
    }
    fs::current_path(before);
    pix[2].makeCheckerboard();
}

}  // namespace
