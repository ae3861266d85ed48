#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "Host/Trace.h"
#include "support/RatioReporter.h"

namespace morvane::bench {
namespace {

using Connectors = std::vector<std::pair<std::string, host::Gaps>>;

// `count` connectors of two gaps each, as a session after gapping a whole drawing holds.
Connectors GappedConnectors(std::int64_t count) {
    Connectors connectors;
    for (std::int64_t k = 0; k < count; ++k) {
        const double y = 0.01 * static_cast<double>(k);
        connectors.emplace_back("W" + std::to_string(k),
                                host::Gaps{{0.097, y, 0.103, y}, {0.197, y, 0.203, y}});
    }
    return connectors;
}

void TraceLine(benchmark::State& state) {
    host::TraceEntry entry;
    entry.n = 1;
    entry.action = "move";
    entry.gaps = GappedConnectors(state.range(0));
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = host::TraceLine(entry).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetComplexityN(state.range(0));
    state.counters["bytes"] = static_cast<double>(bytes);
}

// The floor: the same ids and numbers written by the same JSON library as plain arrays,
// which nothing has to look up.
void PlainJson(benchmark::State& state) {
    const Connectors connectors = GappedConnectors(state.range(0));
    std::size_t bytes = 0;
    for (auto _ : state) {
        nlohmann::json array = nlohmann::json::array();
        for (const auto& [id, gaps] : connectors) {
            nlohmann::json rows = nlohmann::json::array();
            for (const host::Gap& gap : gaps) {
                rows.push_back(nlohmann::json::array({gap.x1, gap.y1, gap.x2, gap.y2}));
            }
            array.push_back(nlohmann::json::array({id, std::move(rows)}));
        }
        bytes = array.dump().size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetComplexityN(state.range(0));
    state.counters["bytes"] = static_cast<double>(bytes);
}

BENCHMARK(TraceLine)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 16)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(PlainJson)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 16)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace morvane::bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Printed as "ours / floor" per size: linear, it stays the same as the drawing grows.
    std::vector<morvane::bench::RatioReporter::Pair> pairs;
    for (int count = 1 << 10; count <= 1 << 16; count *= 4) {
        const std::string size = std::to_string(count);
        pairs.push_back({"PlainJson/" + size, "TraceLine/" + size});
    }
    morvane::bench::RatioReporter reporter(std::move(pairs));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
