#pragma once
// Pieces of OpenGL state that several drawing routines set the same way.

// Whether a 3-D frame's solids are drawn with the depth test: under OpenGL
// culling with the depth buffer, and in texture mode, where every model hides
// its own back faces whatever the culling. The axes and the light marker then
// take part in it too, so that nearer things hide farther ones.
bool depthTested(int renderMode, int cullMode);

// The axes, the light marker and the 2-D views show their own colours: no
// lighting and no texture, whatever a shading command switched on for the
// shapes. The depth test is left as the caller set it.
void usePlainColors();

// Switches the depth test on or off.
void setDepthTest(bool on);

// A lit material of one colour on both sides: ambient 0.2 x rgb, diffuse rgb,
// no specular, and the given shininess.
void setMaterialFromColor(const float* rgb, float shininess);
