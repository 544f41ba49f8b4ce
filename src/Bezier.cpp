#include "Bezier.h"

#include <cmath>

#include "FrameInputs.h"
#include "Renderer.h"

namespace {
// One Bernstein weight: coefficient * (1 - u)^(n - k) * u^k, the powers and
// product in double, rounded to float. The coefficient is a whole number.
float blend(double coeff, float u, int n, int k)
{
    const float oneMinusU = 1.0f - u;
    const double a = std::pow(static_cast<double>(oneMinusU), n - k);
    const double b = std::pow(static_cast<double>(u), k);
    return static_cast<float>(b * (coeff * a));
}
}  // namespace

Bezier::Bezier() : nCtrlPts(0) { reset(); }

void Bezier::reset()
{
    nCtrlPts = 0;
    nCurvePts = kDefaultCurvePts;
}

bool Bezier::addCtrlPt(Point p)
{
    if (nCtrlPts >= kMaxCtrlPts)
        return false;
    ctrlPts[nCtrlPts] = p;
    ++nCtrlPts;
    return true;
}

void Bezier::binomialCoeffs(int n, int* C)
{
    C[0] = 1;
    for (int k = 1; k <= n; ++k)
        C[k] = C[k - 1] * (n - k + 1) / k;
}

void Bezier::computeBezPt(float u, int nCtrl, const Point* ctrl, const int* C, Point* pt)
{
    const int n = nCtrl - 1;
    pt->set(0.0f, 0.0f, 0.0f);
    for (int k = 0; k <= n; ++k) {
        const float w = blend(C[k], u, n, k);
        pt->x += ctrl[k].x * w;
        pt->y += ctrl[k].y * w;
        pt->z += ctrl[k].z * w;
    }
}

void Bezier::computeBezPtTan(float u, int nCtrl, const Point* ctrl, const int* C, Point* pt, Vector* tan)
{
    computeBezPt(u, nCtrl, ctrl, C, pt);
    tan->set(0.0f, 0.0f, 0.0f);
    const int m = nCtrl - 1;
    // A curve of one point (or none) has no direction.
    if (m <= 0)
        return;
    // The coefficients of degree m - 1 for the derivative's Bernstein form, each built from
    // the one before (D[0] = 1, D[k] = D[k - 1] (m - k) / k) as the sum needs it, so that no
    // table bounds the number of control points a caller may pass. The division leaves no
    // remainder, and double holds these whole numbers exactly well past where int overflows,
    // so the values are those of the int recurrence.
    const float mf = static_cast<float>(m);
    double d = 1.0;
    for (int k = 0; k <= m - 1; ++k) {
        if (k > 0)
            d = d * (m - k) / k;
        const float w = blend(d, u, m - 1, k);
        tan->x += ((ctrl[k + 1].x - ctrl[k].x) * mf) * w;
        tan->y += ((ctrl[k + 1].y - ctrl[k].y) * mf) * w;
        tan->z += ((ctrl[k + 1].z - ctrl[k].z) * mf) * w;
    }
}

void Bezier::computeBezCurvePts()
{
    int C[kMaxCtrlPts];
    binomialCoeffs(nCtrlPts - 1, C);
    for (int i = 0; i < nCurvePts; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(nCurvePts - 1);
        computeBezPt(u, nCtrlPts, ctrlPts, C, &curvePts[i]);
    }
}

void Bezier::computeBezPtsTan(int n, Point* pts, Vector* tans) const
{
    int C[kMaxCtrlPts];
    binomialCoeffs(nCtrlPts - 1, C);
    for (int i = 0; i < n; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(n - 1);
        computeBezPtTan(u, nCtrlPts, ctrlPts, C, &pts[i], &tans[i]);
    }
}

void Bezier::drawCPts() const
{
    static_assert(kMaxCtrlPts <= kMaxCurvePts, "draw2D holds at most kMaxCurvePts points");
    constexpr float kYellow[3] = {1.0f, 1.0f, 0.0f};
    draw2D(PrimitiveKind::kPoints, ctrlPts, nCtrlPts, kYellow);
}

void Bezier::setWindowView(const FrameInputs& in) const
{
    // The halves are truncated in int before they become the view's bounds.
    const int halfW = in.winWidth / 2;
    const int halfH = in.winHeight / 2;
    set2DView(static_cast<float>(-halfW), static_cast<float>(halfW), static_cast<float>(-halfH),
              static_cast<float>(halfH));
}

void Bezier::displayCPts() const { displayCPts(currentFrameInputs()); }

void Bezier::displayCPts(const FrameInputs& in) const
{
    setWindowView(in);
    drawCPts();
}

void Bezier::display() const { display(currentFrameInputs()); }

void Bezier::display(const FrameInputs& in) const
{
    setWindowView(in);
    drawCPts();
    drawCurve();
}
