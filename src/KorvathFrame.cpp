#include <string>

#include "DataPath.h"
#include "FrameInputs.h"
#include "Korvath.h"
#include "Renderer.h"
#include "Sphere.h"

// The frame and the scene's set-up, put together from the drawings: what a frame shows is
// decided here, in the core, and drawn through the renderer, so none of this calls OpenGL.

void setUpScene()
{
    useStateInputs();
    selectObj = myWorld.searchById(ObjectEntry::kCube);
    myWorld.setLight(&myLight);

    pix[0].makeCheckerboard();
    pix[0].setTexture(0);
    // Each image is uploaded before the next file is read. An image missing
    // from the working folder, or unusable there (unreadable, broken or cut
    // short), is taken from the installed data folder, if usable there; one
    // usable nowhere is reported for each place and leaves its image empty, or
    // black where a file cut short lacks its pixels.
    const std::string installedDir = installedDataDir();
    for (int i = 1; i < kTextureCount; ++i) {
        readDataImage(pix[i], kTexturePaths[i], installedDir);
        pix[i].setTexture(static_cast<unsigned int>(i));
    }

    mySolar.sun->setTextureID(2);
    mySolar.earth->setTextureID(3);
    mySolar.moon->setTextureID(4);

    myRBM.setRotationCurve(&myBezier);
}

void drawWCSAxes() { drawWCSAxes(currentFrameInputs()); }

void drawWCSAxes(const FrameInputs& in)
{
    Renderer& r = renderer();
    const StyleScope scope(r, styleFor(DrawKind::kAxes, in));
    // x red, y green, z blue, each from -2 to 4.
    Vertex ends[6];
    int n = 0;
    for (int axis = 0; axis < 3; ++axis)
        for (const float along : {-2.0f, 4.0f}) {
            Vertex& v = ends[n++];
            for (int c = 0; c < 3; ++c) {
                v.position[c] = (c == axis) ? along : 0.0f;
                v.color[c] = (c == axis) ? 1.0f : 0.0f;
            }
        }
    PrimitiveParts parts;
    parts.cornerColors = true;
    r.primitive(PrimitiveKind::kLines, ends, 6, parts);
}

void drawFrame()
{
    // What the drawings read is taken from the program's state once, here.
    const FrameInputs in = currentFrameInputs();
    Renderer& r = renderer();
    r.beginFrame();
    switch (displayOption) {
    case DisplayOption::kWorld:
        myCamera.setProjectionMatrix();
        // The world draws its axes and the light's marker itself; the marker is drawn once more
        // last, so that solids in front of the light hide it.
        myWorld.draw(in);
        myLight.draw(in);
        break;
    case DisplayOption::kSolar:
        myCamera.setProjectionMatrix();
        mySolar.draw(in);
        break;
    case DisplayOption::kControlPoints:
        myBezier.displayCPts(in);
        break;
    case DisplayOption::kCurve:
        myBezier.display(in);
        break;
    case DisplayOption::kSurface:
        myCamera.setProjectionMatrix();
        drawWCSAxes(in);
        // Light 0 follows the scene's light here as in the world's scene.
        r.apply(lightFeedStyle(in));
        myRBM.draw(in);
        myLight.draw(in);
        break;
    default:
        break;
    }
    r.endFrame();
}
