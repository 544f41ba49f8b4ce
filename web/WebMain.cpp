// The viewer in a web page: the same window, menu, set-up and callbacks as the native program,
// on the browser's GLUT subset, which is the page's side of the window calls (GLPlatform runs
// over it as over freeglut); and the hooks with
// which the page's tests render the gallery's states and read frames back.

#include <GL/freeglut.h>
#include <emscripten/emscripten.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "DataPath.h"
#include "FrameReadback.h"
#include "GLPlatform.h"
#include "GalleryStates.h"
#include "Korvath.h"
#include "Menu.h"
#include "MenuTable.h"
#include "World.h"

namespace {
// The gallery's frames are all this size, as the native gallery's.
constexpr int kGallerySize = 800;

const std::vector<GalleryState>& states()
{
    static const std::vector<GalleryState> all = galleryStates();
    return all;
}

// The "Shading" entry, in menu order, that gives the render mode; -1 for none.
int shadingIndex(int mode)
{
    switch (mode) {
    case RenderMode::kWire:
        return 0;
    case RenderMode::kOwnConstant:
        return 1;
    case RenderMode::kGLFlat:
        return 2;
    case RenderMode::kGLSmooth:
        return 3;
    case RenderMode::kTexture:
        return 4;
    case RenderMode::kFixedLighting:
        return 5;
    default:
        return -1;
    }
}

// The "Culling" entry, in menu order, that gives the cull mode; -1 for the halves no entry sets.
int cullingIndex(int mode)
{
    switch (mode) {
    case CullMode::kNone:
        return 0;
    case CullMode::kOwnBackFace:
        return 1;
    case CullMode::kGLBackFaceDepth:
        return 2;
    default:
        return -1;
    }
}

GalleryScene sceneOf(int option)
{
    switch (option) {
    case DisplayOption::kSolar:
        return GalleryScene::Solar;
    case DisplayOption::kControlPoints:
        return GalleryScene::ControlPoints;
    case DisplayOption::kCurve:
        return GalleryScene::Curve;
    case DisplayOption::kSurface:
        return GalleryScene::Surface;
    default:
        return GalleryScene::World;
    }
}

// The entry of the submenu whose value is `value`, or null.
const char* entryText(const char* submenu, int value)
{
    for (const MenuRow* row : submenuRows(submenu))
        if (row->value == value)
            return row->entry;
    return nullptr;
}

const char* rowText(const MenuRow* row) { return row != nullptr ? row->entry : nullptr; }

// The "Select Object" entry of the selected object, or null.
const char* selectedObjectText()
{
    if (selectObj == nullptr)
        return nullptr;
    if (selectObj == &myRBM)
        return entryText("Select Object", ObjectEntry::kRBM);
    for (const int id : {ObjectEntry::kCube, ObjectEntry::kPyramid, ObjectEntry::kHouse})
        if (myWorld.searchById(id) == selectObj)
            return entryText("Select Object", id);
    return nullptr;
}

// The submenu whose entries chose the drag family.
const char* dragFamilyText(int family)
{
    switch (family) {
    case DragFamily::kMCS:
        return "MCS Transformations";
    case DragFamily::kWCS:
        return "WCS Transformations";
    case DragFamily::kVCS:
        return "VCS Transformations";
    case DragFamily::kLight:
        return "Lighting";
    default:
        return nullptr;
    }
}

void appendJson(std::string& out, const char* key, const char* text)
{
    out += out.size() > 1 ? ",\"" : "\"";
    out += key;
    out += "\":";
    if (text == nullptr) {
        out += "null";
        return;
    }
    out += '"';
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == '"' || *c == '\\')
            out += '\\';
        out += *c;
    }
    out += '"';
}
}  // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::setvbuf(stderr, nullptr, _IONBF, 0);

    glutInitWindowPosition(100, 100);
    glutInitWindowSize(winWidth, winHeight);
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB | GLUT_DEPTH);
    if (glutCreateWindow("Korvath (Dunmere)") == 0)
        return 1;

    // Redisplay, idle and the menu through the page's GLUT subset, from the menu's building on.
    installGLPlatform();
    menu();
    init();

    glutDisplayFunc(display);
    glutMotionFunc(mouseMotionFcn);
    glutMouseFunc(glutMouseAction);
    glutReshapeFunc(reshape);
    glutAttachMenu(GLUT_RIGHT_BUTTON);

    glutMainLoop();
    return 0;
}

