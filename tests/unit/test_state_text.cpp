// A state's text: the gallery's states written and read back, the steps a text stands for, and
// the texts refused, each with the message that says which step is wrong and why.

#include "StateText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "GalleryStates.h"
#include "GlobalsScope.h"
#include "Korvath.h"
#include "MenuTable.h"

namespace {

// All fields are compared whatever the kind is, so those a kind has no use for must hold the same
// values in both steps.
bool sameStep(const StateStep& a, const StateStep& b)
{
    return a.kind == b.kind && a.row == b.row && a.x == b.x && a.y == b.y && a.x1 == b.x1 && a.y1 == b.y1 &&
           a.count == b.count;
}

TEST(StateTextTest, EveryGalleryStateReadsBackAsItsStepsAndPrintsTheSame)
{
    for (const GalleryState& s : galleryStates()) {
        SCOPED_TRACE(s.file);
        const std::string text = galleryStateText(s);
        // The round trip is checked both ways: the text must parse to the steps it was made from,
        // and those steps must print as the same text.
        const StateParse parsed = parseStateText(text);
        ASSERT_TRUE(parsed.ok) << parsed.error;
        // The carried steps come before the state's own, the order in which the text lists them.
        std::vector<StateStep> steps = s.carried;
        steps.insert(steps.end(), s.steps.begin(), s.steps.end());
        // This has to be an ASSERT, since the loop below indexes both lists with one counter.
        ASSERT_EQ(parsed.steps.size(), steps.size());
        for (std::size_t i = 0; i < steps.size(); ++i)
            EXPECT_TRUE(sameStep(parsed.steps[i], steps[i])) << "step " << i + 1;
        EXPECT_EQ(printStateText(parsed.steps), text);
    }
}

TEST(StateTextTest, TheGalleryTextsAreThoseAPersonReads)
{
    const std::vector<GalleryState> states = galleryStates();
    // A wrong count stops the test before front() is called, which is undefined on an empty
    // vector.
    ASSERT_EQ(states.size(), 80u);
    EXPECT_EQ(galleryStateText(states.front()),
              "Reset; Culling > No culling; Lighting > Turn off light; Shading > No shading");
    for (const GalleryState& s : states) {
        if (s.file == "solar-flat.png") {
            EXPECT_EQ(galleryStateText(s),
                      "Reset; Shading > OpenGL flat shading; "
                      "Animation > Simple solar system; steps 900; Animation > Stop animation");
        } else if (s.file == "control-points.png") {
            EXPECT_EQ(galleryStateText(s), "Reset; Curve & Surface > Get control points; click 460,600; "
                                           "click 580,520; click 440,400; click 460,280; click 540,200");
        } else if (s.file == "surface-texture-own-light-on.png") {
            // The surface shows the image bound last: the gallery's comes from the solar system.
            EXPECT_EQ(galleryStateText(s),
                      "Reset; Shading > Texture; Animation > Simple solar system; Animation > Stop "
                      "animation; Reset; "
                      "Curve & Surface > Get control points; click 460,600; click 580,520; click 440,400; "
                      "click 460,280; click 540,200; Curve & Surface > Bezier curve rotation surface; "
                      "Culling > My back-face; Lighting > Turn on light; Shading > Texture");
        }
    }
}

// What is taken: spaces around ';' and at the ends, each kind of step, numbers at their bounds.
TEST(StateTextTest, ReadsEachKindOfStepAndPrintsItCanonically)
{
    struct Case {
        const char* text;
        const char* printed;
    };
    // These strings own the characters that the table points to through c_str(), so they have to
    // be declared before it and stay unchanged while it is in use.
    const std::string maxCoordinate = std::to_string(kStateMaxCoordinate);
    const std::string farDrag = "drag 0,0 " + maxCoordinate + "," + maxCoordinate;
    const std::string maxSteps = "steps " + std::to_string(kStateMaxAnimationSteps);
    // Spaces around a step are dropped and steps are joined again with '; ', while the spaces
    // inside a step are part of it. Coordinates and step counts are taken up to and including
    // their limits, and 'steps 0' is a valid step.
    const Case cases[] = {
        {"Reset", "Reset"},
        {"  Reset ;Shading > Texture;   click 0,0  ", "Reset; Shading > Texture; click 0,0"},
        {"Reset;VCS Transformations > Clipping Far", "Reset; VCS Transformations > Clipping Far"},
        {"drag 400,400 350,420", "drag 400,400 350,420"},
        {farDrag.c_str(), farDrag.c_str()},
        {maxSteps.c_str(), maxSteps.c_str()},
        {"steps 0", "steps 0"},
        {"Curve & Surface > Bezier curve rotation surface",
         "Curve & Surface > Bezier curve rotation surface"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const StateParse parsed = parseStateText(c.text);
        ASSERT_TRUE(parsed.ok) << parsed.error;
        EXPECT_EQ(printStateText(parsed.steps), c.printed);
    }
    // Printing alone would not notice fields swapped in both the parser and the printer, so the
    // four numbers are checked in the fields themselves: x and y hold the start, x1 and y1 the
    // end.
    const StateParse drag = parseStateText("drag 1,2 3,4");
    ASSERT_TRUE(drag.ok);
    EXPECT_EQ(drag.steps[0].kind, StateStep::Kind::LeftDrag);
    EXPECT_EQ(drag.steps[0].x, 1);
    EXPECT_EQ(drag.steps[0].y, 2);
    EXPECT_EQ(drag.steps[0].x1, 3);
    EXPECT_EQ(drag.steps[0].y1, 4);
}

// Joins with a bare ';', so copy k starts at character (k - 1) * (length + 1) + 1. For 'Reset'
// that is 6 characters a copy, which the expected positions below rely on.
std::string repeated(const std::string& step, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += (i > 0 ? ";" : "") + step;
    return text;
}

// Every text refused, with the message it gets: the step's number, its text, where it starts
// and what is wrong; and the limits at and just past each bound.
TEST(StateTextTest, RefusesMalformedAndOversizedTextsWholeWithTheirMessage)
{
    // Owning strings are needed here because many entries are put together at run time from the
    // limits.
    struct Case {
        std::string text;
        std::string error;
    };
    const std::string max = std::to_string(kStateMaxCoordinate);
    const std::string past = std::to_string(kStateMaxCoordinate + 1);
    // Steps and characters count from 1, and a step's position is its first character after any
    // spaces: in 'Reset; Quit' that is 8. A control character's own position counts from the start
    // of the whole text, not of the step. Quoted text shows control and non-ASCII bytes as \x and
    // two hex digits, and is cut after 40 characters with '...'. A number too long for an integer
    // is reported as past the limit, so it must not wrap around while being read.
    const Case cases[] = {
        {"", "step 1 '' (character 1): the text has no steps"},
        {"   ", "step 1 '' (character 4): the text has no steps"},
        {"Reset;", "step 2 '' (character 7): an empty step"},
        {"Reset; ;Shading > Texture", "step 2 '' (character 8): an empty step"},
        {"Reset; Shading > Flat",
         "step 2 'Shading > Flat' (character 8): no entry 'Flat' in the submenu 'Shading'"},
        {"Reset; Shade > Texture", "step 2 'Shade > Texture' (character 8): no submenu 'Shade'"},
        {"Reset; Shading", "step 2 'Shading' (character 8): a submenu, not an entry: give 'Submenu > Entry'"},
        {"reset", "step 1 'reset' (character 1): no such menu entry, nor a step 'click X,Y', "
                  "'drag X0,Y0 X1,Y1' or 'steps N'"},
        {"Shading >Texture", "step 1 'Shading >Texture' (character 1): no such menu entry, nor a step "
                             "'click X,Y', 'drag X0,Y0 X1,Y1' or 'steps N'"},
        {"Reset; Quit", "step 2 'Quit' (character 8): 'Quit' ends the program and is no step of a state"},
        {"click", "step 1 'click' (character 1): expected a coordinate (decimal digits) at the end"},
        {"click 1", "step 1 'click 1' (character 1): expected ',' between the point's x and y"},
        {"click 1,", "step 1 'click 1,' (character 1): expected a coordinate (decimal digits) at the end"},
        {"click 1, 2", "step 1 'click 1, 2' (character 1): expected a coordinate (decimal digits) at ' '"},
        {"click  1,2", "step 1 'click  1,2' (character 1): expected a coordinate (decimal digits) at ' '"},
        {"click +1,2", "step 1 'click +1,2' (character 1): expected a coordinate (decimal digits) at '+'"},
        {"click -1,2", "step 1 'click -1,2' (character 1): expected a coordinate (decimal digits) at '-'"},
        {"click 01,2", "step 1 'click 01,2' (character 1): a coordinate '01' has a leading zero"},
        {"click 1.5,2", "step 1 'click 1.5,2' (character 1): expected ',' between the point's x and y"},
        {"click 1,2 3",
         "step 1 'click 1,2 3' (character 1): unexpected ' 3' after the step; give 'click X,Y'"},
        {"click 0," + past, "step 1 'click 0," + past + "' (character 1): a coordinate '" + past +
                                "' is past the limit of " + max},
        {"click 99999999999999999999999,0", "step 1 'click 99999999999999999999999,0' (character 1): a "
                                            "coordinate '99999999999999999999999' is past "
                                            "the limit of " +
                                                max},
        {"drag 1,2", "step 1 'drag 1,2' (character 1): expected one space, then the drag's end X1,Y1"},
        {"drag 1,2  3,4",
         "step 1 'drag 1,2  3,4' (character 1): expected a coordinate (decimal digits) at ' '"},
        {"drag 1,2 3,4 5", "step 1 'drag 1,2 3,4 5' (character 1): unexpected ' 5' after the step; give "
                           "'drag X0,Y0 X1,Y1'"},
        {"drag 0,0 " + past + ",0", "step 1 'drag 0,0 " + past + ",0' (character 1): a coordinate '" + past +
                                        "' is past the limit of " + max},
        {"steps",
         "step 1 'steps' (character 1): expected a number of animation steps (decimal digits) at the end"},
        {"steps -5",
         "step 1 'steps -5' (character 1): expected a number of animation steps (decimal digits) at '-'"},
        {"steps " + std::to_string(kStateMaxAnimationSteps + 1),
         "step 1 'steps " + std::to_string(kStateMaxAnimationSteps + 1) +
             "' (character 1): a number of animation steps '" + std::to_string(kStateMaxAnimationSteps + 1) +
             "' is past the limit of " + std::to_string(kStateMaxAnimationSteps)},
        {"steps 60000; steps 40001",
         "step 2 'steps 40001' (character 14): animation steps add up to 100001, past the limit of 100000"},
        {"Reset\tShading > Texture",
         "step 1 'Reset\\x09Shading > Texture' (character 1): a control character at "
         "character 6"},
        {"Reset; Shading > Texture\n",
         "step 2 'Shading > Texture\\x0a' (character 8): a control character at "
         "character 25"},
        {"Reset; Sh\xc3\xa4"
         "ding > Texture",
         "step 2 'Sh\\xc3\\xa4ding > Texture' (character 8): no submenu "
         "'Sh\\xc3\\xa4ding'"},
        {"Reset; " + std::string(60, 'x'),
         "step 2 '" + std::string(40, 'x') +
             "...' (character 8): no such menu entry, nor a step 'click X,Y', "
             "'drag X0,Y0 X1,Y1' or 'steps N'"},
        {repeated("Reset", kStateMaxSteps + 1),
         "step " + std::to_string(kStateMaxSteps + 1) + " 'Reset' (character " +
             std::to_string(6 * kStateMaxSteps + 1) + "): more than " + std::to_string(kStateMaxSteps) +
             " steps, past the limit"},
        {repeated("drag 0,0 " + max + ",0", kStateMaxDragEvents / kStateMaxCoordinate + 1),
         "step 5 'drag 0,0 " + max + ",0' (character " + std::to_string(4 * (12 + max.size()) + 1) +
             "): drags add up to " + std::to_string(5 * kStateMaxCoordinate) + " pixels, past the limit of " +
             std::to_string(kStateMaxDragEvents)},
        {std::string(kStateTextMaxLength + 1, ' '), "the text is " + std::to_string(kStateTextMaxLength + 1) +
                                                        " characters long, past the limit of " +
                                                        std::to_string(kStateTextMaxLength)},
    };
    for (const Case& c : cases) {
        // Some texts run to the length limit, so the trace shows just their first 80 characters.
        SCOPED_TRACE(c.text.substr(0, 80));
        const StateParse parsed = parseStateText(c.text);
        EXPECT_FALSE(parsed.ok);
        // A text is taken whole or not at all: in 'Reset; Quit' the first step is valid, yet it is
        // not handed out either. A caller can therefore never run half of a refused text.
        EXPECT_TRUE(parsed.steps.empty()) << "steps handed out from a refused text";
        EXPECT_EQ(parsed.error, c.error);
    }
    // At the bounds themselves, each is taken.
    EXPECT_TRUE(parseStateText(repeated("Reset", kStateMaxSteps)).ok);
    // Leading spaces count towards the length even though they are skipped: the padding and the 5
    // letters of 'Reset' add up to exactly the limit.
    EXPECT_TRUE(parseStateText(std::string(kStateTextMaxLength - 5, ' ') + "Reset").ok);
    // The limit applies to the sum over the text, here exactly 100000; 40001 in the second step
    // was refused above although each number is within bounds alone.
    EXPECT_TRUE(parseStateText("steps 60000; steps 40000").ok);
    // Four drags across the widest window, and one of 4 pixels, make 65536 motion events.
    const std::string fourDrags = repeated("drag 0,0 " + max + ",0", 4);
    // The widest drag is 16383 pixels, so four make 65532 and 4 more reach the limit exactly.
    EXPECT_TRUE(parseStateText(fourDrags + ";drag 0,0 4,0").ok);
    // One pixel more is refused, and the message names the step that crosses the limit. Each wide
    // drag takes 16 characters and a ';', so the fifth step starts at 4 * 17 + 1 = 69.
    EXPECT_EQ(parseStateText(fourDrags + ";drag 0,0 5,0").error,
              "step 5 'drag 0,0 5,0' (character 69): drags add up to 65537 pixels, past the limit of 65536");
    EXPECT_TRUE(parseStateText("click " + max + "," + max).ok);
}

// The fuzz target's starting corpus: the gallery's texts and the other steps are read and print
// back the same; every broken text is refused.
TEST(StateTextTest, TheFuzzCorpusReadsAsItsNameSays)
{
    namespace fs = std::filesystem;
    // The paths are collected before any is read, because a directory is listed in no particular
    // order; sorting makes the files run in the same order everywhere.
    std::vector<fs::path> files;
    for (const fs::directory_entry& e : fs::directory_iterator(KORVATH_STATE_CORPUS_DIR))
        files.push_back(e.path());
    std::sort(files.begin(), files.end());
    // Without this check an empty directory would pass, since the loop would have nothing to test.
    // The bound is the number of gallery states, so a corpus holding those texts alone is too
    // small as well.
    ASSERT_GT(files.size(), 80u) << "too few files in " << KORVATH_STATE_CORPUS_DIR;
    for (const fs::path& file : files) {
        const std::string name = file.filename().string();
        SCOPED_TRACE(name);
        // Binary mode keeps the bytes as they are. Line-end translation could change a text, and a
        // newline counts as a control character that the parser refuses.
        std::ifstream in(file, std::ios::binary);
        // The extra parentheses around the first argument keep this from being read as a function
        // declaration.
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const StateParse parsed = parseStateText(text);
        // rfind with start 0 can match just at the beginning, so this tests for a prefix. What a
        // file must do follows from its name, so a new refused text has to be named 'broken-...'.
        if (name.rfind("broken-", 0) == 0) {
            EXPECT_FALSE(parsed.ok);
            continue;
        }
        ASSERT_TRUE(parsed.ok) << parsed.error;
        // Other texts may be spaced loosely, so they are not compared with their own print.
        // Instead the print must parse again and print the same, which shows that printing settles
        // after one pass.
        const StateParse again = parseStateText(printStateText(parsed.steps));
        ASSERT_TRUE(again.ok) << again.error;
        EXPECT_EQ(printStateText(again.steps), printStateText(parsed.steps));
        // Gallery files must match byte for byte, so a change in how steps are printed means
        // writing these files anew.
        if (name.rfind("gallery-", 0) == 0) {
            EXPECT_EQ(printStateText(parsed.steps), text) << "a gallery text not as the printer writes it";
        }
    }
}

// GoogleTest builds a new fixture object for each test, so globals_ is constructed before the test
// body and destroyed after it. The tests below work on program-wide state such as selectObj and
// isInMove.
class StateApplyTest : public ::testing::Test {
    GlobalsScope globals_;
};

// A drag is a press, one motion event a pixel along the longer axis and a release: the cube
// turns by one step an event left of the press.
TEST_F(StateApplyTest, ADragMovesTheSelectionOneStepAMotionEvent)
{
    StateProgress progress;
    // The menu entry after Reset chooses what a drag does, so the motion events below turn the
    // selected object about x.
    const StateParse reset = parseStateText("Reset; MCS Transformations > Rotate x");
    ASSERT_TRUE(reset.ok);
    applyStateSteps(reset.steps, progress);
    // The same motion by hand: 30 events left of the press.
    mouseActionFcn(kLeftButton, kPressed, 400, 400);
    // From 399 down to 370 is 30 events. The press at 400 is not one of them, and y stays at 400
    // throughout.
    for (int x = 399; x >= 370; --x)
        mouseMotionFcn(x, 400);
    mouseActionFcn(kLeftButton, kReleased, 370, 400);
    // This is a copy, so it keeps the result by hand when the next reset changes the object.
    const Matrix byHand = selectObj->getMC();

    // The same steps run again, so the second drag starts from the same matrix and the same menu
    // choice as the first.
    applyStateSteps(reset.steps, progress);
    // Longer along y: 30 events too, x moving from the press to 30 pixels left of it.
    const StateParse drag = parseStateText("drag 400,400 370,370");
    ASSERT_TRUE(drag.ok);
    // The step is expected to do the press, the motion events and the release by itself; no mouse
    // function is called by hand here.
    applyStateSteps(drag.steps, progress);
    const Matrix diagonal = selectObj->getMC();
    // Exact equality is right, because the same 30 turns in the same order round the same way. One
    // event more or fewer would be a whole step off, and so would counting the drag's diagonal
    // length of about 42 pixels instead of its longer axis.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(diagonal.mat[i], byHand.mat[i]) << "element " << i;
    // A drag left unreleased would keep the program in its moving state, and later steps would
    // start from there.
    EXPECT_EQ(isInMove, 0) << "the drag was not released";
}

}  // namespace
