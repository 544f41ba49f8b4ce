/*
 * Turns a line of text into a list of steps, prints such a list back, and plays it through the
 * program's menu and mouse handlers. parseStateText cuts the text at semicolons, trims each piece
 * and gives it to readStep, which picks a reader by the first word. The readers share a cursor,
 * pos, and report failure by returning false with the reason in *what; parseStateText adds where
 * the step stands. No handler is called during parsing: applyStateSteps is a separate call, made
 * with the finished list.
 */
#include "StateText.h"

#include <cstdlib>

#include "Korvath.h"
#include "MenuTable.h"

namespace {

// The separator the printer writes between steps, and the one between a submenu and its entry.
constexpr std::string_view kStepSeparator = "; ";
// The spaces belong to the separator: "Culling>My back-face" is not split, and is looked up whole
// as a main menu entry.
constexpr std::string_view kMenuSeparator = " > ";
// How much of a bad step a message quotes.
constexpr std::size_t kQuotedStepLength = 40;

bool isControl(char c)
{
    // Where char is signed, bytes from 0x80 up would be negative and pass for control characters
    // without the cast.
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7f;
}

// A step as a message quotes it: at most kQuotedStepLength bytes, anything but printable ASCII
// as \xNN, so that a hostile text cannot move a terminal's cursor or forge a line.
std::string quoted(std::string_view step)
{
    static const char kHex[] = "0123456789abcdef";
    std::string out = "'";
    // The limit counts bytes of the step, not of the message: 40 escaped bytes take 160
    // characters.
    const std::size_t shown = step.size() > kQuotedStepLength ? kQuotedStepLength : step.size();
    for (std::size_t i = 0; i < shown; ++i) {
        const auto u = static_cast<unsigned char>(step[i]);
        // The backslash is escaped too, so that a \x1b typed as four characters reads differently
        // from the single byte 0x1b.
        if (u < 0x20 || u >= 0x7f || u == '\\') {
            out += "\\x";
            out += kHex[u >> 4];
            out += kHex[u & 15];
        } else {
            out += static_cast<char>(u);
        }
    }
    if (shown < step.size())
        out += "...";
    return out + "'";
}

// Where a step stands in the text, for its messages.
struct StepPlace {
    int number = 0;          // counted from 1
    std::size_t offset = 0;  // of its first character, counted from 1
    std::string_view text;
};

std::string stepError(const StepPlace& at, const std::string& what)
{
    return "step " + std::to_string(at.number) + " " + quoted(at.text) + " (character " +
           std::to_string(at.offset) + "): " + what;
}

// Reads a number at text[pos] on, digits only, into value; on failure says why in *what.
// Digits past the limit are still read, not added up, so that no number overflows.
bool readNumber(std::string_view text, std::size_t& pos, int limit, const char* name, int& value,
                std::string* what)
{
    const std::size_t start = pos;
    long long v = 0;
    bool over = false;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        if (!over)
            v = v * 10 + (text[pos] - '0');
        // Once over is set, v stays put, so it never exceeds ten times the limit plus 9. With
        // limit 16383, "999999" stops adding at 99999, and the last digit only moves pos.
        over = over || v > limit;
        ++pos;
    }
    if (pos == start) {
        *what = std::string("expected ") + name + " (decimal digits)" +
                (pos < text.size() ? std::string(" at ") + quoted(text.substr(pos, 1))
                                   : std::string(" at the end"));
        return false;
    }
    // Tested before the limit, so "099999" is reported for its zero; a lone "0" has length 1 and
    // passes.
    if (text[start] == '0' && pos - start > 1) {
        *what = std::string(name) + " " + quoted(text.substr(start, pos - start)) + " has a leading zero";
        return false;
    }
    if (over) {
        *what = std::string(name) + " " + quoted(text.substr(start, pos - start)) + " is past the limit of " +
                std::to_string(limit);
        return false;
    }
    // Written only on success; a failed read leaves value alone, though pos may have moved past
    // the digits.
    value = static_cast<int>(v);
    return true;
}

// "X,Y" at text[pos] on.
bool readPoint(std::string_view text, std::size_t& pos, int& x, int& y, std::string* what)
{
    if (!readNumber(text, pos, kStateMaxCoordinate, "a coordinate", x, what))
        return false;
    if (pos >= text.size() || text[pos] != ',') {
        *what = "expected ',' between the point's x and y";
        return false;
    }
    ++pos;
    return readNumber(text, pos, kStateMaxCoordinate, "a coordinate", y, what);
}

bool atEnd(std::string_view text, std::size_t pos, const char* form, std::string* what)
{
    // Each form must use up its whole step: "click 3,4 5" stops with " 5" left over and is
    // refused.
    if (pos == text.size())
        return true;
    *what = std::string("unexpected ") + quoted(text.substr(pos)) + " after the step; give " + form;
    return false;
}

