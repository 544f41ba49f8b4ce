#pragma once
// OpenGL lighting parameters in one place: light 0 fed from the scene's light, the fixed
// set-up behind "GLSL Phong shading", and materials made from a colour. Parameters only:
// which lighting switches are on is GLRenderer::apply's business, and only it and the
// renderer's primitive colours call these.

// Light 0 for the OpenGL flat and smooth shading: a positional light at position (taken
// through the current model-view, so call it with the camera's view loaded), ambient 0.2,
// diffuse and specular as bright as intensity, and GL's default ambient of the light model,
// which "GLSL Phong shading" raises.
void feedLightZero(const float position[3], float intensity);

// The fixed-function set-up behind "GLSL Phong shading", issued once, so the light's
// position is taken through the model-view matrix current right now.
void setUpFixedLighting(const float position[3]);

// A lit material of one colour on both sides: ambient 0.2 x rgb, diffuse rgb, no specular,
// and the given shininess.
void setMaterialFromColor(const float* rgb, float shininess);
