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
    void Reset();
    void LightReset();
    // Adds d and keeps the intensity within [0, 2].
    void Increment(float d);
};
