#include "GLPlatform.h"

#include <GL/freeglut.h>

#include "GLMenuTree.h"
#include "Korvath.h"
#include "Platform.h"

// The program's button values are freeglut's, so an event passes unchanged and the mouse
// callbacks may also be registered with freeglut directly.
static_assert(kLeftButton == GLUT_LEFT_BUTTON && kPressed == GLUT_DOWN && kReleased == GLUT_UP,
              "the mouse callbacks' button values are freeglut's");

namespace {
class GLPlatform final : public Platform {
public:
    // Requests for the window go to freeglut only once it has one; the scene logic is also
    // driven without one.
    void redisplay() override
    {
        if (glutGet(GLUT_INIT_STATE) != 0 && glutGetWindow() != 0)
            glutPostRedisplay();
    }

    void setIdle(void (*callback)()) override
    {
        if (glutGet(GLUT_INIT_STATE) != 0)
            glutIdleFunc(callback);
    }

    void buildMenu() override { buildMenuTree(); }
};

GLPlatform glPlatform;
}  // namespace

void installGLPlatform() { setPlatform(&glPlatform); }

void glutMouseAction(int button, int state, int x, int y)
{
    const int programButton = button == GLUT_LEFT_BUTTON ? kLeftButton : button;
    const int programState = state == GLUT_DOWN ? kPressed : (state == GLUT_UP ? kReleased : state);
    mouseActionFcn(programButton, programState, x, y);
}
