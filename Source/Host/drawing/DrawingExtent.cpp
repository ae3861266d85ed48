/*
 * Refuses drawings whose positions or sizes lie beyond the coordinate bound, stopping at the first
 * one found. CheckExtent walks the objects' points and gap ends, then hands annotations and sheet
 * to ShownBeyondBound, which returns its refusal as text so that a caller can raise it as an error
 * of its own choosing. Nothing here converts units, so all values must be in metres before either
 * is called.
 */
#include "Host/drawing/DrawingExtent.h"

#include <cstdio>
#include <utility>

#include "Host/drawing/CoordinateBound.h"
#include "Host/drawing/DrawingFieldChecks.h"

namespace morvane::host {

namespace {

// Each axis is tested by itself, so the allowed area is a square: (9e8, 9e8) passes although it is
// about 1.27e9 m from the origin. NaN fails, as its comparison is false.
bool Within(double x, double y) {
    return WithinBound(x) && WithinBound(y);
}

std::string Metres(double metres) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", metres);
    return text;
}

// Expects at least one of the two to be beyond the bound; when both are, x is the one reported.
std::string Far(double x, double y) {
    return "lies " + Metres(WithinBound(x) ? y : x) + " m from the origin, beyond the 1e9 m " +
           "a drawing may reach";
}

// A size past the bound reaches past it as far as a coordinate would.
std::string Large(double metres) {
    return "measures " + Metres(metres) + " m, beyond the 1e9 m a drawing may reach";
}

std::optional<std::string> AnnotationBeyondBound(const Place& place, const Annotation& annotation) {
    if (!Within(annotation.at.x, annotation.at.y)) {
        return place.Message("at", Far(annotation.at.x, annotation.at.y));
    }
    // The annotation's kind is not consulted, so sizes its kind does not use must also hold values
    // within the bound.
    const std::pair<const char*, double> sizes[] = {{"height", annotation.height},
                                                    {"radius", annotation.radius},
                                                    {"diameter", annotation.diameter},
                                                    {"size", annotation.size}};
    for (const auto& [field, metres] : sizes) {
        if (!WithinBound(metres)) {
            return place.Message(field, Large(metres));
        }
    }
    for (std::size_t k = 0; k < annotation.points.size(); ++k) {
        const Point point = annotation.points[k];
        if (!Within(point.x, point.y)) {
            return place.Message("points[" + std::to_string(k) + "]", Far(point.x, point.y));
        }
    }
    return std::nullopt;
}

std::optional<std::string> SheetBeyondBound(const Place& place, const Sheet& sheet) {
    if (!Within(sheet.corner.x, sheet.corner.y)) {
        return place.Message("sheet.corner", Far(sheet.corner.x, sheet.corner.y));
    }
    // Width and height go through the pair test for points, and the width is reported first if
    // both are too large.
    if (!Within(sheet.width, sheet.height)) {
        return place.Message("sheet.size",
                             Large(WithinBound(sheet.width) ? sheet.height : sheet.width));
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> ShownBeyondBound(const std::string& file,
                                            const std::vector<Annotation>& annotations,
                                            const std::optional<Sheet>& sheet) {
    for (std::size_t index = 0; index < annotations.size(); ++index) {
        if (auto refusal =
                AnnotationBeyondBound(Place(file, "annotations", index), annotations[index])) {
            return refusal;
        }
    }
    if (sheet) {
        return SheetBeyondBound(Place(file), *sheet);
    }
    return std::nullopt;
}

void CheckExtent(const std::string& file, const DrawingSink& entries,
                 const std::vector<Annotation>& annotations, const std::optional<Sheet>& sheet) {
    // Place keeps a pointer to the id, so the id is copied into a string that outlives the call.
    // Refuse throws, which ends the loops below at the first fault. An x of 2e9 in the third point
    // of the first object, "c1", reads: object "c1" (objects[0]): field "points[2]": lies 2e+09 m
    // from the origin.
    const auto refuse = [&](std::size_t index, const std::string& field, Point at) {
        const std::string id(entries.Id(index));
        Place(file, index, &id).Refuse(field, Far(at.x, at.y));
    };
    for (std::size_t index = 0; index < entries.Count(); ++index) {
        for (std::size_t k = 0; k < entries.PointCount(index); ++k) {
            const Point point = entries.PointAt(index, k);
            if (!Within(point.x, point.y)) {
                refuse(index, "points[" + std::to_string(k) + "]", point);
            }
        }
        for (std::size_t k = 0; k < entries.GapCount(index); ++k) {
            const Gap gap = entries.GapAt(index, k);
            // Both ends are reported under the gap's own index, without saying which end it was.
            for (const Point end : {Point{gap.x1, gap.y1}, Point{gap.x2, gap.y2}}) {
                if (!Within(end.x, end.y)) {
                    refuse(index, "gaps[" + std::to_string(k) + "]", end);
                }
            }
        }
    }
    if (auto refusal = ShownBeyondBound(file, annotations, sheet)) {
        throw DrawingFileError(*refusal);
    }
}

}  // namespace morvane::host
