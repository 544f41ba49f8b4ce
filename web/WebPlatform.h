#pragma once
// The window system of the web page: the browser's GLUT subset (web/glut) asks the page for
// frames (a redisplay, the idle callback at animation frames) and records the popup menu tree,
// which the page shows as its own HTML menu. WebMain installs it before the menu is built.

// Makes the page the platform the program asks through.
void installWebPlatform();

// The subset's mouse callback: the page's event in the program's button values, handed to
// mouseActionFcn (defined in the core, KorvathState.cpp).
void webMouseAction(int button, int state, int x, int y);
