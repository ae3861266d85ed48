#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "Measure.h"
#include "SyntheticSheet.h"

namespace morvane::engine::bench {
namespace {

constexpr std::size_t kSample = 1000;
constexpr std::size_t kBaselineSample = 10;

std::vector<Point> Pointers(double side) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> where(0.0, side);
    std::vector<Point> pointers;
    for (std::size_t k = 0; k < kSample; ++k) {
        pointers.push_back({where(random), where(random)});
    }
    return pointers;
}

// What a move cost before: every object whose box meets the tolerance's box, each one's
// distance taken, in the order added.
platform::Ref<DrawingObject> WalkEveryCandidate(const Sheet& sheet, Point p, double tolerance) {
    platform::Ref<DrawingObject> best;
    double bestDistance = tolerance;
    std::vector<std::uint32_t> candidates;
    sheet.Overlapping(Box({p.x - tolerance, p.y - tolerance}, {p.x + tolerance, p.y + tolerance}),
                      candidates);
    for (std::uint32_t i : candidates) {
        const platform::Ref<DrawingObject> object = sheet.Object(i);
        const double distance = object->Polyline().GetPath().ClosestTo(p).distance;
        if (distance < bestDistance || (best == nullptr && distance == bestDistance)) {
            best = object;
            bestDistance = distance;
        }
    }
    return best;
}

// The locate of one pointer move on a sheet of a million objects, with the tolerance in
// cells of the drawing: 5 pixels at a zoom that shows 1, 100 and 2,000 cells a pixel
// (the last takes in the whole sheet), beside walking every object within it.
void BM_Locate(benchmark::State& state) {
    const SyntheticDrawing& drawing = DrawingOf(1000000);
    Sheet& sheet = *drawing.sheet;
    sheet.BuildIndex();
    const double tolerance = static_cast<double>(state.range(0)) * kPitch;
    const std::vector<Point> pointers = Pointers(drawing.side);

    std::vector<double> ours;
    std::size_t next = 0;
    for (auto _ : state) {
        const Point p = pointers[next++ % pointers.size()];
        ours.push_back(
            MicrosecondsOf([&] { benchmark::DoNotOptimize(sheet.Locate(p.x, p.y, tolerance)); }));
    }
    std::vector<double> baseline;
    for (std::size_t k = 0; k < kBaselineSample; ++k) {
        const Point p = pointers[k];
        platform::Ref<DrawingObject> walked;
        baseline.push_back(
            MicrosecondsOf([&] { walked = WalkEveryCandidate(sheet, p, tolerance); }));
        if (walked != sheet.Locate(p.x, p.y, tolerance)) {
            state.SkipWithError("the locate and the walk over every candidate disagree");
            return;
        }
    }
    ReportComparison(state, "locate", ours, baseline);
}

BENCHMARK(BM_Locate)->Arg(5)->Arg(500)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace morvane::engine::bench
