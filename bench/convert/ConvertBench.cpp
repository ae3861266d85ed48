// Converting a KiCad sheet whose wires make one long chain, a staircase of N wires, each
// joint two wire ends and nothing else:
//   convert_bench
// Convert/N converts the sheet of N wires (about 56 bytes each, so 4,500 make 250 KB and
// 36,000 make 2 MB). At the end it prints the time per wire of each size against that of
// the smallest in the same run: about 1.0 when converting takes time in proportion to the
// wires, growing with the size when it grows with their square.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#include "Host/convert/KicadSchematic.h"

namespace morvane::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSizes[] = {4'500, 18'000, 36'000, 72'000};

// Seconds per wire of each size, as the benchmark library last timed it.
std::map<int, double>& PerWire() {
    static std::map<int, double> seconds;
    return seconds;
}

// A staircase of `wires` wires on the 1.27 mm grid, a step right then a step down.
std::string Staircase(int wires) {
    std::string text = "(kicad_sch (version 20211123) (generator eeschema)\n";
    long x = 0, y = 0;
    for (int k = 0; k < wires; ++k) {
        const long nx = k % 2 == 0 ? x + 2 : x;
        const long ny = k % 2 == 0 ? y : y + 2;
        text += "  (wire (pts (xy " + std::to_string(x * 1.27) + " " + std::to_string(y * 1.27) +
                ") (xy " + std::to_string(nx * 1.27) + " " + std::to_string(ny * 1.27) + ")))\n";
        x = nx;
        y = ny;
    }
    return text + ")\n";
}

void Convert(benchmark::State& state) {
    const int wires = static_cast<int>(state.range(0));
    const std::string sheet = Staircase(wires);
    double total = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const host::Drawing drawing = host::ReadKicadSchematic(sheet, "staircase.kicad_sch");
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
        if (drawing.objects.size() != 1 || drawing.objects[0].points.size() != wires + 1u) {
            state.SkipWithError("the staircase is not one chain of every wire");
            return;
        }
    }
    PerWire()[wires] = total / static_cast<double>(state.iterations()) / wires;
    state.counters["bytes"] = static_cast<double>(sheet.size());
    state.counters["us_per_wire"] = PerWire()[wires] * 1e6;
}

BENCHMARK(Convert)
    ->Apply([](benchmark::internal::Benchmark* benchmark) {
        for (const int size : kSizes) {
            benchmark->Arg(size);
        }
    })
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace morvane::bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const auto& seconds = morvane::bench::PerWire();
    if (seconds.empty()) {
        return 0;
    }
    const auto& [smallest, base] = *seconds.begin();
    for (const auto& [wires, perWire] : seconds) {
        std::printf("%6d wires: %.3f us a wire, %.2f times that of %d wires\n", wires,
                    perWire * 1e6, perWire / base, smallest);
    }
    return 0;
}
