/*
 * Works out crossings, distances, projections and walks on polylines by cutting them into
 * segments. Crossings collects what Meet finds for each pair of segments, Distance measures ends
 * only when Crossings finds nothing, and WalkAlong starts from the point Project gives.
 * Comparisons use no tolerance, so PointAt and Meet hand back given ends unchanged instead of
 * computing them again. Nothing is kept between calls.
 */
#include "support/PlaneGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace morvane::fake {

namespace {

struct Segment {
    Vertex a;
    Vertex b;
};

// Zero when the two directions are parallel or one has no length, which is what Meet tests before
// dividing.
double Cross(double ux, double uy, double vx, double vy) {
    return ux * vy - uy * vx;
}

// A line of n vertices gives n - 1 segments. A single vertex gives one segment of zero length, so
// points go through the same code as lines; an empty line gives none.
std::vector<Segment> SegmentsOf(const Polyline& line) {
    std::vector<Segment> segments;
    if (line.size() == 1) {
        segments.push_back({line[0], line[0]});
    }
    for (std::size_t i = 1; i < line.size(); ++i) {
        segments.push_back({line[i - 1], line[i]});
    }
    return segments;
}

// Position of `p` on `s` from 0 (its start) to 1 (its end), clamped.
double ParameterOf(const Segment& s, Vertex p) {
    double rx = s.b.x - s.a.x;
    double ry = s.b.y - s.a.y;
    double length2 = rx * rx + ry * ry;
    // A point has no direction, and dividing by its zero length would give NaN.
    if (length2 == 0.0) {
        return 0.0;
    }
    // For s from (0, 0) to (2, 0) and p (3, 1) this is 6 / 4 = 1.5, clamped to 1, so the nearest
    // point is the end.
    return std::clamp(((p.x - s.a.x) * rx + (p.y - s.a.y) * ry) / length2, 0.0, 1.0);
}

Vertex PointAt(const Segment& s, double t) {
    // a + 1 * (b - a) can differ from b by rounding, and OnSegment compares with exactly 0, so the
    // ends are returned as stored.
    if (t == 0.0) {
        return s.a;
    }
    if (t == 1.0) {
        return s.b;
    }
    return {s.a.x + t * (s.b.x - s.a.x), s.a.y + t * (s.b.y - s.a.y)};
}

double Between(Vertex p, Vertex q) {
    return std::hypot(p.x - q.x, p.y - q.y);
}

double DistanceToSegment(const Segment& s, Vertex p) {
    return Between(p, PointAt(s, ParameterOf(s, p)));
}

bool OnSegment(const Segment& s, Vertex p) {
    return DistanceToSegment(s, p) == 0.0;
}

// Points where `other` meets `s`, each with its position along `s`.
std::vector<std::pair<double, Vertex>> Meet(const Segment& s, const Segment& other) {
    std::vector<std::pair<double, Vertex>> found;
    double rx = s.b.x - s.a.x;
    double ry = s.b.y - s.a.y;
    double sx = other.b.x - other.a.x;
    double sy = other.b.y - other.a.y;
    double qpx = other.a.x - s.a.x;
    double qpy = other.a.y - s.a.y;
    double denominator = Cross(rx, ry, sx, sy);
    if (denominator != 0.0) {
        // t is the position on `s`, u that on `other`. For (0, 0)-(2, 0) and (1, -1)-(1, 1) the
        // denominator is 4 and both are 2 / 4 = 0.5, which gives (1, 0).
        double t = Cross(qpx, qpy, sx, sy) / denominator;
        double u = Cross(qpx, qpy, rx, ry) / denominator;
        if (t >= 0.0 && t <= 1.0 && u >= 0.0 && u <= 1.0) {
            // An end of `other` is taken as it is, so two segments sharing that vertex report
            // equal points and Crossings can drop one.
            Vertex p = u == 0.0 ? other.a : u == 1.0 ? other.b : PointAt(s, t);
            found.emplace_back(t, p);
        }
        return found;
    }
    // Parallel, collinear, or a segment of zero length: what lies on the other.
    for (Vertex end : {other.a, other.b}) {
        if (OnSegment(s, end)) {
            found.emplace_back(ParameterOf(s, end), end);
        }
    }
    for (Vertex end : {s.a, s.b}) {
        if (OnSegment(other, end)) {
            found.emplace_back(ParameterOf(s, end), end);
        }
    }
    std::sort(found.begin(), found.end(),
              [](const auto& l, const auto& r) { return l.first < r.first; });
    // Up to four ends can lie on the other segment, as when both are the same; after sorting, the
    // first and last bound the overlap.
    if (found.size() > 2) {
        found = {found.front(), found.back()};
    }
    // Collinear segments that touch end to end find the same point from both sides.
    if (found.size() == 2 && found[0].second == found[1].second) {
        found.pop_back();
    }
    return found;
}

}  // namespace

