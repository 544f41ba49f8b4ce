/*
 * Builds the gallery's HTML page as one string and finds the tour page that its captions can link
 * to. The page builder looks up the state for each table cell by scene, shading, culling and
 * light, and turns it into a figure. A fixed table maps image names to tour steps, and a caption
 * gets its link only when the image is in that table and the caller passed a tour URL. Finding
 * that URL is a separate call, so the builder itself never touches the disk.
 */
#include "GalleryPage.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "DataPath.h"
#include "GalleryFolder.h"
#include "MenuTable.h"

namespace {

// Escapes in a single pass over the input, so the ampersands it writes are not escaped a second
// time. Double quotes are covered but single quotes are not, so an attribute that takes the result
// must be written in double quotes, as those on this page are.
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
// The names must equal GalleryState::file exactly, because galleryTourStep compares whole strings.
// An image renamed in galleryStates but not here loses its tour link without any error. Several
// images may share a step, as the three of step 7 do.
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
    {"surface-smooth-none-light-on.png", 11},
    {"surface-wire-none-light-off.png", 11},
    {"surface-phong-none-light-on.png", 11},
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
        // Unsigned, because isalnum is undefined for negative values other than EOF, and because
        // the shift below has to give a table index from 0 to 15 for bytes above 127 too.
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0 || std::strchr(kept, c) != nullptr) {
            url += c;
        } else {
            // The high four bits come first: a space, 0x20, becomes %20 and '#', 0x23, becomes
            // %23. A bare '#' would end the path and start the fragment. A character of several
            // bytes gives one such group per byte.
            url += '%';
            url += kHex[byte >> 4];
            url += kHex[byte & 15];
        }
    }
    return url;
}

}  // namespace

// The first match wins. The table's steps start at 1, which leaves 0 free to mean that the tour
// does not show the image.
int galleryTourStep(const std::string& file)
{
    for (const TourImage& t : kTourImages)
        if (file == t.file)
            return t.step;
    return 0;
}

std::string galleryTourUrl() { return galleryTourUrl(executableDir()); }

// Gathers the candidates in order of preference, then returns the first that is a regular file.
// With an empty executableDir only the Markdown below the working folder is left to try.
std::string galleryTourUrl(const std::string& executableDir)
{
    // The overloads that take an error code report failures here instead of throwing, so a page
    // that cannot be examined counts as absent and the search goes on.
    std::error_code ec;
    std::vector<std::filesystem::path> pages;
    if (!executableDir.empty()) {
        // Absolute, drive included on Windows, as a file URL needs it.
        std::filesystem::path dir = std::filesystem::absolute(executableDir, ec);
        if (ec)
            dir = executableDir;
        // The build tree (and the Windows zip) keep the page in doc/ beside the program.
        pages.push_back(dir / "doc" / "tour.html");
        // <prefix>/bin -> <prefix>/share/doc/korvath/tour.html
        pages.push_back((dir / ".." / "share" / "doc" / "korvath" / "tour.html").lexically_normal());
    }
    // The Markdown of a source tree, for a program that has no page beside it.
    const std::filesystem::path inTree = std::filesystem::absolute("docs/tour.md", ec);
    // Making the path absolute needs the working folder, which may no longer exist; this candidate
    // is then dropped.
    if (!ec)
        pages.push_back(inTree.lexically_normal());
    for (const std::filesystem::path& page : pages)
        if (std::filesystem::is_regular_file(page, ec))
            return fileUrl(page.string());
    return {};
}

