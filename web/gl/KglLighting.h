#pragma once
// OpenGL 1.x's lighting equation for one light with no spot and no attenuation, in the order
// Mesa's fixed-function vertex program evaluates it: the scene colour (emission plus the
// global ambient times the material's ambient), then the light's ambient, diffuse and specular
// products weighted by (1, max(n.L, 0), n.L > 0 ? max(n.H, 0)^shininess : 0); clamped to [0, 1].
// Vectors are in eye coordinates.

namespace kgl {

struct Material {
    float ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    float diffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f};
    float specular[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float emission[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float shininess = 0.0f;
};

struct Light {
    float ambient[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float diffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float specular[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // In eye coordinates; w = 0 for a light at infinity in direction (x, y, z).
    float position[4] = {0.0f, 0.0f, 1.0f, 0.0f};
};

struct LightModel {
    float ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    bool localViewer = false;
};

// The colour of a vertex at eye position `eye` with eye-space normal `normal` (used as given:
// the caller normalizes it when GL_NORMALIZE is on). lightOn: light 0 is enabled.
void lightVertex(const Material& material, const Light& light, bool lightOn, const LightModel& model,
                 const float eye[3], const float normal[3], float out[4]);

}  // namespace kgl
