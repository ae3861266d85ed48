/*
 * Times two queries on a connector of 10,000 vertices, its intersections with a line and its
 * closest point to a position, against plain loops over all its segments. Each benchmark makes its
 * inputs from a fixed seed, times the first call apart from the rest, cycles through the inputs in
 * the library's loop, and then runs the plain loop on the first few of them.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "Engine/DrawingObject.h"
#include "Engine/LineGeometry.h"
#include "Engine/PathGeometry.h"
#include "Engine/Segments.h"
#include "Measure.h"
#include "SyntheticSheet.h"

namespace morvane::engine::bench {
namespace {

constexpr std::size_t kVertices = 10000;
constexpr std::size_t kSample = 1000;
// Must not exceed kSample, because the plain loops index the same lines and targets.
constexpr std::size_t kBruteSample = 50;

// Lines across the connector's strip at random places, each crossing it once or twice.
std::vector<platform::Ref<LineGeometry>> CrossingLines(double length) {
    std::mt19937_64 random(9);
    std::uniform_real_distribution<double> where(0.0, length);
    std::vector<platform::Ref<LineGeometry>> lines;
    for (std::size_t k = 0; k < kSample; ++k) {
        const double x = where(random);
        auto line = std::make_shared<LineGeometry>();
        // The zigzag fills y from 0 to kPitch, and the line starts one pitch below and ends one
        // pitch above. It enters the strip at x + kPitch / 6 and leaves it at x + kPitch / 3.
        line->SetEnds(x, -kPitch, x + kPitch / 2, 2 * kPitch);
        lines.push_back(line);
    }
    return lines;
}

std::size_t BruteIntersections(std::span<const Point> vertices, const LineGeometry& line) {
    std::size_t found = 0;
    // Writing i + 1 < size() keeps the loop from running on an empty list, where the unsigned
    // size() - 1 would wrap around. A line through a shared vertex counts for both segments.
    for (std::size_t i = 0; i + 1 < vertices.size(); ++i) {
        found += Meet(vertices[i], vertices[i + 1], line.From(), line.To()).kind !=
                 SegmentMeeting::Kind::None;
    }
    return found;
}

// The walk is only timed here; its count is kept alive so that the compiler can't drop the work,
// and is not compared with the index's.
void BM_Intersections(benchmark::State& state) {
    const std::vector<Point> vertices = ZigzagConnector(kVertices);
    const platform::Ref<PolylineGeometry> held = MakePolylineGeometry(vertices);
    PolylineGeometry& connector = *held;
    const auto lines = CrossingLines(vertices.back().x);
    std::int32_t count = 0;
    std::vector<double> points;
    std::vector<bool> flags;
    // The first call builds the connector's segment index.
    const double firstCall =
        MicrosecondsOf([&] { connector.Intersections(lines[0], count, points, flags); });

    std::vector<double> ours;
    std::size_t next = 0;
    std::size_t crossings = 0;
    for (auto _ : state) {
        const auto& line = lines[next++ % lines.size()];
        ours.push_back(
            MicrosecondsOf([&] { connector.Intersections(line, count, points, flags); }));
        crossings += static_cast<std::size_t>(count);
    }
    std::vector<double> brute;
    for (std::size_t k = 0; k < kBruteSample; ++k) {
        std::size_t found = 0;
        brute.push_back(MicrosecondsOf([&] { found = BruteIntersections(vertices, *lines[k]); }));
        benchmark::DoNotOptimize(found);
    }
    state.counters["crossings_mean"] =
        static_cast<double>(crossings) / static_cast<double>(ours.size());
    state.counters["first_call_us"] = firstCall;
    ReportComparison(state, "Intersections", ours, brute);
}

void BM_ClosestPoint(benchmark::State& state) {
    const std::vector<Point> vertices = ZigzagConnector(kVertices);
    const platform::Ref<PolylineGeometry> held = MakePolylineGeometry(vertices);
    PolylineGeometry& connector = *held;
    std::mt19937_64 random(10);
    std::uniform_real_distribution<double> x(0.0, vertices.back().x);
    // Targets reach five pitches beyond the zigzag on either side, so they cover positions both on
    // the strip and well away from it.
    std::uniform_real_distribution<double> y(-5 * kPitch, 6 * kPitch);
    std::vector<Point> targets;
    for (std::size_t k = 0; k < kSample; ++k) {
        targets.push_back({x(random), y(random)});
    }
    double cx = 0.0;
    double cy = 0.0;
    double distance = 0.0;
    // Kept out of the samples, so that work done only on the first call does not weigh on the
    // median.
    const double firstCall =
        MicrosecondsOf([&] { connector.ClosestPoint(0, 0, cx, cy, distance); });

    std::vector<double> ours;
    std::size_t next = 0;
    for (auto _ : state) {
        const Point p = targets[next++ % targets.size()];
        ours.push_back(MicrosecondsOf([&] { connector.ClosestPoint(p.x, p.y, cx, cy, distance); }));
        benchmark::DoNotOptimize(cx);
    }
    std::vector<double> brute;
    for (std::size_t k = 0; k < kBruteSample; ++k) {
        double best = 0.0;
        brute.push_back(MicrosecondsOf([&] {
            // Reset inside the timed body, so each target starts its own search for the minimum.
            best = std::numeric_limits<double>::infinity();
            for (std::size_t i = 0; i + 1 < vertices.size(); ++i) {
                double d = 0.0;
                ClosestOnSegment(vertices[i], vertices[i + 1], targets[k], d);
                best = std::min(best, d);
            }
        }));
        connector.ClosestPoint(targets[k].x, targets[k].y, cx, cy, distance);
        // An exact comparison with no tolerance: both ways must arrive at the same double, so a
        // change in how either one rounds its distance can end the benchmark with an error.
        if (best != distance) {
            state.SkipWithError("the index and the brute-force walk disagree");
            return;
        }
    }
    state.counters["first_call_us"] = firstCall;
    ReportComparison(state, "ClosestPoint", ours, brute);
}

BENCHMARK(BM_Intersections)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClosestPoint)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace morvane::engine::bench
