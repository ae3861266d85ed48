#pragma once

#include <QImage>
#include <QObject>
#include <QThreadPool>
#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <stop_token>
#include <vector>

#include "Engine/Point.h"
#include "canvas/RegionPainter.h"

class QPainter;

namespace morvane::editor {

// The drawing as a view shows it, kept as square tiles that worker threads paint through
// a region painter. The tiles of one zoom lie on one grid of pixels, so that a view
// panned by whole pixels shows the same tiles moved, and only the tiles that come into
// view are painted. A view at another zoom, or moved by part of a pixel, starts another
// grid; until its tiles come, what was shown before is drawn scaled beneath them.
class TileCache final : public QObject {
    Q_OBJECT

  public:
    static constexpr int kTileSize = 256;

    // The painter outlives the cache, which waits for its workers as it goes.
    explicit TileCache(const RegionPainter& painter, QObject* parent = nullptr);
    ~TileCache() override;

    // Draws `view` onto `painter`, whose device shows it from its top left corner at
    // `ratio` device pixels a pixel: the tiles painted, and where one is missing what
    // was shown before; asks the workers for the tiles missing there and around,
    // those nearest the middle of the view first.
    void Draw(QPainter& painter, const RegionView& view, qreal ratio);

    // What lies in these model boxes is to be painted afresh before the view is next
    // drawn. The boxes told until then that are few are painted then into the tiles and
    // the picture shown before; with more, the tiles they touch are painted again on
    // the workers and shown as they were meanwhile.
    void Invalidate(std::span<const engine::Box> boxes);

    // Waits until every tile of `view` is painted and taken in.
    void Finish(const RegionView& view, qreal ratio);

  signals:
    // A tile came in, or was painted afresh: the view is worth drawing again.
    void Painted();

  private:
    struct Key {
        std::int32_t column = 0;
        std::int32_t row = 0;
        auto operator<=>(const Key&) const = default;
    };
    struct Tile {
        QImage image;
        // Counts the changes that touched it, so that a tile painted before one is
        // known.
        std::uint32_t version = 0;
        bool asked = false;
        bool stale = false;
    };
    // Pixel (0, 0) of a grid lies at its origin; tile (c, r) holds its pixels from
    // (c, r) times the tile size.
    struct Grid {
        std::uint64_t id = 0;
        engine::Point origin;
        double unitsPerPixel = 1.0;
        qreal ratio = 1.0;
        std::stop_source stop;
    };
    struct Shown {
        QImage image;
        RegionView view;
    };
    struct Span {
        std::int32_t first;
        std::int32_t last;
    };
    // A view drawn, and its top left pixel on the grid.
    struct Drawn {
        RegionView view;
        QPoint at;
    };

    // Starts another grid unless the view lies on this one at whole pixels; answers the
    // view's top left pixel on the grid.
    QPoint Place(const RegionView& view, qreal ratio);
    void Compose(QPainter& painter, const Drawn& drawn) const;
    // The pixels of the grid that a model box's paint may reach.
    QRect GridPixels(const engine::Box& box) const;
    RegionView TileView(Key key) const;
    // The tiles from `first` to `last` pixel of the grid, both included.
    static Span Tiles(std::int32_t first, std::int32_t last);
    // Paints what the boxes told since the view was last drawn hold.
    void Repaint();
    void Ask(const Drawn& drawn);
    void Paint(Key key, int priority);
    void Take(std::uint64_t grid, Key key, std::uint32_t version, QImage image);
    // Paints `pixels` (of the device that shows `view`) of `image` afresh.
    void Patch(QImage& image, const RegionView& view, const QRect& pixels) const;
    // Lets the tiles farthest from the view go beyond a few views' worth.
    void Forget(const Drawn& drawn, std::size_t kept);

    const RegionPainter& m_painter;
    QThreadPool m_workers;
    std::optional<Grid> m_grid;
    std::uint64_t m_grids = 0;
    std::map<Key, Tile> m_tiles;
    std::optional<Shown> m_before;
    std::optional<Drawn> m_last;
    std::vector<engine::Box> m_changed;
};

}  // namespace morvane::editor
