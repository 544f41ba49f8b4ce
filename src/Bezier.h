#pragma once
// The Bezier curve of up to ten clicked control points, evaluated with
// Bernstein polynomials at evenly spaced parameters. Control points are in the
// 2-D view's coordinates (pixels from the window centre, y up, z = 0).

#include "Curve.h"

struct FrameInputs;

class Bezier : public Curve {
public:
    static constexpr int kMaxCtrlPts = 10;
    static constexpr int kDefaultCurvePts = 26;

    int nCtrlPts;
    Point ctrlPts[kMaxCtrlPts];

    Bezier();
    // Hides Curve::reset: no control points; 26 curve points, whose values are kept.
    void reset();
    // Stores a control point unless ten are held; true when it was stored.
    bool addCtrlPt(Point p);

    // C[0..n] = the binomial coefficients of degree n.
    static void binomialCoeffs(int n, int* C);
    // C must hold the coefficients of degree nCtrl - 1.
    static void computeBezPt(float u, int nCtrl, const Point* ctrl, const int* C, Point* pt);
    // The point and the (unnormalised) derivative with respect to u. ctrl holds nCtrl points,
    // any number of them (not only the ten a Bezier holds); C is as for computeBezPt.
    static void computeBezPtTan(float u, int nCtrl, const Point* ctrl, const int* C, Point* pt, Vector* tan);
    void computeBezCurvePts();
    void computeBezPtsTan(int n, Point* pts, Vector* tans) const;

    void drawCPts() const;
    // The 2-D view for the window, then the control points (and the curve).
    void displayCPts() const;
    void displayCPts(const FrameInputs& in) const;
    void display() const;
    void display(const FrameInputs& in) const;

private:
    void setWindowView(const FrameInputs& in) const;
};
