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

void Light::feedLight0() const
{
    // Only the feed: every switch is kept.
    DrawStyle feed;
    feed.lightFeed = DrawStyle::LightFeed::kSceneLight;
    feed.lightPosition[0] = mc.mat[3];
    feed.lightPosition[1] = mc.mat[7];
    feed.lightPosition[2] = mc.mat[11];
    feed.lightIntensity = intensity;
    renderer().apply(feed);
}

void Light::draw() { draw(currentFrameInputs()); }

void Light::draw(const FrameInputs& in)
{
    if (!on)
        return;
    // A plain grey ball as bright as the light, under the solids' depth rule.
    Renderer& r = renderer();
    const StyleScope scope(r, styleFor(DrawKind::kMarker, in));
    r.pushMatrix();
    ctmMultiply();
    const float grey[3] = {intensity, intensity, intensity};
    r.sphere(size, 10, 10, SphereForm::kSolid, grey, -1);
    r.popMatrix();
}
