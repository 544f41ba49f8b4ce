#pragma once
// Matrices from the real OpenGL and GLU (Mesa, in a desktop GL context through EGL), for the
// comparison with the subset's; this header includes no GL header, so that the test's own file
// can include the subset's.

#include <string>

namespace realgl {

// Makes a surfaceless desktop OpenGL context current; false with a reason when it cannot.
bool start(std::string* error);
void stop();

// One step of a matrix sequence, as the GL layer takes them.
struct Step {
    enum Kind { Identity, Perspective, LookAt, Ortho2D, Mult, Scale, Push, Pop, Projection, Modelview } kind;
    double a[9];
    float m[16];
};

// Runs the steps from fresh identity matrices; the model-view and projection matrices after.
void run(const Step* steps, int count, float modelview[16], float projection[16]);

}  // namespace realgl
