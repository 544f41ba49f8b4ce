// Fuzz target for a state's text (StateText.h), which comes from links anyone may send: any bytes
// must be read or refused without a crash, a hang or undefined behaviour. A text that is read
// keeps within every limit, and prints as a text that reads back as the same steps and prints
// the same again. A text that is refused hands out no step, and its message is one line of
// printable ASCII of bounded length, whatever bytes the text held. Built with clang, libFuzzer
// drives it; with other compilers a small main replays the files named on the command line.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzReplay.h"
#include "StateText.h"

namespace {
[[noreturn]] void fail(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    std::abort();
}

bool sameSteps(const std::vector<StateStep>& a, const std::vector<StateStep>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].kind != b[i].kind || a[i].row != b[i].row || a[i].x != b[i].x || a[i].y != b[i].y ||
            a[i].x1 != b[i].x1 || a[i].y1 != b[i].y1 || a[i].count != b[i].count)
            return false;
    return true;
}

bool inRange(int v) { return v >= 0 && v <= kStateMaxCoordinate; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const StateParse parsed = parseStateText(text);
    if (!parsed.ok) {
        if (!parsed.steps.empty())
            fail("a refused text handed out steps", parsed.error);
        if (parsed.error.empty() || parsed.error.size() > 400)
            fail("a refusal's message is empty or too long", parsed.error);
        for (const char c : parsed.error)
            if (c < 0x20 || c > 0x7e)
                fail("a refusal's message holds a byte that is not printable ASCII", parsed.error);
        return 0;
    }
    if (parsed.steps.empty() || parsed.steps.size() > static_cast<std::size_t>(kStateMaxSteps))
        fail("a text read with a number of steps out of bounds", std::to_string(parsed.steps.size()));
    long long animation = 0;
    for (const StateStep& s : parsed.steps) {
        switch (s.kind) {
        case StateStep::Kind::Menu:
            if (s.row == nullptr)
                fail("a menu step without its row", std::string(text));
            break;
        case StateStep::Kind::LeftClick:
        case StateStep::Kind::LeftDrag:
            if (!inRange(s.x) || !inRange(s.y) || !inRange(s.x1) || !inRange(s.y1))
                fail("a coordinate out of bounds", std::string(text));
            break;
        case StateStep::Kind::SolarSteps:
            animation += s.count;
            break;
        }
    }
    if (animation > kStateMaxAnimationSteps)
        fail("animation steps past the limit", std::to_string(animation));
    const std::string printed = printStateText(parsed.steps);
    const StateParse again = parseStateText(printed);
    if (!again.ok)
        fail("a printed text is refused", printed + ": " + again.error);
    if (!sameSteps(again.steps, parsed.steps))
        fail("a printed text reads back as other steps", printed);
    if (printStateText(again.steps) != printed)
        fail("a printed text prints otherwise", printed);
    return 0;
}

#ifndef KORVATH_LIBFUZZER
int main(int argc, char** argv) { return replayFiles(argc, argv, LLVMFuzzerTestOneInput); }
#endif
