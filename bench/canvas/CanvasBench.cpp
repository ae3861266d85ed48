// The editor's canvas on one drawing, offscreen, through the window a user opens:
//   canvas_bench --drawing=DRAWING.json   (or MORVANE_CANVAS_DRAWING)
// Open: reading the drawing into the window; FirstPaint: every tile of the view painted,
// from a canvas shown afresh; Hover: a pointer move over a connector with the command
// running, and the frame it asks for, painted from the tiles (tiled) or the whole view at
// once (direct); PanStep and ZoomStep: the frame after a pan of 40 pixels or a zoom of
// 1.25 times, shown from the tiles there are and the picture before scaled; PanSettled
// and ZoomSettled: the same until every tile of the view is painted again. Bare: a
// QPainter painting the polylines of every object of the sheet once into an image of the
// same size, antialiased, with round caps and joins, as the canvas did before its tiles.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "BenchInputs.h"
#include "Host/session/HostRegistry.h"
#include "Host/session/HostSession.h"
#include "canvas/DrawingCanvas.h"
#include "window/EditorActions.h"
#include "window/EditorWindow.h"

namespace morvane::bench {
namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Editor {
    std::string drawing;
    std::filesystem::path folder;
    std::unique_ptr<host::HostRegistry> controls;
    std::unique_ptr<editor::EditorWindow> window;
    double openSeconds = 0.0;

    editor::DrawingCanvas& Canvas() { return window->Canvas(); }
    host::HostSession& Session() { return window->Drawing()->Session(); }

    void Open() {
        const auto start = Clock::now();
        if (!window->Open(QString::fromStdString(drawing))) {
            throw std::runtime_error(drawing + ": the editor did not open it");
        }
        openSeconds = Since(start);
    }
};

Editor& TheEditor() {
    static Editor editor;
    return editor;
}

// Paints a frame of the canvas, as the window system would have it painted.
void Frame(editor::DrawingCanvas& canvas) {
    static QImage frame;
    if (frame.size() != canvas.size()) {
        frame = QImage(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    }
    canvas.render(&frame);
}

void SendMove(editor::DrawingCanvas& canvas, QPointF at, Qt::MouseButtons buttons) {
    QMouseEvent move(QEvent::MouseMove, at, canvas.mapToGlobal(at), Qt::NoButton, buttons,
                     Qt::NoModifier);
    QApplication::sendEvent(&canvas, &move);
}

void Open(benchmark::State& state) {
    Editor& editor = TheEditor();
    for (auto _ : state) {
        editor.window->CloseDrawing(false);
        editor.Open();
        state.SetIterationTime(editor.openSeconds);
    }
    editor.Canvas().FinishPainting();
    state.counters["objects"] = static_cast<double>(editor.Session().Engine().Sheet()->Size());
}

void FirstPaint(benchmark::State& state) {
    Editor& editor = TheEditor();
    editor::DrawingCanvas& canvas = editor.Canvas();
    for (auto _ : state) {
        canvas.Show(nullptr);
        const auto start = Clock::now();
        canvas.Show(&editor.Session());
        Frame(canvas);
        canvas.FinishPainting();
        Frame(canvas);
        state.SetIterationTime(Since(start));
    }
    state.counters["open_s"] = editor.openSeconds;
}

void Hover(benchmark::State& state) {
    Editor& editor = TheEditor();
    editor::DrawingCanvas& canvas = editor.Canvas();
    canvas.SetPainting(state.range(0) == 0 ? editor::Painting::Tiled : editor::Painting::Direct);
    if (!editor.Session().CommandRunning()) {
        editor.window->Actions().gapping->trigger();
    }
    canvas.FinishPainting();
    const QPointF middle(canvas.width() / 2.0, canvas.height() / 2.0);
    int step = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        SendMove(canvas, middle + QPointF(++step % 2 * 3, 0), Qt::NoButton);
        Frame(canvas);
        state.SetIterationTime(Since(start));
    }
    canvas.SetPainting(editor::Painting::Tiled);
}

// A pan of 40 pixels one way and back, or a zoom in and back out, with the middle of the
// view fixed; `settle` waits for every tile of the view after each step.
void Step(benchmark::State& state, bool zoom, bool settle) {
    Editor& editor = TheEditor();
    editor::DrawingCanvas& canvas = editor.Canvas();
    canvas.Fit();
    canvas.FinishPainting();
    const QPointF middle(canvas.width() / 2.0, canvas.height() / 2.0);
    double longest = 0.0;
    int step = 0;
    for (auto _ : state) {
        const bool there = ++step % 2 == 1;
        const auto start = Clock::now();
        if (zoom) {
            canvas.ZoomAbout(middle, there ? 1.25 : 1 / 1.25);
        } else {
            QTest::mousePress(&canvas, Qt::MiddleButton, Qt::NoModifier, middle.toPoint());
            SendMove(canvas, middle + QPointF(there ? 40 : -40, 0), Qt::MiddleButton);
            QTest::mouseRelease(&canvas, Qt::MiddleButton, Qt::NoModifier, middle.toPoint());
        }
        Frame(canvas);
        if (settle) {
            canvas.FinishPainting();
            Frame(canvas);
        }
        const double seconds = Since(start);
        longest = std::max(longest, seconds);
        state.SetIterationTime(seconds);
        // What the workers send comes in between the user's events.
        QApplication::processEvents();
    }
    state.counters["longest_ms"] = longest * 1e3;
}

void PanStep(benchmark::State& state) {
    Step(state, false, false);
}
void PanSettled(benchmark::State& state) {
    Step(state, false, true);
}
void ZoomStep(benchmark::State& state) {
    Step(state, true, false);
}
void ZoomSettled(benchmark::State& state) {
    Step(state, true, true);
}

void Bare(benchmark::State& state) {
    Editor& editor = TheEditor();
    editor.Canvas().Fit();
    const engine::Window& window = *editor.Session().Engine().Window();
    const engine::Sheet& sheet = *editor.Session().Engine().Sheet();
    QImage image(window.Width(), window.Height(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        const auto start = Clock::now();
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(QColor(0x1f, 0x3a, 0x93), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        pen.setCosmetic(true);
        painter.setPen(pen);
        QPolygonF polygon;
        for (std::uint32_t i = 0; i < sheet.Size(); ++i) {
            polygon.clear();
            for (const engine::Point& p : sheet.Vertices(i)) {
                double x = 0.0;
                double y = 0.0;
                window.ModelToPixel(p.x, p.y, x, y);
                polygon << QPointF(x, y);
            }
            painter.drawPolyline(polygon);
        }
        painter.end();
        state.SetIterationTime(Since(start));
    }
}

}  // namespace
}  // namespace morvane::bench

int main(int argc, char** argv) {
    using namespace morvane::bench;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Editor& editor = TheEditor();
    editor.drawing =
        TakeOption(argc, argv, "drawing", "MORVANE_CANVAS_DRAWING").value_or(std::string());
    if (editor.drawing.empty()) {
        std::fprintf(stderr, "canvas_bench: give --drawing=DRAWING.json\n");
        return 2;
    }
    editor.folder = std::filesystem::temp_directory_path() /
                    ("morvane-canvas-bench-" + std::to_string(QCoreApplication::applicationPid()));
    std::filesystem::create_directories(editor.folder);
    editor.controls =
        std::make_unique<morvane::host::HostRegistry>(MORVANE_LIBRARY_FILE, std::nullopt);
    editor.window = std::make_unique<morvane::editor::EditorWindow>(
        *editor.controls,
        morvane::editor::EditorWindow::Options{(editor.folder / "gaps.sqlite").string(), true});
    editor.window->show();
    editor.Open();

    benchmark::RegisterBenchmark("Open", Open)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("FirstPaint", FirstPaint)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Hover", Hover)
        ->Arg(0)
        ->Arg(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    using Run = void (*)(benchmark::State&);
    const std::pair<const char*, Run> steps[] = {{"PanStep", PanStep},
                                                 {"PanSettled", PanSettled},
                                                 {"ZoomStep", ZoomStep},
                                                 {"ZoomSettled", ZoomSettled}};
    for (const auto& [name, step] : steps) {
        benchmark::RegisterBenchmark(name, step)->UseManualTime()->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("Bare", Bare)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    editor.window->CloseDrawing(false);
    editor.window.reset();
    std::filesystem::remove_all(editor.folder);
    return 0;
}
