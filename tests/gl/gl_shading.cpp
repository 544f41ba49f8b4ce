// Whole frames of the program, drawn by display() after commands given through the real menu
// and mouse handlers:
// - history independence: a frame depends on the state the commands reached (modes, light,
//   camera, selection, transforms, control points), not on the way there;
// - a state sweep: after every command and frame, no GL error and balanced matrix stacks;
// - lighting physics: faces and the surface respond to where the light is.
// init() runs once, in the source tree, so the real texture images are loaded.
// Animations are started and stopped like any other command, but their idle callback never
// runs here (there is no main loop), so no frame depends on time.

#include <GL/glew.h>

#include <GL/freeglut.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "GlTestEnv.h"
#include "GlTestUtil.h"
#include "Korvath.h"
#include "Menu.h"
#include "MenuTable.h"

// display() ends with a buffer swap; held back here, the frame stays in the back buffer.
#ifdef _WIN32
// The Windows build links freeglut statically and routes the program's calls here
// (-Wl,--wrap=glutSwapBuffers in tests/CMakeLists.txt).
extern "C" void __wrap_glutSwapBuffers(void) {}
#else
void glutSwapBuffers(void) {}
#endif

namespace {

using Frame = std::vector<std::uint8_t>;

// ---- Commands ----------------------------------------------------------------------------

struct Command {
    enum Kind { Menu, Drag, Click };
    Kind kind;
    void (*handler)(int);  // Menu
    int value;             // Menu: the entry's value; Drag: signed number of motion steps
    std::string name;
    int x = 0;  // Drag: press point; Click: the click
    int y = 0;
};

Command menuCommand(const MenuRow& row) { return {Command::Menu, row.handler, row.value, menuRowLabel(row)}; }

// The command of the menu table's entry with these texts; the texts are the test's own, so one
// the table lacks ends the test program at once.
Command entryCommand(const char* submenu, const char* entry)
{
    const MenuRow* row = findMenuRow(submenu, entry);
    if (row == nullptr) {
        std::fprintf(stderr, "no menu entry \"%s\" > \"%s\"\n", submenu, entry);
        std::abort();
    }
    return menuCommand(*row);
}

// Every entry of the popup menu except "Quit", from the menu table.
const std::vector<Command>& menuEntries()
{
    static const std::vector<Command> entries = [] {
        std::vector<Command> e;
        for (const MenuRow& row : menuRows())
            if (!(row.handler == mainMenu && row.value == MainEntry::kQuit))
                e.push_back(menuCommand(row));
        return e;
    }();
    return entries;
}

// The entry of the menu table with this handler and value.
Command commandOf(void (*handler)(int), int value)
{
    for (const Command& c : menuEntries())
        if (c.handler == handler && c.value == value)
            return c;
    ADD_FAILURE() << "no menu entry " << value;
    return menuEntries().front();
}

// A left drag of |steps| motion events, left of the press point for steps > 0.
Command dragCommand(int x, int y, int steps)
{
    return {Command::Drag,
            nullptr,
            steps,
            "drag " + std::to_string(steps) + " from (" + std::to_string(x) + ", " + std::to_string(y) + ")",
            x,
            y};
}

Command clickCommand(int x, int y)
{
    return {
        Command::Click, nullptr, 0, "click at (" + std::to_string(x) + ", " + std::to_string(y) + ")", x, y};
}

void run(const Command& c)
{
    switch (c.kind) {
    case Command::Menu:
        c.handler(c.value);
        break;
    case Command::Drag: {
        mouseActionFcn(GLUT_LEFT_BUTTON, GLUT_DOWN, c.x, c.y);
        const int dir = c.value > 0 ? -1 : 1;
        for (int i = 1; i <= std::abs(c.value); ++i)
            mouseMotionFcn(c.x + dir * i, c.y);
        mouseActionFcn(GLUT_LEFT_BUTTON, GLUT_UP, c.x + dir * std::abs(c.value), c.y);
        break;
    }
    case Command::Click:
        mouseActionFcn(GLUT_LEFT_BUTTON, GLUT_DOWN, c.x, c.y);
        mouseActionFcn(GLUT_LEFT_BUTTON, GLUT_UP, c.x, c.y);
        break;
    }
}

std::string describe(const std::vector<Command>& seq)
{
    std::ostringstream os;
    for (size_t i = 0; i < seq.size(); ++i)
        os << "\n    " << i + 1 << ". " << seq[i].name;
    return os.str();
}

bool switchesAMode(const Command& c)
{
    return c.handler == shadeMenu || c.handler == cullMenu ||
           (c.handler == lightMenu && c.value >= DragStep::kLightOn) ||
           (c.handler == mainMenu && c.value == MainEntry::kReset);
}

// Random commands: mostly menu entries, with drags and clicks among them. The entries that
// switch shading, culling or the light (and Reset) come up more often than the rest, since
// what one mode leaves behind for the next is what the frames are checked for.
std::vector<Command> randomSequence(std::mt19937& rng, int length)
{
    const std::vector<Command>& entries = menuEntries();
    std::vector<Command> modeEntries;
    for (const Command& c : entries)
        if (switchesAMode(c))
            modeEntries.push_back(c);
    std::uniform_int_distribution<int> kind(0, 99);
    std::uniform_int_distribution<size_t> entry(0, entries.size() - 1);
    std::uniform_int_distribution<size_t> modeEntry(0, modeEntries.size() - 1);
    std::uniform_int_distribution<int> coord(40, 760);
    std::uniform_int_distribution<int> steps(1, 30);
    std::uniform_int_distribution<int> side(0, 1);
    std::vector<Command> seq;
    for (int i = 0; i < length; ++i) {
        const int k = kind(rng);
        if (k < 40) {
            seq.push_back(modeEntries[modeEntry(rng)]);
        } else if (k < 65) {
            seq.push_back(entries[entry(rng)]);
        } else if (k < 85) {
            const int n = steps(rng);
            seq.push_back(dragCommand(coord(rng), coord(rng), side(rng) != 0 ? n : -n));
        } else {
            seq.push_back(clickCommand(coord(rng), coord(rng)));
        }
    }
    return seq;
}

// ---- The program's state --------------------------------------------------------------

// Which object the selection points at: 1..3 the world's shapes, 4 the surface.
int selectedId() { return selectObj == &myRBM ? 4 : (selectObj != nullptr ? selectObj->getId() : 0); }

// The shortest commands that bring a fresh start to the state the history reached: what
// changes the scene's data (Reset, drags, control points, the curve and the surface), each
// with the drag family and selection it was made with, then one command per final mode.
class Shortcut {
public:
    // Called before each history command runs, with the program in the state before it.
    void before(const Command& c)
    {
        switch (c.kind) {
        case Command::Menu:
            if ((c.handler == mainMenu && c.value == MainEntry::kReset) ||
                (c.handler == curveSurfaceMenu && c.value >= CurveEntry::kBezierCurve))
                seq_.push_back(c);
            break;
        case Command::Click:
            addsPoint(c);
            break;
        case Command::Drag:
            addsPoint(c);
            // "Turn on light" and "Turn off light" give drags that do nothing.
            if (csType == DragFamily::kLight &&
                (transType == DragStep::kLightOn || transType == DragStep::kLightOff))
                break;
            seq_.push_back(familyCommand());
            seq_.push_back(commandOf(ObjSubMenu, selectedId()));
            seq_.push_back(c);
            break;
        }
    }