// Appends the page from top to bottom, so the order of the statements is the order on the page.
// The order of states and comparisons does not matter, since both are searched by their values.
std::string galleryIndexHtml(const std::vector<GalleryState>& states,
                             const std::vector<GalleryComparison>& comparisons, const std::string& tourUrl)
{
    // All four values must match, and -1 matches only a state that left the field at -1. A caller
    // must therefore pass -1 exactly where galleryStates sets nothing, as for the culling and
    // light of a solar image.
    const auto find = [&states](GalleryScene scene, int shading, int culling,
                                int light) -> const GalleryState* {
        for (const GalleryState& s : states)
            if (s.scene == scene && s.shading == shading && s.culling == culling && s.light == light)
                return &s;
        return nullptr;
    };
    const auto figure = [&tourUrl](const GalleryState* s) {
        // A missing state still fills its cell, so the images after it stay under their own column
        // headings.
        if (s == nullptr)
            return std::string("<td></td>");
        // The bare file name serves as both link and image source, so the page has to lie in the
        // same folder as the images.
        const std::string file = htmlEscape(s->file);
        const std::string label = htmlEscape(galleryLabel(*s));
        std::string tour;
        // Looked up by the raw name, not the escaped one, because the table holds raw names.
        const int step = galleryTourStep(s->file);
        if (!tourUrl.empty() && step > 0)
            tour = "<br><a href=\"" + htmlEscape(tourUrl) + "#step-" + std::to_string(step) +
                   "\">Tour, step " + std::to_string(step) + "</a>";
        return "<td><figure><a href=\"" + file + "\"><img src=\"" + file +
               "\" width=\"240\" height=\"240\" alt=\"" + label + "\"></a><figcaption>" + label +
               "<br><code>" + file + "</code>" + tour + "<br><code class=\"state\">" +
               htmlEscape(galleryStateText(*s)) + "</code></figcaption></figure></td>";
    };

    std::string html;
    html += "<!DOCTYPE html>\n";
    // Tells a later run that this folder is a gallery's, whose files it may replace.
    html += std::string(kGalleryIndexMarker) + "\n";
    html += "<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
    html += "<title>Korvath (Dunmere) gallery</title>\n";
    html += "<style>\nbody { font-family: sans-serif; background: #202020; color: #e0e0e0; }\n"
            "a { color: #9cf; }\ntable { border-collapse: collapse; }\n"
            "td, th { vertical-align: top; padding: 4px; }\nfigure { margin: 0; width: 240px; }\n"
            "figcaption { font-size: small; }\n.diff { font-weight: bold; }\n"
            ".state { color: #b0b0b0; overflow-wrap: anywhere; }\n</style>\n";
    html += "</head>\n<body>\n<h1>Korvath (Dunmere) gallery</h1>\n";
    html +=
        "<p>Each image was rendered by <code>korvath --gallery</code> from a fresh start: Reset, then the "
        "menu commands under it, through the program's own menu handlers. All images on one page: <a "
        "href=\"" +
        std::string(kGalleryContactSheetFile) + "\">" + kGalleryContactSheetFile +
        "</a>. Under each image, its state's text: <code>korvath --state 'TEXT'</code> shows it, "
        "<code>korvath --render 'TEXT' OUT.png</code> draws it.</p>\n";

    html += "<h2>The world</h2>\n";
    html += "<p>For each shading the three culling methods side by side, and the number of pixels in which "
            "&ldquo;My back-face&rdquo; and &ldquo;OpenGL back-face &amp; depth buffer&rdquo; differ.</p>\n";
    // One table for each shading, with a row for light off and one for light on. The menu rows are
    // dereferenced directly, so the Shading and Culling submenus must have at least as many
    // entries as the two counts.
    for (int shading = 0; shading < kGalleryShadingCount; ++shading) {
        html +=
            "<h3>" + htmlEscape(menuRowLabel(*galleryShadingRow(shading))) + "</h3>\n<table>\n<tr><th></th>";
        for (int culling = 0; culling < kGalleryCullingCount; ++culling)
            html += "<th>" + htmlEscape(menuRowLabel(*galleryCullingRow(culling))) + "</th>";
        html += "<th>My back-face vs OpenGL</th></tr>\n";
        // An int, because GalleryState::light is 1, 0 or -1; the menu row and the comparison take
        // a bool, hence light == 1.
        for (const int light : {0, 1}) {
            html += "<tr><th>" + htmlEscape(menuRowLabel(*galleryLightRow(light == 1))) + "</th>";
            for (int culling = 0; culling < kGalleryCullingCount; ++culling)
                html += figure(find(GalleryScene::World, shading, culling, light));
            html += "<td class=\"diff\">";
            // The cell stays empty when no comparison has this shading and light. Two entries for
            // the same pair would both be printed in it, so the caller should pass one for each.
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
    // Turned round from the world's tables: each of the 2 x 3 = 6 rows is one light and culling
    // pair, and the six shadings run across. There is no heading row, so a column's shading is
    // named only in the captions.
    for (const int light : {0, 1})
        for (int culling = 0; culling < kGalleryCullingCount; ++culling) {
            html += "<tr><th>" + htmlEscape(menuRowLabel(*galleryCullingRow(culling))) + "<br>" +
                    htmlEscape(menuRowLabel(*galleryLightRow(light == 1))) + "</th>";
            for (int shading = 0; shading < kGalleryShadingCount; ++shading)
                html += figure(find(GalleryScene::Surface, shading, culling, light));
            html += "</tr>\n";
        }
    html += "</table>\n</body>\n</html>\n";
    return html;
}
