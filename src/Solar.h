#pragma once
// The sun-earth-moon scene: three spheres owned for the whole run, each placed
// by its own modelling matrix. The solar system's own matrix is never applied.

#include "Shape.h"

class Sphere;

class Solar : public Shape {
public:
    Sphere* sun;
    Sphere* earth;
    Sphere* moon;

    Solar();
    ~Solar() override;
    Solar(const Solar&) = delete;
    Solar& operator=(const Solar&) = delete;
    void draw() override;
    void draw(const FrameInputs& in) override;
    // Hides Shape::reset: the bodies keep their placement across a scene Reset.
    void reset() {}
};