    // The whole shortcut, once the history has run.
    std::vector<Command> finish() const
    {
        std::vector<Command> seq = seq_;
        if (cullMode != CullMode::kNone)
            seq.push_back(commandOf(cullMenu, cullMode == CullMode::kOwnBackFace
                                                  ? CullEntry::kMyBackFace
                                                  : CullEntry::kGLBackFaceDepth));
        if (renderMode != RenderMode::kWire) {
            const int shadeEntry[] = {ShadeEntry::kNoShading, ShadeEntry::kMyConstant, ShadeEntry::kGLFlat,
                                      ShadeEntry::kGLSmooth,  ShadeEntry::kGLSLPhong,  ShadeEntry::kTexture};
            seq.push_back(commandOf(shadeMenu, shadeEntry[renderMode]));
        }
        if (myLight.on)
            seq.push_back(commandOf(lightMenu, DragStep::kLightOn));
        return seq;
    }

private:
    std::vector<Command> seq_;

    void addsPoint(const Command& c)
    {
        if (displayOption == DisplayOption::kControlPoints && myBezier.nCtrlPts < Bezier::kMaxCtrlPts) {
            seq_.push_back(commandOf(curveSurfaceMenu, CurveEntry::kControlPoints));
            seq_.push_back(clickCommand(c.x, c.y));
        }
    }

