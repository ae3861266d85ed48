/*
 * Shows a session's drawing in a widget and turns pointer, wheel and key events into input for the
 * running command or into changes of the view. The view itself is held by the engine's window:
 * zooming, panning and fitting change it and ask for a repaint, and paintEvent reads it back
 * through View. Show sets the session and builds the painters with it, so methods that have tested
 * m_session use m_painters without a further test. A press only notes its button; the release
 * delivers the click, to a pick in progress if there is one and otherwise to the command.
 */
#include "canvas/DrawingCanvas.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <boost/geometry/algorithms/expand.hpp>
#include <cmath>
#include <utility>

#include "Host/export/AnnotationPainter.h"
#include "Host/session/EngineDrawing.h"
#include "Host/session/HostSession.h"
#include "Host/session/PlacingRevision.h"
#include "canvas/AnnotationRegion.h"
#include "canvas/CanvasPainter.h"
#include "canvas/GapChangeBoxes.h"
#include "canvas/PaintedGaps.h"
#include "canvas/PlayedMouseEvent.h"
#include "canvas/SheetPainter.h"
#include "canvas/TileCache.h"

namespace morvane::editor {

namespace {

constexpr std::int16_t kLeftButton = 1;
constexpr std::int16_t kRightButton = 2;
// One notch of the wheel magnifies this many times.
constexpr double kWheelZoom = 1.25;
// Qt gives wheel angles in eighths of a degree, and a usual notch is 15 degrees: 15 * 8 = 120.
constexpr double kWheelNotch = 120.0;
constexpr double kAnnotationPixels = 1.0;
// Smaller texts are bars: a whole sheet seen at once stays quick to draw.
constexpr double kSmallestTextPixels = 2.5;

}  // namespace

DrawingCanvas::DrawingCanvas(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("canvas"));
    // Without tracking, Qt sends moves only while a button is held, and the command's preview
    // could not follow a free pointer.
    setMouseTracking(true);
    // The canvas needs the keyboard focus for keyPressEvent to see Escape.
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);
    setMinimumSize(200, 150);
}

// The annotations laid out for the window, the objects painted from the copy of the
// gaps, and the tiles they are painted into, which go first, waiting for their workers.
struct DrawingCanvas::Painters {
    Painters(const host::EngineDrawing& engine, host::GapStyle style)
        : annotations(engine.Annotations(), engine.Paper(),
                      host::AnnotationStyle{.theme = host::ScreenTheme(),
                                            .stroke = 0.0,
                                            .deviceStroke = kAnnotationPixels,
                                            .smallestText = kSmallestTextPixels}),
          annotationRegion(annotations),
          gaps(*engine.Sheet(), engine.StoredPlaces()),
          objects(*engine.Sheet(), gaps, style),
          drawing(annotationRegion, objects),
          tiles(drawing) {}

    // Later members take earlier ones by reference, and members are built in the order declared
    // here. The tiles come last, so they are also destroyed first, while what their workers paint
    // with still exists.
    host::AnnotationPainter annotations;
    AnnotationRegion annotationRegion;
    PaintedGaps gaps;
    SheetPainter objects;
    LayeredPainter drawing;
    TileCache tiles;
};

// Defined here because destroying the unique_ptr needs the complete Painters, which the header
// only declares.
DrawingCanvas::~DrawingCanvas() = default;

void DrawingCanvas::Show(host::HostSession* session) {
    // The painters were built from the old session's engine, so they go before the session is
    // replaced.
    m_painters.reset();
    m_session = session;
    m_located.reset();
    m_panFrom.reset();
    // A pick in progress is dropped without its function being called.
    m_pick = nullptr;
    unsetCursor();
    m_kept.Forget();
    if (m_session != nullptr) {
        const host::EngineDrawing& engine = m_session->Engine();
        // resizeEvent passes sizes on only while there is a session, so a new session's window has
        // to be given the widget's present size here.
        engine.Window()->Resize(width(), height());
        MakePainters();
    }
    update();
}

void DrawingCanvas::MakePainters() {
    // The tiles of the painters before go with them, their workers stopped.
    m_painters.reset();
    m_painters = std::make_unique<Painters>(m_session->Engine(), m_gapStyle);
    // Each set of painters has a new tile cache, so the connection is made anew; the old one ended
    // with the old cache. The overload chosen is the update() that takes no arguments.
    connect(&m_painters->tiles, &TileCache::Painted, this, qOverload<>(&QWidget::update));
}

void DrawingCanvas::SetGapStyle(host::GapStyle style) {
    // A change of style rebuilds the painters and throws all tiles away, which setting the same
    // style again should not cost.
    if (style == m_gapStyle) {
        return;
    }
    m_gapStyle = style;
    if (m_session != nullptr) {
        MakePainters();
    }
    update();
}

