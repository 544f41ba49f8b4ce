#pragma once
// What a frame's drawing reads from the program's state, taken once per frame
// (currentFrameInputs) and handed down to every drawing: the shading and
// culling modes, the light, the camera's eye and the window size, with the rules
// that several drawings share named once. A plain value, copied in full: it
// points at nothing, so a drawing lit or culled by it sees one set of facts.

#include "Modes.h"

struct FrameInputs {
    int renderMode = RenderMode::kWire;  // RenderMode in Modes.h
    int cullMode = CullMode::kNone;      // CullMode in Modes.h
    // The scene's light: its on/off flag, its place in the world, its intensity and the
    // reflectance the own constant shading multiplies it by.
    bool lightOn = false;
    float lightPosition[3] = {0.0f, 0.0f, 0.0f};
    float lightIntensity = 1.0f;
    float lightReflectance = 0.5f;
    // The camera's eye, for the own back-face test and the house's drawing order.
    float eye[3] = {5.0f, 5.0f, 10.0f};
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
// frame, and a drawing's no-argument draw() takes them for itself. The program
// names the reader of its state when it starts (useStateInputs in Korvath.h);
// until then, and after a null source, the defaults above.
FrameInputs currentFrameInputs();
void setFrameInputsSource(FrameInputs (*source)());
