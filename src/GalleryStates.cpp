/*
 * Builds the list of states that the gallery renders, each with its file name, scene and steps,
 * and derives captions and state texts from those steps. Every state begins with Reset and then
 * picks menu rows that are looked up in the menu table, so the steps follow that table. Taking and
 * printing the steps is left to the functions of StateText.h. What a state needs from earlier ones
 * is kept apart as carried steps, which go into its text but not into its caption or its run.
 */
#include "GalleryStates.h"

#include <cstddef>

#include "Korvath.h"
#include "MenuTable.h"

// The position is the shading's number throughout: index 3 is "smooth" and has to be the fourth
// entry of the Shading submenu, because galleryShadingRow takes the same number. If either order
// changes alone, file names no longer match their pictures.
const char* const kGalleryShadingNames[kGalleryShadingCount] = {"wire",   "constant", "flat",
                                                                "smooth", "texture",  "phong"};
const char* const kGalleryCullingNames[kGalleryCullingCount] = {"none", "own", "opengl"};

namespace {

// Five control points, clicked bottom to top, that sweep into a vase: window
// pixels, 800 x 800 window, centre (400, 400).
struct Click {
    int x;
    int y;
};
// Window y counts downward, so y falling from 600 to 200 moves up the window. The points lie 60,
// 180, 40, 60 and 140 pixels right of the centre line x = 400.
constexpr Click kControlPointClicks[] = {{460, 600}, {580, 520}, {440, 400}, {460, 280}, {540, 200}};

// The step keeps the pointer, not a copy of the row, so the row must outlive it. galleryLabel
// dereferences it, so it must not be null.
GalleryStep menuStep(const MenuRow* row)
{
    GalleryStep s;
    s.kind = GalleryStep::Kind::Menu;
    s.row = row;
    return s;
}

GalleryStep menuStep(const char* submenu, const char* entry) { return menuStep(findMenuRow(submenu, entry)); }

GalleryStep resetStep() { return menuStep("", "Reset"); }

GalleryStep shadingStep(int shading) { return menuStep(galleryShadingRow(shading)); }

GalleryStep cullingStep(int culling) { return menuStep(galleryCullingRow(culling)); }

GalleryStep lightStep(bool on) { return menuStep(galleryLightRow(on)); }

GalleryStep curveStep(const char* entry) { return menuStep("Curve & Surface", entry); }

// Get control points, then the five clicks.
void addControlPoints(std::vector<GalleryStep>& steps)
{
    steps.push_back(curveStep("Get control points"));
    for (const Click& c : kControlPointClicks) {
        GalleryStep s;
        s.kind = GalleryStep::Kind::LeftClick;
        s.x = c.x;
        s.y = c.y;
        steps.push_back(s);
    }
}

// The index of "texture" in kGalleryShadingNames.
constexpr int kTextureShading = 4;

std::string lightSuffix(bool on) { return on ? "light-on" : "light-off"; }

// Entry `index` of a submenu, counted from 0; null past its end.
const MenuRow* nthRow(const char* submenu, int index)
{
    const std::vector<const MenuRow*> rows = submenuRows(submenu);
    // An index of -1, which a state uses for "not set", gives null just as one past the end does.
    return index >= 0 && static_cast<size_t>(index) < rows.size() ? rows[static_cast<size_t>(index)]
                                                                  : nullptr;
}

}  // namespace

// The shading and culling names follow the entries of these submenus, in order.
const MenuRow* galleryShadingRow(int shading) { return nthRow("Shading", shading); }

const MenuRow* galleryCullingRow(int culling) { return nthRow("Culling", culling); }

const MenuRow* galleryLightRow(bool on)
{
    return findMenuRow("Lighting", on ? "Turn on light" : "Turn off light");
}

