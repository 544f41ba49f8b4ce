#pragma once
// The part of GLUT the viewer calls, for the browser build: one window (a canvas), its
// callbacks, popup menus recorded as a tree for the page to show, and glutGet. The names live in
// namespace kglut and are brought into the global namespace by using-declarations, so that the
// viewer's sources call them unchanged and they never meet another GLUT's symbols.
//
// To add an entry point: declare it below, add its using-declaration at the end, and define it
// in Glut.cpp (the window-system side, if any, in GlutBrowser.cpp).

#include <GL/gl.h>
#include <GL/glu.h>

// Values as freeglut defines them, so that code comparing with them reads the same.
#define GLUT_RGB 0x0000
#define GLUT_RGBA 0x0000
#define GLUT_SINGLE 0x0000
#define GLUT_DOUBLE 0x0002
#define GLUT_DEPTH 0x0010

#define GLUT_LEFT_BUTTON 0x0000
#define GLUT_MIDDLE_BUTTON 0x0001
#define GLUT_RIGHT_BUTTON 0x0002
#define GLUT_DOWN 0x0000
#define GLUT_UP 0x0001

#define GLUT_MENU_NOT_IN_USE 0x0000
#define GLUT_MENU_IN_USE 0x0001

#define GLUT_HIDDEN 0x0000
#define GLUT_FULLY_RETAINED 0x0001
#define GLUT_PARTIALLY_RETAINED 0x0002
#define GLUT_FULLY_COVERED 0x0003

#define GLUT_WINDOW_X 0x0064
#define GLUT_WINDOW_Y 0x0065
#define GLUT_WINDOW_WIDTH 0x0066
#define GLUT_WINDOW_HEIGHT 0x0067
#define GLUT_WINDOW_BUFFER_SIZE 0x0068
#define GLUT_WINDOW_STENCIL_SIZE 0x0069
#define GLUT_WINDOW_DEPTH_SIZE 0x006A
#define GLUT_WINDOW_RED_SIZE 0x006B
#define GLUT_WINDOW_GREEN_SIZE 0x006C
#define GLUT_WINDOW_BLUE_SIZE 0x006D
#define GLUT_WINDOW_ALPHA_SIZE 0x006E
#define GLUT_WINDOW_DOUBLEBUFFER 0x0073
#define GLUT_SCREEN_WIDTH 0x00C8
#define GLUT_SCREEN_HEIGHT 0x00C9
#define GLUT_INIT_WINDOW_X 0x01F4
#define GLUT_INIT_WINDOW_Y 0x01F5
#define GLUT_INIT_WINDOW_WIDTH 0x01F6
#define GLUT_INIT_WINDOW_HEIGHT 0x01F7
#define GLUT_INIT_DISPLAY_MODE 0x01F8
#define GLUT_ELAPSED_TIME 0x02BC
#define GLUT_INIT_STATE 0x007C

namespace kglut {

// Start-up and the window.
void glutInit(int* argc, char** argv);
void glutInitDisplayMode(unsigned int mode);
void glutInitWindowSize(int width, int height);
void glutInitWindowPosition(int x, int y);
int glutCreateWindow(const char* title);
int glutGetWindow();
void glutSetWindowTitle(const char* title);
void glutMainLoop();
int glutGet(unsigned int what);
void glutReshapeWindow(int width, int height);

// Callbacks.
void glutDisplayFunc(void (*callback)());
void glutReshapeFunc(void (*callback)(int width, int height));
void glutMouseFunc(void (*callback)(int button, int state, int x, int y));
void glutMotionFunc(void (*callback)(int x, int y));
void glutIdleFunc(void (*callback)());
void glutMenuStatusFunc(void (*callback)(int status, int x, int y));
void glutWindowStatusFunc(void (*callback)(int state));

// Drawing requests.
void glutPostRedisplay();
void glutSwapBuffers();

// Popup menus.
int glutCreateMenu(void (*callback)(int value));
int glutGetMenu();
void glutSetMenu(int menu);
void glutAddMenuEntry(const char* label, int value);
void glutAddSubMenu(const char* label, int submenu);
void glutAttachMenu(int button);
void glutDetachMenu(int button);

}  // namespace kglut

using kglut::glutAddMenuEntry;
using kglut::glutAddSubMenu;
using kglut::glutAttachMenu;
using kglut::glutCreateMenu;
using kglut::glutCreateWindow;
using kglut::glutDetachMenu;
using kglut::glutDisplayFunc;
using kglut::glutGet;
using kglut::glutGetMenu;
using kglut::glutGetWindow;
using kglut::glutIdleFunc;
using kglut::glutInit;
using kglut::glutInitDisplayMode;
using kglut::glutInitWindowPosition;
using kglut::glutInitWindowSize;
using kglut::glutMainLoop;
using kglut::glutMenuStatusFunc;
using kglut::glutMotionFunc;
using kglut::glutMouseFunc;
using kglut::glutPostRedisplay;
using kglut::glutReshapeFunc;
using kglut::glutReshapeWindow;
using kglut::glutSetMenu;
using kglut::glutSetWindowTitle;
using kglut::glutSwapBuffers;
using kglut::glutWindowStatusFunc;
