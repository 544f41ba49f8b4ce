#pragma once
// A sphere of given radius about its model z axis, drawn as a wire frame, a
// solid or a textured solid by the shading mode (the style table's kSphere row).
// It is placed by its own modelling matrix alone; its scale is not used. It holds
// no GL resource: the renderer keeps whatever it needs to draw spheres.

#include "Shape.h"

class Sphere : public Shape {
public:
    double radius;
    int slices;
    int stacks;
    float color[3];
    // The program's image id shown on the textured solid.
    unsigned int textureID;

    explicit Sphere(double r);
    ~Sphere() override;
    Sphere(const Sphere&) = delete;
    Sphere& operator=(const Sphere&) = delete;
    void setTextureID(unsigned int texture) { textureID = texture; }
    void draw() override;
    void draw(const FrameInputs& in) override;
};
