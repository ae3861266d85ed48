// Loading a drawing file: through the host into the engine (read, checked, every
// object made and indexed), beside reading the same file as one JSON document and
// nothing more. Peak memory is the process's, so run one benchmark per process:
//   load_bench --drawing=DRAWING.json --benchmark_filter=Load/IntoTheEngine
//   load_bench --drawing=DRAWING.json --benchmark_filter=Load/JsonDocument
// (or MORVANE_SCAN_DRAWING).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "BenchInputs.h"
#include "Host/DrawingFile.h"
#include "Host/EngineDrawing.h"

namespace morvane::bench {
namespace {

using Clock = std::chrono::steady_clock;

std::string& TheDrawingFile() {
    static std::string file;
    return file;
}

double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Kilobytes on Linux.
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

enum class Reader { IntoTheEngine, JsonDocument };

// What was loaded, kept until the time is taken: letting it go is no part of loading.
struct Loaded {
    std::unique_ptr<host::EngineDrawing> drawing;
    std::unique_ptr<nlohmann::json> document;

    std::size_t Objects() const {
        return drawing ? drawing->Sheet()->Size() : document->at("objects").size();
    }
};

Loaded Load(Reader reader) {
    Loaded loaded;
    if (reader == Reader::IntoTheEngine) {
        loaded.drawing = std::make_unique<host::EngineDrawing>(host::LoadDrawing(TheDrawingFile()),
                                                               std::map<std::string, host::Gaps>{});
    } else {
        std::ifstream in(TheDrawingFile(), std::ios::binary);
        loaded.document = std::make_unique<nlohmann::json>(nlohmann::json::parse(in));
    }
    return loaded;
}

void LoadOnce(benchmark::State& state, Reader reader) {
    static bool loadedBefore = false;
    if (loadedBefore) {
        state.SkipWithError(
            "peak memory needs a fresh process: run one load benchmark per process "
            "(--benchmark_filter)");
        return;
    }
    loadedBefore = true;
    std::size_t objects = 0;
    for (auto _ : state) {
        const Clock::time_point begin = Clock::now();
        const Loaded loaded = Load(reader);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - begin).count());
        objects = loaded.Objects();
    }
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["peak_rss_mb"] = PeakResidentMegabytes();
}

}  // namespace
}  // namespace morvane::bench

int main(int argc, char** argv) {
    using namespace morvane::bench;
    const auto drawing = TakeOption(argc, argv, "drawing", "MORVANE_SCAN_DRAWING");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    if (!drawing) {
        std::printf(
            "load_bench: skipped, no drawing given: pass --drawing=FILE or set "
            "MORVANE_SCAN_DRAWING (bench/compare-with-reference makes one)\n");
        return 0;
    }
    TheDrawingFile() = *drawing;
    for (const auto& [name, reader] :
         std::map<std::string, Reader>{{"Load/IntoTheEngine", Reader::IntoTheEngine},
                                       {"Load/JsonDocument", Reader::JsonDocument}}) {
        benchmark::RegisterBenchmark(name.c_str(), LoadOnce, reader)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
