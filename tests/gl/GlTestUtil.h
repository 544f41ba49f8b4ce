#pragma once
// Checks the GL tests share: where a world point lands in the window, GL matrices and the
// model-view stack read back for comparison, and the primitives GL would draw, captured in
// feedback mode. Like GlTestEnv.h, this header includes no GL header (GLEW's must come first
// where a test uses it), so GL enums and integers appear here as unsigned and int.
// Window coordinates have their origin at the bottom left, as glReadPixels has it.

#include <array>
#include <functional>
#include <vector>

// ---- Projection ---------------------------------------------------------------

// Window x and y of a point, and its depth (0 at the near plane, 1 at the far one).
struct WindowPoint {
    double x, y, z;
};

// A world point through the current model-view, projection and viewport, as gluProject
// gives it. Fails the test where gluProject cannot project the point.
WindowPoint project(double x, double y, double z);

// ---- Matrices and the model-view stack ----------------------------------------

// A GL matrix, column-major as GL stores it.
using Mat4 = std::array<float, 16>;

// The matrix GL holds for which (GL_MODELVIEW_MATRIX or GL_PROJECTION_MATRIX).
Mat4 readMatrix(unsigned which);
// One integer of GL state, as glGetIntegerv reports it.
int readInt(unsigned which);
// Every element within tol of the expected one; a failure names the element.
void expectMatrixNear(const Mat4& actual, const Mat4& expected, float tol);

// Identity projection and model-view matrices, the model-view matrix current.
void loadIdentityMatrices();

// ---- Start state ----------------------------------------------------------------

// The GL state the program's drawing changes, as a new context has it: lighting, light 0,
// normalising, colour material, texturing, culling and the depth test off, polygons filled on
// both sides, smooth shading, back faces chosen for culling.
void resetDrawingState();

// The drawing settings the program starts with: wireframe, no culling, the start camera and a
// new light (off, at (2, 2, 3)).
void resetViewSettings();

// The model-view stack before a draw: its depth and the matrix on top.
struct StackState {
    int depth;
    Mat4 modelview;
};

StackState stackState();
// The draw left the model-view stack as it found it: the same depth, the same matrix to
// the last bit.
void expectSameStack(const StackState& before);

// GL's front and back polygon modes are front and back.
void expectPolygonModes(int front, int back);

// ---- Feedback -----------------------------------------------------------------

// A vertex as feedback mode reports it.
struct FbVertex {
    float pos[4];  // window x, y, depth, and w with GL_4D_COLOR_TEXTURE
    float color[4];
    float tex[4];  // with GL_3D_COLOR_TEXTURE and GL_4D_COLOR_TEXTURE
};

// One primitive of the feedback buffer.
struct FbPrimitive {
    enum Kind { Polygon, Line, Point };

    unsigned token;  // GL_POLYGON_TOKEN, GL_LINE_TOKEN, GL_LINE_RESET_TOKEN, GL_POINT_TOKEN, ...
    std::vector<FbVertex> vertices;

    // Line for either line token; Point for a point, bitmap or pixel rectangle.
    Kind kind() const;
};

// Runs draw in feedback mode and splits what GL reports into primitives. type is
// GL_3D_COLOR, GL_3D_COLOR_TEXTURE or GL_4D_COLOR_TEXTURE (RGBA mode). Fails the test when
// the buffer overflows or holds a token it does not know.
std::vector<FbPrimitive> feedback(unsigned type, const std::function<void()>& draw);

// Feedback colours are the floats GL was given: red, green and blue each within
// kFeedbackColorTol.
constexpr float kFeedbackColorTol = 1e-3f;
bool sameColor(const float* rgb, float r, float g, float b);
bool sameColor(const float* rgb, const float* other);
