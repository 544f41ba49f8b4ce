#pragma once
// The OpenGL state that drawings and menu commands switch, in one place. Each
// kind of drawing asks here for its state from the frame's inputs before it
// draws and gives it back afterwards; nothing is assumed from earlier frames.
//
//   models     culling on under OpenGL culling; depth test when depth-tested;
//              GL_NORMALIZE; lines in wire-frame, else filled; GL lighting with
//              light 0 and the faces' own materials when GL lighting is active;
//              texturing off (in texture mode each face switches it on for its
//              image and off again). Afterwards depth test, lighting, light 0
//              and GL_NORMALIZE are off and polygons filled; culling stays as
//              set for the next model.
//   surface    depth test when depth-tested; lit with a cyan material when GL
//              lighting is active, by the fixed set-up (colour material) in
//              "GLSL Phong shading"; back faces as lines. Afterwards the same
//              switches as after a model, and the polygon mode as found.
//   spheres    no lighting; depth test when filled or depth-tested. Every
//              enable switch is put back as found.
//   axes and   no lighting, no texturing (the marker only while the light is
//   marker     on); depth test when depth-tested. The frame ends with the depth
//              test off (endFrame).
//   2-D views  no lighting, texturing or depth test.
//
// The menu commands switch exactly their own enable state here: Reset, a
// culling entry and a shading entry.

struct FrameInputs;
class Light;

void beginModelState(const FrameInputs& in);
void endModelState();

void beginSurfaceState(const FrameInputs& in);
void endSurfaceState();

void beginSphereState(const FrameInputs& in);
void endSphereState();

// The axes show their own colours, under the solids' depth rule.
void beginPlainState(const FrameInputs& in);
// The marker drawn last takes the solids' depth rule; while the light is on, the
// marker itself draws without lighting or texture.
void beginMarkerState(const FrameInputs& in);
// The marker's own drawing: its plain colour, filled on both sides.
void markerDrawState();
// The depth test off, as every frame ends.
void endFrame();

// The 2-D views: the dots and the curve show their own colours, and a later one
// is drawn over an earlier one where they meet, whatever the 3-D modes left on.
void begin2DViewState();

// Reset: culling and the depth test off.
void resetEnableState();
// A culling entry: OpenGL back-face culling with the depth test on, or both off.
void cullingEnableState(int cullMode);
// A shading entry that chose renderMode; "GLSL Phong shading" sets up its fixed
// lighting from the light's place.
void shadingEnableState(int renderMode, const Light& light);
