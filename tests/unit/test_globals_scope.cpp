// GlobalsScope, which the fixtures hold to leave the program's globals as they found them.

#include <gtest/gtest.h>

#include "GlobalsScope.h"
#include "Korvath.h"
#include "Menu.h"
#include "Modes.h"

namespace {

void idleA() {}
void idleB() {}

// Every global the scope keeps, read or written through one list, so that a global the scope
// forgets shows up as one failed comparison.
struct Snapshot {
    int ints[10];
    float floats[6 + 6 + 3];
    Shape* selection;
    void (*idle)();
    Bezier* curve;
    float sphereX[3];

    static Snapshot take()
    {
        return {{winWidth, winHeight, csType, transType, cullMode, renderMode, isInMove, xbegin,
                 displayOption, World::frameCount},
                {singleRotationAngle, sunRotationAngle, earthRotationAngle, moonRotationAngle,
                 earthOrbitAngle, moonOrbitAngle, myCamera.eye.x, myCamera.aspect, myCamera.nearDist,
                 myCamera.farDist, myCamera.viewAngle, myCamera.ref.z, myLight.intensity, myLight.mc.mat[3],
                 myLight.on ? 1.0f : 0.0f},
                selectObj,
                currentIdleCallback,
                myRBM.rotationCurve,
                {mySolar.sun->mc.mat[3], mySolar.earth->mc.mat[3], mySolar.moon->mc.mat[3]}};
    }
};

void expectSame(const Snapshot& a, const Snapshot& b)
{
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(a.ints[i], b.ints[i]) << "int global " << i;
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(a.floats[i], b.floats[i]) << "float value " << i;
    EXPECT_EQ(a.selection, b.selection);
    EXPECT_EQ(a.idle, b.idle);
    EXPECT_EQ(a.curve, b.curve);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(a.sphereX[i], b.sphereX[i]) << "sphere " << i;
}

class GlobalsScopeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mainMenu(MainEntry::kReset);
        setIdleCallback(idleA);
    }
    void TearDown() override
    {
        setIdleCallback(nullptr);
        mainMenu(MainEntry::kReset);
    }
};

TEST_F(GlobalsScopeTest, PutsBackEveryGlobalItKeeps)
{
    ObjSubMenu(ObjectEntry::kPyramid);
    const Snapshot before = Snapshot::take();
    Bezier otherCurve;
    {
        const GlobalsScope scope;
        for (int* v : {&winWidth, &winHeight, &csType, &transType, &cullMode, &renderMode, &isInMove, &xbegin,
                       &displayOption, &World::frameCount})
            *v += 3;
        for (float* v : {&singleRotationAngle, &sunRotationAngle, &earthRotationAngle, &moonRotationAngle,
                         &earthOrbitAngle, &moonOrbitAngle})
            *v += 7.0f;
        myCamera.translate(1.0f, 0.0f, 0.0f);
        myCamera.aspect = 2.0f;
        myCamera.nearDist = 0.5f;
        myCamera.farDist = 40.0f;
        myCamera.viewAngle = 60.0f;
        myCamera.ref.z = 1.0f;
        myLight.intensity = 0.25f;
        myLight.mc.mat[3] += 1.0f;
        myLight.on = !myLight.on;
        selectObj = &myRBM;
        setIdleCallback(idleB);
        myRBM.setRotationCurve(&otherCurve);
        for (Sphere* s : {mySolar.sun, mySolar.earth, mySolar.moon})
            s->mc.mat[3] += 1.0f;
        // The scope must not look at the values while they are changed.
        ASSERT_NE(Snapshot::take().ints[0], before.ints[0]);
    }
    expectSame(Snapshot::take(), before);
}

// A Reset inside the scope deletes the world's shapes and makes new ones: the selection is then
// the new shape of the same kind, never the deleted one.
TEST_F(GlobalsScopeTest, FindsASelectedShapeAgainAfterAReset)
{
    ObjSubMenu(ObjectEntry::kPyramid);
    {
        const GlobalsScope scope;
        mainMenu(MainEntry::kReset);
        ASSERT_EQ(selectObj, myWorld.searchById(ObjectEntry::kCube));
    }
    EXPECT_EQ(selectObj, myWorld.searchById(ObjectEntry::kPyramid));

    ObjSubMenu(ObjectEntry::kRBM);
    {
        const GlobalsScope scope;
        mainMenu(MainEntry::kReset);
    }
    EXPECT_EQ(selectObj, &myRBM);

    selectObj = nullptr;
    {
        const GlobalsScope scope;
        ObjSubMenu(ObjectEntry::kHouse);
    }
    EXPECT_EQ(selectObj, nullptr);
}

}  // namespace
