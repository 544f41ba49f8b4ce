#include "WebPlatform.h"

#include <GL/freeglut.h>

#include "GLMenuTree.h"
#include "Korvath.h"
#include "Platform.h"

// The page's events carry GLUT's button values, which are the program's.
static_assert(kLeftButton == GLUT_LEFT_BUTTON && kPressed == GLUT_DOWN && kReleased == GLUT_UP,
              "the mouse callbacks' button values are GLUT's");

namespace {
class WebPlatform final : public Platform {
public:
    // A redisplay asks the page for a frame once the canvas is there; the idle callback runs
    // at the page's animation frames once GLUT is initialised.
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

    // The subset records the tree; the page builds its menu from it.
    void buildMenu() override { buildMenuTree(); }
};

WebPlatform webPlatform;
}  // namespace

void installWebPlatform() { setPlatform(&webPlatform); }

void webMouseAction(int button, int state, int x, int y)
{
    const int programButton = button == GLUT_LEFT_BUTTON ? kLeftButton : button;
    const int programState = state == GLUT_DOWN ? kPressed : (state == GLUT_UP ? kReleased : state);
    mouseActionFcn(programButton, programState, x, y);
}
