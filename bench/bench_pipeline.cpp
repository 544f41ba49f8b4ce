// Benchmarks of the program's own pipeline work, each beside a baseline
// measured in the same run, so results read as ratios rather than times:
//   - the software back-face test and constant shading of every face of the
//     world's models (what one frame in "My back-face" + "My constant shading"
//     adds), against one modelling-matrix product per face;
//   - the sweep of the surface of revolution, against sampling the curve alone.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "BenchArgs.h"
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

// Keeps each benchmark's time per iteration while the usual table is printed, so that the
// ratios can be printed after it in the form bench/run.sh gathers.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Plain text: the output is read through pipes and logs more often than at a terminal.
    RatioReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                nsPerIteration[run.benchmark_name()] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }

    void printRatio(const char* name, const std::string& measured, const std::string& baseline)
    {
        const auto m = nsPerIteration.find(measured);
        const auto b = nsPerIteration.find(baseline);
        if (m != nsPerIteration.end() && b != nsPerIteration.end() && b->second > 0.0)
            std::printf("ratio: %s = %.2f\n", name, m->second / b->second);
    }

private:
    std::map<std::string, double> nsPerIteration;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (!pipelineArgs().parse(argc, argv))
        return kUsageStatus;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.printRatio("backface_shading_vs_matrix_per_face", "BM_SoftwareBackFaceAndShading",
                        "BM_BaselineMatrixPerFace");
    reporter.printRatio("surface_sweep_vs_curve_sampling", "BM_SurfaceSweep", "BM_BaselineCurveSampling");
    return 0;
}