// Builds the list anew on each call: 6 x 2 x 3 = 36 world states, 6 solar, 36 surface and 2 for
// the control points and curve, 80 in all.
std::vector<GalleryState> galleryStates()
{
    std::vector<GalleryState> states;
    // Culling varies fastest, then light, then shading, so a world state stands at 6 * shading + 3
    // * light + culling. For example, world-flat-own-light-on.png is at 6 * 2 + 3 * 1 + 1 = 16.
    // Changing the nesting changes the order of the contact sheet.
    for (int shading = 0; shading < kGalleryShadingCount; ++shading)
        for (const bool light : {false, true})
            for (int culling = 0; culling < kGalleryCullingCount; ++culling) {
                GalleryState s;
                s.file = std::string("world-") + kGalleryShadingNames[shading] + "-" +
                         kGalleryCullingNames[culling] + "-" + lightSuffix(light) + ".png";
                s.scene = GalleryScene::World;
                s.shading = shading;
                s.culling = culling;
                s.light = light ? 1 : 0;
                s.steps = {resetStep(), cullingStep(culling), lightStep(light), shadingStep(shading)};
                states.push_back(s);
            }

    for (int shading = 0; shading < kGalleryShadingCount; ++shading) {
        GalleryState s;
        s.file = std::string("solar-") + kGalleryShadingNames[shading] + ".png";
        s.scene = GalleryScene::Solar;
        s.shading = shading;
        GalleryStep run;
        run.kind = GalleryStep::Kind::SolarSteps;
        // A total since start-up, not an amount to add: with one progress shared by the whole
        // gallery, the first solar state runs up to 900 and the later ones find the count already
        // reached.
        run.count = kGallerySolarSteps;
        // The animation is picked before the run because the solar steps end at once when none is
        // installed.
        s.steps = {resetStep(), shadingStep(shading), menuStep("Animation", "Simple solar system"), run,
                   menuStep("Animation", "Stop animation")};
        states.push_back(s);
    }

    for (int shading = 0; shading < kGalleryShadingCount; ++shading)
        for (const bool light : {false, true})
            for (int culling = 0; culling < kGalleryCullingCount; ++culling) {
                GalleryState s;
                s.file = std::string("surface-") + kGalleryShadingNames[shading] + "-" +
                         kGalleryCullingNames[culling] + "-" + lightSuffix(light) + ".png";
                s.scene = GalleryScene::Surface;
                s.shading = shading;
                s.culling = culling;
                s.light = light ? 1 : 0;
                s.steps = {resetStep()};
                addControlPoints(s.steps);
                s.steps.push_back(curveStep("Bezier curve rotation surface"));
                s.steps.push_back(cullingStep(culling));
                s.steps.push_back(lightStep(light));
                s.steps.push_back(shadingStep(shading));
                // These steps draw the textured solar system once, which leaves its image bound.
                // They hold no run of animation steps, since the bound image matters here and not
                // where the bodies stand.
                if (shading == kTextureShading)
                    s.carried = {resetStep(), shadingStep(shading),
                                 menuStep("Animation", "Simple solar system"),
                                 menuStep("Animation", "Stop animation")};
                states.push_back(s);
            }

    // Shading, culling and light stay at -1, which is what the index page searches for.
    GalleryState points;
    points.file = "control-points.png";
    points.scene = GalleryScene::ControlPoints;
    points.steps = {resetStep()};
    addControlPoints(points.steps);
    states.push_back(points);

    // Copied once the steps of points are complete, so the curve has the same Reset and clicks and
    // adds just one pick.
    GalleryState curve = points;
    curve.file = "curve.png";
    curve.scene = GalleryScene::Curve;
    curve.steps.push_back(curveStep("Bezier curve"));
    states.push_back(curve);
    return states;
}

std::string galleryStateText(const GalleryState& state)
{
    // The carried steps must come first: the state's own steps open with Reset, which clears the
    // modes they set but not the image they leave bound.
    std::vector<GalleryStep> steps = state.carried;
    steps.insert(steps.end(), state.steps.begin(), state.steps.end());
    return printStateText(steps);
}

std::string galleryStateList()
{
    std::string list;
    for (const GalleryState& state : galleryStates())
        list += state.file + "\t" + galleryStateText(state) + "\n";
    return list;
}

// Joins the steps with commas and merges consecutive clicks into one part, so the five clicks of
// control-points.png read "5 left clicks".
std::string galleryLabel(const GalleryState& state)
{
    std::string label;
    int clicks = 0;
    const auto add = [&label](const std::string& part) {
        if (!label.empty())
            label += ", ";
        label += part;
    };
    const auto flushClicks = [&clicks, &add]() {
        if (clicks > 0)
            add(std::to_string(clicks) + (clicks == 1 ? " left click" : " left clicks"));
        clicks = 0;
    };
    for (const GalleryStep& s : state.steps) {
        if (s.kind == GalleryStep::Kind::LeftClick) {
            ++clicks;
            continue;
        }
        if (s.kind == GalleryStep::Kind::LeftDrag) {
            // Clicks counted so far are written before the drag, which keeps the parts in the
            // order of the steps.
            flushClicks();
            add(printStateStep(s));
            continue;
        }
        flushClicks();
        // Any kind not handled above is taken for a menu pick and its row is dereferenced, so a
        // new kind of step needs its own branch.
        if (s.kind == GalleryStep::Kind::SolarSteps)
            add(std::to_string(s.count) + " animation steps");
        else
            add(menuRowLabel(*s.row));
    }
    // Writes the clicks that end a state, as in control-points.png; without it they would be
    // missing from the label.
    flushClicks();
    return label;
}

void applyGalleryStep(const GalleryStep& step, GalleryProgress& progress, void (*afterPick)())
{
    applyStateStep(step, progress, afterPick);
}

void applyGallerySteps(const GalleryState& state, GalleryProgress& progress, void (*afterPick)())
{
    applyStateSteps(state.steps, progress, afterPick);
}
