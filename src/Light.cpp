#include "Light.h"

#include "FrameInputs.h"
#include "Renderer.h"

Light::Light() : intensity(1.0f), reflectance(0.5f), on(false), size(0.2f)
{
    mc.mat[3] = 2.0f;
    mc.mat[7] = 2.0f;
    mc.mat[11] = 3.0f;
}

Light::~Light() = default;

void Light::Reset()
{
    // Reset puts the light at z = 2, one lower than where it starts; a
    // rotation it has received stays in the orientation part.
    mc.mat[3] = 2.0f;
    mc.mat[7] = 2.0f;
    mc.mat[11] = 2.0f;
    intensity = 1.0f;
    reflectance = 0.5f;
    on = false;
    size = 0.2f;
}

void Light::LightReset() { Reset(); }

void Light::Increment(float d)
{
    intensity = intensity + d;
    if (intensity < 0.0f)
        intensity = 0.0f;
    if (intensity > 2.0f)
        intensity = 2.0f;
}

void Light::feedLight0() const { renderer().feedLight0(*this); }

void Light::draw() { draw(currentFrameInputs()); }

void Light::draw(const FrameInputs& /*in*/)
{
    if (!on)
        return;
    renderer().lightMarker(*this);
}
