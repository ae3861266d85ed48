// The gapping command's scan of one connector through the whole stack: a drawing file
// loaded by the host into the engine, the command started on it, and each sampled
// connector bound in turn. Beside it, the same scan walking every object of the sheet.
//   scan_bench --drawing=DRAWING.json --sample=SAMPLE.txt [--walked=N]
// (or MORVANE_SCAN_DRAWING, MORVANE_SCAN_SAMPLE, MORVANE_SCAN_WALKED). Each counter
// "median_us" is the median over the sampled connectors of one timed pass.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "BenchInputs.h"
#include "HostedDrawing.h"
#include "MedianRatios.h"
#include "WalkingScan.h"

namespace morvane::bench {
namespace {

using Clock = std::chrono::steady_clock;

// The walk over every object takes about a second per connector at 1,000,000
// objects, so only the first few sampled connectors are walked.
constexpr std::size_t kWalkedByDefault = 20;

struct Inputs {
    std::string drawing;
    std::string sample;
    std::size_t walked = kWalkedByDefault;
};

Inputs& TheInputs() {
    static Inputs inputs;
    return inputs;
}

HostedDrawing& TheDrawing() {
    static HostedDrawing drawing(TheInputs().drawing);
    return drawing;
}

const std::vector<std::size_t>& TheSample() {
    static const std::vector<std::size_t> sample = ReadSample(TheInputs().sample);
    return sample;
}

double Microseconds(Clock::duration took) {
    return std::chrono::duration<double, std::micro>(took).count();
}

// Why the drawing is not fit to measure on, or empty.
std::string Unfit(HostedDrawing& drawing) {
    if (!drawing.Errors().Reports().empty()) {
        return host::ReportLine(drawing.Errors().Reports().front());
    }
    if (!drawing.Messages().Shown().empty()) {
        return "the command showed \"" + drawing.Messages().Shown().front().text + "\"";
    }
    return {};
}

platform::Ref<platform::Object> SampledConnector(HostedDrawing& drawing, std::size_t position) {
    const auto& objects = drawing.Engine().Sheet()->AllObjects();
    if (position >= objects.size()) {
        throw std::out_of_range("the sample names object " + std::to_string(position) +
                                " of a drawing of " + std::to_string(objects.size()));
    }
    return objects[position];
}

void Report(benchmark::State& state, const std::vector<double>& us, std::int64_t crossings) {
    state.counters["median_us"] = MedianMicroseconds(us);
    state.counters["connectors"] = static_cast<double>(us.size());
    state.counters["crossings"] = static_cast<double>(crossings);
}

enum class Timed { Binding, BindingUnrecorded, ScanAgain };

// One pass over the sample. The connector bound before is let go (and recorded in
// the database) untimed, so that the binding times what binding a connector costs:
// taking its objects and store, and the scan, its last step. BindingUnrecorded lets the
// connector before go without recording it, to show what the recording's commit leaves
// for the next binding to pay (caches emptied while the process waits on the disk).
void BindEach(benchmark::State& state, Timed timed) {
    HostedDrawing& drawing = TheDrawing();
    Gapping& command = drawing.Command();
    std::vector<double> us;
    std::int64_t crossings = 0;
    for (auto _ : state) {
        us.clear();
        crossings = 0;
        double seconds = 0.0;
        for (const std::size_t position : TheSample()) {
            const platform::Ref<platform::Object> connector = SampledConnector(drawing, position);
            if (timed == Timed::BindingUnrecorded) {
                command.State().m_oConnector.reset();
            }
            command.ClearExistingConnectorObjects();
            const Clock::time_point begin = Clock::now();
            command.InitializeMyConnectorObjects(connector);
            const Clock::time_point bound = Clock::now();
            if (timed == Timed::ScanAgain) {
                drawing.Parts().scan.CheckForIntersections();
            }
            const Clock::time_point end = Clock::now();
            us.push_back(Microseconds(timed == Timed::ScanAgain ? end - bound : bound - begin));
            seconds += us.back() / 1e6;
            crossings += command.State().m_lIntersectCount;
        }
        state.SetIterationTime(seconds);
    }
    Report(state, us, crossings);
    if (const std::string unfit = Unfit(drawing); !unfit.empty()) {
        state.SkipWithError(unfit.c_str());
    }
}

void WalkEach(benchmark::State& state) {
    HostedDrawing& drawing = TheDrawing();
    Gapping& command = drawing.Command();
    const std::vector<std::size_t>& sample = TheSample();
    const std::size_t walked = std::min(TheInputs().walked, sample.size());
    std::vector<double> us;
    std::int64_t crossings = 0;
    for (auto _ : state) {
        us.clear();
        crossings = 0;
        double seconds = 0.0;
        for (std::size_t k = 0; k < walked; ++k) {
            command.InitializeMyConnectorObjects(SampledConnector(drawing, sample[k]));
            const Clock::time_point begin = Clock::now();
            const std::int32_t found = WalkEveryObject(drawing.Parts(), *drawing.Engine().Sheet());
            const Clock::time_point end = Clock::now();
            if (found != command.State().m_lIntersectCount) {
                state.SkipWithError("the walk and the scan found different crossings");
                return;
            }
            us.push_back(Microseconds(end - begin));
            seconds += us.back() / 1e6;
            crossings += found;
        }
        state.SetIterationTime(seconds);
    }
    Report(state, us, crossings);
    if (const std::string unfit = Unfit(drawing); !unfit.empty()) {
        state.SkipWithError(unfit.c_str());
    }
}

void Register() {
    // One pass each: a connector's objects are read for the first time, as when a
    // user binds it.
    benchmark::RegisterBenchmark("Scan/WhileBinding", BindEach, Timed::Binding)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Scan/WhileBindingUnrecorded", BindEach, Timed::BindingUnrecorded)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Scan/AgainAfterBinding", BindEach, Timed::ScanAgain)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Scan/WalkEveryObject", WalkEach)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

}  // namespace
}  // namespace morvane::bench

int main(int argc, char** argv) {
    using namespace morvane::bench;
    const auto drawing = TakeOption(argc, argv, "drawing", "MORVANE_SCAN_DRAWING");
    const auto sample = TakeOption(argc, argv, "sample", "MORVANE_SCAN_SAMPLE");
    const auto walked = TakeOption(argc, argv, "walked", "MORVANE_SCAN_WALKED");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    if (!drawing || !sample) {
        std::printf(
            "scan_bench: skipped, no drawing or sample given: pass --drawing=FILE and "
            "--sample=FILE or set MORVANE_SCAN_DRAWING and MORVANE_SCAN_SAMPLE "
            "(bench/compare-with-reference makes both)\n");
        return 0;
    }
    std::size_t walkedCount = kWalkedByDefault;
    if (walked) {
        const auto [end, fault] =
            std::from_chars(walked->data(), walked->data() + walked->size(), walkedCount);
        if (fault != std::errc() || end != walked->data() + walked->size()) {
            std::fprintf(stderr, "scan_bench: --walked takes a count, not \"%s\"\n",
                         walked->c_str());
            return 2;
        }
    }
    TheInputs() = Inputs{*drawing, *sample, walkedCount};
    try {
        TheSample();
        TheDrawing();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "scan_bench: %s\n", error.what());
        return 1;
    }
    Register();
    MedianRatios reporter({{"Scan/WhileBinding", "Scan/WalkEveryObject"},
                           {"Scan/AgainAfterBinding", "Scan/WalkEveryObject"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
