#include "Host/drawing/DrawingExtent.h"

#include <cstdio>
#include <utility>

#include "Host/drawing/CoordinateBound.h"
#include "Host/drawing/DrawingFieldChecks.h"

namespace morvane::host {

namespace {

bool Within(double x, double y) {
    return WithinBound(x) && WithinBound(y);
}

[[noreturn]] void Refuse(const Place& place, const std::string& field, double x, double y) {
    char far[64];
    std::snprintf(far, sizeof far, "%g", WithinBound(x) ? y : x);
    place.Refuse(field, "lies " + std::string(far) + " m from the origin, beyond the 1e9 m " +
                            "a drawing may reach");
}

// A text's height, an arc's or circle's radius, a junction's diameter or a no-connect's side
// past the bound reaches past it as far as a coordinate would.
[[noreturn]] void RefuseSize(const Place& place, const std::string& field, double metres) {
    char far[64];
    std::snprintf(far, sizeof far, "%g", metres);
    place.Refuse(field,
                 "measures " + std::string(far) + " m, beyond the 1e9 m " + "a drawing may reach");
}

}  // namespace

void CheckExtent(const std::string& file, const DrawingSink& entries,
                 const std::vector<Annotation>& annotations) {
    for (std::size_t index = 0; index < entries.Count(); ++index) {
        for (std::size_t k = 0; k < entries.PointCount(index); ++k) {
            const Point point = entries.PointAt(index, k);
            if (!Within(point.x, point.y)) {
                const std::string id(entries.Id(index));
                Refuse(Place(file, index, &id), "points[" + std::to_string(k) + "]", point.x,
                       point.y);
            }
        }
        for (std::size_t k = 0; k < entries.GapCount(index); ++k) {
            const Gap gap = entries.GapAt(index, k);
            for (const Point end : {Point{gap.x1, gap.y1}, Point{gap.x2, gap.y2}}) {
                if (!Within(end.x, end.y)) {
                    const std::string id(entries.Id(index));
                    Refuse(Place(file, index, &id), "gaps[" + std::to_string(k) + "]", end.x,
                           end.y);
                }
            }
        }
    }
    for (std::size_t index = 0; index < annotations.size(); ++index) {
        const Annotation& annotation = annotations[index];
        if (!Within(annotation.at.x, annotation.at.y)) {
            Refuse(Place(file, "annotations", index), "at", annotation.at.x, annotation.at.y);
        }
        const std::pair<const char*, double> sizes[] = {{"height", annotation.height},
                                                        {"radius", annotation.radius},
                                                        {"diameter", annotation.diameter},
                                                        {"size", annotation.size}};
        for (const auto& [field, metres] : sizes) {
            if (!WithinBound(metres)) {
                RefuseSize(Place(file, "annotations", index), field, metres);
            }
        }
        for (std::size_t k = 0; k < annotation.points.size(); ++k) {
            const Point point = annotation.points[k];
            if (!Within(point.x, point.y)) {
                Refuse(Place(file, "annotations", index), "points[" + std::to_string(k) + "]",
                       point.x, point.y);
            }
        }
    }
}

}  // namespace morvane::host