    // The entry that chose the drag family and step in force.
    static Command familyCommand()
    {
        void (*handlers[])(int) = {nullptr, MCSTransMenu, WCSTransMenu, VCSTransMenu, lightMenu};
        return commandOf(handlers[csType], transType);
    }
};

// ---- Fixture ------------------------------------------------------------------------------

constexpr int kW = GlTest::kWidth;
constexpr int kH = GlTest::kHeight;

class ShadingTest : public GlTest {
protected:
    void SetUp() override
    {
        GlTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        static bool started = false;
        if (!started) {
            startProgram();
            started = true;
        }
        freshStart();
    }

    void TearDown() override
    {
        if (hasContext())
            freshStart();
    }

    // The program as it is right after start-up: init()'s GL state and fresh globals.
    static void freshStart()
    {
        glPopAttrib();
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        loadIdentityMatrices();
        glErrorsClear();

        myWorld.reset();
        resetViewSettings();
        selectObj = myWorld.searchById(1);
        csType = DragFamily::kMCS;
        transType = DragStep::kScale;
        displayOption = DisplayOption::kWorld;
        isInMove = 0;
        xbegin = 0;
        myBezier = Bezier();
        myRBM = RBM();
        myRBM.setRotationCurve(&myBezier);
        setIdleCallback(nullptr);
    }

    static Frame frame()
    {
        Frame f(static_cast<size_t>(kW) * kH * 3);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kW, kH, GL_RGB, GL_UNSIGNED_BYTE, f.data());
        return f;
    }

    // Runs the commands, each followed by the frame the program would then draw.
    static void runAll(const std::vector<Command>& seq)
    {
        for (const Command& c : seq) {
            run(c);
            display();
        }
    }

private:
    static void startProgram()
    {
        char here[PATH_MAX];
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        ASSERT_EQ(chdir(KORVATH_SOURCE_DIR), 0);
        init();
        EXPECT_EQ(chdir(here), 0);
        EXPECT_TRUE(glErrorsClear().empty());
        // freshStart() pops back to this.
        glPushAttrib(GL_ALL_ATTRIB_BITS);
    }
};

// ---- History independence -----------------------------------------------------------------

struct Scene {
    int option;
    Command show;
};

const Scene kScenes[] = {
    {DisplayOption::kWorld, entryCommand("Select Object", "Cube")},
    {DisplayOption::kSolar, entryCommand("Animation", "Simple solar system")},
    {DisplayOption::kControlPoints, entryCommand("Curve & Surface", "Get control points")},
    {DisplayOption::kCurve, entryCommand("Curve & Surface", "Bezier curve")},
    {DisplayOption::kSurface, entryCommand("Select Object", "RBM")},
};

// Where the program draws the surface's frame from earlier choices by design, it is not compared:
// - "GLSL Phong shading" places its light once, through the view current when the entry is
//   chosen;
// - in "Texture" the surface binds no texture of its own and shows whichever was bound last.
bool historyIntended(int option, int mode)
{
    return option == DisplayOption::kSurface &&
           (mode == RenderMode::kFixedLighting || mode == RenderMode::kTexture);
}

// Writes a frame as a binary PPM, rows top to bottom; returns the path.
std::string savePpm(const Frame& f, const std::string& name)
{
    const std::string path = ::testing::TempDir() + name + ".ppm";
    if (std::FILE* out = std::fopen(path.c_str(), "wb")) {
        std::fprintf(out, "P6\n%d %d\n255\n", kW, kH);
        for (int y = kH - 1; y >= 0; --y)
            std::fwrite(f.data() + static_cast<size_t>(y) * kW * 3, 1, static_cast<size_t>(kW) * 3, out);
        std::fclose(out);
    }
    return path;
}

// The shade model that "OpenGL flat shading" or "GLSL Phong shading" sets stays in force for
// the plain colours of the other modes; a colour such as 0.1 x 255 then rounds one level
// differently on some pixels when it is interpolated across a face rather than taken from one
// vertex. Nothing else may differ.
constexpr int kRoundingTol = 1;

