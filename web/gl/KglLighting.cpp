/*
 * Computes one vertex's colour on the CPU, reading nothing but its arguments. The sum starts with
 * the terms that need no light and gains the light's products only when it is on. Clamping comes
 * last, so partial sums may pass 1.
 */
#include "KglLighting.h"

#include <algorithm>
#include <cmath>

namespace kgl {

namespace {
float dot3(const float* a, const float* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Scales v to unit length by the reciprocal square root, as the vertex program does.
void normalize3(float* v)
{
    const float d = dot3(v, v);
    // A zero vector stays zero: a light exactly at the vertex then gives nl = 0, hence no diffuse
    // or specular part, instead of NaN.
    if (d == 0.0f)
        return;
    const float r = 1.0f / std::sqrt(d);
    for (int i = 0; i < 3; ++i)
        v[i] *= r;
}

float clamp01(float x) { return std::min(std::max(x, 0.0f), 1.0f); }
}  // namespace

void lightVertex(const Material& material, const Light& light, bool lightOn, const LightModel& model,
                 const float eye[3], const float normal[3], float out[4])
{
    float c[3];
    for (int i = 0; i < 3; ++i)
        c[i] = material.emission[i] + model.ambient[i] * material.ambient[i];

    if (lightOn) {
        // The direction to the light.
        float vp[3];
        if (light.position[3] != 0.0f) {
            for (int i = 0; i < 3; ++i)
                vp[i] = light.position[i] - eye[i];
        } else {
            for (int i = 0; i < 3; ++i)
                vp[i] = light.position[i];
        }
        normalize3(vp);

        // The half vector towards the viewer: the eye at the origin, or infinitely far along +z.
        float half[3];
        if (model.localViewer) {
            float toEye[3] = {eye[0], eye[1], eye[2]};
            normalize3(toEye);
            // toEye runs from the eye at the origin to the vertex, so subtracting it adds the
            // direction towards the viewer.
            for (int i = 0; i < 3; ++i)
                half[i] = vp[i] - toEye[i];
        } else {
            half[0] = vp[0];
            half[1] = vp[1];
            half[2] = vp[2] + 1.0f;
        }
        normalize3(half);

        const float nl = dot3(normal, vp);
        const float nh = dot3(normal, half);
        const float diffuseWeight = std::max(nl, 0.0f);
        // The test on nl is needed besides the max: with shininess 0, pow(0, 0) is 1, which would
        // light faces turned away.
        const float specularWeight = nl > 0.0f ? std::pow(std::max(nh, 0.0f), material.shininess) : 0.0f;
        for (int i = 0; i < 3; ++i) {
            c[i] += light.ambient[i] * material.ambient[i];
            c[i] += diffuseWeight * (light.diffuse[i] * material.diffuse[i]);
            c[i] += specularWeight * (light.specular[i] * material.specular[i]);
        }
    }
    for (int i = 0; i < 3; ++i)
        out[i] = clamp01(c[i]);
    out[3] = clamp01(material.diffuse[3]);
}

}  // namespace kgl