// A menu pick: "Submenu > Entry", or a main menu entry's own text.
bool readMenuPick(std::string_view text, StateStep& step, std::string* what)
{
    // Splits at the first separator; a later one stays in the entry's text.
    const std::size_t sep = text.find(kMenuSeparator);
    const std::string_view submenu = sep == std::string_view::npos ? std::string_view() : text.substr(0, sep);
    const std::string_view entry =
        sep == std::string_view::npos ? text : text.substr(sep + kMenuSeparator.size());
    step.kind = StateStep::Kind::Menu;
    step.row = findMenuRow(submenu, entry);
    if (step.row != nullptr) {
        // Compared by the row's entry text alone, so the refusal does not depend on which menu the
        // row came from.
        if (std::string_view(step.row->entry) == "Quit") {
            *what = "'Quit' ends the program and is no step of a state";
            return false;
        }
        return true;
    }
    // The lookup has already failed here; submenuRows only helps choose the most useful message,
    // such as for a submenu's name given without an entry.
    if (sep == std::string_view::npos) {
        *what = submenuRows(entry).empty()
                    ? "no such menu entry, nor a step 'click X,Y', 'drag X0,Y0 X1,Y1' or 'steps N'"
                    : "a submenu, not an entry: give 'Submenu > Entry'";
    } else {
        *what = submenuRows(submenu).empty()
                    ? "no submenu " + quoted(submenu)
                    : "no entry " + quoted(entry) + " in the submenu " + quoted(submenu);
    }
    return false;
}

// One step's text, trimmed, into step; false with *what on failure.
bool readStep(std::string_view text, StateStep& step, std::string* what)
{
    const std::size_t space = text.find(' ');
    const std::string_view word = text.substr(0, space);
    // With no space after the word, pos is at the end, so a bare "click" fails in readNumber with
    // "at the end". Exactly one space is skipped; a second one is refused as a missing digit.
    std::size_t pos = space == std::string_view::npos ? text.size() : space + 1;
    if (word == "click") {
        step.kind = StateStep::Kind::LeftClick;
        // The && stops at the first failure, so *what keeps the reason that came first.
        return readPoint(text, pos, step.x, step.y, what) && atEnd(text, pos, "'click X,Y'", what);
    }
    if (word == "drag") {
        step.kind = StateStep::Kind::LeftDrag;
        if (!readPoint(text, pos, step.x, step.y, what))
            return false;
        if (pos >= text.size() || text[pos] != ' ') {
            *what = "expected one space, then the drag's end X1,Y1";
            return false;
        }
        ++pos;
        return readPoint(text, pos, step.x1, step.y1, what) && atEnd(text, pos, "'drag X0,Y0 X1,Y1'", what);
    }
    if (word == "steps") {
        step.kind = StateStep::Kind::SolarSteps;
        return readNumber(text, pos, kStateMaxAnimationSteps, "a number of animation steps", step.count,
                          what) &&
               atEnd(text, pos, "'steps N'", what);
    }
    // The words are matched exactly, case included, so "Click 3,4" ends up here and is refused
    // unless the menu table has it.
    return readMenuPick(text, step, what);
}

// The longer side of the drag in pixels: (10,10) to (13,4) gives 6, and a drag that ends where it
// began gives 0. The parser's limit and the replay both use this count, so they must stay in step.
int dragEvents(const StateStep& step)
{
    const int dx = std::abs(step.x1 - step.x);
    const int dy = std::abs(step.y1 - step.y);
    return dx > dy ? dx : dy;
}

}  // namespace