bool differs(std::uint8_t a, std::uint8_t b) { return std::abs(int(a) - int(b)) > kRoundingTol; }

int differingPixels(const Frame& a, const Frame& b, int* firstX, int* firstY)
{
    int n = 0;
    for (size_t i = 0; i < a.size(); i += 3)
        if (differs(a[i], b[i]) || differs(a[i + 1], b[i + 1]) || differs(a[i + 2], b[i + 2])) {
            if (n++ == 0) {
                *firstX = static_cast<int>((i / 3) % kW);
                *firstY = static_cast<int>((i / 3) / kW);
            }
        }
    return n;
}

// Frames are compared pixel for pixel, within kRoundingTol: the same state must give the same
// picture.
TEST_F(ShadingTest, FramesDoNotDependOnTheCommandHistory)
{
    constexpr unsigned kRng = 20240611u;
    constexpr int kSequences = 150;
    constexpr int kLength = 20;
    std::mt19937 rng(kRng);
    std::uniform_int_distribution<size_t> pickScene(0, std::size(kScenes) - 1);
    int compared = 0;
    int skipped = 0;
    int failures = 0;
    for (int s = 0; s < kSequences && failures < 3; ++s) {
        std::vector<Command> history = randomSequence(rng, kLength);
        // Every history passes through every scene, so that what one scene leaves behind
        // meets the next.
        for (const Scene& visit : kScenes) {
            std::uniform_int_distribution<size_t> at(0, history.size());
            history.insert(history.begin() + static_cast<std::ptrdiff_t>(at(rng)), visit.show);
        }
        // One scene per sequence: its frame after the history against its frame after the
        // shortest way to the same state.
        {
            const Scene& scene = kScenes[pickScene(rng)];
            freshStart();
            Shortcut shortcut;
            for (const Command& c : history) {
                shortcut.before(c);
                run(c);
                display();
            }
            const std::vector<Command> direct = shortcut.finish();
            run(scene.show);
            display();
            if (historyIntended(scene.option, renderMode)) {
                ++skipped;
                continue;
            }
            const Frame afterHistory = frame();

            freshStart();
            runAll(direct);
            run(scene.show);
            display();
            const Frame afterShortcut = frame();
            ++compared;

            int x = 0, y = 0;
            const int n = differingPixels(afterHistory, afterShortcut, &x, &y);
            if (n != 0) {
                ++failures;
                ADD_FAILURE() << n << " pixels differ in scene " << scene.option << " (first at " << x << ", "
                              << y << " from the bottom left)\n  --rng " << kRng << ", sequence " << s
                              << "\n  history:" << describe(history) << "\n    then " << scene.show.name
                              << "\n  shortest way there:" << describe(direct) << "\n    then "
                              << scene.show.name << "\n  frames: "
                              << savePpm(afterHistory, "korvath-history-" + std::to_string(s)) << ", "
                              << savePpm(afterShortcut, "korvath-shortest-" + std::to_string(s));
            }
        }
    }
    std::printf("history independence: %d frames compared, %d left out where history is intended\n", compared,
                skipped);
    EXPECT_GT(compared, kSequences * 3 / 4);
}

// ---- State sweep --------------------------------------------------------------------------

// After every command and the frame that follows it: no GL error, every matrix stack back at
// its bottom, and the model-view matrix current for the next command.
TEST_F(ShadingTest, EveryCommandAndFrameLeavesTheGlStateSound)
{
    constexpr unsigned kRng = 7u;
    constexpr int kCommands = 3000;
    std::mt19937 rng(kRng);
    const std::vector<Command> seq = randomSequence(rng, kCommands);
    std::set<std::tuple<int, int, int, bool>> combinations;
    int problems = 0;
    for (size_t i = 0; i < seq.size() && problems < 5; ++i) {
        run(seq[i]);
        display();
        combinations.insert({displayOption, renderMode, cullMode, myLight.on});
        const std::vector<unsigned> errors = glErrorsClear();
        const int modelview = readInt(GL_MODELVIEW_STACK_DEPTH);
        const int projection = readInt(GL_PROJECTION_STACK_DEPTH);
        const int texture = readInt(GL_TEXTURE_STACK_DEPTH);
        const int matrixMode = readInt(GL_MATRIX_MODE);
        if (!errors.empty() || modelview != 1 || projection != 1 || texture != 1 ||
            matrixMode != GL_MODELVIEW) {
            ++problems;
            ADD_FAILURE() << "after command " << i + 1 << " (" << seq[i].name << "), scene " << displayOption
                          << ", mode " << renderMode << ": " << errors.size() << " GL errors (first 0x"
                          << std::hex << (errors.empty() ? 0u : errors.front()) << std::dec << ")"
                          << ", stack depths " << modelview << "/" << projection << "/" << texture
                          << ", matrix mode 0x" << std::hex << matrixMode << std::dec << "\n  --rng " << kRng;
        }
    }
    std::printf(
        "state sweep: %zu commands, %zu combinations of scene, shading, culling and light, %d problems\n",
        seq.size(), combinations.size(), problems);
}

