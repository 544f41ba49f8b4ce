#pragma once
// Pieces of OpenGL state that several drawing routines set the same way.

// The axes, the light marker and the 2-D views show their own colours: no
// lighting, no texture and no depth test, whatever a shading or culling
// command switched on for the shapes.
void usePlainColors();

// A lit material of one colour on both sides: ambient 0.2 x rgb, diffuse rgb,
// no specular, and the given shininess.
void setMaterialFromColor(const float* rgb, float shininess);
