/*
 * Times area queries on the indexed synthetic sheet against a walk over every object. The same
 * list of random boxes feeds both, and the object counts must agree before any figures are
 * reported. Index building, box making and the walk all stay outside the timed loop.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <vector>

#include "Measure.h"
#include "SyntheticSheet.h"

namespace morvane::engine::bench {
namespace {

// A box of this many cells a side holds about 100 objects of the drawing.
constexpr double kQueryCells = 8.6;
constexpr std::size_t kSample = 1000;
// Must not exceed kSample, since the walk takes its boxes from the front of the same list.
constexpr std::size_t kBruteSample = 10;

// Low corners are drawn from 0 to side - size, so each box lies within the drawing's square. The
// side must be larger than 8.6 cells; a million objects give 1,000.
std::vector<Box> QueryBoxes(double side) {
    std::mt19937_64 random(5);
    const double size = kQueryCells * kPitch;
    std::uniform_real_distribution<double> where(0.0, side - size);
    std::vector<Box> boxes;
    for (std::size_t k = 0; k < kSample; ++k) {
        const Point lo{where(random), where(random)};
        boxes.emplace_back(lo, Point{lo.x + size, lo.y + size});
    }
    return boxes;
}

// A null result means that nothing was found and counts as 0.
std::size_t Query(Sheet& sheet, const Box& box) {
    double xlo = box.min_corner().x;
    double ylo = box.min_corner().y;
    double xhi = box.max_corner().x;
    double yhi = box.max_corner().y;
    platform::Ref<platform::IQueryResult> result;
    sheet.ObjectsInBox(xlo, ylo, xhi, yhi, false, nullptr, result);
    benchmark::DoNotOptimize(result);
    return result ? result->Objects().size() : 0;
}

// The same answer without the index: every object of the sheet, tested in turn.
std::size_t BruteQuery(const Sheet& sheet, const Box& box) {
    std::size_t found = 0;
    for (const platform::Ref<DrawingObject>& object : sheet.AllObjects()) {
        found += object->Polyline().GetPath().Meets(box);
    }
    return found;
}

// The library may call this several times while it settles on an iteration count; DrawingOf keeps
// the sheet, so only the boxes, the index and the walk are repeated.
void BM_AreaQuery(benchmark::State& state) {
    const SyntheticDrawing& drawing = DrawingOf(static_cast<std::size_t>(state.range(0)));
    Sheet& sheet = *drawing.sheet;
    const std::vector<Box> boxes = QueryBoxes(drawing.side);
    sheet.BuildIndex();

    std::vector<double> ours;
    std::size_t found = 0;
    std::size_t next = 0;
    for (auto _ : state) {
        const Box& box = boxes[next++ % boxes.size()];
        ours.push_back(MicrosecondsOf([&] { found += Query(sheet, box); }));
    }
    std::vector<double> brute;
    for (std::size_t k = 0; k < kBruteSample; ++k) {
        std::size_t bruteFound = 0;
        brute.push_back(MicrosecondsOf([&] { bruteFound = BruteQuery(sheet, boxes[k]); }));
        // Compares how many objects were found, not which ones. This second query is not timed.
        if (bruteFound != Query(sheet, boxes[k])) {
            state.SkipWithError("the index and the brute-force walk disagree");
            return;
        }
    }
    state.counters["found_mean"] = static_cast<double>(found) / static_cast<double>(ours.size());
    state.counters["sheet_MB"] = drawing.residentMB;
    state.counters["bytes_per_object"] =
        drawing.residentMB * 1024.0 * 1024.0 / static_cast<double>(sheet.Size());
    ReportComparison(state, "area query", ours, brute);
}

BENCHMARK(BM_AreaQuery)->Arg(1000000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace morvane::engine::bench