// ---- Lighting physics ---------------------------------------------------------------------

// Mean of red + green + blue over the square of half-size 4 around where p is drawn.
double brightnessAt(const float* p)
{
    const WindowPoint w = project(p[0], p[1], p[2]);
    const int cx = static_cast<int>(std::lround(w.x)), cy = static_cast<int>(std::lround(w.y));
    constexpr int kHalf = 4;
    double sum = 0.0;
    int n = 0;
    for (int y = cy - kHalf; y <= cy + kHalf; ++y)
        for (int x = cx - kHalf; x <= cx + kHalf; ++x) {
            const GlTest::Rgb c = GlTest::readPixel(x, y);
            sum += c.r + c.g + c.b;
            ++n;
        }
    return sum / n;
}

void placeLight(const float* p)
{
    const Matrix m = myLight.getMC();
    myLight.translate(p[0] - m.mat[3], p[1] - m.mat[7], p[2] - m.mat[11]);
}

// The light marker must not cover the probed spot.
void expectMarkerClear(const float* light, const float* spot)
{
    const WindowPoint a = project(light[0], light[1], light[2]);
    const WindowPoint b = project(spot[0], spot[1], spot[2]);
    ASSERT_GT(std::hypot(a.x - b.x, a.y - b.y), 40.0) << "the marker hides the probed spot";
}

const char* const kModeNames[] = {"", "My constant shading", "OpenGL flat shading", "OpenGL smooth shading",
                                  "GLSL Phong shading"};

// A visible face (or the surface) seen with the light on its side, then with the light behind
// it: lit from its side it is brighter. OpenGL culling and the depth buffer hide what is behind.
TEST_F(ShadingTest, ASideTurnedTowardTheLightIsBrighterThanTurnedAway)
{
    struct Case {
        const char* name;
        int scene;      // DisplayOption: the world or the surface
        int clicks;     // surface: 1 the curve clicked top to bottom, -1 bottom to top
        float spot[3];  // a point on the visible side
        float toward[3];
        float away[3];
    };
    const Case cases[] = {
        {"cube, top face",
         DisplayOption::kWorld,
         0,
         {0.4f, 0.4f, 0.8f},
         {0.4f, 0.4f, 3.3f},
         {0.4f, 0.4f, -1.7f}},
        {"cube, +x face",
         DisplayOption::kWorld,
         0,
         {0.8f, 0.4f, -0.4f},
         {2.3f, 0.4f, -0.4f},
         {-1.2f, 0.4f, -0.4f}},
        {"pyramid, +x side",
         DisplayOption::kWorld,
         0,
         {-2.47f, -0.1f, -0.27f},
         {-0.68f, -0.1f, 0.62f},
         {-4.26f, -0.1f, -1.16f}},
        {"surface clicked top to bottom",
         DisplayOption::kSurface,
         1,
         {0.0f, 0.0f, 0.0f},
         {0.0f, -0.3f, 3.0f},
         {0.0f, -0.3f, -3.0f}},
        {"surface clicked bottom to top",
         DisplayOption::kSurface,
         -1,
         {0.0f, 0.0f, 0.0f},
         {0.0f, -0.3f, 3.0f},
         {0.0f, -0.3f, -3.0f}},
    };
    for (const Case& c : cases)
        for (int mode = RenderMode::kOwnConstant; mode <= RenderMode::kFixedLighting; ++mode) {
            // The models' own constant shading has no counterpart on the surface, and under
            // "GLSL Phong shading" the models show their plain colours.
            if ((c.scene == DisplayOption::kSurface && mode == RenderMode::kOwnConstant) ||
                (c.scene == DisplayOption::kWorld && mode == RenderMode::kFixedLighting))
                continue;
            SCOPED_TRACE(std::string(c.name) + ", " + kModeNames[mode]);
            double brightness[2] = {0.0, 0.0};
            for (int side = 0; side < 2; ++side) {
                freshStart();
                const float* light = side == 0 ? c.toward : c.away;
                placeLight(light);
                if (c.scene == DisplayOption::kSurface) {
                    const float x[] = {80.0f, 140.0f, 80.0f};
                    const float y[] = {100.0f, 0.0f, -100.0f};
                    for (int k = 0; k < 3; ++k) {
                        const int i = c.clicks > 0 ? k : 2 - k;
                        myBezier.addCtrlPt(Point(x[i], y[i], 0.0f));
                    }
                    curveSurfaceMenu(CurveEntry::kRotationSurface);
                }
                cullMenu(CullEntry::kGLBackFaceDepth);
                lightMenu(DragStep::kLightOn);
                display();
                shadeMenu(mode == RenderMode::kFixedLighting ? ShadeEntry::kGLSLPhong : mode + 1);
                display();
                expectMarkerClear(light, c.spot);
                brightness[side] = brightnessAt(c.spot);
                EXPECT_TRUE(glErrorsClear().empty());
            }
            EXPECT_GT(brightness[0], brightness[1] + 20.0)
                << "toward the light " << brightness[0] << ", away from it " << brightness[1];
        }
}

