/*
 * Cuts stretches out of a polyline by working in stations, distances measured along it, so that
 * each gap becomes an interval on one number line. Break builds the station table, projects both
 * ends of each gap onto the polyline, sorts the intervals and sweeps them once; Piece turns each
 * kept or removed interval back into points. The table must come from the same points it is used
 * with, since the two are indexed together.
 */
#include "Host/drawing/BrokenConnector.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace morvane::host {

namespace {

// Distances along the polyline at each of its points.
std::vector<double> Stations(const Polyline& points) {
    std::vector<double> stations{0.0};
    for (std::size_t i = 1; i < points.size(); ++i) {
        stations.push_back(stations.back() + std::hypot(points[i].x - points[i - 1].x,
                                                        points[i].y - points[i - 1].y));
    }
    return stations;
}

// How far along the polyline its point nearest `p` lies.
double StationOf(const Polyline& points, const std::vector<double>& stations, Point p) {
    double best = INFINITY;
    double station = 0.0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const Point a = points[i - 1];
        const Point b = points[i];
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        const double length2 = dx * dx + dy * dy;
        // A repeated point makes a segment of no length, where t stays 0 instead of dividing by
        // zero. On a segment from (0,0) to (10,0), p = (4,3) gives t = 40 / 100 = 0.4, a station 4
        // past the segment's start at distance 3.
        double t = length2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0.0;
        t = std::clamp(t, 0.0, 1.0);
        const double distance = std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y);
        // The strict comparison keeps the earliest segment when several are equally near.
        if (distance < best) {
            best = distance;
            station = stations[i - 1] + t * (stations[i] - stations[i - 1]);
        }
    }
    return station;
}

Point At(const Polyline& points, const std::vector<double>& stations, std::size_t segment,
         double station) {
    const double length = stations[segment + 1] - stations[segment];
    const double t = length > 0.0 ? (station - stations[segment]) / length : 0.0;
    const Point a = points[segment];
    const Point b = points[segment + 1];
    return Point{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
}

// The part of the polyline from station `from` to station `to`.
Polyline Piece(const Polyline& points, const std::vector<double>& stations, double from,
               double to) {
    Polyline piece;
    // With corners (0,0), (10,0), (10,10), the range 4 to 15 starts at (4,0), keeps the corner
    // (10,0) and ends at (10,5).
    for (std::size_t segment = 0; segment + 1 < points.size(); ++segment) {
        if (stations[segment + 1] < from || stations[segment] > to) {
            continue;
        }
        if (piece.empty()) {
            piece.push_back(At(points, stations, segment, std::max(from, stations[segment])));
        }
        if (stations[segment + 1] <= to) {
            piece.push_back(points[segment + 1]);
        } else {
            piece.push_back(At(points, stations, segment, to));
            break;
        }
    }
    return piece;
}

}  // namespace

std::vector<Polyline> BreakAtGaps(const Polyline& points, const Gaps& gaps) {
    return Break(points, gaps).pieces;
}

BrokenPolyline Break(const Polyline& points, const Gaps& gaps) {
    if (points.size() < 2) {
        return {{points}, {}};
    }
    const std::vector<double> stations = Stations(points);
    std::vector<std::pair<double, double>> cuts;
    for (const Gap& gap : gaps) {
        double a = StationOf(points, stations, Point{gap.x1, gap.y1});
        double b = StationOf(points, stations, Point{gap.x2, gap.y2});
        if (a != b) {
            cuts.emplace_back(std::min(a, b), std::max(a, b));
        }
    }
    std::sort(cuts.begin(), cuts.end());
    BrokenPolyline broken;
    double from = 0.0;
    std::optional<std::pair<double, double>> cut;
    for (const auto& [start, end] : cuts) {
        // `from` is the furthest end of the cuts so far, so a start beyond it leaves a piece
        // between and closes the open cut; a touching or overlapping start extends that cut. Cuts
        // 2-4, 3-6 and 8-9 on a length of 10 give pieces 0-2, 6-8, 9-10 and cuts 2-6, 8-9.
        if (start > from) {
            if (cut) {
                broken.cuts.push_back(Piece(points, stations, cut->first, cut->second));
            }
            broken.pieces.push_back(Piece(points, stations, from, start));
            cut.emplace(start, end);
        } else if (cut) {
            cut->second = std::max(cut->second, end);
        } else {
            cut.emplace(start, end);
        }
        from = std::max(from, end);
    }
    // The loop stores a cut only when a later one starts clear of it, so the last is still open
    // here.
    if (cut) {
        broken.cuts.push_back(Piece(points, stations, cut->first, cut->second));
    }
    if (from < stations.back()) {
        broken.pieces.push_back(Piece(points, stations, from, stations.back()));
    }
    return broken;
}

}  // namespace morvane::host
