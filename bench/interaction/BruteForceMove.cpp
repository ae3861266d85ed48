/*
 * Works out one pointer move over a connector by plain walks over the whole of a PlainDrawing,
 * with no index. BruteForceMove starts the display afresh with the connector's vertices, then
 * hands over to Standard or Manual by size, which append their own shapes and answer the outcome.
 * Both measure distances with Project and ask GapAround whether the spot they settled on lies in a
 * gap. Only the display is written; the drawing is read alone.
 */
#include "BruteForceMove.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "analysis/GapMath.h"
#include "platform/Boxes.h"

namespace morvane::bench {

namespace {

struct Projection {
    engine::Point at;
    double distance;
};

// The clamp keeps the nearest point on the segment, so a pointer beyond an end is measured to that
// end. A segment of no length takes t = 0, which avoids dividing by zero and gives its start.
Projection Project(engine::Point p, engine::Point a, engine::Point b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const engine::Point at{a.x + t * dx, a.y + t * dy};
    return {at, std::hypot(p.x - at.x, p.y - at.y)};
}

// Solves for the fractions t along a-b and u along c-d. For (0,0)-(10,0) and (4,-1)-(4,1) the
// denominator is 20, t is 0.4 and u is 0.5, so they meet at (4,0). Touching ends count; parallel
// segments give nothing, even when they overlap.
std::optional<engine::Point> Cross(engine::Point a, engine::Point b, engine::Point c,
                                   engine::Point d) {
    const double rx = b.x - a.x;
    const double ry = b.y - a.y;
    const double sx = d.x - c.x;
    const double sy = d.y - c.y;
    const double denominator = rx * sy - ry * sx;
    if (denominator == 0.0) {
        return std::nullopt;
    }
    const double t = ((c.x - a.x) * sy - (c.y - a.y) * sx) / denominator;
    const double u = ((c.x - a.x) * ry - (c.y - a.y) * rx) / denominator;
    if (t < 0.0 || t > 1.0 || u < 0.0 || u > 1.0) {
        return std::nullopt;
    }
    return engine::Point{a.x + t * rx, a.y + t * ry};
}

// Where gaps overlap, the first in the list wins. The pointer leads into `data`, so it must not
// outlive it.
const GapEnds* GapAround(const PlainDrawing& data, engine::Point p) {
    for (const GapEnds& gap : data.gaps) {
        if (InGapBox({p.x, p.y}, {gap.x1, gap.y1, gap.x2, gap.y2})) {
            return &gap;
        }
    }
    return nullptr;
}

void Ticks(const GapEnds& gap, double theta, std::vector<engine::Shape>& display) {
    for (engine::Point end : {engine::Point{gap.x1, gap.y1}, engine::Point{gap.x2, gap.y2}}) {
        for (double angle : {theta, theta + kHalfCircle}) {
            display.push_back(engine::LineShape{
                end, {end.x + kHalfGap * std::cos(angle), end.y + kHalfGap * std::sin(angle)}});
        }
    }
}

// Picks the crossing line nearest the pointer first, then that line's meeting with the connector
// nearest the pointer.
MoveOutcome Standard(const PlainDrawing& data, engine::Point pointer,
                     std::vector<engine::Shape>& display) {
    const Segment* nearest = nullptr;
    double best = std::numeric_limits<double>::infinity();
    for (const Segment& line : data.crossings) {
        const double distance = Project(pointer, line.from, line.to).distance;
        if (distance < best) {
            best = distance;
            nearest = &line;
        }
    }
    if (nearest == nullptr) {
        return {};
    }
    MoveOutcome outcome;
    std::optional<engine::Point> crossing;
    double closest = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i + 1 < data.vertices.size(); ++i) {
        const auto at = Cross(data.vertices[i], data.vertices[i + 1], nearest->from, nearest->to);
        if (at) {
            // Counted per segment, so a line through a vertex shared by two segments can count
            // twice.
            ++outcome.meetings;
            if (std::hypot(at->x - pointer.x, at->y - pointer.y) < closest) {
                closest = std::hypot(at->x - pointer.x, at->y - pointer.y);
                crossing = at;
            }
        }
    }
    if (!crossing) {
        return outcome;
    }
    if (const GapEnds* gap = GapAround(data, *crossing)) {
        Ticks(*gap, PerpendicularTo(std::atan2(gap->y2 - gap->y1, gap->x2 - gap->x1)), display);
        outcome.heal = true;
    } else {
        display.push_back(engine::CircleShape{*crossing, kMarkerSize, kMarkerSize, 0.0});
    }
    return outcome;
}

MoveOutcome Manual(const PlainDrawing& data, engine::Point pointer,
                   std::vector<engine::Shape>& display) {
    // With fewer than two vertices no segment replaces this, and the pointer itself is the point
    // shown.
    Projection best{pointer, std::numeric_limits<double>::infinity()};
    for (std::size_t i = 0; i + 1 < data.vertices.size(); ++i) {
        const Projection on = Project(pointer, data.vertices[i], data.vertices[i + 1]);
        if (on.distance < best.distance) {
            best = on;
        }
    }
    // Where the point meets the connector: on the segments that hold it, else at the
    // connector's point nearest to it, which is the point itself.
    std::size_t meetings = 0;
    for (std::size_t i = 0; i + 1 < data.vertices.size(); ++i) {
        meetings += Project(best.at, data.vertices[i], data.vertices[i + 1]).distance == 0.0;
    }
    display.push_back(engine::PointShape{best.at});
    return {GapAround(data, best.at) != nullptr, meetings};
}

}  // namespace

MoveOutcome BruteForceMove(const PlainDrawing& data, engine::Point pointer, Size size,
                           std::vector<engine::Shape>& display) {
    display.clear();
    for (engine::Point vertex : data.vertices) {
        display.push_back(engine::PointShape{vertex});
    }
    return size == Size::Standard ? Standard(data, pointer, display)
                                  : Manual(data, pointer, display);
}

}  // namespace morvane::bench