// The light goes round the cube from one visible face to the next, far enough that the
// smooth shading's corner normals on the face's side all see it: each face is brightest while
// the light is on its side.
TEST_F(ShadingTest, MovingTheLightAroundTheCubeMovesTheBrightSide)
{
    struct Face {
        const char* name;
        float spot[3];
        float light[3];  // on the face's side
    };
    const Face faces[] = {
        {"top", {0.4f, 0.4f, 0.8f}, {0.0f, 0.0f, 6.0f}},
        {"+x", {0.8f, 0.4f, -0.4f}, {6.0f, 0.0f, 0.0f}},
        {"+y", {0.4f, 0.8f, -0.4f}, {0.0f, 6.0f, 0.0f}},
    };
    for (int mode = RenderMode::kOwnConstant; mode <= RenderMode::kGLSmooth; ++mode) {
        SCOPED_TRACE(kModeNames[mode]);
        double b[3][3] = {};  // b[light][face]
        for (int l = 0; l < 3; ++l) {
            freshStart();
            placeLight(faces[l].light);
            cullMenu(CullEntry::kGLBackFaceDepth);
            lightMenu(DragStep::kLightOn);
            shadeMenu(mode + 1);
            display();
            for (int f = 0; f < 3; ++f) {
                expectMarkerClear(faces[l].light, faces[f].spot);
                b[l][f] = brightnessAt(faces[f].spot);
            }
        }
        for (int f = 0; f < 3; ++f)
            for (int l = 0; l < 3; ++l)
                if (l != f) {
                    EXPECT_GT(b[f][f], b[l][f]) << faces[f].name << " face: light on its side " << b[f][f]
                                                << ", light on the " << faces[l].name << " side " << b[l][f];
                }
    }
}

// ---- Hidden surfaces ----------------------------------------------------------------------

// Pixels that may differ between a closed solid whose far side OpenGL culls and the same
// solid whose far side the depth buffer hides: a few on the silhouettes, where a pixel whose
// centre lies on an edge between a front and a back face may go to the back face when nothing
// culls it (one such pixel is seen). A back face shown through, the fault this guards
// against, covers well over a thousand.
constexpr int kCullingNoise = 20;

const char* const kCullNames[] = {"", "No culling", "My back-face", "OpenGL back-face & depth buffer"};

