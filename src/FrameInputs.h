#pragma once
// What a frame's drawing reads from the program's state, taken once per frame
// (currentFrameInputs) and handed down to every drawing: the shading and
// culling modes, the light, the camera and the window size, with the rules
// that several drawings share named once. A plain value: it needs no GL.

#include "Modes.h"

class Camera;
class Light;

struct FrameInputs {
    int renderMode = RenderMode::kWire;  // RenderMode in Modes.h
    int cullMode = CullMode::kNone;      // CullMode in Modes.h
    // The light: its on/off flag, its place in the world and its intensity, and the
    // light itself, whose matrix and reflectance the own constant shading uses.
    bool lightOn = false;
    float lightPosition[3] = {0.0f, 0.0f, 0.0f};
    float lightIntensity = 1.0f;
    const Light* light = nullptr;
    // The eye of the own back-face test and of the house's drawing order.
    const Camera* camera = nullptr;
    // The window in pixels; the 2-D views span it.
    int winWidth = 800;
    int winHeight = 800;

    // OpenGL's light 0 lights the models: the light is on and OpenGL flat or
    // smooth shading is chosen.
    bool glLighting() const;
    // The 3-D frame's solids are drawn with the depth test: under OpenGL culling
    // with the depth buffer, and in texture mode, where every model hides its own
    // back faces whatever the culling. The axes and the light marker then take
    // part in it too, so that nearer things hide farther ones.
    bool depthTested() const;
};

// The inputs as the program's state has them now; drawFrame takes them once per
// frame, and a drawing's no-argument draw() takes them for itself. The state that
// owns the globals gives its reader (setFrameInputsSource); without one, the
// defaults above.
FrameInputs currentFrameInputs();
void setFrameInputsSource(FrameInputs (*source)());
