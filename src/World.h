#pragma once
// The main scene: owns a cube (id 1), a pyramid (id 2, at x = -3) and a house
// (id 3, at x = 3), draws them with the world axes and the light's marker, and
// feeds the scene's light to OpenGL light 0 in the OpenGL shading modes (through
// the renderer, as the light feed of the style table). The light is not owned.
// Pointers from searchById stay valid until the next reset().

#include <list>

class Shape;
class Light;
struct FrameInputs;

class World {
public:
    std::list<Shape*> objlist;
    Light* light;

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    void reset();
    void draw();
    void draw(const FrameInputs& in);
    Shape* searchById(int id) const;
    void setLight(Light* l) { light = l; }
    Light* getLight() const { return light; }

    // Passes through the light set-up so far; paces the console report.
    static int frameCount;
    // Whether the light's position is reported on the console at all; the
    // gallery, which nobody watches frame by frame, turns it off.
    static bool reportsLight;

private:
    void populate();
    void clear();
};

// One line from the first point to the second, in the colour given last, through the renderer.
void lineSegment(float x1, float y1, float z1, float x2, float y2, float z2);
