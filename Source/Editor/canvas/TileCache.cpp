#include "canvas/TileCache.h"

#include <QCoreApplication>
#include <QPainter>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace morvane::editor {

namespace {

// A view this near a whole pixel of the grid lies on it.
constexpr double kWholePixel = 1e-3;
// Pixels farther from the grid's origin start another.
constexpr double kFarthestPixel = 1e9;
// Each tile is painted this many pixels wider on every side than it is shown, so that
// what the painter does at the edges of its device stays out of sight.
constexpr int kBleed = 8;
// Rings of tiles painted around the view, so that a short pan finds them ready.
constexpr int kAround = 1;
// Changes painted into the tiles at once; more go to the workers.
constexpr std::size_t kPatchedAtOnce = 64;
// The tiles kept, in views' worth of tiles.
constexpr std::size_t kKeptViews = 4;
// Tiles in view are painted before those around it, nearest the middle first.
constexpr int kInView = 1 << 20;

std::int32_t Clamped(double pixel) {
    return static_cast<std::int32_t>(std::clamp(pixel, -kFarthestPixel, kFarthestPixel));
}

}  // namespace

TileCache::TileCache(const RegionPainter& painter, QObject* parent)
    : QObject(parent), m_painter(painter) {
    // A core is left to the window.
    m_workers.setMaxThreadCount(std::max(1, QThread::idealThreadCount() - 1));
}

TileCache::~TileCache() {
    if (m_grid) {
        m_grid->stop.request_stop();
    }
    m_workers.waitForDone();
}

