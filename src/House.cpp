/*
 * Draws a house from the cube and pyramid it owns, choosing their order by distance from the eye
 * and placing each through the house's matrix and scale.
 */
#include "House.h"

#include "Cube.h"
#include "FrameInputs.h"
#include "Pyramid.h"
#include "Renderer.h"

House::House() : cube(nullptr), pyramid(nullptr)
{
    cube = new Cube;
    cube->setParentMC(&mc);
    cube->setScale(1.0f);
    pyramid = new Pyramid;
    pyramid->setParentMC(&mc);
    pyramid->setScale(1.0f);
    pyramid->translate(0.0f, 0.0f, 2.0f);
}

House::~House()
{
    delete cube;
    delete pyramid;
}

bool House::bodyIsFarther(const float* eye) const
{
    // Works on local copies, so the parts' own matrices stay unchanged. After the multiplication
    // by the house's matrix, elements 3, 7 and 11 hold the part's translation.
    Matrix wc = cube->getMC();
    wc.matrixPreMultiply(&mc);
    Matrix wp = pyramid->getMC();
    wp.matrixPreMultiply(&mc);
    // Squared distances suffice for ordering; no square root needed.
    const float cx = eye[0] - wc.mat[3], cy = eye[1] - wc.mat[7], cz = eye[2] - wc.mat[11];
    const float px = eye[0] - wp.mat[3], py = eye[1] - wp.mat[7], pz = eye[2] - wp.mat[11];
    const float dc = cx * cx + cy * cy + cz * cz;
    const float dp = px * px + py * py + pz * pz;
    return dc > dp;
}

void House::drawPart(Shape* part, const FrameInputs& in) const
{
    Renderer& r = renderer();
    // Saved and restored around each part, so that the second one does not get the house's matrix
    // and scale twice.
    r.pushMatrix();
    ctmMultiply();
    r.scale(s);
    part->draw(in);
    r.popMatrix();
}

void House::draw() { draw(currentFrameInputs()); }

void House::draw(const FrameInputs& in)
{
    // On a tie the roof goes first.
    if (bodyIsFarther(in.eye)) {
        drawPart(cube, in);
        drawPart(pyramid, in);
    } else {
        drawPart(pyramid, in);
        drawPart(cube, in);
    }
}
