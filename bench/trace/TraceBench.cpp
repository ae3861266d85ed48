#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Host/records/GapDatabase.h"
#include "Host/session/HostRegistry.h"
#include "Host/session/HostSession.h"
#include "Host/session/Trace.h"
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

// A session on a drawing of `count` short connectors in rows, the first 16 of them with
// a gap, the command started with no bar; the database is a file of its own, removed
// afterwards.
class BigSession {
  public:
    static constexpr int kGapped = 16;

    explicit BigSession(std::int64_t count)
        : m_databaseFile(std::filesystem::temp_directory_path() /
                         ("morvane-trace-bench-" + std::to_string(::getpid()) + ".sqlite")),
          m_controls(MORVANE_LIBRARY_FILE, std::nullopt) {
        host::Drawing drawing;
        drawing.units = "m";
        for (std::int64_t k = 0; k < count; ++k) {
            const double x = 0.01 * static_cast<double>(k % 1000);
            const double y = 0.01 * static_cast<double>(k / 1000);
            host::DrawingItem item;
            item.id = "W" + std::to_string(k);
            item.kind = host::ObjectKind::Connector;
            item.points = {{x, y}, {x + 0.008, y}};
            if (k < kGapped) {
                item.gaps = {{x + 0.003, y, x + 0.005, y}};
            }
            drawing.objects.push_back(std::move(item));
        }
        m_session = std::make_unique<host::HostSession>(
            drawing, "/bench/big.json", std::make_shared<host::GapDatabase>(m_databaseFile),
            std::cerr, m_controls, host::WithGapBar::No);
        // The command finds its ribbon bar; no bar widget is needed to move the pointer.
        m_session->Engine()
            .Application()
            ->EngineRibbonBars()
            ->Add(platform::kGappingRibbonBar)
            ->EngineControls()
            ->Add(nullptr);
        m_session->Play(host::ParseScript("{\"do\": \"start\"}\n", "start"), "start", nullptr);
        m_move = host::ParseScript("{\"do\": \"move\", \"x\": 0.004, \"y\": 0.0001}\n", "move");
    }

    ~BigSession() {
        m_session->Close(nullptr);
        m_session.reset();
        for (const char* suffix : {"", "-wal", "-shm"}) {
            std::error_code ignored;
            std::filesystem::remove(m_databaseFile.string() + suffix, ignored);
        }
    }

    // One pointer move, its trace line written to `trace` when given.
    void Move(std::ostream* trace) { m_session->Play(m_move, "move", trace); }
    const host::EngineDrawing& Engine() const { return m_session->Engine(); }

  private:
    std::filesystem::path m_databaseFile;
    host::HostRegistry m_controls;
    std::unique_ptr<host::HostSession> m_session;
    std::vector<host::ScriptLine> m_move;
};

// Made once per size and shared by the benchmarks of that size, which run in turn.
BigSession& SessionOf(std::int64_t count) {
    static std::int64_t made = 0;
    static std::unique_ptr<BigSession> session;
    if (made != count) {
        session.reset();
        session = std::make_unique<BigSession>(count);
        made = count;
    }
    return *session;
}

void SessionMove(benchmark::State& state, std::int64_t count) {
    BigSession& session = SessionOf(count);
    for (auto _ : state) {
        session.Move(nullptr);
    }
}

// The same move with its trace line, whose gaps must be found among the drawing's
// objects: their number must not matter.
void SessionMoveTraced(benchmark::State& state, std::int64_t count) {
    BigSession& session = SessionOf(count);
    std::ostringstream trace;
    for (auto _ : state) {
        trace.str({});
        session.Move(&trace);
    }
    state.counters["bytes"] = static_cast<double>(trace.str().size());
}

// Finding the objects with stores as the trace does, beside walking every object.
void StoresByPlaces(benchmark::State& state, std::int64_t count) {
    const host::EngineDrawing& engine = SessionOf(count).Engine();
    const auto& objects = engine.Sheet()->AllObjects();
    std::size_t found = 0;
    for (auto _ : state) {
        found = 0;
        for (const std::uint32_t place : engine.StoredPlaces()) {
            found += host::EngineDrawing::StoreOf(*objects[place]) != nullptr;
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["stores"] = static_cast<double>(found);
}

void StoresBySheetWalk(benchmark::State& state, std::int64_t count) {
    const host::EngineDrawing& engine = SessionOf(count).Engine();
    std::size_t found = 0;
    for (auto _ : state) {
        found = 0;
        for (const auto& object : engine.Sheet()->AllObjects()) {
            found += host::EngineDrawing::StoreOf(*object) != nullptr;
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["stores"] = static_cast<double>(found);
}

constexpr std::int64_t kSessionSizes[] = {10'000, 100'000, 1'000'000};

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
    // Each size is made once: its four benchmarks run one after another.
    using Sized = void (*)(benchmark::State&, std::int64_t);
    const struct {
        const char* name;
        Sized run;
    } sized[] = {{"SessionMove", morvane::bench::SessionMove},
                 {"SessionMoveTraced", morvane::bench::SessionMoveTraced},
                 {"StoresByPlaces", morvane::bench::StoresByPlaces},
                 {"StoresBySheetWalk", morvane::bench::StoresBySheetWalk}};
    for (const std::int64_t count : morvane::bench::kSessionSizes) {
        const std::string size = std::to_string(count);
        for (const auto& each : sized) {
            benchmark::RegisterBenchmark((std::string(each.name) + "/" + size).c_str(), each.run,
                                         count)
                ->Unit(benchmark::kMicrosecond);
        }
        pairs.push_back({"SessionMove/" + size, "SessionMoveTraced/" + size});
        pairs.push_back({"StoresByPlaces/" + size, "StoresBySheetWalk/" + size});
    }
    morvane::bench::RatioReporter reporter(std::move(pairs));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
