#include "canvas/SheetPainter.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <algorithm>
#include <boost/geometry/algorithms/envelope.hpp>
#include <boost/geometry/algorithms/intersection.hpp>
#include <boost/geometry/geometries/segment.hpp>
#include <cmath>
#include <utility>
#include <vector>

#include "Host/drawing/BrokenConnector.h"
#include "Host/export/HopOnDevice.h"
#include "Host/export/Hops.h"
#include "platform/Gap.h"

namespace morvane::editor {

namespace {

const QColor kConnector(0x1f, 0x3a, 0x93);
const QColor kLine(0x55, 0x55, 0x55);
const QColor kOther(0xa0, 0xa0, 0xa0);

constexpr double kConnectorWidth = 2.0;
// The widest pen, its square cap and a pixel of antialiasing.
constexpr int kReach = 3;
// Polylines of up to so many vertices are drawn whole, so that a closed one keeps its
// join where it starts; the steps of longer ones that miss the region are left out.
constexpr qsizetype kWholeUpTo = 64;
// How many objects are painted between two looks at whether to give up.
constexpr std::size_t kStopEvery = 1024;

QPen PenFor(engine::ObjectKind kind, const LevelOfDetail& detail) {
    const QColor& colour = kind == engine::ObjectKind::Connector ? kConnector
                           : kind == engine::ObjectKind::Line    ? kLine
                                                                 : kOther;
    const double width =
        kind == engine::ObjectKind::Connector && !detail.hairlines ? kConnectorWidth : 1.0;
    // A cap or join two pixels wide looks the same square as round, and costs less.
    QPen pen(colour, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    pen.setCosmetic(true);
    return pen;
}

// Draws polylines and the points that stand for objects within a pixel, the points
// gathered until the pen changes.
class Strokes {
  public:
    Strokes(QPainter& painter, const RegionView& view, const LevelOfDetail& detail)
        : m_painter(painter),
          m_view(view),
          m_detail(detail),
          m_inside(QPointF(-kReach, -kReach),
                   QSizeF(view.size.width() + 2 * kReach, view.size.height() + 2 * kReach)) {}
    ~Strokes() { Flush(); }

    void Use(engine::ObjectKind kind) {
        if (m_kind != kind || !m_used) {
            Flush();
            m_painter.setPen(PenFor(kind, m_detail));
            m_kind = kind;
            m_used = true;
        }
    }

    void Point(const engine::Point& at) { m_points << m_view.Pixel(at.x, at.y); }

    void Hop(const std::vector<host::HopVertex>& hop) {
        m_painter.drawPath(host::HopOnDevice(
            hop, [this](const host::Point& p) { return m_view.Pixel(p.x, p.y); }));
    }

    // Each vertex within a step of the last one drawn is left out, the last vertex
    // kept.
    template <typename Vertices>
    void Polyline(const Vertices& vertices) {
        m_kept.clear();
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            const QPointF p = m_view.Pixel(vertices[i].x, vertices[i].y);
            if (i == 0 || i + 1 == vertices.size() || Far(p, m_kept.back())) {
                m_kept << p;
            }
        }
        if (m_kept.size() == 2 && !Far(m_kept[0], m_kept[1])) {
            m_points << m_kept[0];
            return;
        }
        if (m_kept.size() <= kWholeUpTo) {
            m_painter.drawPolyline(m_kept);
            return;
        }
        m_runs.clear();
        bool open = false;
        for (qsizetype i = 1; i < m_kept.size(); ++i) {
            if (!Meets(m_kept[i - 1], m_kept[i])) {
                open = false;
                continue;
            }
            if (!open) {
                m_runs.emplace_back(i - 1, i);
                open = true;
            }
            m_runs.back().second = i;
        }
        if (m_runs.size() == 1) {
            const auto [first, last] = m_runs.front();
            m_painter.drawPolyline(m_kept.constData() + first, static_cast<int>(last - first + 1));
        } else if (!m_runs.empty()) {
            // One path, so that where the runs overlap they are painted once, as one
            // polyline is.
            QPainterPath path;
            for (const auto& [first, last] : m_runs) {
                path.moveTo(m_kept[first]);
                for (qsizetype i = first + 1; i <= last; ++i) {
                    path.lineTo(m_kept[i]);
                }
            }
            m_painter.drawPath(path);
        }
    }

  private:
    // Whether the box of the step from a to b meets the region.
    bool Meets(const QPointF& a, const QPointF& b) const {
        return std::max(a.x(), b.x()) >= m_inside.left() &&
               std::min(a.x(), b.x()) <= m_inside.right() &&
               std::max(a.y(), b.y()) >= m_inside.top() &&
               std::min(a.y(), b.y()) <= m_inside.bottom();
    }
    bool Far(const QPointF& a, const QPointF& b) const {
        return std::max(std::abs(a.x() - b.x()), std::abs(a.y() - b.y())) >= m_detail.step;
    }
    void Flush() {
        if (!m_points.isEmpty()) {
            m_painter.drawPoints(m_points);
            m_points.clear();
        }
    }

    QPainter& m_painter;
    const RegionView& m_view;
    const LevelOfDetail& m_detail;
    QRectF m_inside;
    engine::ObjectKind m_kind = engine::ObjectKind::Other;
    bool m_used = false;
    QPolygonF m_points;
    QPolygonF m_kept;
    // The first and last vertex of each run of steps that meet the region.
    std::vector<std::pair<qsizetype, qsizetype>> m_runs;
};

// The gaps a zoom can show.
host::Gaps Visible(const host::Gaps& gaps, const LevelOfDetail& detail, double unitsPerPixel) {
    if (!detail.hairlines) {
        return gaps;
    }
    host::Gaps visible;
    std::copy_if(gaps.begin(), gaps.end(), std::back_inserter(visible), [&](const host::Gap& g) {
        return std::hypot(g.x2 - g.x1, g.y2 - g.y1) >= unitsPerPixel;
    });
    return visible;
}

}  // namespace

LevelOfDetail LevelOfDetail::At(double unitsPerPixel) {
    // A standard gap is twice its half-width long.
    return {.hairlines = unitsPerPixel > platform::kStandardHalfGap, .step = 1.0};
}

SheetPainter::SheetPainter(engine::Sheet& sheet, const GapSource& gaps, host::GapStyle style)
    : m_sheet(sheet), m_gaps(gaps), m_style(style) {
    sheet.EnsureIndex();
}

std::vector<host::Point> SheetPainter::Crossings(const host::Polyline& stretch,
                                                 std::uint32_t owner) const {
    namespace bg = boost::geometry;
    using Segment = bg::model::segment<engine::Point>;
    std::vector<host::Point> crossings;
    std::vector<std::uint32_t> near;
    std::vector<engine::Point> met;
    for (std::size_t i = 1; i < stretch.size(); ++i) {
        const Segment segment({stretch[i - 1].x, stretch[i - 1].y}, {stretch[i].x, stretch[i].y});
        engine::Box box;
        bg::envelope(segment, box);
        near.clear();
        m_sheet.Overlapping(box, near);
        for (const std::uint32_t other : near) {
            if (other == owner) {
                continue;
            }
            const std::span<const engine::Point> vertices = m_sheet.Vertices(other);
            for (std::size_t k = 1; k < vertices.size(); ++k) {
                met.clear();
                bg::intersection(segment, Segment(vertices[k - 1], vertices[k]), met);
                for (const engine::Point& p : met) {
                    crossings.push_back({p.x, p.y});
                }
            }
        }
    }
    return crossings;
}

int SheetPainter::Reach() const {
    return kReach;
}

void SheetPainter::Paint(QPainter& painter, const RegionView& view, std::stop_token stop) const {
    const LevelOfDetail detail = LevelOfDetail::At(view.unitsPerPixel);
    const bool hops = m_style != host::GapStyle::Gap;
    // A hop rises beside its connector, as far as half its gap is long.
    const double rise = hops ? m_gaps.LongestHalf() / view.unitsPerPixel : 0.0;
    std::vector<std::uint32_t> found;
    m_sheet.Overlapping(view.Box(kReach + rise), found);
    std::vector<GapSource::Held> gaps;
    m_gaps.Read(found, gaps);

    painter.setRenderHint(QPainter::Antialiasing, !detail.hairlines);
    painter.setBrush(Qt::NoBrush);
    Strokes strokes(painter, view, detail);
    host::Polyline points;
    for (std::size_t k = 0; k < found.size(); ++k) {
        if (k % kStopEvery == 0 && stop.stop_requested()) {
            return;
        }
        const std::uint32_t position = found[k];
        const engine::ObjectKind kind = m_sheet.Kind(position);
        strokes.Use(kind);
        const engine::Box range = m_sheet.Range(position);
        if (range.max_corner().x - range.min_corner().x < view.unitsPerPixel * detail.step &&
            range.max_corner().y - range.min_corner().y < view.unitsPerPixel * detail.step) {
            strokes.Point({(range.min_corner().x + range.max_corner().x) / 2,
                           (range.min_corner().y + range.max_corner().y) / 2});
            continue;
        }
        const std::span<const engine::Point> vertices = m_sheet.Vertices(position);
        const host::Gaps cut = kind == engine::ObjectKind::Connector && gaps[k]
                                   ? Visible(*gaps[k], detail, view.unitsPerPixel)
                                   : host::Gaps{};
        if (cut.empty()) {
            strokes.Polyline(vertices);
            continue;
        }
        points.assign(vertices.size(), {});
        std::transform(vertices.begin(), vertices.end(), points.begin(),
                       [](const engine::Point& p) {
                           return host::Point{p.x, p.y};
                       });
        if (!hops) {
            for (const host::Polyline& piece : host::BreakAtGaps(points, cut)) {
                strokes.Polyline(piece);
            }
            continue;
        }
        const host::BrokenPolyline broken = host::Break(points, cut);
        for (const host::Polyline& piece : broken.pieces) {
            strokes.Polyline(piece);
        }
        for (const host::Polyline& stretch : broken.cuts) {
            std::vector<host::Point> crossings = Crossings(stretch, position);
            if (crossings.empty()) {
                continue;
            }
            if (const std::vector<host::HopVertex> hop = host::HopPath(
                    {stretch, std::move(crossings)}, m_style, host::HopSide::UpOrLeft);
                !hop.empty()) {
                strokes.Hop(hop);
            }
        }
    }
}

}  // namespace morvane::editor