// A closed solid drawn right shows only its near side, so the culling choice cannot change
// its picture: the solar system in every filled shading, and the world in "Texture", where
// every model hides its own back faces.
TEST_F(ShadingTest, CullingDoesNotChangeAClosedSolidDrawnRight)
{
    struct Case {
        const char* name;
        Command show;
        int shadeEntry;
    };
    const Command solar = entryCommand("Animation", "Simple solar system");
    const Command world = entryCommand("Select Object", "Cube");
    const Case cases[] = {
        {"solar system, My constant shading", solar, ShadeEntry::kMyConstant},
        {"solar system, OpenGL flat shading", solar, ShadeEntry::kGLFlat},
        {"solar system, OpenGL smooth shading", solar, ShadeEntry::kGLSmooth},
        {"solar system, Texture", solar, ShadeEntry::kTexture},
        {"solar system, GLSL Phong shading", solar, ShadeEntry::kGLSLPhong},
        {"world, Texture", world, ShadeEntry::kTexture},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Frame frames[4];
        for (int cull = CullEntry::kNoCulling; cull <= CullEntry::kGLBackFaceDepth; ++cull) {
            freshStart();
            run(c.show);
            shadeMenu(c.shadeEntry);
            cullMenu(cull);
            display();
            frames[cull] = frame();
        }
        for (int cull = CullEntry::kMyBackFace; cull <= CullEntry::kGLBackFaceDepth; ++cull) {
            int x = 0, y = 0;
            EXPECT_LE(differingPixels(frames[CullEntry::kNoCulling], frames[cull], &x, &y), kCullingNoise)
                << "\"" << kCullNames[cull] << "\" against \"No culling\", first at (" << x << ", " << y
                << ")";
        }
    }
}

// Whether any pixel in the square of half-size 2 around where p is drawn has this colour.
bool colorNear(const float* p, GlTest::Rgb color)
{
    const WindowPoint w = project(p[0], p[1], p[2]);
    const int cx = static_cast<int>(std::lround(w.x)), cy = static_cast<int>(std::lround(w.y));
    return GlTest::countColor(cx - 2, cy - 2, 5, 5, color) > 0;
}

// In the mode that promises a depth buffer, the z axis above the cube's top face lies in
// front of that face and shows.
TEST_F(ShadingTest, TheAxisInFrontOfTheCubeShowsUnderTheDepthBuffer)
{
    constexpr GlTest::Rgb kAxisBlue{0, 0, 255};
    const float aboveTop[3] = {0.0f, 0.0f, 1.6f};
    for (int shade = ShadeEntry::kMyConstant; shade <= ShadeEntry::kGLSLPhong; ++shade) {
        SCOPED_TRACE("Shading entry " + std::to_string(shade));
        freshStart();
        cullMenu(CullEntry::kGLBackFaceDepth);
        shadeMenu(shade);
        display();
        EXPECT_TRUE(colorNear(aboveTop, kAxisBlue));
    }
}

// In the mode that promises a depth buffer, a light behind the cube is hidden by it, and a
// light in front of it shows.
TEST_F(ShadingTest, TheCubeHidesALightBehindIt)
{
    // On the line from the camera's eye (5, 5, 10) through the cube's centre, beyond the
    // cube and before it.
    const float behind[3] = {-0.75f, -0.75f, -1.5f};
    const float before[3] = {0.75f, 0.75f, 1.5f};
    struct Case {
        const char* name;
        const float* light;
        bool hidden;
    };
    const Case cases[] = {{"behind the cube", behind, true}, {"before the cube", before, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshStart();
        placeLight(c.light);
        cullMenu(CullEntry::kGLBackFaceDepth);
        // The models keep their plain colours under this entry whether the light is on or off.
        shadeMenu(ShadeEntry::kGLSLPhong);
        display();
        const Frame off = frame();
        lightMenu(DragStep::kLightOn);
        display();
        const Frame on = frame();
        const WindowPoint w = project(c.light[0], c.light[1], c.light[2]);
        const size_t i =
            (static_cast<size_t>(std::lround(w.y)) * kW + static_cast<size_t>(std::lround(w.x))) * 3;
        const bool unchanged = off[i] == on[i] && off[i + 1] == on[i + 1] && off[i + 2] == on[i + 2];
        EXPECT_EQ(unchanged, c.hidden)
            << "at the light's centre: off (" << int(off[i]) << ", " << int(off[i + 1]) << ", "
            << int(off[i + 2]) << "), on (" << int(on[i]) << ", " << int(on[i + 1]) << ", " << int(on[i + 2])
            << ")";
    }
}

}  // namespace
