#pragma once
// The scene's one point light. Its position is the translation of its
// modelling matrix (elements 3, 7, 11), in world coordinates. It is drawn as
// a small grey sphere, as bright as its intensity, while it is on.

#include "Shape.h"

class Light : public Shape {
public:
    float intensity;
    float reflectance;
    bool on;
    float size;

    Light();
    ~Light() override;
    void draw() override;
    // The marker, while the light is on.
    void draw(const FrameInputs& in) override;
    // Not Shape::reset, which the light also has: back to the reset place (2, 2, 2) and
    // values, switched off, keeping the orientation. LightReset does the same.
    void Reset();
    void LightReset();
    // Adds d and keeps the intensity within [0, 2].
    void Increment(float d);
    // Feeds OpenGL light 0 for the OpenGL flat and smooth shading: a positional
    // light at this light's place (taken through the current model-view, so call
    // it with the camera's view loaded), ambient 0.2, diffuse and specular as
    // bright as the intensity, and GL's default ambient of the light model, which
    // "GLSL Phong shading" raises. Enables nothing: the renderer applies a style that
    // only feeds the light.
    void feedLight0() const;
};
