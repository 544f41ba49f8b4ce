#include "World.h"

#include <cstdio>

#include "Cube.h"
#include "FrameInputs.h"
#include "House.h"
#include "Korvath.h"
#include "Light.h"
#include "Modes.h"
#include "Pyramid.h"
#include "Renderer.h"

int World::frameCount = 0;
bool World::reportsLight = true;

World::World() : light(nullptr) { populate(); }

World::~World() { clear(); }

void World::populate()
{
    // Each shape is numbered, then placed, then appended.
    Shape* cube = new Cube;
    cube->setId(ObjectEntry::kCube);
    objlist.push_back(cube);

    Shape* pyramid = new Pyramid;
    pyramid->setId(ObjectEntry::kPyramid);
    pyramid->translate(-3.0f, 0.0f, 0.0f);
    objlist.push_back(pyramid);

    Shape* house = new House;
    house->setId(ObjectEntry::kHouse);
    house->translate(3.0f, 0.0f, 0.0f);
    objlist.push_back(house);
}

void World::clear()
{
    while (!objlist.empty()) {
        delete objlist.front();
        objlist.pop_front();
    }
}

void World::reset()
{
    clear();
    populate();
}

Shape* World::searchById(int id) const
{
    for (Shape* shape : objlist)
        if (shape->getId() == id)
            return shape;
    return nullptr;
}

void World::draw() { draw(currentFrameInputs()); }

void World::draw(const FrameInputs& in)
{
    drawWCSAxes(in);

    if (light != nullptr)
        light->draw(in);

    // OpenGL light 0 follows the scene's light in the OpenGL shading modes.
    // The view is loaded at this point, so the position stays fixed in the world.
    if (in.glLighting()) {
        const float* position = in.lightPosition;
        if (reportsLight && frameCount % 60 == 0)
            std::printf("Light position: (%.2f, %.2f, %.2f), Intensity: %.2f\n", position[0], position[1],
                        position[2], in.lightIntensity);
        // Wrapping at 60 keeps the same schedule and never overflows.
        frameCount = (frameCount + 1) % 60;
        renderer().apply(lightFeedStyle(in));
    }

    for (Shape* shape : objlist)
        shape->draw(in);
}

void lineSegment(float x1, float y1, float z1, float x2, float y2, float z2)
{
    Vertex ends[2];
    ends[0].position[0] = x1;
    ends[0].position[1] = y1;
    ends[0].position[2] = z1;
    ends[1].position[0] = x2;
    ends[1].position[1] = y2;
    ends[1].position[2] = z2;
    // No colour of its own: the colour given last shows.
    renderer().primitive(PrimitiveKind::kLines, ends, 2, PrimitiveParts{});
}
