#pragma once
// The program's spine: the global scene state that commands, drags,
// animations and drawing share, the one-time set-up, the frame, the display
// callback and the mouse callbacks. Everything runs on the one program thread
// inside window-system callbacks, so the globals need no locking. The state and
// the mouse callbacks (KorvathState.cpp) and the frame and the scene's set-up
// (KorvathFrame.cpp) are the core's and call no OpenGL: they draw through the
// renderer and ask the window system through the platform. init, display, reshape
// and windowStatus are the GL layer's (Korvath.cpp), as each says below.

#include "Bezier.h"
#include "Camera.h"
#include "Light.h"
#include "Modes.h"
#include "RBM.h"
#include "RGBpixmap.h"
#include "Solar.h"
#include "World.h"

class Shape;
struct FrameInputs;

// Window size in pixels; also the extent of the 2-D curve view.
extern int winWidth;
extern int winHeight;
// Drag family (DragFamily in Modes.h) and the step within it (DragStep).
extern int csType;
extern int transType;
// CullMode in Modes.h: none, the program's own back-face test, OpenGL culling + depth test.
extern int cullMode;
// RenderMode in Modes.h: wire-frame, own constant shading, OpenGL flat, OpenGL
// smooth, fixed lighting ("GLSL Phong shading"), texture.
extern int renderMode;
extern int isInMove;
extern int xbegin;
// The object MCS/WCS drags and the single-object animation act on; not owned.
extern Shape* selectObj;
// DisplayOption in Modes.h: world, solar system, control points, Bezier curve, surface.
extern int displayOption;

extern World myWorld;
extern Camera myCamera;
extern Light myLight;
constexpr int kTextureCount = 7;
extern RGBpixmap pix[kTextureCount];
extern Solar mySolar;
extern Bezier myBezier;
extern RBM myRBM;

// The images read at start-up as textures 1 to 6; 0 is the checkerboard.
extern const char* const kTexturePaths[kTextureCount];

// The frame's inputs as the globals hold them now.
FrameInputs stateFrameInputs();
// Makes the globals the source of currentFrameInputs() (FrameInputs.h). The program calls it
// at start (setUpScene); so does a test that draws the globals' scene without init().
void useStateInputs();

// The one-time set-up: installs the GL renderer, clears to black with the depth test on,
// then setUpScene(). The platform is installed by whoever starts the program (main, the
// page). Defined in the GL layer (Korvath.cpp).
void init();
// The set-up that needs no OpenGL: the frame's inputs taken from the globals, the cube
// selected, the light attached to the world, the images read and uploaded through the
// renderer (0 the checkerboard, 1 to 6 from kTexturePaths, each uploaded before the next is
// read), the spheres' images and the surface's curve.
void setUpScene();
// The display callback: drawFrame, then the buffers swapped. Defined in the GL layer
// (Korvath.cpp).
void display();
// The frame display() shows, from begin to end of a renderer frame, drawn into the back
// buffer and not swapped, so that it can be read back.
void drawFrame();
// The world's axes: x red, y green, z blue, from -2 to 4.
void drawWCSAxes();
void drawWCSAxes(const FrameInputs& in);
// The reshape callback: the viewport, the window size and the camera's aspect. Defined in
// the GL layer (Korvath.cpp).
void reshape(int w, int h);
// The window status callback: hidden (iconified, unmapped) or wholly covered counts as not
// seen. Defined in the GL layer (Korvath.cpp).
void windowStatus(int state);

// The mouse callbacks take freeglut's values of the left button and its states.
constexpr int kLeftButton = 0;
constexpr int kPressed = 0;
constexpr int kReleased = 1;
void mouseActionFcn(int button, int state, int x, int y);
void mouseMotionFcn(int x, int y);

// Window-system requests, through the platform (Platform.h); safe to make before a
// window exists (the scene logic is also driven without one, e.g. by the unit tests).
void postRedisplay();
void setIdleCallback(void (*callback)());
// The idle callback installed now, or null.
extern void (*currentIdleCallback)();
// Whether the window can be seen. While it cannot, the animation's idle callback is taken off
// the window system, so that the animation keeps no core busy and does not move on; when the
// window shows again, the callback goes back and the animation goes on where it stopped.
void setWindowSeen(bool seen);