Polyline FromXY(const std::vector<double>& xy) {
    Polyline vertices;
    // A last x without its y is dropped: {0, 0, 1} gives one vertex.
    for (std::size_t i = 0; i + 1 < xy.size(); i += 2) {
        vertices.push_back({xy[i], xy[i + 1]});
    }
    return vertices;
}

std::vector<double> ToXY(const Polyline& vertices) {
    std::vector<double> xy;
    for (Vertex v : vertices) {
        xy.push_back(v.x);
        xy.push_back(v.y);
    }
    return xy;
}

Polyline Crossings(const Polyline& along, const Polyline& other) {
    Polyline points;
    std::vector<Segment> others = SegmentsOf(other);
    for (const Segment& s : SegmentsOf(along)) {
        std::vector<std::pair<double, Vertex>> onThis;
        for (const Segment& o : others) {
            std::vector<std::pair<double, Vertex>> met = Meet(s, o);
            onThis.insert(onThis.end(), met.begin(), met.end());
        }
        std::stable_sort(onThis.begin(), onThis.end(),
                         [](const auto& l, const auto& r) { return l.first < r.first; });
        for (const auto& [t, p] : onThis) {
            // `points` runs on across segments, so a crossing on a shared vertex of `along` is
            // added once. Only neighbours are compared: a place passed again later is listed
            // again.
            if (points.empty() || !(points.back() == p)) {
                points.push_back(p);
            }
        }
    }
    return points;
}

double Distance(const Polyline& a, const Polyline& b) {
    if (a.empty() || b.empty()) {
        return std::numeric_limits<double>::infinity();
    }
    // Has to come first: (0, 0)-(2, 2) and (0, 2)-(2, 0) cross, yet each end is about 1.41 from
    // the other segment.
    if (!Crossings(a, b).empty()) {
        return 0.0;
    }
    double best = std::numeric_limits<double>::infinity();
    for (const Segment& s : SegmentsOf(a)) {
        for (const Segment& o : SegmentsOf(b)) {
            // When two straight segments do not meet, their shortest distance always involves an
            // end of one of them, so these four measures are enough.
            best = std::min({best, DistanceToSegment(s, o.a), DistanceToSegment(s, o.b),
                             DistanceToSegment(o, s.a), DistanceToSegment(o, s.b)});
        }
    }
    return best;
}

Projection Project(const Polyline& line, Vertex p) {
    Projection best{line.front(), 0, Between(p, line.front())};
    std::vector<Segment> segments = SegmentsOf(line);
    for (std::size_t i = 0; i < segments.size(); ++i) {
        Vertex q = PointAt(segments[i], ParameterOf(segments[i], p));
        double d = Between(p, q);
        if (d < best.distance || i == 0) {
            best = {q, i, d};
        }
    }
    return best;
}

Vertex WalkAlong(const Polyline& line, Vertex from, double distance, bool towardEnd) {
    if (line.size() < 2) {
        return line.empty() ? from : line.front();
    }
    Projection start = Project(line, from);
    Vertex current = start.point;
    double left = distance;
    if (towardEnd) {
        // The first step covers only the rest of the starting segment. On (0, 0), (1, 0), (1, 2)
        // from (0.5, 0) by 1, it uses 0.5, and the remaining 0.5 of 2 gives (1, 0.5).
        for (std::size_t i = start.segment + 1; i < line.size(); ++i) {
            double step = Between(current, line[i]);
            if (left <= step) {
                double t = step == 0.0 ? 0.0 : left / step;
                return {current.x + t * (line[i].x - current.x),
                        current.y + t * (line[i].y - current.y)};
            }
            left -= step;
            current = line[i];
        }
        return line.back();
    }
    // The index is tested before it is lowered, so the loop begins at the segment's first vertex,
    // ends at 0 and never uses a wrapped unsigned value.
    for (std::size_t i = start.segment + 1; i-- > 0;) {
        double step = Between(current, line[i]);
        if (left <= step) {
            double t = step == 0.0 ? 0.0 : left / step;
            return {current.x + t * (line[i].x - current.x),
                    current.y + t * (line[i].y - current.y)};
        }
        left -= step;
        current = line[i];
    }
    return line.front();
}

}  // namespace morvane::fake
