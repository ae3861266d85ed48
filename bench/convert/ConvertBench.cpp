// Reading files of growing size whose entries once cost time in proportion to their square,
// and gap-all after, each family at four sizes:
//   convert_bench
// Staircase/N converts a KiCad sheet whose N wires make one long chain (about 56 bytes a
// wire, so 4,500 make 250 KB); Units/N a KiCad sheet of a symbol of N units placed N times,
// each placing one unit; Polygon/N a QElectroTech folio of one element whose polygon has N
// points; Spline/N a DXF spline of N control points; HeldGaps/N gap-all of a connector that
// holds N gaps and is crossed N times. At the end it prints the time per entry of each size
// against that of the smallest of its family in the same run: about 1.0 when the time grows
// in proportion to the entries, growing with the size when it grows with their square.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "Batch/GapAll.h"
#include "Host/convert/DxfImport.h"
#include "Host/convert/KicadSchematic.h"
#include "Host/convert/QetFolio.h"
#include "Host/convert/QetProject.h"
#include "Host/session/EngineDrawing.h"

namespace morvane::bench {
namespace {

using Clock = std::chrono::steady_clock;

// Seconds per entry of each family and size, as the benchmark library last timed it.
std::map<std::string, std::map<int, double>>& PerEntry() {
    static std::map<std::string, std::map<int, double>> seconds;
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

// A symbol of `units` units, the first drawing a line, placed `units` times as unit 1.
std::string Units(int units) {
    std::string text = "(kicad_sch (version 20211123)\n(lib_symbols (symbol \"x:U\"\n";
    for (int k = 2; k <= units; ++k) {
        text += "(symbol \"U_" + std::to_string(k) + "_1\")\n";
    }
    text += "(symbol \"U_1_1\" (polyline (pts (xy 0 0) (xy 1 0))))))\n";
    for (int k = 0; k < units; ++k) {
        text += "(symbol (lib_id \"x:U\") (at 0 " + std::to_string(k) + " 0) (unit 1))\n";
    }
    return text + "(wire (pts (xy 0 0) (xy 1 1))))\n";
}

// A folio of one element whose definition is an open polygon of `points` points.
std::string Polygon(int points) {
    std::string text =
        "<project title=\"P\"><diagram title=\"D\" order=\"1\"><elements><element "
        "type=\"embed://import/p.elmt\" uuid=\"{e}\" x=\"0\" y=\"0\" orientation=\"0\"/>"
        "</elements></diagram><collection><category name=\"import\"><element name=\"p.elmt\">"
        "<definition type=\"element\"><description><polygon closed=\"false\"";
    for (int k = 1; k <= points; ++k) {
        text += " x" + std::to_string(k) + "=\"" + std::to_string(k % 97) + "\" y" +
                std::to_string(k) + "=\"" + std::to_string(k * 7 % 89) + "\"";
    }
    return text + "/></description></definition></element></category></collection></project>";
}

// A DXF of one cubic spline of `controls` control points, its knots clamped and even.
std::string Spline(int controls) {
    std::string text = "0\nSECTION\n2\nENTITIES\n0\nSPLINE\n8\n0\n70\n8\n71\n3\n72\n" +
                       std::to_string(controls + 4) + "\n73\n" + std::to_string(controls) + "\n";
    for (int k = 0; k < controls + 4; ++k) {
        const int knot = k < 4 ? 0 : k >= controls ? controls - 3 : k - 3;
        text += "40\n" + std::to_string(knot) + "\n";
    }
    for (int k = 0; k < controls; ++k) {
        text += "10\n" + std::to_string(k) + "\n20\n" + std::to_string(k % 2) + "\n30\n0\n";
    }
    return text + "0\nENDSEC\n0\nEOF\n";
}

// A connector along x holding `gaps` gaps, crossed between them by as many connectors.
host::Drawing HeldGaps(int gaps) {
    host::Drawing drawing;
    host::DrawingItem along{"H", host::ObjectKind::Connector, {{0, 0}, {gaps * 10.0, 0}}, {}};
    for (int k = 0; k < gaps; ++k) {
        along.gaps.push_back({k * 10 + 4.5, 0, k * 10 + 5.5, 0});
        drawing.objects.push_back({"V" + std::to_string(k),
                                   host::ObjectKind::Connector,
                                   {{k * 10.0, -1}, {k * 10.0, 1}},
                                   {}});
    }
    drawing.objects.push_back(std::move(along));
    return drawing;
}

// Times `run` on the input of the benchmark's size, which answers whether it made what it
// should.
void Time(benchmark::State& state, const std::string& family, const std::function<bool()>& run) {
    const int entries = static_cast<int>(state.range(0));
    double total = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const bool made = run();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
        if (!made) {
            state.SkipWithError("the input did not read as it should");
            return;
        }
    }
    PerEntry()[family][entries] = total / static_cast<double>(state.iterations()) / entries;
    state.counters["us_per_entry"] = PerEntry()[family][entries] * 1e6;
}

void Staircase(benchmark::State& state) {
    const int wires = static_cast<int>(state.range(0));
    const std::string sheet = Staircase(wires);
    Time(state, "Staircase", [&] {
        const host::Drawing drawing = host::ReadKicadSchematic(sheet, "staircase.kicad_sch");
        return drawing.objects.size() == 1 && drawing.objects[0].points.size() == wires + 1u;
    });
}

void Units(benchmark::State& state) {
    const int units = static_cast<int>(state.range(0));
    const std::string sheet = Units(units);
    Time(state, "Units", [&] {
        // Each placing draws its unit's line; the wire is the one connector.
        return host::ReadKicadSchematic(sheet, "units.kicad_sch").objects.size() == units + 1u;
    });
}

void Polygon(benchmark::State& state) {
    const int points = static_cast<int>(state.range(0));
    const std::string project = Polygon(points);
    Time(state, "Polygon", [&] {
        const host::QetProject read(project, "polygon.qet");
        const host::Drawing drawing = host::ConvertQetFolio(read, 1).drawing;
        return drawing.objects.size() == 1 && drawing.objects[0].points.size() == points + 0u;
    });
}

void Spline(benchmark::State& state) {
    const int controls = static_cast<int>(state.range(0));
    const std::string dxf = Spline(controls);
    Time(state, "Spline", [&] {
        const host::DxfImport read = host::ReadDxf(dxf, "spline.dxf", host::DxfImportOptions{});
        return read.drawing.annotations.size() == 1 &&
               read.drawing.annotations[0].points.size() == 8 * controls + 1u;
    });
}

void HeldGaps(benchmark::State& state) {
    const int gaps = static_cast<int>(state.range(0));
    const host::Drawing drawing = HeldGaps(gaps);
    batch::GapAllOptions options;
    options.dryRun = true;
    options.threads = 1;
    Time(state, "HeldGaps", [&] {
        host::EngineDrawing engine(drawing, {});
        const batch::GapAllResult result = batch::GapAll(*engine.Sheet(), options);
        // The first crossing connector stands at the end: a touch, not a crossing.
        return result.search.crossings.size() == gaps - 1u;
    });
}

void Sizes(benchmark::internal::Benchmark* benchmark, std::initializer_list<int> sizes) {
    for (const int size : sizes) {
        benchmark->Arg(size);
    }
    benchmark->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(Staircase)->Apply([](auto* b) { Sizes(b, {4'500, 18'000, 36'000, 72'000}); });
BENCHMARK(Units)->Apply([](auto* b) { Sizes(b, {2'000, 8'000, 32'000, 128'000}); });
BENCHMARK(Polygon)->Apply([](auto* b) { Sizes(b, {2'000, 8'000, 16'000, 32'000}); });
BENCHMARK(Spline)->Apply([](auto* b) { Sizes(b, {2'000, 8'000, 32'000, 128'000}); });
BENCHMARK(HeldGaps)->Apply([](auto* b) { Sizes(b, {2'000, 8'000, 32'000, 128'000}); });

}  // namespace
}  // namespace morvane::bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& [family, seconds] : morvane::bench::PerEntry()) {
        const auto& [smallest, base] = *seconds.begin();
        for (const auto& [entries, perEntry] : seconds) {
            std::printf("%-9s %7d: %.3f us an entry, %.2f times that of %d\n", family.c_str(),
                        entries, perEntry * 1e6, perEntry / base, smallest);
        }
    }
    return 0;
}
