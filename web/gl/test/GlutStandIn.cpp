// The window the tests draw in is always there, and shows nothing: the tests read each frame
// back before any swap. Redisplay and idle requests go through the program's platform, of which
// the tests install none.

#include "GL/freeglut.h"

namespace kgltest {
void glutSwapBuffers() {}
}  // namespace kgltest
