#pragma once
// The popup menu tree and its commands, the drag steps of the left button and
// the idle-time animations with their accumulated angles (degrees).

// Accumulated animation angles, kept in [0, 360); only Reset sets them back to 0.
extern float singleRotationAngle;
extern float sunRotationAngle;
extern float earthRotationAngle;
extern float moonRotationAngle;
extern float earthOrbitAngle;
extern float moonOrbitAngle;

// Builds the tree; the main menu is created last and is then current. Called right after the
// program's window is made, before any event is handled. The platform builds it
// (Platform::buildMenu): freeglut's menus natively, the page's menu in the browser.
void menu();

void mainMenu(int v);
void ObjSubMenu(int v);
void MCSTransMenu(int v);
void WCSTransMenu(int v);
void VCSTransMenu(int v);
void cullMenu(int v);
void lightMenu(int v);
void shadeMenu(int v);
void animateMenu(int v);
void curveSurfaceMenu(int v);

// +1 when the pointer is left of the press point, -1 otherwise.
float dragDirection(int x);
void MCSTransform(int x);
void WCSTransform(int x);
void VCSTransform(int x);
void lightTransform(int x);

// Idle callbacks: one step of each animation.
void move();
void solar();
void solar2();
