#pragma once
// The program's globals a test may change, saved when a GlobalsScope is made and put back when
// it ends: the window size, the modes, the drag state, the selection, the camera and the light,
// the animation's angles and spheres, the idle callback, the surface's curve and the frame count
// of the light's report. A fixture holds one as a member, so every test ends with the globals
// as it found them, whatever it changed and however it ended. The scene's objects themselves
// (the world's shapes, the curve's points, the surface's grid) are not copied: fixtures that
// change them start from a Reset or a fresh object, as the program does.

#include "Korvath.h"
#include "Menu.h"
#include "Modes.h"
#include "Sphere.h"
#include "World.h"

class GlobalsScope {
public:
    GlobalsScope()
        : winWidth_(winWidth), winHeight_(winHeight), csType_(csType), transType_(transType),
          cullMode_(cullMode), renderMode_(renderMode), isInMove_(isInMove), xbegin_(xbegin),
          displayOption_(displayOption), selectObj_(selectObj), selectedWorldId_(worldIdOf(selectObj)),
          camera_(myCamera),
          light_(myLight), angles_{singleRotationAngle, sunRotationAngle, earthRotationAngle,
                                   moonRotationAngle,   earthOrbitAngle,  moonOrbitAngle},
          spheres_{mySolar.sun->mc, mySolar.earth->mc, mySolar.moon->mc}, idle_(currentIdleCallback),
          rotationCurve_(myRBM.rotationCurve), frameCount_(World::frameCount)
    {}

    ~GlobalsScope()
    {
        winWidth = winWidth_;
        winHeight = winHeight_;
        csType = csType_;
        transType = transType_;
        cullMode = cullMode_;
        renderMode = renderMode_;
        isInMove = isInMove_;
        xbegin = xbegin_;
        displayOption = displayOption_;
        // A Reset replaces the world's shapes, so a selected one is found again by its id.
        selectObj = selectedWorldId_ != 0 ? myWorld.searchById(selectedWorldId_) : selectObj_;
        myCamera = camera_;
        myLight = light_;
        float* const angles[6] = {&singleRotationAngle, &sunRotationAngle, &earthRotationAngle,
                                  &moonRotationAngle,   &earthOrbitAngle,  &moonOrbitAngle};
        for (int i = 0; i < 6; ++i)
            *angles[i] = angles_[i];
        mySolar.sun->mc = spheres_[0];
        mySolar.earth->mc = spheres_[1];
        mySolar.moon->mc = spheres_[2];
        // Only a changed callback goes back through the window system.
        if (currentIdleCallback != idle_)
            setIdleCallback(idle_);
        myRBM.setRotationCurve(rotationCurve_);
        World::frameCount = frameCount_;
    }

    GlobalsScope(const GlobalsScope&) = delete;
    GlobalsScope& operator=(const GlobalsScope&) = delete;

private:
    // The id of shape among the world's top-level shapes, 0 when it is none of them; shape is
    // compared, never read, as it may be gone.
    static int worldIdOf(const Shape* shape)
    {
        if (shape == nullptr)
            return 0;
        for (const int id : {ObjectEntry::kCube, ObjectEntry::kPyramid, ObjectEntry::kHouse})
            if (myWorld.searchById(id) == shape)
                return id;
        return 0;
    }

    int winWidth_, winHeight_;
    int csType_, transType_;
    int cullMode_, renderMode_;
    int isInMove_, xbegin_;
    int displayOption_;
    Shape* selectObj_;
    int selectedWorldId_;
    Camera camera_;
    Light light_;
    float angles_[6];
    Matrix spheres_[3];
    void (*idle_)();
    Bezier* rotationCurve_;
    int frameCount_;
};