StateParse parseStateText(std::string_view text)
{
    StateParse result;
    if (text.size() > kStateTextMaxLength) {
        result.error = "the text is " + std::to_string(text.size()) + " characters long, past the limit of " +
                       std::to_string(kStateTextMaxLength);
        return result;
    }
    std::vector<StateStep> steps;
    long long animationSteps = 0;
    long long dragMotions = 0;
    std::size_t begin = 0;
    for (int number = 1;; ++number) {
        // A semicolon always ends a step; there is no way to quote one inside an entry's text.
        std::size_t end = text.find(';', begin);
        if (end == std::string_view::npos)
            end = text.size();
        std::size_t first = begin;
        std::size_t last = end;
        while (first < last && text[first] == ' ')
            ++first;
        while (last > first && text[last - 1] == ' ')
            --last;
        // The offset is that of the first character after trimming: in "Reset; Culling > My
        // back-face" the second step starts at character 8.
        StepPlace at{number, first + 1, text.substr(first, last - first)};
        // Tested before the step is read, so the 257th piece is refused whatever it holds, even if
        // it is empty.
        if (number > kStateMaxSteps) {
            result.error =
                stepError(at, "more than " + std::to_string(kStateMaxSteps) + " steps, past the limit");
            return result;
        }
        // Trimming removes spaces only, so a tab at a step's edge is still inside the range and is
        // refused here. The position reported counts from the start of the whole text.
        for (std::size_t i = first; i < last; ++i)
            if (isControl(text[i])) {
                result.error = stepError(at, "a control character at character " + std::to_string(i + 1));
                return result;
            }
        // A trailing semicolon leads here: "Reset;" goes round again with begin at the end of the
        // text and finds an empty step. The other wording is for a text that is blank throughout.
        if (at.text.empty()) {
            result.error = stepError(at, text.find_first_not_of(' ') == std::string_view::npos
                                             ? std::string("the text has no steps")
                                             : std::string("an empty step"));
            return result;
        }
        StateStep step;
        std::string what;
        if (!readStep(at.text, step, &what)) {
            result.error = stepError(at, what);
            return result;
        }
        if (step.kind == StateStep::Kind::SolarSteps) {
            // Adds the counts as written, although replay treats each as a total since start-up:
            // "steps 5; steps 8" counts as 13 here but makes at most 8 calls. The sum is thus an
            // upper bound.
            animationSteps += step.count;
            if (animationSteps > kStateMaxAnimationSteps) {
                result.error =
                    stepError(at, "animation steps add up to " + std::to_string(animationSteps) +
                                      ", past the limit of " + std::to_string(kStateMaxAnimationSteps));
                return result;
            }
        }
        if (step.kind == StateStep::Kind::LeftDrag) {
            // Four drags of 16383 pixels make 65532 and fit; a fifth would go past the limit.
            dragMotions += dragEvents(step);
            if (dragMotions > kStateMaxDragEvents) {
                result.error =
                    stepError(at, "drags add up to " + std::to_string(dragMotions) +
                                      " pixels, past the limit of " + std::to_string(kStateMaxDragEvents));
                return result;
            }
        }
        steps.push_back(step);
        if (end == text.size())
            break;
        begin = end + 1;
    }
    // Reached only when every step has passed; the earlier returns leave ok false and the list
    // empty.
    result.ok = true;
    result.steps = std::move(steps);
    return result;
}

std::string printStateStep(const StateStep& step)
{
    switch (step.kind) {
    case StateStep::Kind::Menu:
        // A Menu step without a row prints as nothing, which parseStateText would not read back.
        return step.row != nullptr ? menuRowLabel(*step.row) : std::string();
    case StateStep::Kind::LeftClick:
        return "click " + std::to_string(step.x) + "," + std::to_string(step.y);
    case StateStep::Kind::LeftDrag:
        return "drag " + std::to_string(step.x) + "," + std::to_string(step.y) + " " +
               std::to_string(step.x1) + "," + std::to_string(step.y1);
    case StateStep::Kind::SolarSteps:
        return "steps " + std::to_string(step.count);
    }
    return std::string();
}

std::string printStateText(const std::vector<StateStep>& steps)
{
    std::string text;
    for (const StateStep& step : steps) {
        if (!text.empty())
            text += kStepSeparator;
        text += printStateStep(step);
    }
    return text;
}

void applyStateStep(const StateStep& step, StateProgress& progress, void (*afterPick)())
{
    switch (step.kind) {
    case StateStep::Kind::Menu:
        // The row must not be null. Steps from a successful parse have one; a Menu step built by
        // hand needs it set.
        step.row->handler(step.row->value);
        if (afterPick != nullptr)
            afterPick();
        break;
    case StateStep::Kind::LeftClick:
        mouseActionFcn(kLeftButton, kPressed, step.x, step.y);
        mouseActionFcn(kLeftButton, kReleased, step.x, step.y);
        break;
    case StateStep::Kind::LeftDrag: {
        mouseActionFcn(kLeftButton, kPressed, step.x, step.y);
        // One motion event a pixel along the longer axis, as a steady hand gives them.
        const int n = dragEvents(step);
        // Starts at 1 because the press has already given the start point, and ends exactly on
        // (x1, y1). Multiplying before dividing keeps the slope: (0,0) to (4,2) gives (1,0),
        // (2,1), (3,1), (4,2). Within the parser's coordinate limit the product stays below 2^31.
        // When n is 0 the loop, and with it the division, is skipped.
        for (int i = 1; i <= n; ++i)
            mouseMotionFcn(step.x + (step.x1 - step.x) * i / n, step.y + (step.y1 - step.y) * i / n);
        mouseActionFcn(kLeftButton, kReleased, step.x1, step.y1);
        break;
    }
    case StateStep::Kind::SolarSteps:
        // The steps of the installed animation, as its idle calls would take them.
        while (progress.solarStepsTaken < step.count && currentIdleCallback != nullptr) {
            currentIdleCallback();
            ++progress.solarStepsTaken;
        }
        break;
    }
}

void applyStateSteps(const std::vector<StateStep>& steps, StateProgress& progress, void (*afterPick)())
{
    // The same progress serves every step and must also be kept between calls, or a later "steps
    // N" would count from zero again.
    for (const StateStep& step : steps)
        applyStateStep(step, progress, afterPick);
}
