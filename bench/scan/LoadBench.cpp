// Loading a drawing file: through the host into the engine (read, checked, every
// object made and indexed), beside simdjson's On-Demand parser merely going over every
// value of the same file, and beside reading it as one nlohmann JSON document. Peak
// memory is the process's, so run one benchmark per process:
//   load_bench --drawing=DRAWING.json --benchmark_filter=Load/IntoTheEngine
//   load_bench --drawing=DRAWING.json --benchmark_filter=Load/SimdjsonParse
//   load_bench --drawing=DRAWING.json --benchmark_filter=Load/JsonDocument
// (or MORVANE_SCAN_DRAWING). Into the engine also counts the bytes the engine holds for
// each object: what the heap holds once the drawing is loaded beyond what it held before.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <simdjson.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "BenchInputs.h"
#include "Host/drawing/DrawingFile.h"
#include "Host/session/EngineDrawing.h"
#include "Host/session/EngineEntries.h"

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

double HeapBytes() {
    const struct mallinfo2 heap = mallinfo2();
    // Small blocks and the large ones the allocator maps apart.
    return static_cast<double>(heap.uordblks + heap.hblkhd);
}

enum class Reader { IntoTheEngine, SimdjsonParse, JsonDocument };

// Every value below `value`, each number as a double and each string unescaped; the
// count of values seen.
std::size_t Visit(simdjson::ondemand::value value) {
    using simdjson::ondemand::json_type;
    std::size_t seen = 1;
    switch (value.type().value()) {
        case json_type::array:
            for (auto element : value.get_array()) {
                seen += Visit(element.value());
            }
            break;
        case json_type::object:
            for (auto field : value.get_object()) {
                benchmark::DoNotOptimize(field.unescaped_key().value());
                seen += Visit(field.value());
            }
            break;
        case json_type::number:
            benchmark::DoNotOptimize(value.get_double().value());
            break;
        case json_type::string:
            benchmark::DoNotOptimize(value.get_string().value());
            break;
        case json_type::boolean:
            benchmark::DoNotOptimize(value.get_bool().value());
            break;
        case json_type::null:
            benchmark::DoNotOptimize(value.is_null().value());
            break;
    }
    return seen;
}

// What was loaded, kept until the time is taken: letting it go is no part of loading.
struct Loaded {
    std::unique_ptr<host::EngineDrawing> drawing;
    std::unique_ptr<nlohmann::json> document;
    std::size_t objects = 0;
    double engineBytes = 0.0;
};

Loaded Load(Reader reader) {
    Loaded loaded;
    switch (reader) {
        case Reader::IntoTheEngine: {
            const double before = HeapBytes();
            host::EngineEntries entries;
            const host::Drawing header = host::LoadDrawing(TheDrawingFile(), entries);
            loaded.drawing = std::make_unique<host::EngineDrawing>(
                header, std::move(entries), std::map<std::string, host::Gaps>{});
            loaded.engineBytes = HeapBytes() - before;
            loaded.objects = loaded.drawing->Sheet()->Size();
            break;
        }
        case Reader::SimdjsonParse: {
            const simdjson::padded_string text =
                simdjson::padded_string::load(TheDrawingFile()).value();
            simdjson::ondemand::parser parser;
            simdjson::ondemand::document document = parser.iterate(text).value();
            for (auto field : document.get_object()) {
                if (field.unescaped_key().value() == "objects") {
                    for (auto entry : field.value().get_array()) {
                        Visit(entry.value());
                        ++loaded.objects;
                    }
                } else {
                    Visit(field.value());
                }
            }
            break;
        }
        case Reader::JsonDocument: {
            std::ifstream in(TheDrawingFile(), std::ios::binary);
            loaded.document = std::make_unique<nlohmann::json>(nlohmann::json::parse(in));
            loaded.objects = loaded.document->at("objects").size();
            break;
        }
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
    double engineBytes = 0.0;
    for (auto _ : state) {
        const Clock::time_point begin = Clock::now();
        const Loaded loaded = Load(reader);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - begin).count());
        objects = loaded.objects;
        engineBytes = loaded.engineBytes;
    }
    state.counters["objects"] = static_cast<double>(objects);
    if (reader == Reader::IntoTheEngine && objects > 0) {
        state.counters["engine_bytes_per_object"] = engineBytes / static_cast<double>(objects);
    }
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
                                       {"Load/SimdjsonParse", Reader::SimdjsonParse},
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
