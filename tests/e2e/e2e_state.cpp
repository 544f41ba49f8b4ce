// A state given as text to the real binary: `korvath --state TEXT` shows the frame that
// `korvath --render TEXT OUT.png` writes, at the default size and at -geometry's; a text that
// cannot be used is refused with status 2 and its message, before anything is drawn or written.

#include "E2EHarness.h"
#include "PngRead.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace e2e {
namespace {

namespace fs = std::filesystem;

// The golden images' rule: a pixel counts as changed beyond 2 levels a channel, and a frame as
// another picture when more than 16 pixels do.
constexpr int kChannelTolerance = 2;
constexpr int kPixelTolerance = 16;

// The command that runs the viewer with args from the source tree, whose images it reads.
std::string viewerCommand(const std::vector<std::string>& args)
{
    std::string cmd = "cd " + shellQuote(KorvathProcess::sourceDir()) + " && " + viewerEnvPrefix() +
                      shellQuote(KorvathProcess::binaryPath());
    for (const std::string& a : args)
        cmd += " " + shellQuote(a);
    return cmd + " </dev/null";
}

std::optional<Image> readImage(const std::string& path)
{
    const std::optional<RgbImage> png = readPng(path);
    if (!png)
        return std::nullopt;
    Image img;
    img.width = png->width;
    img.height = png->height;
    img.pixels = png->pixels;
    return img;
}

class StateText : public E2ETest {};

// The frame --state shows is the one --render writes: a drag, the control points' clicks and a
// textured, lit world, at the default size and at another.
TEST_F(StateText, StateShowsTheFrameRenderWrites)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> geometry;
        int width;
        int height;
    };
    const Case cases[] = {
        {"a lit, textured world after drags",
         "Reset; Lighting > Turn on light; Shading > Texture; drag 400,400 300,420; "
         "WCS Transformations > Rotate y; drag 400,400 460,380",
         {},
         800,
         800},
        {"control points at another size",
         "Reset; Curve & Surface > Get control points; click 200,250; click 260,100; click 120,60",
         {"-geometry", "400x300"},
         400,
         300},
        {"a shaded surface at another size",
         "Reset; Curve & Surface > Get control points; click 230,250; click 290,200; click 220,120; "
         "Curve & Surface > Bezier curve rotation surface; Shading > OpenGL smooth shading",
         {"-geometry", "500x400"},
         500,
         400},
    };
    TempDir tmp("korvath-state");
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = tmp.path() + "/render-" + std::to_string(++n) + ".png";
        std::vector<std::string> renderArgs = {"--render", c.text, file};
        renderArgs.insert(renderArgs.end(), c.geometry.begin(), c.geometry.end());
        std::string out;
        std::string err;
        ASSERT_EQ(runCommand(viewerCommand(renderArgs), &out, &err), 0) << out << err;
        const std::optional<Image> rendered = readImage(file);
        ASSERT_TRUE(rendered.has_value()) << "no PNG at " << file;
        EXPECT_EQ(rendered->width, c.width);
        EXPECT_EQ(rendered->height, c.height);

        KorvathProcess app;
        std::vector<std::string> stateArgs = {"--state", c.text};
        stateArgs.insert(stateArgs.end(), c.geometry.begin(), c.geometry.end());
        app.setArguments(stateArgs);
        ASSERT_TRUE(app.start()) << app.error();
        Image shown;
        const bool same = app.waitForScreen(
            [&](const Image& img) {
                return img.width == rendered->width && img.height == rendered->height &&
                       img.countDifferent(*rendered, kChannelTolerance) <= kPixelTolerance;
            },
            kDefaultTimeout, &shown);
        EXPECT_TRUE(same) << app.error()
                          << "\n  shown: " << saveArtifact(shown, "state-shown-" + std::to_string(n))
                          << "\n  rendered: "
                          << saveArtifact(*rendered, "state-rendered-" + std::to_string(n));
        app.kill();
    }
}

// A text that cannot be used: status 2, the message naming the option, the step and what is
// wrong, no window and no file.
TEST_F(StateText, RefusesABadTextBeforeDrawingAnything)
{
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"Reset; Shading > Flat",
         "step 2 'Shading > Flat' (character 8): no entry 'Flat' in the submenu 'Shading'"},
        {"Reset; click 10,-4",
         "step 2 'click 10,-4' (character 8): expected a coordinate (decimal digits) at '-'"},
        {"Reset; Quit", "step 2 'Quit' (character 8): 'Quit' ends the program and is no step of a state"},
        {"Reset;\nShading > Texture",
         "step 2 '\\x0aShading > Texture' (character 7): a control character at character 7"},
        {"steps 100001",
         "step 1 'steps 100001' (character 1): a number of animation steps '100001' is past the "
         "limit of 100000"},
        {"click 16384,0",
         "step 1 'click 16384,0' (character 1): a coordinate '16384' is past the limit of 16383"},
        {std::string(5000, 'x'), "the text is 5000 characters long, past the limit of 4096"},
    };
    TempDir tmp("korvath-state-bad");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        for (const char* option : {"--render", "--state"}) {
            SCOPED_TRACE(option);
            const std::string file = tmp.path() + "/out.png";
            std::vector<std::string> args = {option, c.text};
            if (std::string(option) == "--render")
                args.push_back(file);
            std::string out;
            std::string err;
            EXPECT_EQ(runCommand(viewerCommand(args), &out, &err), 2) << out << err;
            EXPECT_EQ(err, "korvath: " + std::string(option) + ": " + c.message + "\n");
            EXPECT_EQ(out, "");
            EXPECT_FALSE(fs::exists(file));
            std::error_code ec;
            EXPECT_TRUE(fs::is_empty(tmp.path(), ec)) << "a file was left in " << tmp.path();
        }
    }
}

}  // namespace
}  // namespace e2e
