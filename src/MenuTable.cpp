/*
 * Holds the popup menu's content as one constant table and answers questions about it. All the
 * functions read the same vector, filled from the table on first use, and hand out pointers into
 * it instead of copies of rows. mainMenuItems folds the flat rows into the main menu's items,
 * which menu() turns into popups together with the handler from mainMenuHandler. The remaining
 * functions look rows up by their texts or put those texts into a label. Row order matters,
 * because grouping looks only at the item before.
 */
#include "MenuTable.h"

#include <iterator>

#include "Menu.h"
#include "Modes.h"

namespace {
// The texts are the program's own. In the MCS, WCS, VCS and Lighting menus the letter on a
// turn or move entry is not the axis it acts on (DragStep in Modes.h).
const MenuRow kRows[] = {
    {"", "Reset", mainMenu, MainEntry::kReset},

    {"Select Object", "Cube", ObjSubMenu, ObjectEntry::kCube},
    {"Select Object", "Pyramid", ObjSubMenu, ObjectEntry::kPyramid},
    {"Select Object", "House", ObjSubMenu, ObjectEntry::kHouse},
    {"Select Object", "RBM", ObjSubMenu, ObjectEntry::kRBM},

    {"MCS Transformations", "Rotate x", MCSTransMenu, DragStep::kTurnY},
    {"MCS Transformations", "Rotate y", MCSTransMenu, DragStep::kTurnZ},
    {"MCS Transformations", "Rotate z", MCSTransMenu, DragStep::kTurnX},
    {"MCS Transformations", "Scale", MCSTransMenu, DragStep::kScale},

    {"WCS Transformations", "Rotate x", WCSTransMenu, DragStep::kTurnY},
    {"WCS Transformations", "Rotate y", WCSTransMenu, DragStep::kTurnZ},
    {"WCS Transformations", "Rotate z", WCSTransMenu, DragStep::kTurnX},
    {"WCS Transformations", "Translate x", WCSTransMenu, DragStep::kMoveY},
    {"WCS Transformations", "Translate y", WCSTransMenu, DragStep::kMoveZ},
    {"WCS Transformations", "Translate z", WCSTransMenu, DragStep::kMoveX},

    {"VCS Transformations", "Rotate x", VCSTransMenu, DragStep::kTurnY},
    {"VCS Transformations", "Rotate y", VCSTransMenu, DragStep::kTurnZ},
    {"VCS Transformations", "Rotate z", VCSTransMenu, DragStep::kTurnX},
    {"VCS Transformations", "Translate x", VCSTransMenu, DragStep::kMoveY},
    {"VCS Transformations", "Translate y", VCSTransMenu, DragStep::kMoveZ},
    {"VCS Transformations", "Translate z", VCSTransMenu, DragStep::kMoveX},
    {"VCS Transformations", "Clipping Near", VCSTransMenu, DragStep::kNearClip},
    {"VCS Transformations", "Clipping Far", VCSTransMenu, DragStep::kFarClip},

    {"Culling", "No culling", cullMenu, CullEntry::kNoCulling},
    {"Culling", "My back-face", cullMenu, CullEntry::kMyBackFace},
    {"Culling", "OpenGL back-face & depth buffer", cullMenu, CullEntry::kGLBackFaceDepth},

    {"Lighting", "Turn on light", lightMenu, DragStep::kLightOn},
    {"Lighting", "Turn off light", lightMenu, DragStep::kLightOff},
    {"Lighting", "Change intensity", lightMenu, DragStep::kIntensity},
    {"Lighting", "Rotate x", lightMenu, DragStep::kTurnY},
    {"Lighting", "Rotate y", lightMenu, DragStep::kTurnZ},
    {"Lighting", "Rotate z", lightMenu, DragStep::kTurnX},
    {"Lighting", "Translate x", lightMenu, DragStep::kMoveY},
    {"Lighting", "Translate y", lightMenu, DragStep::kMoveZ},
    {"Lighting", "Translate z", lightMenu, DragStep::kMoveX},

    {"Shading", "No shading", shadeMenu, ShadeEntry::kNoShading},
    {"Shading", "My constant shading", shadeMenu, ShadeEntry::kMyConstant},
    {"Shading", "OpenGL flat shading", shadeMenu, ShadeEntry::kGLFlat},
    {"Shading", "OpenGL smooth shading", shadeMenu, ShadeEntry::kGLSmooth},
    {"Shading", "Texture", shadeMenu, ShadeEntry::kTexture},
    {"Shading", "GLSL Phong shading", shadeMenu, ShadeEntry::kGLSLPhong},

    {"Animation", "Single object", animateMenu, AnimateEntry::kSingleObject},
    {"Animation", "Multiple objects", animateMenu, AnimateEntry::kMultipleObjects},
    {"Animation", "Simple solar system", animateMenu, AnimateEntry::kSolarSystem},
    {"Animation", "Stop animation", animateMenu, AnimateEntry::kStop},

    {"Curve & Surface", "Get control points", curveSurfaceMenu, CurveEntry::kControlPoints},
    {"Curve & Surface", "Bezier curve", curveSurfaceMenu, CurveEntry::kBezierCurve},
    {"Curve & Surface", "Bezier curve rotation surface", curveSurfaceMenu, CurveEntry::kRotationSurface},

    {"", "Quit", mainMenu, MainEntry::kQuit},
};

// Reads the first character, so a row's submenu text may be empty but never null.
bool ofMainMenu(const MenuRow& row) { return row.submenu[0] == '\0'; }
}  // namespace

