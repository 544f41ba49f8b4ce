#include "Sphere.h"

#include "FrameInputs.h"
#include "Renderer.h"

Sphere::Sphere(double r)
    : radius(r), slices(50), stacks(50), color{1.0f, 1.0f, 1.0f}, textureID(0), quadric(nullptr)
{}

Sphere::~Sphere()
{
    if (quadric != nullptr)
        renderer().releaseQuadric(quadric);
}

void Sphere::draw() { draw(currentFrameInputs()); }

void Sphere::draw(const FrameInputs& in) { renderer().sphere(*this, in); }