QPoint TileCache::Place(const RegionView& view, qreal ratio) {
    if (m_grid && m_grid->unitsPerPixel == view.unitsPerPixel && m_grid->ratio == ratio) {
        const double x = (view.topLeft.x - m_grid->origin.x) / view.unitsPerPixel;
        const double y = (m_grid->origin.y - view.topLeft.y) / view.unitsPerPixel;
        if (std::abs(x - std::round(x)) < kWholePixel &&
            std::abs(y - std::round(y)) < kWholePixel && std::abs(x) < kFarthestPixel &&
            std::abs(y) < kFarthestPixel) {
            return {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
        }
    }
    if (m_grid && m_last) {
        // What the view showed stays beneath the new grid's tiles until they come.
        Shown before{QImage(m_last->view.size * m_grid->ratio, QImage::Format_ARGB32_Premultiplied),
                     m_last->view};
        before.image.setDevicePixelRatio(m_grid->ratio);
        before.image.fill(Qt::white);
        {
            QPainter painter(&before.image);
            Compose(painter, *m_last);
        }
        m_before = std::move(before);
    }
    if (m_grid) {
        m_grid->stop.request_stop();
    }
    m_tiles.clear();
    m_last.reset();
    m_grid.emplace();
    m_grid->id = ++m_grids;
    m_grid->origin = view.topLeft;
    m_grid->unitsPerPixel = view.unitsPerPixel;
    m_grid->ratio = ratio;
    return {0, 0};
}

TileCache::Span TileCache::Tiles(std::int32_t first, std::int32_t last) {
    const auto tile = [](std::int32_t pixel) {
        return static_cast<std::int32_t>(std::floor(static_cast<double>(pixel) / kTileSize));
    };
    return {tile(first), tile(last)};
}

RegionView TileCache::TileView(Key key) const {
    const double scale = m_grid->unitsPerPixel;
    return {{m_grid->origin.x + (key.column * kTileSize - kBleed) * scale,
             m_grid->origin.y - (key.row * kTileSize - kBleed) * scale},
            scale,
            {kTileSize + 2 * kBleed, kTileSize + 2 * kBleed}};
}

void TileCache::Compose(QPainter& painter, const Drawn& drawn) const {
    const RegionView& view = drawn.view;
    if (m_before) {
        const RegionView& before = m_before->view;
        const double scale = before.unitsPerPixel / view.unitsPerPixel;
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(
            QRectF(view.Pixel(before.topLeft.x, before.topLeft.y), QSizeF(before.size) * scale),
            m_before->image);
        painter.restore();
    }
    const Span columns = Tiles(drawn.at.x(), drawn.at.x() + view.size.width() - 1);
    const Span rows = Tiles(drawn.at.y(), drawn.at.y() + view.size.height() - 1);
    for (std::int32_t row = rows.first; row <= rows.last; ++row) {
        for (std::int32_t column = columns.first; column <= columns.last; ++column) {
            const auto found = m_tiles.find({column, row});
            if (found != m_tiles.end() && !found->second.image.isNull()) {
                const qreal ratio = found->second.image.devicePixelRatio();
                painter.drawImage(
                    QRectF(column * kTileSize - drawn.at.x(), row * kTileSize - drawn.at.y(),
                           kTileSize, kTileSize),
                    found->second.image,
                    QRectF(kBleed * ratio, kBleed * ratio, kTileSize * ratio, kTileSize * ratio));
            }
        }
    }
}

void TileCache::Draw(QPainter& painter, const RegionView& view, qreal ratio) {
    Repaint();
    const Drawn drawn{view, Place(view, ratio)};
    Compose(painter, drawn);
    m_last = drawn;
    Ask(drawn);
}

void TileCache::Ask(const Drawn& drawn) {
    const QRect shown(drawn.at, drawn.view.size);
    const QRect around = shown.adjusted(-kAround * kTileSize, -kAround * kTileSize,
                                        kAround * kTileSize, kAround * kTileSize);
    const Span columns = Tiles(around.left(), around.right());
    const Span rows = Tiles(around.top(), around.bottom());
    const QPointF middle = QRectF(shown).center();
    bool complete = true;
    for (std::int32_t row = rows.first; row <= rows.last; ++row) {
        for (std::int32_t column = columns.first; column <= columns.last; ++column) {
            const QRect area(column * kTileSize, row * kTileSize, kTileSize, kTileSize);
            const bool inView = area.intersects(shown);
            Tile& tile = m_tiles[{column, row}];
            complete = complete && (!inView || !tile.image.isNull());
            if ((tile.image.isNull() || tile.stale) && !tile.asked) {
                const QPointF apart = QRectF(area).center() - middle;
                Paint({column, row},
                      (inView ? kInView : 0) - static_cast<int>(std::hypot(apart.x(), apart.y())));
            }
        }
    }
    if (complete) {
        m_before.reset();
    }
    const std::size_t tiles = static_cast<std::size_t>(columns.last - columns.first + 1) *
                              static_cast<std::size_t>(rows.last - rows.first + 1);
    Forget(drawn, kKeptViews * tiles);
}

void TileCache::Forget(const Drawn& drawn, std::size_t kept) {
    if (m_tiles.size() <= kept) {
        return;
    }
    const QPointF middle = QRectF(QRect(drawn.at, drawn.view.size)).center();
    std::vector<std::pair<double, Key>> apart;
    for (const auto& [key, tile] : m_tiles) {
        const QPointF centre((key.column + 0.5) * kTileSize, (key.row + 0.5) * kTileSize);
        apart.emplace_back(std::hypot(centre.x() - middle.x(), centre.y() - middle.y()), key);
    }
    std::nth_element(apart.begin(), apart.begin() + static_cast<std::ptrdiff_t>(kept), apart.end());
    for (auto far = apart.begin() + static_cast<std::ptrdiff_t>(kept); far != apart.end(); ++far) {
        m_tiles.erase(far->second);
    }
}

void TileCache::Paint(Key key, int priority) {
    Tile& tile = m_tiles[key];
    tile.asked = true;
    m_workers.start(
        [this, key, view = TileView(key), ratio = m_grid->ratio, grid = m_grid->id,
         version = tile.version, stop = m_grid->stop.get_token()] {
            // A tile of a grid given up is nobody's.
            if (stop.stop_requested()) {
                return;
            }
            QImage image(view.size * ratio, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::white);
            {
                QPainter painter(&image);
                m_painter.Paint(painter, view, stop);
            }
            if (stop.stop_requested()) {
                return;
            }
            QMetaObject::invokeMethod(
                this,
                [this, grid, key, version, image = std::move(image)]() mutable {
                    Take(grid, key, version, std::move(image));
                },
                Qt::QueuedConnection);
        },
        priority);
}

void TileCache::Take(std::uint64_t grid, Key key, std::uint32_t version, QImage image) {
    if (!m_grid || m_grid->id != grid) {
        return;
    }
    const auto found = m_tiles.find(key);
    if (found == m_tiles.end()) {
        return;
    }
    Tile& tile = found->second;
    tile.asked = false;
    if (tile.version != version) {
        // Painted before a change that touched it.
        Paint(key, kInView);
        return;
    }
    tile.image = std::move(image);
    tile.stale = false;
    emit Painted();
}

QRect TileCache::GridPixels(const engine::Box& box) const {
    const double scale = m_grid->unitsPerPixel;
    const int reach = m_painter.Reach() + 1;
    const std::int32_t left =
        Clamped(std::floor((box.min_corner().x - m_grid->origin.x) / scale)) - reach;
    const std::int32_t right =
        Clamped(std::ceil((box.max_corner().x - m_grid->origin.x) / scale)) + reach;
    const std::int32_t top =
        Clamped(std::floor((m_grid->origin.y - box.max_corner().y) / scale)) - reach;
    const std::int32_t bottom =
        Clamped(std::ceil((m_grid->origin.y - box.min_corner().y) / scale)) + reach;
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

void TileCache::Invalidate(std::span<const engine::Box> boxes) {
    m_changed.insert(m_changed.end(), boxes.begin(), boxes.end());
}

void TileCache::Repaint() {
    if (!m_grid || m_changed.empty()) {
        m_changed.clear();
        return;
    }
    const std::vector<engine::Box> boxes = std::exchange(m_changed, {});
    const bool atOnce = boxes.size() <= kPatchedAtOnce;
    for (const engine::Box& box : boxes) {
        const QRect pixels = GridPixels(box);
        const Span columns = Tiles(pixels.left(), pixels.right());
        const Span rows = Tiles(pixels.top(), pixels.bottom());
        for (auto& [key, tile] : m_tiles) {
            if (key.column < columns.first || key.column > columns.last || key.row < rows.first ||
                key.row > rows.last) {
                continue;
            }
            ++tile.version;
            if (tile.image.isNull()) {
                continue;
            }
            if (atOnce) {
                const QRect area(key.column * kTileSize, key.row * kTileSize, kTileSize, kTileSize);
                Patch(tile.image, TileView(key),
                      (pixels & area).translated(QPoint(kBleed, kBleed) - area.topLeft()));
            } else {
                tile.stale = true;
            }
        }
        if (atOnce && m_before) {
            const RegionView& before = m_before->view;
            const QPointF low = before.Pixel(box.min_corner().x, box.max_corner().y);
            const QPointF high = before.Pixel(box.max_corner().x, box.min_corner().y);
            const int reach = m_painter.Reach() + 1;
            const QRect part = QRect(QPoint(Clamped(std::floor(low.x())) - reach,
                                            Clamped(std::floor(low.y())) - reach),
                                     QPoint(Clamped(std::ceil(high.x())) + reach,
                                            Clamped(std::ceil(high.y())) + reach)) &
                               QRect(QPoint(), before.size);
            Patch(m_before->image, before, part);
        }
    }
}

void TileCache::Patch(QImage& image, const RegionView& view, const QRect& pixels) const {
    if (pixels.isEmpty()) {
        return;
    }
    QPainter painter(&image);
    painter.setClipRect(pixels);
    painter.fillRect(pixels, Qt::white);
    painter.translate(pixels.topLeft());
    m_painter.Paint(painter, view.Part(pixels), {});
}

void TileCache::Finish(const RegionView& view, qreal ratio) {
    Repaint();
    const Drawn drawn{view, Place(view, ratio)};
    m_last = drawn;
    for (;;) {
        Ask(drawn);
        if (std::none_of(m_tiles.begin(), m_tiles.end(),
                         [](const auto& entry) { return entry.second.asked; })) {
            return;
        }
        m_workers.waitForDone();
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    }
}

}  // namespace morvane::editor
