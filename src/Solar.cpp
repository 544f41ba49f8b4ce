/*
 * Builds three spheres, places and colours them once in the constructor, and draws them in turn
 * with the same frame inputs.
 */
#include "Solar.h"

#include "FrameInputs.h"
#include "Sphere.h"

Solar::Solar() : sun(new Sphere(1.0)), earth(new Sphere(0.25)), moon(new Sphere(0.1))
{
    sun->translate(0.0f, 0.0f, 0.0f);
    sun->color[0] = 1.0f;
    sun->color[1] = 0.0f;
    sun->color[2] = 0.0f;

    earth->translate(0.0f, 2.0f, 0.0f);
    earth->color[0] = 0.0f;
    earth->color[1] = 1.0f;
    earth->color[2] = 0.0f;

    // 0.4 from the earth's centre, while the two radii add up to 0.35, so a gap of 0.05 is left
    // between them.
    moon->translate(0.0f, 2.4f, 0.0f);
    moon->color[0] = 0.0f;
    moon->color[1] = 0.0f;
    moon->color[2] = 1.0f;
}

Solar::~Solar()
{
    delete sun;
    delete earth;
    delete moon;
}

void Solar::draw() { draw(currentFrameInputs()); }

void Solar::draw(const FrameInputs& in)
{
    // Each body sets its own colour or image.
    sun->draw(in);
    earth->draw(in);
    moon->draw(in);
}