void DrawingCanvas::GapsChanged(const std::string& connector, const host::Gaps& before,
                                const host::Gaps& after) {
    if (m_session == nullptr) {
        return;
    }
    const auto object = m_session->Engine().Find(connector);
    if (!object) {
        return;
    }
    const engine::Sheet& sheet = *m_session->Engine().Sheet();
    // The copy of the gaps is changed before the tiles are invalidated. The other way round, a
    // worker could repaint a tile from the old gaps and leave it stale. The boxes cover the gaps
    // before and after, so that a removed gap is painted over as well.
    m_painters->gaps.Set(object->Position(), after);
    m_painters->tiles.Invalidate(GapChangeBoxes(sheet.Vertices(object->Position()), before, after));
    update();
}

void DrawingCanvas::SetPainting(Painting painting) {
    m_painting = painting;
    update();
}

void DrawingCanvas::FinishPainting() {
    if (m_painters) {
        // The same view and pixel ratio as in paintEvent, so the tiles waited for are those the
        // next frame draws.
        m_painters->tiles.Finish(View(), devicePixelRatioF());
    }
}

RegionView DrawingCanvas::View() const {
    // Dereferences the session without a test; callers make sure that there is one.
    const engine::Window& window = *m_session->Engine().Window();
    return {window.ModelAt(0, 0), window.UnitsPerPixel(), {window.Width(), window.Height()}};
}

bool DrawingCanvas::Running() const {
    // Callers dereference Mouse() right after this, so a running command without a mouse control
    // does not count.
    return m_session != nullptr && m_session->CommandRunning() && m_session->Mouse();
}

QPointF DrawingCanvas::PixelOf(engine::Point model) const {
    double px = 0.0;
    double py = 0.0;
    // Without a session the result is (0, 0).
    if (m_session != nullptr) {
        m_session->Engine().Window()->ModelToPixel(model.x, model.y, px, py);
    }
    return {px, py};
}

engine::Point DrawingCanvas::ModelOf(const QMouseEvent& event) const {
    // A played event brings its own model point, which is used as it is instead of being worked
    // out from the pixel.
    if (const auto* played = dynamic_cast<const PlayedMouseEvent*>(&event)) {
        return played->Model();
    }
    return m_session->Engine().Window()->ModelAt(event.position().x(), event.position().y());
}

void DrawingCanvas::ZoomAbout(const QPointF& pixel, double factor) {
    if (m_session == nullptr) {
        return;
    }
    engine::Window& window = *m_session->Engine().Window();
    // The zoom keeps the centre, so the model point under the pointer drifts and is panned back.
    // With the centre at x = 0, a pointer over x = 10 is over x = 5 after magnifying twice, and a
    // pan by 10 - 5 = 5 brings 10 back. The drift is measured rather than computed from the
    // factor, so it is also right where the clamp cuts the zoom short.
    const engine::Point before = window.ModelAt(pixel.x(), pixel.y());
    // The wheel stops at the ends of the zoom's range.
    window.SetView(window.Centre(),
                   std::clamp(window.UnitsPerPixel() / factor, engine::Window::kFinestZoom,
                              engine::Window::kCoarsestZoom));
    const engine::Point after = window.ModelAt(pixel.x(), pixel.y());
    window.Pan(before.x - after.x, before.y - after.y);
    update();
}

void DrawingCanvas::Zoom(double factor) {
    if (m_session != nullptr) {
        m_session->Engine().Window()->Zoom(factor);
        update();
    }
}

void DrawingCanvas::ShowAround(engine::Point at) {
    if (m_session == nullptr) {
        return;
    }
    // A centimetre either side: the crossing, its wires and the ends near it.
    constexpr double kAround = 0.01;
    m_session->Engine().Window()->Fit(
        engine::Box({at.x - kAround, at.y - kAround}, {at.x + kAround, at.y + kAround}),
        host::EngineDrawing::kWindowMargin);
    update();
}

void DrawingCanvas::Fit() {
    if (m_session == nullptr) {
        return;
    }
    const auto& objects = m_session->Engine().Sheet()->AllObjects();
    std::optional<engine::Box> extent;
    // Both the annotations and the objects count towards the extent. A QRectF's top is its
    // smallest y, which makes it the lower corner in a model whose y is up.
    if (const auto& annotations = m_painters->annotations.Extent()) {
        extent = engine::Box({annotations->left(), annotations->top()},
                             {annotations->right(), annotations->bottom()});
    }
    for (const auto& object : objects) {
        if (extent) {
            boost::geometry::expand(*extent, object->Range());
        } else {
            extent = object->Range();
        }
    }
    // A drawing with neither annotations nor objects leaves the view as it was.
    if (!extent) {
        return;
    }
    m_session->Engine().Window()->Fit(*extent, host::EngineDrawing::kWindowMargin);
    update();
}

