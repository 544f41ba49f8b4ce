#pragma once
// The popup menu as the user sees it, written out by hand: the main menu's entries in order
// ("Reset", the nine submenus, "Quit"), each submenu with its entry texts in order. The
// end-to-end tests find entries on the screen by it, and a unit test holds the program's menu
// table to it, so that neither copy of the texts can drift from what the user reads.

#include <string>
#include <vector>

// A submenu lists its entry texts; a plain entry lists none.
struct MenuEntry {
    std::string label;
    std::vector<std::string> entries;
};

inline const std::vector<MenuEntry>& menuAsShown()
{
    static const std::vector<MenuEntry> menu = {
        {"Reset", {}},
        {"Select Object", {"Cube", "Pyramid", "House", "RBM"}},
        {"MCS Transformations", {"Rotate x", "Rotate y", "Rotate z", "Scale"}},
        {"WCS Transformations",
         {"Rotate x", "Rotate y", "Rotate z", "Translate x", "Translate y", "Translate z"}},
        {"VCS Transformations",
         {"Rotate x", "Rotate y", "Rotate z", "Translate x", "Translate y", "Translate z", "Clipping Near",
          "Clipping Far"}},
        {"Culling", {"No culling", "My back-face", "OpenGL back-face & depth buffer"}},
        {"Lighting",
         {"Turn on light", "Turn off light", "Change intensity", "Rotate x", "Rotate y", "Rotate z",
          "Translate x", "Translate y", "Translate z"}},
        {"Shading",
         {"No shading", "My constant shading", "OpenGL flat shading", "OpenGL smooth shading", "Texture",
          "GLSL Phong shading"}},
        {"Animation", {"Single object", "Multiple objects", "Simple solar system", "Stop animation"}},
        {"Curve & Surface", {"Get control points", "Bezier curve", "Bezier curve rotation surface"}},
        {"Quit", {}},
    };
    return menu;
}
