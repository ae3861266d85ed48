/*
 * Collects an importer's shapes as drawing items and gives them their ids. A shape passes a test
 * for two distinct points, then gets its number or its own id, and Keep checks its coordinates
 * before storing it, so what Take hands over has been checked. Numbers are counted per kind over
 * the object's whole life. The last function applies the same bound to annotations and the sheet,
 * which do not pass through the class.
 */
#include "Host/convert/ImportedObjects.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "Host/convert/ConvertError.h"
#include "Host/drawing/CoordinateBound.h"
#include "Host/drawing/DrawingExtent.h"

namespace morvane::host {

std::string ImportedObjects::Add(ObjectKind kind, const Polyline& points, const std::string& layer,
                                 int line) {
    if (kind != ObjectKind::Line || points.size() <= 2) {
        return AddOne(kind, points, layer, line);
    }
    std::string first;
    for (std::size_t i = 1; i < points.size(); ++i) {
        // A repeated point makes a segment of no length, for which AddOne answers an empty id;
        // `first` therefore waits for the first segment really made.
        std::string id = AddOne(kind, {points[i - 1], points[i]}, layer, line);
        if (first.empty()) {
            first = std::move(id);
        }
    }
    return first;
}

std::string ImportedObjects::AddInPlaceOfNumber(ObjectKind kind, const Polyline& points,
                                                const std::string& id, const std::string& layer) {
    if (kind != ObjectKind::Line || points.size() <= 2) {
        // AddOne answers the number, not the id the object is kept under, so its answer serves
        // here just to tell whether an object was made.
        return AddOne(kind, points, layer, 0, id).empty() ? std::string() : id;
    }
    std::string first;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const std::string segment = id + "/" + std::to_string(i);
        if (!AddOne(kind, {points[i - 1], points[i]}, layer, 0, segment).empty() && first.empty()) {
            first = segment;
        }
    }
    return first;
}

std::string ImportedObjects::AddOne(ObjectKind kind, Polyline points, const std::string& layer,
                                    int line, const std::string& id) {
    // Looks for two neighbours that differ. An empty shape, a single point and a run of equal
    // points have none, and they return before the counter moves, so they leave no gap in the
    // numbers.
    if (std::adjacent_find(points.begin(), points.end(), std::not_equal_to<>()) == points.end()) {
        return {};
    }
    const auto index = static_cast<std::size_t>(kind);
    // The value of ObjectKind indexes both the prefixes and m_counts, so the order of the enum and
    // of these letters must agree.
    constexpr const char* kPrefix[] = {"W", "L", "G"};
    std::string numbered = kPrefix[index] + std::to_string(++m_counts[index]);
    DrawingItem item;
    if (!id.empty()) {
        // The number is used up even when an id replaces it, which keeps the numbers of later
        // objects the same either way.
        m_numbers.emplace(id, numbered);
    }
    item.id = id.empty() ? numbered : id;
    item.kind = kind;
    item.points = std::move(points);
    item.layer = layer;
    Keep(std::move(item), line);
    return numbered;
}

void ImportedObjects::AddWithId(ObjectKind kind, const Polyline& points, std::string id,
                                const std::string& layer, int line) {
    if (std::adjacent_find(points.begin(), points.end(), std::not_equal_to<>()) == points.end()) {
        return;
    }
    Keep(DrawingItem{std::move(id), kind, points, {}, layer}, line);
}

void ImportedObjects::Keep(DrawingItem item, int line) {
    CheckExtent(item, line);
    m_objects.push_back(std::move(item));
}

void ImportedObjects::CheckExtent(const DrawingItem& item, int line) const {
    for (const Point& point : item.points) {
        if (!WithinBound(point.x) || !WithinBound(point.y)) {
            const std::string where = line > 0 ? ":" + std::to_string(line) : "";
            const std::string onLayer =
                item.layer.empty() ? "" : " on layer \"" + item.layer + "\"";
            throw ConvertError(m_file + where + ": " + item.id + onLayer +
                               ": a coordinate is not a finite number, or lies beyond the 1e9 m "
                               "from the origin that a drawing may reach");
        }
    }
}

void CheckShownExtent(const std::string& file, const Drawing& drawing) {
    if (auto refusal = ShownBeyondBound(file, drawing.annotations, drawing.sheet)) {
        throw ConvertError(*refusal);
    }
}

}  // namespace morvane::host
