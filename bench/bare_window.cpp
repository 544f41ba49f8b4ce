// The floor for the viewer's start-up: a freeglut program that opens the same window
// (double-buffered RGB with depth, 800 x 800 at (100, 100), the same title), builds the same
// popup menu tree with the same entries, and draws the same first frame in plain OpenGL: the
// axes and the wire-frame cube, pyramid and house through the same camera, under the same GL
// state. It reads no images and holds no scene. So the first frame's one-time costs in the
// driver (llvmpipe compiling the shader variants that lines with and without the depth test
// need) are in both programs, and bench_startup's ratio is what the viewer's own start-up
// adds. bench_startup checks that the two first frames are the same picture.

#include <GL/freeglut.h>
#include <GL/glu.h>

namespace {
void ignore(int) {}

// The models' corners and faces (a face's -1 ends a triangle), as the viewer's Cube and Pyramid
// give them.
// clang-format off
constexpr float kCubeVertex[8][3] = {
    {-1, -1, -1}, {-1,  1, -1}, { 1,  1, -1}, { 1, -1, -1},
    {-1, -1,  1}, {-1,  1,  1}, { 1,  1,  1}, { 1, -1,  1},
};
constexpr int kCubeFace[6][4] = {{0, 1, 2, 3}, {7, 6, 5, 4}, {0, 4, 5, 1},
                                 {3, 2, 6, 7}, {0, 3, 7, 4}, {1, 5, 6, 2}};
constexpr float kPyramidVertex[5][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}, {0, 0, 1}};
constexpr int kPyramidFace[5][4] = {{3, 2, 1, 0}, {0, 1, 4, -1}, {1, 2, 4, -1}, {2, 3, 4, -1}, {3, 0, 4, -1}};
// clang-format on
constexpr float kWhite[3] = {1.0f, 1.0f, 1.0f};
constexpr float kYellow[3] = {1.0f, 1.0f, 0.0f};
// The models' scale at start, and the parts' inside the house.
constexpr float kModelScale = 0.8f;

// The three axes in one set of lines, in plain colours without the depth test, as the frame
// draws them first; the world draws them again, each line on its own.
void axes(bool oneBatch)
{
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    const float ends[3][2][3] = {{{-2, 0, 0}, {4, 0, 0}}, {{0, -2, 0}, {0, 4, 0}}, {{0, 0, -2}, {0, 0, 4}}};
    if (oneBatch)
        glBegin(GL_LINES);
    for (int i = 0; i < 3; ++i) {
        if (!oneBatch)
            glBegin(GL_LINES);
        glColor3f(i == 0 ? 1.0f : 0.0f, i == 1 ? 1.0f : 0.0f, i == 2 ? 1.0f : 0.0f);
        glVertex3fv(ends[i][0]);
        glVertex3fv(ends[i][1]);
        if (!oneBatch)
            glEnd();
    }
    if (oneBatch)
        glEnd();
}

// A model at (x, y, z) and scale s in wire-frame, under the state the viewer's models set and
// put back: polygons as lines, no culling, no depth test, no lighting or texture.
template <int V, int F>
void wireModel(const float (&vertex)[V][3], const int (&face)[F][4], const float* color, float x, float y,
               float z, float s)
{
    glPushMatrix();
    glTranslatef(x, y, z);
    glScalef(s, s, s);
    glEnable(GL_NORMALIZE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glDisable(GL_LIGHTING);
    for (const auto& f : face) {
        glColor3fv(color);
        glBegin(GL_LINE_LOOP);
        for (const int k : f)
            if (k >= 0)
                glVertex3fv(vertex[k]);
        glEnd();
    }
    glDisable(GL_NORMALIZE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
    glDisable(GL_DEPTH_TEST);
    glPopMatrix();
}

void display()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The camera at (5, 5, 10) looking at the origin with z up, 40 degrees, clipping at 1 and 25.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(40.0, 1.0, 1.0, 25.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(5.0, 5.0, 10.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0);

    axes(true);
    axes(false);
    wireModel(kCubeVertex, kCubeFace, kWhite, 0.0f, 0.0f, 0.0f, kModelScale);
    wireModel(kPyramidVertex, kPyramidFace, kYellow, -3.0f, 0.0f, 0.0f, kModelScale);
    // The house: its body, then its roof (the farther part first), in the house's frame.
    glPushMatrix();
    glTranslatef(3.0f, 0.0f, 0.0f);
    glScalef(kModelScale, kModelScale, kModelScale);
    wireModel(kCubeVertex, kCubeFace, kWhite, 0.0f, 0.0f, 0.0f, 1.0f);
    wireModel(kPyramidVertex, kPyramidFace, kYellow, 0.0f, 0.0f, 2.0f, 1.0f);
    glPopMatrix();
    // The light is off at start: no marker; the frame ends without the depth test.
    glDisable(GL_DEPTH_TEST);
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
    glEnable(GL_DEPTH_TEST);
    glutDisplayFunc(display);
    glutAttachMenu(GLUT_RIGHT_BUTTON);
    glutMainLoop();
    return 0;
}
