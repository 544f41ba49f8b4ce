#pragma once
// The gallery's states: every scene and mode it renders, each reached from a fresh Reset by
// steps a user would take (menu picks from the menu table, left clicks, animation steps), with
// its file name and its label; and the runner that takes those steps through the program's
// own handlers.

#include <string>
#include <vector>

#include "StateText.h"

struct MenuRow;

// The shading and culling names of the gallery's file names, in menu order.
constexpr int kGalleryShadingCount = 6;
constexpr int kGalleryCullingCount = 3;
extern const char* const kGalleryShadingNames[kGalleryShadingCount];
extern const char* const kGalleryCullingNames[kGalleryCullingCount];

// The menu table's rows behind those names and behind the light's "on" and "off":
// "Shading" and "Culling" entries in menu order, "Turn on light" and "Turn off light".
const MenuRow* galleryShadingRow(int shading);
const MenuRow* galleryCullingRow(int culling);
const MenuRow* galleryLightRow(bool on);

// One step of a gallery state, as a user would take it; its text is printStateStep's.
using GalleryStep = StateStep;

enum class GalleryScene { World, Solar, ControlPoints, Curve, Surface };

struct GalleryState {
    std::string file;  // e.g. "world-flat-own-light-on.png", "surface-flat-opengl-light-on.png"
    GalleryScene scene = GalleryScene::World;
    int shading = -1;                // index into kGalleryShadingNames, or -1
    int culling = -1;                // index into kGalleryCullingNames, or -1
    int light = -1;                  // 1 on, 0 off, -1 not part of the name
    std::vector<GalleryStep> steps;  // the first one is Reset
    // Steps whose effect an earlier state of the gallery leaves behind and Reset does not undo,
    // which a state's text takes first, from a fresh start: the surface's Texture shading shows
    // the image bound last, and in the gallery that is the moon's from the solar system's
    // textured frame. Empty for most states; the gallery itself does not take them.
    std::vector<GalleryStep> carried;
};

// The state's text (StateText.h): its carried steps, then its steps. Taken from a fresh start,
// with a frame after every pick, it gives the state's picture.
std::string galleryStateText(const GalleryState& state);

// The solar system's bodies are not moved back by Reset, so its images are all
// taken at this many animation steps since start-up: the earth is then a
// quarter turn round the sun, clear of it in the default view.
constexpr int kGallerySolarSteps = 900;

// The 80 states in the order of the contact sheet: the world by shading (light
// off, then on; no, own, OpenGL culling), the solar system, the surface as the
// world, the control points and the curve.
std::vector<GalleryState> galleryStates();

// One line a state, in order: its file name, a tab and its steps' text (printStateText), as
// `korvath --list-states` prints them and `korvath --state` takes the text.
std::string galleryStateList();

// The menu entries of a state's steps, e.g. "Reset, Culling > My back-face".
std::string galleryLabel(const GalleryState& state);

// What taking the steps has done that outlasts a state (StateText.h).
using GalleryProgress = StateProgress;

// Takes one step through the program's own handlers, as the main loop would deliver it: a menu
// pick calls its row's handler with its value, then afterPick (the main loop redraws after every
// pick, and a later command may depend on what that frame left; null draws nothing); a left
// click is a press and a release at its pixel; the solar steps make the installed animation's
// idle calls until progress has counted step.count of them, or no animation is installed.
void applyGalleryStep(const GalleryStep& step, GalleryProgress& progress, void (*afterPick)() = nullptr);

// Every step of the state, in order.
// (Both are applyStateStep and applyStateSteps of StateText.h.)
void applyGallerySteps(const GalleryState& state, GalleryProgress& progress, void (*afterPick)() = nullptr);
