/*
 * Times the scan of a connector for crossings and the aiming at what lies nearest a pointer, each
 * by way of the sheet's index or the scan's lists and again by walking the whole sheet. The
 * benchmarks share one big sheet, so a scan run swaps in its own sheet or gap store and afterwards
 * restores the usual ones and scans again. Aiming reads the lists that the last scan left behind,
 * and it is timed only after both ways have given equal answers.
 */
#include <benchmark/benchmark.h>

#include <boost/geometry/algorithms/intersects.hpp>
#include <cstdint>
#include <memory>

#include "BigSheet.h"
#include "analysis/GapMath.h"
#include "platform/Boxes.h"
#include "platform/LateBound.h"
#include "support/RatioReporter.h"

namespace morvane::bench {
namespace {

using platform::Ref;

enum class Query { Indexed, Walk };
enum class Gaps { Stored, None };

// Query picks which sheet the scan asks for the objects in the connector's box, and gaps picks the
// full store or an empty one. Both are changed in the shared state, before the timed loop.
void Scan(benchmark::State& state, Query query, Gaps gaps) {
    BigSheet& big = TheBigSheet();
    GappingState& s = big.State();
    if (query == Query::Walk) {
        big.QueryByWalking();
    }
    if (gaps == Gaps::None) {
        // Only the state's reference is replaced. The big sheet keeps the filled store, which is
        // how it can be put back below.
        s.m_oGaps = std::make_shared<host::GapStore>();
    }
    for (auto _ : state) {
        big.Parts().scan.CheckForIntersections();
        benchmark::DoNotOptimize(s.m_lIntersectCount);
    }
    // Read before the restoring scan below, which overwrites both counts.
    state.counters["crossings"] = s.m_lIntersectCount;
    state.counters["orphans"] = s.m_lOrphanCount;

    // Later benchmarks start from this state. The extra scan, outside the timing, refills the
    // lists from the index and the stored gaps, which aiming depends on.
    big.QueryIndexed();
    s.m_oGaps = big.Gaps();
    big.Parts().scan.CheckForIntersections();
    if (!big.Errors().Reports().empty()) {
        state.SkipWithError(host::ReportLine(big.Errors().Reports().front()).c_str());
    }
}

// What one pointer move asks: the nearest crossing object or orphan gap, and
// whether that crossing already lies in a gap.
struct Aim {
    Ref<platform::Object> object;
    // A 1-based index into the gap store; 0 means that no orphan gap is nearest.
    std::int32_t gapIndex = 0;
    bool gapped = false;

