#include "Surface.h"

#include "FrameInputs.h"
#include "Renderer.h"

Surface::Surface() : rows(0), cols(0) { reset(); }

Surface::~Surface() = default;

void Surface::reset()
{
    rows = 0;
    cols = 0;
    frontReversed = false;
}

void Surface::draw() { draw(currentFrameInputs()); }

void Surface::draw(const FrameInputs& in) { renderer().surface(*this, in); }

void Surface::drawSurface() const { renderer().surfaceGrid(*this, currentFrameInputs()); }
