// Gap-all of a whole drawing, the crossing search and the placing of every gap in
// the connectors' stores, each run on the drawing as loaded (no gaps yet):
//   gap_all_bench --drawing=DRAWING.json   (or MORVANE_GAP_ALL_DRAWING)
// GapAll/1 runs on one thread, GapAll/0 on every core; the counters say what was
// found and placed, so that runs on different thread counts can be compared. A few
// untimed runs on each thread count come first, so that the time is that of a process
// whose heap has settled at every size (a run at 1,000,000 connectors outlasts the
// library's trial runs, which would time the first run alone); the first run of the
// process, which also takes its pages fresh from the system, is reported as first_s.
// GapAllRecordedSqlite gaps on every core and records the connectors changed, each run
// into a database that holds nothing of the drawing: a fresh SQLite file in --folder
// (or a folder of its own); with --postgres=URL, GapAllRecordedPostgres does the same
// in PostgreSQL. RecordingCrossings times the recording alone after gap-all into a fresh
// SQLite file, with each gap's crossing worked out as the host records it and, as the
// baseline of the same run, without; `ratio` is the one over the other.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include "Batch/CrossingSearch.h"
#include "Batch/GapAll.h"
#include "BenchInputs.h"
#include "Host/drawing/DrawingFile.h"
#include "Host/session/BatchDrawing.h"
#include "Host/session/EngineDrawing.h"