void DrawingCanvas::PickPoint(const QCursor& cursor,
                              std::function<void(std::optional<engine::Point>)> pick) {
    if (m_session == nullptr) {
        return;
    }
    // A pick already in progress is replaced, and its function is not called.
    m_pick = std::move(pick);
    m_pickCursor = cursor;
    m_located.reset();
    setCursor(m_pickCursor);
    update();
}

void DrawingCanvas::EndPicking(std::optional<engine::Point> at) {
    // Taken first: the pick may start another.
    const auto pick = std::exchange(m_pick, nullptr);
    // The cursor is restored before the pick is called: if the pick starts another, the cursor
    // that one sets has to stay.
    unsetCursor();
    update();
    pick(at);
}

void DrawingCanvas::Locate(engine::Point at) {
    m_located.reset();
    if (Running() && m_session->Mouse()->LocateHighlight()) {
        // The cast gives null both when nothing is located and when the object is of another kind;
        // either way nothing is highlighted.
        m_located = std::dynamic_pointer_cast<engine::DrawingObject>(
            m_session->Mouse()->Locate(at.x, at.y));
    }
}

void DrawingCanvas::Click(std::int16_t button, engine::Point at,
                          const std::optional<platform::Ref<platform::Object>>& pick) {
    if (!Running()) {
        return;
    }
    // A played click may name the object it picked, which then goes to the mouse control along
    // with the point.
    if (pick) {
        m_session->Mouse()->Click(button, at.x, at.y, *pick);
    } else {
        m_session->Mouse()->Click(button, at.x, at.y);
    }
    // Located again after the click, which may have ended the command or changed what it looks
    // for; Locate tests Running() anew.
    Locate(at);
    update();
    emit Delivered();
}

QString DrawingCanvas::GapToolTipAt(QPoint pixel) const {
    if (m_session == nullptr) {
        return {};
    }
    // Within a few pixels of a gap's ends or the middle of its span.
    constexpr int kReach = 4;
    double x0 = 0;
    double y0 = 0;
    double x1 = 0;
    double y1 = 0;
    engine::Window& window = *m_session->Engine().Window();
    // Two opposite corners of a square about the pixel are taken to the model; their middle is the
    // pointer and half the longer side the reach. At 0.001 units per pixel the 8 pixels span
    // 0.008, which gives a reach of 0.004. The absolute values are needed because y runs the other
    // way in the model.
    window.PixelToModel(pixel.x() - kReach, pixel.y() - kReach, x0, y0);
    window.PixelToModel(pixel.x() + kReach, pixel.y() + kReach, x1, y1);
    const double reach = std::max(std::abs(x1 - x0), std::abs(y1 - y0)) / 2;
    const double x = (x0 + x1) / 2;
    const double y = (y0 + y1) / 2;
    const auto& objects = m_session->Engine().Sheet()->AllObjects();
    // The stored places are indexes into AllObjects.
    for (const std::uint32_t place : m_session->Engine().StoredPlaces()) {
        const auto object = objects[place];
        const auto store = host::EngineDrawing::StoreOf(*object);
        for (const platform::Gap& gap : store ? store->Contents() : host::Gaps{}) {
            const double cx = (gap.x1 + gap.x2) / 2;
            const double cy = (gap.y1 + gap.y2) / 2;
            const double half = std::hypot(gap.x2 - gap.x1, gap.y2 - gap.y1) / 2;
            // The test is a circle about the gap's middle. A gap from (0, 0) to (6, 8) has its
            // middle at (3, 4) and half its span is 5, so with a reach of 1 the pointer hits
            // within 6 of the middle.
            if (std::hypot(x - cx, y - cy) > half + reach) {
                continue;
            }
            try {
                // The first gap hit decides: if its placing is not known, the text is empty and no
                // further gap is tried.
                if (const auto placed =
                        host::PlacingRevision(m_session->Database(), object->Id(), gap)) {
                    return tr("Gap of %1, placed by %2 at %3")
                        .arg(QString::fromStdString(object->Id()),
                             QString::fromStdString(placed->author.value_or("an unknown author")),
                             QString::fromStdString(placed->time.value_or("an unknown time")));
                }
            } catch (const host::DatabaseError&) {
                // A database that cannot answer costs only the tooltip; the exception must not
                // pass through Qt's event handling.
                return {};
            }
            return {};
        }
    }
    return {};
}

bool DrawingCanvas::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString text = GapToolTipAt(help->pos());
        if (text.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), text, this);
        }
        return true;
    }
    return QWidget::event(event);
}