const std::vector<MenuRow>& menuRows()
{
    // Built once, on the first call, and const afterwards. The row pointers given out by the
    // functions below stay valid because this vector is never resized; returning a fresh vector
    // instead would leave them dangling.
    static const std::vector<MenuRow> rows(std::begin(kRows), std::end(kRows));
    return rows;
}

// Walks the rows once and compares each with the last item only. "Reset" becomes an item of its
// own, "Cube" opens "Select Object", and "Pyramid", "House" and "RBM" join it; the 49 rows end up
// as 11 items. If the rows of one submenu were separated by others, that submenu would appear
// twice.
std::vector<MainMenuItem> mainMenuItems()
{
    std::vector<MainMenuItem> items;
    for (const MenuRow& row : menuRows()) {
        if (ofMainMenu(row)) {
            items.push_back({row.entry, false, {&row}});
            continue;
        }
        // A row joins its submenu's item: the rows of one submenu follow each other.
        if (items.empty() || !items.back().submenu || std::string_view(items.back().text) != row.submenu)
            items.push_back({row.submenu, true, {}});
        // The last item is now this row's submenu, just opened or already there, so a submenu item
        // always has at least one row and menu() can call front() on it.
        items.back().rows.push_back(&row);
    }
    return items;
}

// Takes the handler of the first main menu row, here "Reset". As one handler serves the whole
// menu, "Quit" must name the same one, and the two are told apart by their values, 1 and 2. Null
// comes back only if the table has no such row.
MenuHandler mainMenuHandler()
{
    for (const MenuRow& row : menuRows())
        if (ofMainMenu(row))
            return row.handler;
    return nullptr;
}

// Both texts must match exactly, including case. The entry alone would not do: "Rotate x" stands
// in four submenus. The first match wins.
const MenuRow* findMenuRow(std::string_view submenu, std::string_view entry)
{
    for (const MenuRow& row : menuRows())
        if (submenu == row.submenu && entry == row.entry)
            return &row;
    return nullptr;
}

std::vector<const MenuRow*> submenuRows(std::string_view submenu)
{
    std::vector<const MenuRow*> rows;
    // Without this test an empty text would match "Reset" and "Quit", which belong to no submenu.
    if (submenu.empty())
        return rows;
    for (const MenuRow& row : menuRows())
        if (submenu == row.submenu)
            rows.push_back(&row);
    return rows;
}

std::string menuRowLabel(const MenuRow& row)
{
    if (ofMainMenu(row))
        return row.entry;
    return std::string(row.submenu) + " > " + row.entry;
}
