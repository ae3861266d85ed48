#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Measure.h"
#include "SyntheticSheet.h"

namespace morvane::engine::bench {
namespace {

void BM_BuildIndex(benchmark::State& state) {
    const SyntheticDrawing& drawing = DrawingOf(static_cast<std::size_t>(state.range(0)));
    // A sheet of its own, with copies of the drawing's objects.
    Sheet sheet;
    sheet.Reserve(drawing.sheet->Size());
    for (const platform::Ref<DrawingObject>& object : drawing.sheet->AllObjects()) {
        sheet.Add(*object);
    }
    std::vector<double> ours;
    for (auto _ : state) {
        ours.push_back(MicrosecondsOf([&] { sheet.BuildIndex(); }));
    }
    // The plain way: an index that takes the objects one at a time as they come.
    std::vector<double> brute;
    brute.push_back(MicrosecondsOf([&] {
        Sheet oneByOne;
        oneByOne.Reserve(sheet.Size());
        oneByOne.BuildIndex();
        for (const platform::Ref<DrawingObject>& object : sheet.AllObjects()) {
            oneByOne.Add(*object);
        }
    }));
    ReportComparison(state, "index build", ours, brute);
}

BENCHMARK(BM_BuildIndex)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace morvane::engine::bench