namespace morvane::bench {
namespace {

using Clock = std::chrono::steady_clock;

std::string& TheDrawingFile() {
    static std::string file;
    return file;
}

struct Databases {
    std::filesystem::path folder;
    std::string postgres;
};

Databases& TheDatabases() {
    static Databases databases;
    return databases;
}

const host::Drawing& TheDrawing() {
    static const host::Drawing drawing = host::LoadDrawing(TheDrawingFile());
    return drawing;
}

// glibc raises its thresholds for large blocks as they are freed: over the first runs
// of a process they are taken fresh from the system, later from the heap.
constexpr int kSettlingRuns = 4;

// One run on a drawing as loaded; its seconds.
double RunOnce(const batch::GapAllOptions& options, batch::GapAllResult& result) {
    auto engine =
        std::make_unique<host::EngineDrawing>(TheDrawing(), std::map<std::string, host::Gaps>{});
    const auto start = Clock::now();
    batch::GapAllResult run = batch::GapAll(*engine->Sheet(), options);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    benchmark::DoNotOptimize(run);
    // The result of the run before is let go of here, outside the time taken.
    result = std::move(run);
    return seconds;
}

// Seconds of the first run on `threads` in this process, which runs the settling runs
// the first time it is asked.
double FirstRun(const batch::GapAllOptions& options, batch::GapAllResult& result) {
    static std::map<unsigned, double> first;
    if (const auto known = first.find(options.threads); known != first.end()) {
        return known->second;
    }
    const double seconds = RunOnce(options, result);
    for (int run = 1; run < kSettlingRuns; ++run) {
        RunOnce(options, result);
    }
    return first[options.threads] = seconds;
}

void GapAll(benchmark::State& state) {
    batch::GapAllOptions options;
    options.threads = static_cast<unsigned>(state.range(0));
    batch::GapAllResult result;
    const double first = FirstRun(options, result);
    for (auto _ : state) {
        state.SetIterationTime(RunOnce(options, result));
    }
    state.counters["crossings"] = static_cast<double>(result.search.crossings.size());
    state.counters["gaps"] = static_cast<double>(result.placed.size());
    state.counters["skipped"] = static_cast<double>(result.skipped.size());
    state.counters["first_s"] = first;
}

void Search(benchmark::State& state) {
    batch::SearchScope scope;
    scope.threads = static_cast<unsigned>(state.range(0));
    auto engine =
        std::make_unique<host::EngineDrawing>(TheDrawing(), std::map<std::string, host::Gaps>{});
    for (auto _ : state) {
        benchmark::DoNotOptimize(batch::FindCrossings(*engine->Sheet(), scope));
    }
}

// The drawing under a name no run has used, so that the database holds nothing of it,
// and the database of the run: a fresh SQLite file, or PostgreSQL.
std::pair<std::string, std::string> FreshRun(bool postgres) {
    static int runs = 0;
    const std::string name = "run-" + std::to_string(++runs);
    const std::filesystem::path file = TheDatabases().folder / (name + ".json");
    std::filesystem::copy_file(TheDrawingFile(), file);
    return {file.string(), postgres ? TheDatabases().postgres
                                    : (TheDatabases().folder / (name + ".sqlite")).string()};
}

void GapAllRecorded(benchmark::State& state, bool postgres) {
    batch::GapAllOptions options;
    std::size_t recorded = 0;
    for (auto _ : state) {
        const auto [file, url] = FreshRun(postgres);
        std::ostringstream diagnostics;
        host::BatchDrawing drawing(file, url, diagnostics);
        options.halfGap = drawing.HalfGap();
        const auto start = Clock::now();
        const batch::GapAllResult result = batch::GapAll(drawing.Sheet(), options);
        const bool kept = drawing.Record(result.changed);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        std::filesystem::remove(file);
        if (!kept) {
            state.SkipWithError(diagnostics.str().c_str());
            return;
        }
        recorded = result.changed.size();
    }
    state.counters["recorded"] = static_cast<double>(recorded);
}

// Seconds to record what gap-all changed, into a fresh SQLite file, with the gaps'
// crossings worked out or not.
double RecordingSeconds(bool crossings) {
    const auto [file, url] = FreshRun(false);
    std::ostringstream diagnostics;
    host::BatchDrawing drawing(file, url, diagnostics);
    if (!crossings) {
        drawing.Server().SetCrossings(nullptr);
    }
    batch::GapAllOptions options;
    options.halfGap = drawing.HalfGap();
    const batch::GapAllResult result = batch::GapAll(drawing.Sheet(), options);
    const auto start = Clock::now();
    const bool kept = drawing.Record(result.changed);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::filesystem::remove(file);
    return kept ? seconds : -1.0;
}

void RecordingCrossings(benchmark::State& state) {
    double with = 0.0;
    double without = 0.0;
    for (auto _ : state) {
        const double one = RecordingSeconds(true);
        const double other = RecordingSeconds(false);
        if (one < 0 || other < 0) {
            state.SkipWithError("the gaps could not be recorded");
            return;
        }
        with += one;
        without += other;
        state.SetIterationTime(one);
    }
    state.counters["with_s"] = with / static_cast<double>(state.iterations());
    state.counters["without_s"] = without / static_cast<double>(state.iterations());
    state.counters["ratio"] = with / without;
}

BENCHMARK(RecordingCrossings)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK(Search)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK(GapAll)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace morvane::bench

int main(int argc, char** argv) {
    auto drawing = morvane::bench::TakeOption(argc, argv, "drawing", "MORVANE_GAP_ALL_DRAWING");
    if (!drawing) {
        std::fprintf(stderr, "gap_all_bench: give --drawing=DRAWING.json\n");
        return 2;
    }
    morvane::bench::TheDrawingFile() = *drawing;
    morvane::bench::Databases& databases = morvane::bench::TheDatabases();
    databases.postgres =
        morvane::bench::TakeOption(argc, argv, "postgres", "MORVANE_TEST_POSTGRES_URL")
            .value_or(std::string());
    const auto folder = morvane::bench::TakeOption(argc, argv, "folder", "MORVANE_GAP_ALL_FOLDER");
    databases.folder = folder ? std::filesystem::path(*folder)
                              : std::filesystem::temp_directory_path() /
                                    ("morvane-gap-all-" + std::to_string(::getpid()));
    std::filesystem::create_directories(databases.folder);
    benchmark::RegisterBenchmark("GapAllRecordedSqlite", morvane::bench::GapAllRecorded, false)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    if (!databases.postgres.empty()) {
        benchmark::RegisterBenchmark("GapAllRecordedPostgres", morvane::bench::GapAllRecorded, true)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!folder) {
        std::filesystem::remove_all(databases.folder);
    }
    return 0;
}
