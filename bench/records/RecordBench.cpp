// One update of a document's record with many connectors, through the record protocol
// (BeginUpdate, Update with each connector's record, EndUpdate), into a fresh SQLite file
// on disk, or into PostgreSQL given --postgres=URL (or MORVANE_TEST_POSTGRES_URL):
//   record_bench [--postgres=URL] [--folder=DIR]
// Record/N records N connectors of two gaps each. At the end it prints the time per
// connector at 100,000 against that at 10,000: about 1.0 when recording takes time in
// proportion to the connectors, 10 when it grows with their square.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BenchInputs.h"
#include "Host/records/DatabaseServer.h"
#include "Host/records/Recorder.h"
#include "Host/session/EngineDrawing.h"

namespace morvane::bench {
namespace {

using Clock = std::chrono::steady_clock;

struct Target {
    std::string postgres;
    std::filesystem::path folder;
};

Target& TheTarget() {
    static Target target;
    return target;
}

// Seconds per connector of each size, as the benchmark library last timed it.
std::map<int, double>& PerConnector() {
    static std::map<int, double> seconds;
    return seconds;
}

// Connectors of two gaps each, side by side.
host::Drawing Connectors(int count) {
    host::Drawing drawing;
    for (int k = 0; k < count; ++k) {
        const double y = 0.01 * k;
        drawing.objects.push_back({"C" + std::to_string(k),
                                   host::ObjectKind::Connector,
                                   {{0.0, y}, {1.0, y}},
                                   {{0.2, y, 0.206, y}, {0.6, y, 0.606, y}}});
    }
    return drawing;
}

// A database and document no run has recorded in before.
std::string FreshDocument(std::string& url) {
    static int runs = 0;
    const std::string name = "record-" + std::to_string(++runs);
    if (TheTarget().postgres.empty()) {
        url = (TheTarget().folder / (name + ".sqlite")).string();
    } else {
        url = TheTarget().postgres;
    }
    return "/bench/" + std::to_string(::getpid()) + "/" + name + ".json";
}

void Record(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const host::EngineDrawing engine(Connectors(count), {});
    std::vector<platform::Ref<platform::Object>> connectors(engine.Sheet()->AllObjects().begin(),
                                                            engine.Sheet()->AllObjects().end());
    double total = 0.0;
    for (auto _ : state) {
        std::string url;
        const std::string document = FreshDocument(url);
        auto database = std::make_shared<host::GapDatabase>(url);
        auto server = std::make_shared<host::DatabaseServer>(
            database, engine.Document(), document,
            [&](const platform::Ref<platform::IConnector>& connector) {
                return engine.IdOf(connector);
            },
            host::ReadRecords(database->Read(document)));
        const auto start = Clock::now();
        host::RecordConnectors(*server, engine.Document(), connectors);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
        if (server->Recorded().size() != connectors.size()) {
            state.SkipWithError("not every connector was recorded");
            return;
        }
    }
    const double perConnector = total / static_cast<double>(state.iterations()) / count;
    PerConnector()[count] = perConnector;
    state.counters["us_per_connector"] = perConnector * 1e6;
}

BENCHMARK(Record)->Arg(10'000)->Arg(100'000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace morvane::bench

int main(int argc, char** argv) {
    using morvane::bench::TakeOption;
    morvane::bench::Target& target = morvane::bench::TheTarget();
    target.postgres =
        TakeOption(argc, argv, "postgres", "MORVANE_TEST_POSTGRES_URL").value_or(std::string());
    const auto folder = TakeOption(argc, argv, "folder", "MORVANE_RECORD_FOLDER");
    target.folder = folder ? std::filesystem::path(*folder)
                           : std::filesystem::temp_directory_path() /
                                 ("morvane-record-" + std::to_string(::getpid()));
    std::filesystem::create_directories(target.folder);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!folder) {
        std::filesystem::remove_all(target.folder);
    }
    const auto& seconds = morvane::bench::PerConnector();
    if (seconds.contains(10'000) && seconds.contains(100'000)) {
        std::printf("%s: %.2f us a connector at 100,000, %.2f us at 10,000: scaled ratio %.2f\n",
                    target.postgres.empty() ? "SQLite" : "PostgreSQL", seconds.at(100'000) * 1e6,
                    seconds.at(10'000) * 1e6, seconds.at(100'000) / seconds.at(10'000));
    }
    return 0;
}