void DrawingCanvas::paintEvent(QPaintEvent*) {
    if (m_session == nullptr) {
        return;
    }
    QPainter painter(this);
    // Painted from the bottom up: the drawing, the highlight, the other side's gaps, and the
    // command's preview on top.
    if (m_painting == Painting::Tiled) {
        m_painters->tiles.Draw(painter, View(), devicePixelRatioF());
    } else {
        // Direct painting reads the gaps from the sheet on each frame instead of the painters'
        // copy. The empty stop token never asks for a stop, so the frame is painted to its end.
        const StoredGaps gaps(*m_session->Engine().Sheet());
        const SheetPainter objects(*m_session->Engine().Sheet(), gaps, m_gapStyle);
        LayeredPainter(m_painters->annotationRegion, objects).Paint(painter, View(), {});
    }
    CanvasPainter canvas(painter, *m_session->Engine().Window());
    if (m_located) {
        canvas.Highlight(*m_located);
    }
    for (const host::PendingRecord& held : m_session->Database().Pending()) {
        if (held.theirs) {
            canvas.TheirGaps(held.theirs->gaps);
        }
    }
    if (m_session->CommandRunning() && !m_pick) {
        canvas.Display(m_session->Engine().Application()->EngineDisplay()->Items());
    }
}

void DrawingCanvas::resizeEvent(QResizeEvent* event) {
    if (m_session != nullptr) {
        m_kept.Resize(*m_session->Engine().Window(), width(), height());
    }
    QWidget::resizeEvent(event);
}

void DrawingCanvas::mousePressEvent(QMouseEvent* event) {
    event->accept();
    // Panning does not touch m_pressed, so a middle drag between the press and the release of
    // another button does not lose that click.
    if (event->button() == Qt::MiddleButton) {
        m_panFrom = event->position();
        setCursor(Qt::ClosedHandCursor);
        return;
    }
    m_pressed = event->button();
}

void DrawingCanvas::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::MiddleButton) {
        m_panFrom.reset();
        // A pan during a pick gives back the pick's cursor, not the default one.
        if (m_pick) {
            setCursor(m_pickCursor);
        } else {
            unsetCursor();
        }
        return;
    }
    // A click is a press and a release of the same button.
    if (m_session == nullptr || event->button() != m_pressed) {
        return;
    }
    m_pressed = Qt::NoButton;
    if (m_pick) {
        // Only the left button yields a point; another button ends the pick with none.
        EndPicking(event->button() == Qt::LeftButton ? std::optional(ModelOf(*event))
                                                     : std::nullopt);
        return;
    }
    // Null for events from a real mouse, which therefore carry no picked object.
    const auto* played = dynamic_cast<const PlayedMouseEvent*>(event);
    const PlayedMouseEvent::Pick pick = played != nullptr ? played->Picked() : std::nullopt;
    if (event->button() == Qt::LeftButton) {
        Click(kLeftButton, ModelOf(*event), pick);
    } else if (event->button() == Qt::RightButton) {
        Click(kRightButton, ModelOf(*event), pick);
    }
}

void DrawingCanvas::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (m_session == nullptr) {
        return;
    }
    // Tested before the command and the pick, so that the view can be panned during a pick and
    // with no command running.
    if (m_panFrom) {
        const double pixel = m_session->Engine().Window()->UnitsPerPixel();
        const QPointF moved = event->position() - *m_panFrom;
        // The drawing follows the pointer; the model's y is up.
        m_session->Engine().Window()->Pan(-moved.x() * pixel, moved.y() * pixel);
        // Moved on with the pointer, so that each event pans by its own step and not by the whole
        // distance again.
        m_panFrom = event->position();
        update();
        return;
    }
    if (!Running() || m_pick) {
        return;
    }
    const engine::Point at = ModelOf(*event);
    m_session->Mouse()->Move(at.x, at.y);
    Locate(at);
    update();
    emit Delivered();
}

void DrawingCanvas::wheelEvent(QWheelEvent* event) {
    event->accept();
    // Fine wheels report parts of a notch: an angle of 60 is half a notch and zooms by 1.25^0.5,
    // about 1.118, so two of them make 1.25. Turning back one notch gives 1 / 1.25 = 0.8.
    const double notches = event->angleDelta().y() / kWheelNotch;
    if (notches != 0.0) {
        ZoomAbout(event->position(), std::pow(kWheelZoom, notches));
    }
}

void DrawingCanvas::keyPressEvent(QKeyEvent* event) {
    // The pick is asked first, so one Escape ends the pick and leaves the command running.
    if (event->key() == Qt::Key_Escape && m_pick) {
        event->accept();
        EndPicking(std::nullopt);
        return;
    }
    if (event->key() == Qt::Key_Escape && Running()) {
        event->accept();
        const auto& mouse = m_session->Mouse();
        // The click lands where the mouse control last had the pointer, since a key event carries
        // no position.
        Click(kRightButton, {mouse->PointerX(), mouse->PointerY()}, std::nullopt);
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace morvane::editor
