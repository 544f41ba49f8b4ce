/*
 * Keeps a shape's affine matrix and edits it in place. The order of calls matters: a rotation also
 * swings whatever translation came before it. When a shape is drawn, ctmMultiply passes the
 * matrix, transposed, to the renderer.
 */
#include "Shape.h"

#include "Renderer.h"

Shape::Shape() : pmc(nullptr), s(0.8f), id(0)
{
    mc.loadIdentity();
    reset();
}

Shape::~Shape() = default;

void Shape::reset()
{
    mc.loadIdentity();
    pmc = nullptr;
    s = 0.8f;
}

void Shape::translate(float tx, float ty, float tz)
{
    // For an affine matrix this equals pre-multiplying by a translation.
    mc.mat[3] += tx;
    mc.mat[7] += ty;
    mc.mat[11] += tz;
    mc.mat[15] = 1.0f;
}

void Shape::rotate(float ux, float uy, float uz, float angle)
{
    Matrix r;
    r.rotateMatrix(ux, uy, uz, angle);
    mc.matrixPreMultiply(&r);
}

void Shape::rotate(float px, float py, float pz, float ux, float uy, float uz, float angle)
{
    Matrix toOrigin;
    toOrigin.mat[3] = -px;
    toOrigin.mat[7] = -py;
    toOrigin.mat[11] = -pz;
    Matrix r;
    r.rotateMatrix(ux, uy, uz, angle);
    Matrix back;
    back.mat[3] = px;
    back.mat[7] = py;
    back.mat[11] = pz;
    // The first matrix applied acts first: the point goes to the origin, the turn happens there,
    // and the last one carries it back.
    mc.matrixPreMultiply(&toOrigin);
    mc.matrixPreMultiply(&r);
    mc.matrixPreMultiply(&back);
}

void Shape::rotateOrigin(float px, float py, float pz, float ux, float uy, float uz, float angle)
{
    Matrix r;
    r.rotateMatrix(ux, uy, uz, angle);
    // Only the translation column is turned, relative to the point: origin (2,0,0) turned 180
    // degrees about z through (1,0,0) goes in as (1,0,0), comes out as (-1,0,0) and lands at
    // (0,0,0).
    float v[4] = {mc.mat[3] - px, mc.mat[7] - py, mc.mat[11] - pz, mc.mat[15]};
    r.multiplyVector(v);
    mc.mat[3] = v[0] + px;
    mc.mat[7] = v[1] + py;
    mc.mat[11] = v[2] + pz;
    mc.mat[15] = v[3];
}

void Shape::getGLMatrix(float* out) const
{
    const float* m = mc.mat;
    const float cm[16] = {m[0], m[4], m[8],  0.0f, m[1], m[5], m[9],  0.0f,
                          m[2], m[6], m[10], 0.0f, m[3], m[7], m[11], 1.0f};
    for (int i = 0; i < 16; ++i)
        out[i] = cm[i];
}

void Shape::draw(const FrameInputs& /*in*/) { draw(); }

void Shape::ctmMultiply() const
{
    float cm[16];
    getGLMatrix(cm);
    renderer().multMatrix(cm);
}
