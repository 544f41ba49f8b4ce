#pragma once
// A sphere of given radius about its model z axis, drawn as a wire frame, a
// solid or a textured solid by the shading mode. It is placed by its own
// modelling matrix alone; its scale is not used. Its GLU quadric object, used
// for the textured solid, is made by the renderer on the first textured draw.

#include "Shape.h"

struct GLUquadric;

class Sphere : public Shape {
public:
    double radius;
    int slices;
    int stacks;
    float color[3];
    unsigned int textureID;
    GLUquadric* quadric;

    explicit Sphere(double r);
    ~Sphere() override;
    Sphere(const Sphere&) = delete;
    Sphere& operator=(const Sphere&) = delete;
    void setTextureID(unsigned int texture) { textureID = texture; }
    void draw() override;
    void draw(const FrameInputs& in) override;
};
