#pragma once
// A viewer state written down: the steps a user takes from a fresh start, as one line of text
// that a person can read and a link can carry (after percent-encoding), e.g.
//   Reset; Culling > My back-face; Lighting > Turn on light; Shading > OpenGL flat shading
// The steps, separated by ';' (written "; "; spaces around ';' and at either end are taken):
//   Submenu > Entry   a menu pick, the texts exactly as the menu shows them (MenuTable.h);
//                     an entry of the main menu by its own text ("Reset")
//   click X,Y         a left click at window pixel (X, Y), y down
//   drag X0,Y0 X1,Y1  a left press at (X0, Y0), one motion event per pixel along the longer
//                     axis to (X1, Y1), and the release there
//   steps N           the installed animation's steps, until it has taken N since start-up
// A number is ASCII decimal digits: "0", or a first digit 1-9 and more digits; no sign, no
// space, no leading zero. A text holds no control characters. "Quit" is no step: it would end
// the program that takes the state.
//
// Texts come from links anyone may send, so a text is read whole before any step is taken,
// and one that is malformed or asks too much is refused with a message that names the step,
// where it starts and what is wrong. The limits below bound the work a text can ask for.

#include <string>
#include <string_view>
#include <vector>

struct MenuRow;

// The longest text read, in bytes.
constexpr std::size_t kStateTextMaxLength = 4096;
// The most steps in one text.
constexpr int kStateMaxSteps = 256;
// The largest window pixel coordinate a click or drag may name.
constexpr int kStateMaxCoordinate = 16383;
// The most animation steps one text may ask for, its "steps N" added up.
constexpr int kStateMaxAnimationSteps = 100000;
// The most motion events one text's drags may make, added up.
constexpr int kStateMaxDragEvents = 65536;

// One step of a state, as a user would take it.
struct StateStep {
    enum class Kind {
        Menu,        // pick the entry of `row`
        LeftClick,   // a left click at window pixel (x, y)
        LeftDrag,    // a left drag from (x, y) to (x1, y1)
        SolarSteps,  // run the installed animation until it has taken `count` steps
    };
    Kind kind = Kind::Menu;
    const MenuRow* row = nullptr;  // a row of the menu table, for a Menu step
    int x = 0;
    int y = 0;
    int x1 = 0;  // the drag's end
    int y1 = 0;
    int count = 0;
};

// What reading a text gave: its steps, or the message saying why it was refused.
struct StateParse {
    bool ok = false;
    std::vector<StateStep> steps;  // empty unless ok
    std::string error;             // e.g. "step 2 'Shading > Flat' (character 8): no such menu entry"
};

// Reads a state's text. Every step is checked, and all the limits, before anything is returned.
StateParse parseStateText(std::string_view text);

// The text of steps, in the form parseStateText reads: parseStateText(printStateText(s)) gives
// s back, and printStateText of that the same text.
std::string printStateText(const std::vector<StateStep>& steps);

// The text of one step.
std::string printStateStep(const StateStep& step);

// What taking the steps has done that outlasts a state: Reset does not stop the solar
// system's clock, so its animation steps count from start-up.
struct StateProgress {
    int solarStepsTaken = 0;
};

// Takes one step through the program's own handlers, as the main loop would deliver it: a menu
// pick calls its row's handler with its value, then afterPick (the main loop redraws after every
// pick, and a later command may depend on what that frame left; null draws nothing); a left
// click is a press and a release at its pixel; a drag a press, its motion events and a release;
// the solar steps make the installed animation's idle calls until progress has counted
// step.count of them, or no animation is installed.
void applyStateStep(const StateStep& step, StateProgress& progress, void (*afterPick)() = nullptr);

// Every step, in order.
void applyStateSteps(const std::vector<StateStep>& steps, StateProgress& progress,
                     void (*afterPick)() = nullptr);
