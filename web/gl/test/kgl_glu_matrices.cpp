// GLU's matrices, and the GL layer's sequences of matrix calls, read back with glGetFloatv from
// the real OpenGL and GLU (Mesa) and from the subset: equal to the bit.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "GL/glu.h"
#include "KglContext.h"
#include "RealGl.h"

namespace {

using realgl::Step;

// The same steps through the subset.
void runSubset(const Step* steps, int count, float modelview[16], float projection[16])
{
    // Gives the subset the same fresh start as realgl::run gives Mesa; otherwise the last case's
    // matrices would carry over.
    kgl::resetContext();
#include "RunMatrixSteps.inc"
}

// One real context serves the whole suite. The result of starting it is kept in statics, so that
// the test can assert it and print the reason; the tear-down calls stop() even when the start
// failed.
class GluMatrices : public ::testing::Test {
protected:
    static void SetUpTestSuite() { started = realgl::start(&error); }
    static void TearDownTestSuite() { realgl::stop(); }
    static bool started;
    static std::string error;
};
bool GluMatrices::started = false;
std::string GluMatrices::error;

// The arguments fill a[] from the front in GLU's order; the elements left out, and all of m, are
// zero.
Step perspective(double fovy, double aspect, double zNear, double zFar)
{
    return {Step::Perspective, {fovy, aspect, zNear, zFar}, {}};
}
Step lookAt(double ex, double ey, double ez, double cx, double cy, double cz, double ux, double uy, double uz)
{
    return {Step::LookAt, {ex, ey, ez, cx, cy, cz, ux, uy, uz}, {}};
}
Step ortho2D(double l, double r, double b, double t) { return {Step::Ortho2D, {l, r, b, t}, {}}; }
Step scale(double s) { return {Step::Scale, {s, s, s}, {}}; }
// Taking the array by reference makes the compiler insist on 16 elements, where a pointer would
// accept any length.
Step mult(const float (&m)[16])
{
    Step s{Step::Mult, {}, {}};
    std::memcpy(s.m, m, sizeof s.m);
    return s;
}
// These steps carry no numbers, so one constant of each kind serves all the cases.
const Step kProjection{Step::Projection, {}, {}};
const Step kModelview{Step::Modelview, {}, {}};
const Step kPush{Step::Push, {}, {}};
const Step kPop{Step::Pop, {}, {}};

TEST_F(GluMatrices, EqualMesaToTheBit)
{
    // realgl::run needs a current context, so the test ends here without one.
    ASSERT_TRUE(started) << error;
    // A model matrix with a rotation, a translation and a last row of (0, 0, 0, 1), as the
    // shapes hand them over; and the identity, which GL skips.
    const float model[16] = {0.8f, 0.6f, 0.0f, 0.0f, -0.6f, 0.8f,   0.0f,  0.0f,
                             0.0f, 0.0f, 1.0f, 0.0f, 1.5f,  -2.25f, 0.75f, 1.0f};
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // Cases that name no matrix mode work on the model-view matrix. In the whole-camera case the
    // pop discards the first group, so the 0.01 scale must leave no trace: the model-view matrix
    // read back is look-at x model x scale 1.5.
    const Case cases[] = {
        {"the camera's perspective", {kProjection, perspective(40, 1, 1, 25)}},
        {"a wide window's perspective", {kProjection, perspective(40, 1.6, 1, 25)}},
        {"a narrow one's", {kProjection, perspective(55.5, 0.3333, 0.5, 100)}},
        {"the camera's look-at", {lookAt(5, 5, 10, 0, 0, 0, 0, 0, 1)}},
        {"a look-at off the axes", {lookAt(-3.7, 2.2, 8.9, 0.4, -0.1, 0.3, 0.1, 0.2, 0.97)}},
        {"the 2-D view", {kProjection, ortho2D(0, 800, 0, 800)}},
        {"a centred 2-D view", {kProjection, ortho2D(-400, 400, -300, 300)}},
        {"the whole camera, a model and its scale",
         {kProjection, perspective(40, 1, 1, 25), kModelview, lookAt(5, 5, 10, 0, 0, 0, 0, 0, 1), kPush,
          mult(model), scale(0.01), mult(model), kPop, kPush, mult(model), scale(1.5)}},
        {"an identity multiplied in, then the 2-D view",
         {kProjection, mult(identity), ortho2D(0, 640, 0, 480)}},
        {"a general matrix, then the 2-D view", {kProjection, mult(model), ortho2D(0, 640, 0, 480)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float realMv[16], realP[16], subsetMv[16], subsetP[16];
        realgl::run(c.steps.data(), static_cast<int>(c.steps.size()), realMv, realP);
        runSubset(c.steps.data(), static_cast<int>(c.steps.size()), subsetMv, subsetP);
        for (int i = 0; i < 16; ++i) {
            // Compared as bit patterns, since float equality would pass 0.0 against -0.0
            // (0x00000000 and 0x80000000) and fail two identical NaNs.
            std::uint32_t a, b, p, q;
            std::memcpy(&a, &realMv[i], 4);
            std::memcpy(&b, &subsetMv[i], 4);
            std::memcpy(&p, &realP[i], 4);
            std::memcpy(&q, &subsetP[i], 4);
            // Elements run column by column, so 12 to 14 are the model-view translation. Two
            // floats one bit apart can print alike in this message; the integers that EXPECT_EQ
            // prints still differ.
            EXPECT_EQ(a, b) << "model-view element " << i << ": " << realMv[i] << " and " << subsetMv[i];
            EXPECT_EQ(p, q) << "projection element " << i << ": " << realP[i] << " and " << subsetP[i];
        }
    }
}

}  // namespace
