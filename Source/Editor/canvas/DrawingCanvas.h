#pragma once

#include <QCursor>
#include <QPoint>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Engine/Point.h"
#include "Host/drawing/Gap.h"
#include "Host/export/PictureOptions.h"
#include "canvas/KeptView.h"
#include "canvas/RegionPainter.h"
#include "platform/Object.h"

namespace morvane::host {
class HostSession;
class AnnotationPainter;
}  // namespace morvane::host

namespace morvane::engine {
class DrawingObject;
}

namespace morvane::editor {

// How the canvas paints the drawing: from tiles that worker threads paint, or all of
// it on every frame.
enum class Painting { Tiled, Direct };

// The drawing as the engine's window shows it. The widget and the window have the
// same size, so the window's pixel-to-model transform is the one that hit tests and
// the command use. Left and right clicks and pointer moves go to the running command
// through the engine's mouse control only; Escape clicks the right button where the
// pointer is. The wheel zooms about the pointer and the middle button pans. The
// drawing is painted from tiles, so that a frame on which only the command's preview,
// the pointer's picture and the highlight change costs what they cost; a gap changed is
// painted into the tiles at once.
class DrawingCanvas final : public QWidget {
    Q_OBJECT

  public:
    explicit DrawingCanvas(QWidget* parent = nullptr);
    ~DrawingCanvas() override;

    // The drawing to show; nullptr shows none. The session must outlive its showing.
    void Show(host::HostSession* session);

    // The connector's gaps changed from `before` to `after`.
    void GapsChanged(const std::string& connector, const host::Gaps& before,
                     const host::Gaps& after);

    void SetPainting(Painting painting);
    // How a gap that something crosses is drawn: plain, or hopped over as the export does.
    void SetGapStyle(host::GapStyle style);
    host::GapStyle GapStyle() const { return m_gapStyle; }
    // Waits until the tiles of the view are painted.
    void FinishPainting();

    // The pixel of a model point, as a position between pixels.
    QPointF PixelOf(engine::Point model) const;

    void ZoomAbout(const QPointF& pixel, double factor);
    void Zoom(double factor);
    // Shows the whole drawing.
    void Fit();
    // Zooms to the neighbourhood of a point of the drawing (model units).
    void ShowAround(engine::Point at);

    // Until the next click the pointer shows `cursor`, and the click goes to `pick`
    // instead of the command: the point of a left click (model units), or none for a
    // right click or Escape. The command's preview is not shown meanwhile.
    void PickPoint(const QCursor& cursor, std::function<void(std::optional<engine::Point>)> pick);
    bool Picking() const { return static_cast<bool>(m_pick); }

    // Who placed the gap under the pixel, and when, as the database's history tells;
    // empty where there is no gap or nobody is known to have placed it.
    QString GapToolTipAt(QPoint pixel) const;

  signals:
    // The command was handed a pointer event; what it did is on the display now.
    void Delivered();

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    bool Running() const;
    RegionView View() const;
    void MakePainters();
    engine::Point ModelOf(const QMouseEvent& event) const;
    void Click(std::int16_t button, engine::Point at,
               const std::optional<platform::Ref<platform::Object>>& pick);
    void Locate(engine::Point at);
    void EndPicking(std::optional<engine::Point> at);

    host::HostSession* m_session = nullptr;
    Painting m_painting = Painting::Tiled;
    host::GapStyle m_gapStyle = host::GapStyle::Gap;
    // What paints the drawing shown, and its tiles.
    struct Painters;
    std::unique_ptr<Painters> m_painters;
    std::optional<QPointF> m_panFrom;
    Qt::MouseButton m_pressed = Qt::NoButton;
    platform::Ref<engine::DrawingObject> m_located;
    std::function<void(std::optional<engine::Point>)> m_pick;
    QCursor m_pickCursor;
    KeptView m_kept;
};

}  // namespace morvane::editor