extern "C" {

EMSCRIPTEN_KEEPALIVE int korvath_gallery_count() { return static_cast<int>(states().size()); }

// The state's file name in the native gallery, or null past the end.
EMSCRIPTEN_KEEPALIVE const char* korvath_gallery_file(int index)
{
    if (index < 0 || index >= korvath_gallery_count())
        return nullptr;
    return states()[static_cast<size_t>(index)].file.c_str();
}

// The state's menu entries, e.g. "Reset, Culling > My back-face", or null past the end.
EMSCRIPTEN_KEEPALIVE const char* korvath_gallery_label(int index)
{
    static std::string label;
    if (index < 0 || index >= korvath_gallery_count())
        return nullptr;
    label = galleryLabel(states()[static_cast<size_t>(index)]);
    return label.c_str();
}

// Renders gallery state `index` into the back buffer, as the native gallery does: at 800 x 800,
// by the state's steps through the program's own handlers, with a frame after every pick. The
// solar system's steps count from start-up, so the native frames come out when the states are
// rendered in order from a freshly loaded page. Returns 0 for an index past the end.
EMSCRIPTEN_KEEPALIVE int korvath_gallery_render(int index)
{
    if (index < 0 || index >= korvath_gallery_count())
        return 0;
    static GalleryProgress progress;
    if (winWidth != kGallerySize || winHeight != kGallerySize)
        glutReshapeWindow(kGallerySize, kGallerySize);
    // The light's console report paces a user's frames; nobody watches these.
    const bool reports = World::reportsLight;
    World::reportsLight = false;
    applyGallerySteps(states()[static_cast<size_t>(index)], progress, drawFrame);
    drawFrame();
    World::reportsLight = reports;
    return 1;
}

// What the menu has set, in the menu's words, as JSON: {"shading", "culling", "object", "drag",
// "scene": entry texts or null, "light": "on" or "off"}. "drag" is "Submenu > Entry" of the
// entry that chose what a left drag moves, null when it moves nothing ("Turn on light", "Turn
// off light"); "scene" is the entry that shows the scene, null for the world's models. Valid
// until the next call.
EMSCRIPTEN_KEEPALIVE const char* korvath_status_json()
{
    static std::string json;
    const int shading = shadingIndex(renderMode);
    const int culling = cullingIndex(cullMode);
    const char* family = dragFamilyText(csType);
    const char* step = family != nullptr ? entryText(family, transType) : nullptr;
    const bool movesNothing =
        csType == DragFamily::kLight && (transType == DragStep::kLightOn || transType == DragStep::kLightOff);
    const std::string drag = family != nullptr && step != nullptr ? std::string(family) + " > " + step : "";
    const char* scene = nullptr;
    if (displayOption == DisplayOption::kSolar)
        scene = entryText("Animation", AnimateEntry::kSolarSystem);
    else if (displayOption == DisplayOption::kControlPoints)
        scene = entryText("Curve & Surface", CurveEntry::kControlPoints);
    else if (displayOption == DisplayOption::kCurve)
        scene = entryText("Curve & Surface", CurveEntry::kBezierCurve);
    else if (displayOption == DisplayOption::kSurface)
        scene = entryText("Curve & Surface", CurveEntry::kRotationSurface);
    json = "{";
    appendJson(json, "shading", shading >= 0 ? rowText(galleryShadingRow(shading)) : nullptr);
    appendJson(json, "culling", culling >= 0 ? rowText(galleryCullingRow(culling)) : nullptr);
    appendJson(json, "light", myLight.on ? "on" : "off");
    appendJson(json, "object", selectedObjectText());
    appendJson(json, "drag", movesNothing || drag.empty() ? nullptr : drag.c_str());
    appendJson(json, "scene", scene);
    json += '}';
    return json.c_str();
}

// A file name for the picture: "korvath-" and the gallery's name of a state with the same scene,
// shading, culling and light as now, as far as that state's name tells them; "korvath.png" when
// no gallery state has them.
EMSCRIPTEN_KEEPALIVE const char* korvath_picture_name()
{
    static std::string name;
    name = "korvath.png";
    const GalleryScene scene = sceneOf(displayOption);
    const int shading = shadingIndex(renderMode);
    const int culling = cullingIndex(cullMode);
    const int light = myLight.on ? 1 : 0;
    for (const GalleryState& s : states())
        if (s.scene == scene && (s.shading < 0 || s.shading == shading) &&
            (s.culling < 0 || s.culling == culling) && (s.light < 0 || s.light == light)) {
            name = "korvath-" + s.file;
            break;
        }
    return name.c_str();
}

// Draws the frame the window shows now, without showing it, for reading back.
EMSCRIPTEN_KEEPALIVE void korvath_draw_frame() { drawFrame(); }

// The six images read again from the file system and uploaded, as at start-up, and the frame
// drawn again. The page starts the program on stand-ins when the images are not in yet (the first
// frame shows none of them) and calls this once it has written the images in their place; one
// that is missing then is reported as at start-up and left empty.
EMSCRIPTEN_KEEPALIVE void korvath_read_images()
{
    const std::string installedDir = installedDataDir();
    for (int i = 1; i < kTextureCount; ++i) {
        RGBpixmap none;
        std::swap(pix[i].pixel, none.pixel);
        std::swap(pix[i].nRows, none.nRows);
        std::swap(pix[i].nCols, none.nCols);
        readDataImage(pix[i], kTexturePaths[i], installedDir);
        pix[i].setTexture(static_cast<unsigned int>(i));
    }
    glutPostRedisplay();
}

// The frame just drawn as RGBA rows from the top, winWidth x winHeight; valid until the next call.
EMSCRIPTEN_KEEPALIVE const unsigned char* korvath_read_frame() { return readFrameRgba(winWidth, winHeight); }

}  // extern "C"
