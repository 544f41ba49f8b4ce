// The world's population and ownership: which shapes it creates and where it
// places them, how they are found by id, and that reset and destruction free
// what the world created. Local worlds are used, never the global one.

#include "World.h"

#include "Cube.h"
#include "House.h"
#include "Light.h"
#include "Pyramid.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <vector>

// Every allocation of the test process is counted, so that a world that
// leaks or frees too much shows up even without a leak checker.
namespace {
long liveAllocations = 0;
}  // namespace

void* operator new(std::size_t n)
{
    void* p = std::malloc(n == 0 ? 1 : n);
    if (p == nullptr)
        throw std::bad_alloc();
    ++liveAllocations;
    return p;
}

void operator delete(void* p) noexcept
{
    if (p == nullptr)
        return;
    --liveAllocations;
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

// The translation part of a shape's matrix, and whether the rest is the identity.
struct Placement {
    float x, y, z;
    bool unturned;
};

Placement placementOf(const Shape& s)
{
    const float* m = s.mc.mat;
    bool unturned = true;
    for (int e = 0; e < 16; ++e)
        if (e != 3 && e != 7 && e != 11)
            unturned = unturned && m[e] == ((e % 5 == 0) ? 1.0f : 0.0f);
    return {m[3], m[7], m[11], unturned};
}

void expectInitialPopulation(const World& w)
{
    ASSERT_EQ(w.objlist.size(), 3u);
    std::vector<Shape*> shapes(w.objlist.begin(), w.objlist.end());

    struct Expected {
        const char* name;
        int id;
        float x;
    };
    const Expected expected[] = {{"cube", 1, 0.0f}, {"pyramid", 2, -3.0f}, {"house", 3, 3.0f}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].name);
        const Shape& s = *shapes[i];
        EXPECT_EQ(s.getId(), expected[i].id);
        const Placement p = placementOf(s);
        EXPECT_EQ(p.x, expected[i].x);
        EXPECT_EQ(p.y, 0.0f);
        EXPECT_EQ(p.z, 0.0f);
        EXPECT_TRUE(p.unturned);
        EXPECT_FLOAT_EQ(s.s, 0.8f);
        EXPECT_EQ(s.pmc, nullptr);
    }
    EXPECT_NE(dynamic_cast<Cube*>(shapes[0]), nullptr);
    EXPECT_NE(dynamic_cast<Pyramid*>(shapes[1]), nullptr);
    const House* house = dynamic_cast<House*>(shapes[2]);
    ASSERT_NE(house, nullptr);
    EXPECT_EQ(house->cube->pmc, &house->mc);
    EXPECT_EQ(house->pyramid->pmc, &house->mc);
}

TEST(World, NewWorldHoldsCubePyramidAndHouseInOrder)
{
    World w;
    expectInitialPopulation(w);
    EXPECT_EQ(w.getLight(), nullptr);
}

TEST(World, SearchByIdFindsTheFirstMatchInListOrder)
{
    World w;
    std::vector<Shape*> shapes(w.objlist.begin(), w.objlist.end());
    struct Case {
        int id;
        Shape* expected;
    };
    const Case cases[] = {{1, shapes[0]}, {2, shapes[1]}, {3, shapes[2]},
                          {0, nullptr},   {4, nullptr},   {-1, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(w.searchById(c.id), c.expected);
    }

    // Two shapes with one id: the earlier in the list wins.
    shapes[2]->setId(2);
    EXPECT_EQ(w.searchById(2), shapes[1]);
    EXPECT_EQ(w.searchById(3), nullptr);
}

TEST(World, ResetBringsFreshShapesAndKeepsTheLight)
{
    World w;
    Light light;
    w.setLight(&light);
    for (Shape* s : w.objlist) {
        s->translate(1, 2, 3);
        s->rotate(0, 1, 0, 40);
        s->scaleChange(0.5f);
    }
    w.searchById(1)->setId(7);
    House* oldHouse = dynamic_cast<House*>(w.searchById(3));
    ASSERT_NE(oldHouse, nullptr);
    oldHouse->cube->translate(0, 0, 5);

    w.reset();

    expectInitialPopulation(w);
    EXPECT_EQ(w.getLight(), &light);
    // The new house's body is back at the house's origin.
    const House* house = dynamic_cast<House*>(w.searchById(3));
    ASSERT_NE(house, nullptr);
    EXPECT_TRUE(placementOf(*house->cube).unturned);
    EXPECT_EQ(placementOf(*house->cube).z, 0.0f);
    EXPECT_EQ(placementOf(*house->pyramid).z, 2.0f);
}

// The world owns its shapes and the house its parts: after a reset the same
// number of allocations is live as before, and destroying the world frees them all.
TEST(World, ResetAndDestructionFreeEverythingTheWorldMade)
{
    const long before = liveAllocations;
    World* w = new World;
    const long populated = liveAllocations;
    w->reset();
    const long afterReset = liveAllocations;
    w->reset();
    const long afterSecondReset = liveAllocations;
    delete w;
    const long after = liveAllocations;

    // The shapes, the house's two parts and the list's nodes.
    EXPECT_GE(populated - before, 5);
    EXPECT_EQ(afterReset, populated);
    EXPECT_EQ(afterSecondReset, populated);
    EXPECT_EQ(after, before);
}

TEST(World, LightIsAttachedNotOwned)
{
    Light* light = new Light;
    const long withLight = liveAllocations;
    {
        World w;
        w.setLight(light);
        EXPECT_EQ(w.getLight(), light);
    }
    // The world freed only its own shapes; the light is still ours.
    EXPECT_EQ(liveAllocations, withLight);
    delete light;
}

}  // namespace
