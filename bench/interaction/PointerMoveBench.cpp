/*
 * Times a pointer move of the gapping command on the long connector, beside a brute-force
 * calculation of the same result and two floors: copying the vertices, and making the interface
 * calls on idle objects. The benchmarks share one drawing, built on first use. Moves over the
 * whole sample are compared with the brute-force result before any is timed, so a fast but wrong
 * move yields no figure. The main function pairs the benchmarks by name, and the reporter prints
 * the ratios of their medians.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <type_traits>
#include <variant>
#include <vector>

#include "BruteForceMove.h"
#include "InterfaceFloor.h"
#include "LongConnector.h"
#include "platform/Conversions.h"
#include "support/RatioReporter.h"

namespace morvane::bench {
namespace {

LongConnector& TheDrawing() {
    static LongConnector drawing;
    return drawing;
}

std::int32_t GapSizeOf(Size size) {
    return size == Size::Standard ? 0 : 1;
}

// Whether the command's last move showed what the baseline works out for the same
// pointer: the heal picture or the gap picture, and the same preview shapes.
bool SameAsTheBaseline(LongConnector& drawing, engine::Point pointer, Size size) {
    std::vector<engine::Shape> expected;
    const MoveOutcome outcome = BruteForceMove(drawing.Data(), pointer, size, expected);
    std::vector<engine::Shape> shown;
    bool heal = false;
    // Shapes are gathered in display order, since they are compared by position below. A picture
    // only sets the heal flag: number 1 means heal, any other number means gap, and with several
    // pictures the last one decides.
    for (const engine::DisplayItem& item : drawing.Display().Items()) {
        if (const auto* shape = std::get_if<engine::ShapeItem>(&item)) {
            shown.push_back(shape->shape);
        } else {
            heal = std::get<engine::PictureItem>(item).picture->Number() == 1;
        }
    }
    // Equal sizes are also what lets the loop below index both vectors with one counter.
    if (heal != outcome.heal || shown.size() != expected.size()) {
        return false;
    }
    // The engine and the baseline may round differently, so points match when they lie less than
    // 1e-9 apart.
    const auto near = [](engine::Point a, engine::Point b) {
        return std::hypot(a.x - b.x, a.y - b.y) < 1e-9;
    };
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // Visiting both variants at once covers every pairing of shape kinds. Two different kinds
        // never match, and neither does a kind that has no branch here, so a new kind of marker
        // needs its own comparison.
        const bool same = std::visit(
            [&](const auto& ours, const auto& theirs) {
                using Ours = std::decay_t<decltype(ours)>;
                using Theirs = std::decay_t<decltype(theirs)>;
                if constexpr (!std::is_same_v<Ours, Theirs>) {
                    return false;
                } else if constexpr (std::is_same_v<Ours, engine::PointShape>) {
                    return near(ours.at, theirs.at);
                } else if constexpr (std::is_same_v<Ours, engine::LineShape>) {
                    return near(ours.from, theirs.from) && near(ours.to, theirs.to);
                } else if constexpr (std::is_same_v<Ours, engine::CircleShape>) {
                    return near(ours.centre, theirs.centre) && ours.a == theirs.a;
                } else {
                    return false;
                }
            },
            shown[i], expected[i]);
        if (!same) {
            return false;
        }
    }
    return true;
}

void PointerMove(benchmark::State& state, Size size) {
    LongConnector& drawing = TheDrawing();
    // Both sizes run on the same drawing, so each run sets its own size before the first move.
    drawing.UseSize(GapSizeOf(size));
    const std::vector<engine::Point>& sample = drawing.Sample();
    // This pass lies outside the loop over the state and is not timed. It must finish first, as a
    // mismatch has to end the run before that loop starts.
    for (const engine::Point p : sample) {
        drawing.Mouse().Move(p.x, p.y);
        if (!SameAsTheBaseline(drawing, p, size)) {
            state.SkipWithError("the move showed something else than the baseline");
            return;
        }
    }
    std::size_t next = 0;
    for (auto _ : state) {
        // Cycles through the 64 pointers, so the time is an average over gapped and ungapped
        // crossings and not the cost of one place.
        const engine::Point p = sample[next++ % sample.size()];
        drawing.Mouse().Move(p.x, p.y);
    }
    if (!drawing.Errors().Reports().empty()) {
        state.SkipWithError("the command reported an error");
    }
    state.counters["items"] = static_cast<double>(drawing.Display().Items().size());
}

void BruteForce(benchmark::State& state, Size size) {
    const LongConnector& drawing = TheDrawing();
    const std::vector<engine::Point>& sample = drawing.Sample();
    std::vector<engine::Shape> display;
    std::size_t next = 0;
    for (auto _ : state) {
        const MoveOutcome outcome =
            BruteForceMove(drawing.Data(), sample[next++ % sample.size()], size, display);
        // Without these two calls the compiler could drop work whose result is not used.
        benchmark::DoNotOptimize(outcome);
        benchmark::DoNotOptimize(display.data());
    }
    state.counters["items"] = static_cast<double>(display.size());
}

// The floor of a move: the connector's vertices written as plain points into a vector
// kept from move to move, as the move writes one marker for each.
void WritePoints(benchmark::State& state) {
    const std::vector<engine::Point>& vertices = TheDrawing().Data().vertices;
    std::vector<engine::Point> written;
    // With the room reserved here, and clear() keeping it, the timed loop copies points and never
    // allocates.
    written.reserve(vertices.size());
    for (auto _ : state) {
        written.clear();
        for (const engine::Point& vertex : vertices) {
            written.push_back(vertex);
        }
        benchmark::DoNotOptimize(written.data());
        benchmark::ClobberMemory();
    }
    state.counters["items"] = static_cast<double>(written.size());
}

// The floor of a move through the engine's interfaces: per vertex the calls the move
// makes for its marker (create a point, set it, add it to the display, let it go), as
// the command makes them, on engine objects that do nothing.
void InterfaceFloor(benchmark::State& state) {
    // Coordinates lie flat as x, y, x, y, so vertex i has its x at 2 * i and its y at 2 * i + 1.
    std::vector<double> xy;
    for (const engine::Point& vertex : TheDrawing().Data().vertices) {
        xy.push_back(vertex.x);
        xy.push_back(vertex.y);
    }
    const auto count = static_cast<std::int32_t>(xy.size() / 2);
    const platform::Ref<platform::IGeometryFactory> factory = IdleFactory();
    const platform::Ref<platform::IDynamicDisplay> display = IdleDisplay();
    constexpr std::int32_t kMarkerMode = 2;
    std::int32_t style = 0;
    for (auto _ : state) {
        display->Clear();
        for (std::int32_t i = 0; i < count; ++i) {
            platform::Ref<platform::IPoint> point = factory->CreatePoint();
            // The index is widened to 64 bits before it is doubled, so the doubling cannot
            // overflow a 32-bit integer.
            point->Set(platform::ElementAt(xy, 2 * std::int64_t{i}),
                       platform::ElementAt(xy, 2 * std::int64_t{i} + 1));
            // Moving hands the reference over without raising the count again. The marker lets it
            // go at the end of each pass, which is part of the cost measured.
            const platform::Ref<platform::Object> marker = std::move(point);
            display->Add(marker, style, kMarkerMode, 0);
        }
        benchmark::ClobberMemory();
    }
    state.counters["items"] = static_cast<double>(count);
}

// With an odd number of repetitions the median is one of the measured times, here the fifth of
// nine.
constexpr int kRepetitions = 9;

BENCHMARK(WritePoints)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions);
BENCHMARK(InterfaceFloor)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions);
// The captured name becomes part of the benchmark's name, as in PointerMove/standard. The pairs in
// the main function must spell it the same way.
BENCHMARK_CAPTURE(PointerMove, standard, Size::Standard)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepetitions);
BENCHMARK_CAPTURE(BruteForce, standard, Size::Standard)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepetitions);
BENCHMARK_CAPTURE(PointerMove, manual, Size::Manual)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepetitions);
BENCHMARK_CAPTURE(BruteForce, manual, Size::Manual)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepetitions);

}  // namespace
}  // namespace morvane::bench

// Each pair names ours first and the baseline second. If WritePoints took 10 microseconds and
// PointerMove/standard 50, their ratio would be 5.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Printed as "baseline / ours": the move against the loop and against the interface
    // floor, and the brute force against the move.
    morvane::bench::RatioReporter reporter({{"WritePoints", "PointerMove/standard"},
                                            {"WritePoints", "PointerMove/manual"},
                                            {"InterfaceFloor", "PointerMove/standard"},
                                            {"InterfaceFloor", "PointerMove/manual"},
                                            {"PointerMove/standard", "BruteForce/standard"},
                                            {"PointerMove/manual", "BruteForce/manual"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
