#include "World.h"

#include <GL/gl.h>

#include <cstdio>

#include "Cube.h"
#include "GLState.h"
#include "House.h"
#include "Korvath.h"
#include "Light.h"
#include "Pyramid.h"

int World::frameCount = 0;
bool World::reportsLight = true;

void lineSegment(float x1, float y1, float z1, float x2, float y2, float z2)
{
    glBegin(GL_LINES);
    glVertex3f(x1, y1, z1);
    glVertex3f(x2, y2, z2);
    glEnd();
}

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

void World::draw()
{
    usePlainColors();
    setDepthTest(depthTested(renderMode, cullMode));
    glColor3f(1.0f, 0.0f, 0.0f);
    lineSegment(-2.0f, 0.0f, 0.0f, 4.0f, 0.0f, 0.0f);
    glColor3f(0.0f, 1.0f, 0.0f);
    lineSegment(0.0f, -2.0f, 0.0f, 0.0f, 4.0f, 0.0f);
    glColor3f(0.0f, 0.0f, 1.0f);
    lineSegment(0.0f, 0.0f, -2.0f, 0.0f, 0.0f, 4.0f);

    if (light != nullptr)
        light->draw();

    // OpenGL light 0 follows the scene's light in the OpenGL shading modes.
    // The view is loaded at this point, so the position stays fixed in the world.
    if (myLight.on && (renderMode == RenderMode::kGLFlat || renderMode == RenderMode::kGLSmooth)) {
        const Matrix m = myLight.getMC();
        const GLfloat position[4] = {m.mat[3], m.mat[7], m.mat[11], 1.0f};
        if (reportsLight && frameCount % 60 == 0)
            std::printf("Light position: (%.2f, %.2f, %.2f), Intensity: %.2f\n", position[0], position[1],
                        position[2], myLight.intensity);
        // Wrapping at 60 keeps the same schedule and never overflows.
        frameCount = (frameCount + 1) % 60;
        myLight.feedLight0();
    }

    for (Shape* shape : objlist)
        shape->draw();
}