    bool operator==(const Aim&) const = default;
};

Aim AimFromTheLists(GappingParts& parts, engine::Point p) {
    Aim aim;
    aim.object = parts.proximity.FindClosestObject(p.x, p.y, aim.gapIndex);
    // With no object the test stops at the null check, so gapped stays false when an orphan gap or
    // nothing is nearest.
    aim.gapped =
        aim.object && parts.proximity.IsGapped(platform::late::GetGeometry(aim.object)).has_value();
    return aim;
}

// The same without the list of crossing objects that the scan keeps: every object
// of the sheet whose box meets the connector's is tested for a crossing and measured.
Aim AimByWalking(BigSheet& big, engine::Point p) {
    GappingState& s = big.State();
    GappingParts& parts = big.Parts();
    const engine::Box& range = big.Connector()->Range();
    Aim aim;
    double best = kNoObjectDistance;
    double further = 0.0;
    for (const Ref<engine::DrawingObject>& object : big.Sheet()->AllObjects()) {
        // The tests run from cheap to costly: identity and boxes here, then the type, and the
        // exact crossing test last.
        if (object == big.Connector() || !boost::geometry::intersects(object->Range(), range)) {
            continue;
        }
        const std::int32_t type = object->Type();
        if ((type != platform::kConnectorType && type != platform::kLineType) ||
            !parts.scan.ObjectIntersects(object)) {
            continue;
        }
        const double distance =
            platform::late::MinDistanceFromPoint(object->GetGeometry(), p.x, p.y, further);
        // The first crossing object is taken whatever its distance. After that only a strictly
        // smaller distance wins, so on a tie the earlier object stays.
        if (!aim.object || distance < best) {
            aim.object = object;
            best = distance;
        }
    }
    // Orphan gaps still come from the last scan's list, so this way too needs a scan to have run.
    // An orphan must be strictly nearer than the best object, and it then clears that object,
    // leaving one of the two set.
    for (const std::int32_t g : s.m_aOrphanGaps) {
        const double distance = MidpointDistance({p.x, p.y}, platform::ReadGap(*s.m_oGaps, g));
        if (distance < best) {
            best = distance;
            aim.gapIndex = g;
            aim.object.reset();
        }
    }
    aim.gapped =
        aim.object && parts.proximity.IsGapped(platform::late::GetGeometry(aim.object)).has_value();
    return aim;
}

// Both ways give the same answers for the first pointer positions.
bool WalkAgreesWithTheLists(BigSheet& big) {
    // Worked out on the first call and kept for the process, because the library may enter a
    // benchmark several times and 32 walks over a million objects are slow.
    static const bool agrees = [&] {
        for (std::size_t i = 0; i < 32; ++i) {
            const engine::Point p = big.Pointers()[i];
            if (!(AimFromTheLists(big.Parts(), p) == AimByWalking(big, p))) {
                return false;
            }
        }
        return true;
    }();
    return agrees;
}

void AimAtTheConnector(benchmark::State& state, Query query) {
    BigSheet& big = TheBigSheet();
    const auto& pointers = big.Pointers();
    if (!WalkAgreesWithTheLists(big)) {
        state.SkipWithError("the walk and the lists aim at different things");
        return;
    }
    // Moves through the pointer positions in order and starts over after the last one, so a long
    // run repeats the same positions.
    std::size_t next = 0;
    std::int64_t gapped = 0;
    std::int64_t orphans = 0;
    for (auto _ : state) {
        const engine::Point p = pointers[next++ % pointers.size()];
        const Aim aim =
            query == Query::Indexed ? AimFromTheLists(big.Parts(), p) : AimByWalking(big, p);
        gapped += aim.gapped ? 1 : 0;
        orphans += aim.gapIndex > 0 ? 1 : 0;
    }
    // Turns the sums into shares of the moves: 250 gapped aims in 1,000 moves give 0.25. Unlike
    // raw sums, these can be compared between runs of different lengths.
    const double moves = static_cast<double>(state.iterations());
    state.counters["gapped"] = static_cast<double>(gapped) / moves;
    state.counters["orphan"] = static_cast<double>(orphans) / moves;
    if (!big.Errors().Reports().empty()) {
        state.SkipWithError(host::ReportLine(big.Errors().Reports().front()).c_str());
    }
}

BENCHMARK_CAPTURE(Scan, Indexed, Query::Indexed, Gaps::Stored)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Scan, WalkEveryObject, Query::Walk, Gaps::Stored)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Scan, IndexedNoGaps, Query::Indexed, Gaps::None)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Scan, WalkEveryObjectNoGaps, Query::Walk, Gaps::None)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(AimAtTheConnector, FromTheLists, Query::Indexed)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(AimAtTheConnector, WalkEveryObject, Query::Walk)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace morvane::bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    // Each pair uses the registered names, made of the function, a slash and the case name, so
    // renaming a case above means changing it here too.
    morvane::bench::RatioReporter reporter(
        {{"Scan/Indexed", "Scan/WalkEveryObject"},
         {"Scan/IndexedNoGaps", "Scan/WalkEveryObjectNoGaps"},
         {"AimAtTheConnector/FromTheLists", "AimAtTheConnector/WalkEveryObject"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
