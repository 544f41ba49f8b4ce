#pragma once
// OpenGL lighting set-up in one place: light 0 fed from the scene's light, the
// fixed set-up behind "GLSL Phong shading", and materials made from a colour.
// Parameters only: which lighting switches are on is GLState's business.

class Light;

// Light 0 for the OpenGL flat and smooth shading: a positional light at the
// light's place (taken through the current model-view, so call it with the
// camera's view loaded), ambient 0.2, diffuse and specular as bright as the
// intensity, and GL's default ambient of the light model, which "GLSL Phong
// shading" raises.
void feedLightZero(const Light& light);

// The fixed-function set-up behind "GLSL Phong shading", issued once, so the
// light position is taken through the model-view matrix current right now.
void setUpFixedLighting(const Light& light);

// A lit material of one colour on both sides: ambient 0.2 x rgb, diffuse rgb,
// no specular, and the given shininess.
void setMaterialFromColor(const float* rgb, float shininess);
