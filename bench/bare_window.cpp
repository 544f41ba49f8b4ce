// The floor for the viewer's start-up: a freeglut program that opens the same window
// (double-buffered RGB with depth, 800 x 800 at (100, 100), the same title) and builds the
// same popup menu tree with the same entries, then draws a cleared frame. It reads no images
// and holds no scene; bench_startup times the viewer against it.

#include <GL/freeglut.h>

namespace {
void ignore(int) {}

void display()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFlush();
    glutSwapBuffers();
}

void addEntries(const char* const* labels, const int* values, int n)
{
    for (int i = 0; i < n; ++i)
        glutAddMenuEntry(labels[i], values[i]);
}

void buildMenus()
{
    struct Sub {
        const char* label;
        const char* entries[9];
        int values[9];
        int n;
    };
    static const Sub subs[] = {
        {"Select Object", {"Cube", "Pyramid", "House", "RBM"}, {1, 2, 3, 4}, 4},
        {"MCS Transformations", {"Rotate x", "Rotate y", "Rotate z", "Scale"}, {1, 2, 3, 4}, 4},
        {"WCS Transformations",
         {"Rotate x", "Rotate y", "Rotate z", "Translate x", "Translate y", "Translate z"},
         {1, 2, 3, 4, 5, 6},
         6},
        {"VCS Transformations",
         {"Rotate x", "Rotate y", "Rotate z", "Translate x", "Translate y", "Translate z", "Clipping Near",
          "Clipping Far"},
         {1, 2, 3, 4, 5, 6, 7, 8},
         8},
        {"Culling", {"No culling", "My back-face", "OpenGL back-face & depth buffer"}, {1, 2, 3}, 3},
        {"Lighting",
         {"Turn on light", "Turn off light", "Change intensity", "Rotate x", "Rotate y", "Rotate z",
          "Translate x", "Translate y", "Translate z"},
         {8, 9, 7, 1, 2, 3, 4, 5, 6},
         9},
        {"Shading",
         {"No shading", "My constant shading", "OpenGL flat shading", "OpenGL smooth shading", "Texture",
          "GLSL Phong shading"},
         {1, 2, 3, 4, 5, 6},
         6},
        {"Animation",
         {"Single object", "Multiple objects", "Simple solar system", "Stop animation"},
         {1, 2, 3, 4},
         4},
        {"Curve & Surface",
         {"Get control points", "Bezier curve", "Bezier curve rotation surface"},
         {1, 2, 3},
         3},
    };
    constexpr int kSubs = static_cast<int>(sizeof subs / sizeof subs[0]);

    int ids[kSubs];
    for (int i = 0; i < kSubs; ++i) {
        ids[i] = glutCreateMenu(ignore);
        addEntries(subs[i].entries, subs[i].values, subs[i].n);
    }
    glutCreateMenu(ignore);
    glutAddMenuEntry("Reset", 1);
    for (int i = 0; i < kSubs; ++i)
        glutAddSubMenu(subs[i].label, ids[i]);
    glutAddMenuEntry("Quit", 2);
}
}  // namespace

int main(int argc, char** argv)
{
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB | GLUT_DEPTH);
    glutInitWindowPosition(100, 100);
    glutInitWindowSize(800, 800);
    glutCreateWindow("Korvath (Dunmere)");
    buildMenus();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glutDisplayFunc(display);
    glutAttachMenu(GLUT_RIGHT_BUTTON);
    glutMainLoop();
    return 0;
}
