#pragma once
// The window system through freeglut: redisplay and idle requests, which wait for freeglut
// (a redisplay for a window, the idle callback for glutInit), and the popup menu tree
// (GLMenuTree). It also hands freeglut's mouse events to the program in the program's own
// button values (Korvath.h). main installs it. The browser build compiles it too, over the
// page's GLUT subset (web/glut), which carries these calls to the page: requestAnimationFrame
// for redisplay and idle, and the menu tree recorded for the page's own menu.

// Makes freeglut the platform the program asks through.
void installGLPlatform();

// freeglut's mouse callback: the event in the program's button values, handed to
// mouseActionFcn (defined in the core, KorvathState.cpp).
void glutMouseAction(int button, int state, int x, int y);
