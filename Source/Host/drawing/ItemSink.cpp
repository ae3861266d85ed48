/*
 * Turns the flat number lists of each checked entry into the points and gaps of a drawing item,
 * kept in the order they arrive.
 */
#include "Host/drawing/ItemSink.h"

namespace morvane::host {

void ItemSink::Add(const CheckedEntry& entry) {
    DrawingItem item;
    item.id = entry.id;
    item.kind = entry.kind;
    item.points.reserve(entry.points.size() / 2);
    // Coordinates come in pairs: five numbers give two points, and the odd last one is dropped.
    for (std::size_t i = 0; i + 1 < entry.points.size(); i += 2) {
        item.points.push_back(Point{entry.points[i], entry.points[i + 1]});
    }
    item.gaps.reserve(entry.gaps.size() / 4);
    for (std::size_t i = 0; i + 3 < entry.gaps.size(); i += 4) {
        item.gaps.push_back(
            Gap{entry.gaps[i], entry.gaps[i + 1], entry.gaps[i + 2], entry.gaps[i + 3]});
    }
    item.layer = entry.layer;
    m_items.push_back(std::move(item));
}

void ItemSink::ToMetres(const Unit& unit) {
    host::ToMetres(m_items, unit);
}

}  // namespace morvane::host
