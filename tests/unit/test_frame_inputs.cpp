// What a frame's drawing reads: the two rules several drawings share, and the inputs taken
// from the program's state as the commands left it.

#include "FrameInputs.h"

#include <gtest/gtest.h>

#include "Korvath.h"
#include "Menu.h"

namespace {

TEST(FrameInputsTest, GlLightingAndDepthTestRules)
{
    struct Case {
        const char* name;
        int renderMode;
        int cullMode;
        bool lightOn;
        bool glLighting;
        bool depthTested;
    };
    const Case cases[] = {
        {"flat, light on", RenderMode::kGLFlat, CullMode::kNone, true, true, false},
        {"smooth, light on, OpenGL culling", RenderMode::kGLSmooth, CullMode::kGLBackFaceDepth, true, true,
         true},
        {"flat, light off", RenderMode::kGLFlat, CullMode::kNone, false, false, false},
        {"own constant shading, light on", RenderMode::kOwnConstant, CullMode::kOwnBackFace, true, false,
         false},
        {"fixed lighting is not light 0's", RenderMode::kFixedLighting, CullMode::kNone, true, false, false},
        {"texture is depth-tested under no culling", RenderMode::kTexture, CullMode::kNone, true, false,
         true},
        {"wire under OpenGL culling", RenderMode::kWire, CullMode::kGLBackFaceDepth, false, false, true},
        {"the depth test alone", RenderMode::kWire, CullMode::kDepthTest, false, false, true},
        {"OpenGL culling alone", RenderMode::kWire, CullMode::kGLBackFace, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameInputs in;
        in.renderMode = c.renderMode;
        in.cullMode = c.cullMode;
        in.lightOn = c.lightOn;
        EXPECT_EQ(in.glLighting(), c.glLighting);
        EXPECT_EQ(in.depthTested(), c.depthTested);
    }
}

// The drawings see what the commands did, through the inputs alone: every fact copied in.
TEST(FrameInputsTest, TakenFromTheStateTheCommandsLeft)
{
    useStateInputs();
    mainMenu(MainEntry::kReset);
    shadeMenu(ShadeEntry::kGLSmooth);
    cullMenu(CullEntry::kMyBackFace);
    lightMenu(DragStep::kLightOn);
    myLight.translate(0.5f, -1.0f, 0.25f);
    myLight.Increment(0.5f);
    myLight.reflectance = 0.75f;
    myCamera.translate(1.0f, -2.0f, 0.5f);
    winWidth = 640;
    winHeight = 480;

    const FrameInputs in = currentFrameInputs();
    EXPECT_EQ(in.renderMode, RenderMode::kGLSmooth);
    EXPECT_EQ(in.cullMode, CullMode::kOwnBackFace);
    EXPECT_TRUE(in.lightOn);
    EXPECT_FLOAT_EQ(in.lightPosition[0], 2.5f);
    EXPECT_FLOAT_EQ(in.lightPosition[1], 1.0f);
    EXPECT_FLOAT_EQ(in.lightPosition[2], 2.25f);
    EXPECT_FLOAT_EQ(in.lightIntensity, 1.5f);
    EXPECT_FLOAT_EQ(in.lightReflectance, 0.75f);
    EXPECT_FLOAT_EQ(in.eye[0], 6.0f);
    EXPECT_FLOAT_EQ(in.eye[1], 3.0f);
    EXPECT_FLOAT_EQ(in.eye[2], 10.5f);
    EXPECT_EQ(in.winWidth, 640);
    EXPECT_EQ(in.winHeight, 480);

    // A value: what changes after it was taken does not reach it.
    myLight.on = false;
    myLight.translate(1.0f, 1.0f, 1.0f);
    myLight.intensity = 0.25f;
    myCamera.translate(1.0f, 1.0f, 1.0f);
    EXPECT_TRUE(in.lightOn);
    EXPECT_FLOAT_EQ(in.lightPosition[0], 2.5f);
    EXPECT_FLOAT_EQ(in.lightIntensity, 1.5f);
    EXPECT_FLOAT_EQ(in.eye[0], 6.0f);

    winWidth = 800;
    winHeight = 800;
    mainMenu(MainEntry::kReset);
}

// The globals reach the drawings only once the program names them as the source; without a
// source the drawings get the defaults.
TEST(FrameInputsTest, SourceSetAtStart)
{
    mainMenu(MainEntry::kReset);
    shadeMenu(ShadeEntry::kTexture);
    cullMenu(CullEntry::kGLBackFaceDepth);

    setFrameInputsSource(nullptr);
    const FrameInputs none = currentFrameInputs();
    EXPECT_EQ(none.renderMode, FrameInputs{}.renderMode);
    EXPECT_EQ(none.cullMode, FrameInputs{}.cullMode);

    useStateInputs();
    const FrameInputs state = currentFrameInputs();
    EXPECT_EQ(state.renderMode, RenderMode::kTexture);
    EXPECT_EQ(state.cullMode, CullMode::kGLBackFaceDepth);

    mainMenu(MainEntry::kReset);
}

}  // namespace
