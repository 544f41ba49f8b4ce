// The window the tests draw in is always there, and shows nothing: redisplay requests and the
// idle callback are the main loop's business, and the tests take the steps themselves.

#include "GL/freeglut.h"

namespace kgltest {
int glutGet(GLenum query) { return query == GLUT_INIT_STATE ? 1 : 0; }
int glutGetWindow() { return 1; }
void glutPostRedisplay() {}
void glutIdleFunc(void (*)()) {}
void glutSwapBuffers() {}
}  // namespace kgltest
