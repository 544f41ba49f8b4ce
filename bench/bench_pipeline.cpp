// Benchmarks of the program's own pipeline work, each beside a baseline
// measured in the same run, so results read as ratios rather than times:
//   - the software back-face test and constant shading of every face of the
//     world's models (what one frame in "My back-face" + "My constant shading"
//     adds), against one modelling-matrix product per face;
//   - the sweep of the surface of revolution, against sampling the curve alone.

#include <benchmark/benchmark.h>

#include "Bezier.h"
#include "Camera.h"
#include "Cube.h"
#include "Light.h"
#include "Pyramid.h"
#include "RBM.h"

namespace {

void BM_BaselineMatrixPerFace(benchmark::State& state)
{
    Matrix m;
    m.rotateMatrix(0.0f, 0.0f, 1.0f, 30.0f);
    Matrix acc;
    for (auto _ : state) {
        for (int face = 0; face < 11; ++face)
            acc.matrixPreMultiply(&m);
        benchmark::DoNotOptimize(acc.mat[0]);
    }
}
BENCHMARK(BM_BaselineMatrixPerFace);

void BM_SoftwareBackFaceAndShading(benchmark::State& state)
{
    Camera camera;
    Light light;
    light.on = true;
    Cube cube;
    Pyramid pyramid;
    pyramid.translate(-3.0f, 0.0f, 0.0f);
    for (auto _ : state) {
        float total = 0.0f;
        for (int i = 0; i < 6; ++i)
            if (cube.isFrontface(i, camera))
                total += cube.getFaceShade(i, light);
        for (int i = 0; i < 5; ++i)
            if (pyramid.isFrontface(i, camera))
                total += pyramid.getFaceShade(i, light);
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_SoftwareBackFaceAndShading);

Bezier makeCurve()
{
    Bezier b;
    const float pts[5][2] = {{60, -200}, {180, -120}, {40, 0}, {150, 120}, {20, 200}};
    for (const auto& p : pts)
        b.addCtrlPt(Point(p[0], p[1], 0.0f));
    return b;
}

void BM_BaselineCurveSampling(benchmark::State& state)
{
    const Bezier curve = makeCurve();
    Point pts[26];
    Vector tans[26];
    for (auto _ : state) {
        curve.computeBezPtsTan(26, pts, tans);
        benchmark::DoNotOptimize(pts[13].x);
    }
}
BENCHMARK(BM_BaselineCurveSampling);

void BM_SurfaceSweep(benchmark::State& state)
{
    Bezier curve = makeCurve();
    static RBM surface;  // the grid is large; keep it off the stack
    surface.setRotationCurve(&curve);
    for (auto _ : state) {
        surface.RotateCurve();
        benchmark::DoNotOptimize(surface.vertex[36][13].x);
    }
}
BENCHMARK(BM_SurfaceSweep);

}  // namespace

BENCHMARK_MAIN();
