#pragma once
// A house: a cube body with a pyramid roof resting on its top face (house
// z = 1 to 3). The house owns both parts; each part's parent matrix points at
// the house's `mc`, so the house must not be copied. The two parts are drawn
// farther one first, judged from the camera's eye.

#include "Shape.h"

class Cube;
class Pyramid;

class House : public Shape {
public:
    Cube* cube;
    Pyramid* pyramid;

    House();
    ~House() override;
    House(const House&) = delete;
    House& operator=(const House&) = delete;
    void draw() override;
    void draw(const FrameInputs& in) override;
    // True when the body is the farther part from the eye (drawn first).
    bool bodyIsFarther(const float* eye) const;

private:
    // A part in the house's frame and scale.
    void drawPart(Shape* part, const FrameInputs& in) const;
};
