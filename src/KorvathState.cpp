#include "Korvath.h"

#include <cstdio>

#include "FrameInputs.h"
#include "Menu.h"
#include "Platform.h"

// The program's global state and the parts of the shell that only change it:
// the window requests go through the platform, so none of this calls OpenGL.

int winWidth = 800;
int winHeight = 800;
int csType = DragFamily::kMCS;
int transType = DragStep::kScale;
int cullMode = CullMode::kNone;
int renderMode = RenderMode::kWire;
int isInMove = 0;
int xbegin = 0;
Shape* selectObj = nullptr;
int displayOption = DisplayOption::kWorld;

// Constructed in this order before main runs; no constructor touches OpenGL.
World myWorld;
Camera myCamera;
Light myLight;
RGBpixmap pix[kTextureCount];
Solar mySolar;
Bezier myBezier;
RBM myRBM;

const char* const kTexturePaths[kTextureCount] = {
    nullptr,
    "texture/mandrill.bmp",
    "texture/sun.bmp",
    "texture/earth.bmp",
    "texture/moon.bmp",
    "texture/draw.bmp",
    "texture/icecream.bmp",
};

void (*currentIdleCallback)() = nullptr;

namespace {
bool windowSeen = true;
}

void postRedisplay() { platform().redisplay(); }

void setIdleCallback(void (*callback)())
{
    currentIdleCallback = callback;
    platform().setIdle(windowSeen ? callback : nullptr);
}

void setWindowSeen(bool seen)
{
    if (seen == windowSeen)
        return;
    windowSeen = seen;
    platform().setIdle(seen ? currentIdleCallback : nullptr);
}

FrameInputs stateFrameInputs()
{
    FrameInputs in;
    in.renderMode = renderMode;
    in.cullMode = cullMode;
    in.lightOn = myLight.on;
    const Matrix& m = myLight.mc;
    in.lightPosition[0] = m.mat[3];
    in.lightPosition[1] = m.mat[7];
    in.lightPosition[2] = m.mat[11];
    in.lightIntensity = myLight.intensity;
    in.lightReflectance = myLight.reflectance;
    myCamera.getEyePoint(in.eye);
    in.winWidth = winWidth;
    in.winHeight = winHeight;
    return in;
}

void useStateInputs() { setFrameInputsSource(stateFrameInputs); }

void mouseActionFcn(int button, int state, int x, int y)
{
    if (button != kLeftButton)
        return;
    if (state == kPressed) {
        isInMove = 1;
        xbegin = x;
    } else if (state == kReleased) {
        isInMove = 0;
    }

    if (state == kPressed && displayOption == DisplayOption::kControlPoints) {
        // Pixels from the window centre, y up, as the 2-D view shows them; the centre is
        // taken in whole pixels, as the 2-D view takes its halves.
        const int centreX = winWidth / 2;
        const int centreY = winHeight / 2;
        const Point p(static_cast<float>(x - centreX), static_cast<float>(centreY - y), 0.0f);
        // The new dot shows at once; otherwise the click looks lost until some later redraw.
        if (myBezier.addCtrlPt(p))
            postRedisplay();
        else
            std::printf("Reach to the max control points \n");
    }
}

void mouseMotionFcn(int x, int /*y*/)
{
    if (isInMove == 0)
        return;
    switch (csType) {
    case DragFamily::kMCS:
        MCSTransform(x);
        break;
    case DragFamily::kWCS:
        WCSTransform(x);
        break;
    case DragFamily::kVCS:
        VCSTransform(x);
        break;
    case DragFamily::kLight:
        lightTransform(x);
        break;
    default:
        break;
    }
    postRedisplay();
}
