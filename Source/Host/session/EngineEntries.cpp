/*
 * Collects a drawing's objects directly in an engine sheet, so that no second list of them is
 * needed before an EngineDrawing is made. Both Add methods turn their input into engine vertices,
 * append it to the sheet and leave gaps and layer to Added, which files them by the place or id
 * the sheet gives. The reading methods answer from the same sheet and lists.
 */
#include "Host/session/EngineEntries.h"

#include <algorithm>
#include <memory>

namespace morvane::host {

EngineEntries::EngineEntries() : m_sheet(std::make_shared<engine::Sheet>()) {}

// A new sheet is made and the old one is not emptied, so whoever still shares the old one keeps it
// as it was.
void EngineEntries::Clear() {
    m_sheet = std::make_shared<engine::Sheet>();
    m_gaps.clear();
    m_layers.clear();
}

// Of connectors with equal ids the first keeps its gaps here, as emplace does not overwrite.
std::map<std::string, Gaps> EngineEntries::OwnGaps() const {
    std::map<std::string, Gaps> gaps;
    for (const auto& [position, held] : m_gaps) {
        gaps.emplace(Id(position), held);
    }
    return gaps;
}

EngineEntries EngineEntries::Of(const Drawing& drawing) {
    EngineEntries entries;
    entries.Sheet()->Reserve(drawing.objects.size());
    for (const DrawingItem& item : drawing.objects) {
        entries.Add(item);
    }
    return entries;
}

// Coordinates come as a flat list: 0, 0, 10, 5 becomes the vertices (0, 0) and (10, 5). Gaps are
// read the same way, four numbers each, and an incomplete group at the end is ignored.
void EngineEntries::Add(const CheckedEntry& entry) {
    m_vertices.clear();
    for (std::size_t i = 0; i + 1 < entry.points.size(); i += 2) {
        m_vertices.push_back(engine::Point{entry.points[i], entry.points[i + 1]});
    }
    const std::uint32_t position = m_sheet->Append(entry.kind, entry.id, m_vertices);
    Gaps gaps;
    for (std::size_t i = 0; i + 3 < entry.gaps.size(); i += 4) {
        gaps.push_back(Gap{entry.gaps[i], entry.gaps[i + 1], entry.gaps[i + 2], entry.gaps[i + 3]});
    }
    Added(position, std::move(gaps), entry.layer);
}

void EngineEntries::Add(const DrawingItem& item) {
    m_vertices.clear();
    for (const Point& point : item.points) {
        m_vertices.push_back(engine::Point{point.x, point.y});
    }
    const std::uint32_t position = m_sheet->Append(item.kind, item.id, m_vertices);
    // Gaps given on an object that is not a connector are dropped.
    Added(position, item.kind == ObjectKind::Connector ? item.gaps : Gaps{}, item.layer);
}

// Entries must be added in sheet order, since GapsAt searches m_gaps by binary search.
void EngineEntries::Added(std::uint32_t position, Gaps gaps, std::string_view layer) {
    if (!gaps.empty()) {
        m_gaps.emplace_back(position, std::move(gaps));
    }
    if (!layer.empty()) {
        m_layers.emplace(m_sheet->Id(position), layer);
    }
}

Point EngineEntries::PointAt(std::size_t index, std::size_t k) const {
    const engine::Point vertex = m_sheet->Vertices(Place(index))[k];
    return Point{vertex.x, vertex.y};
}

const Gaps* EngineEntries::GapsAt(std::size_t index) const {
    const auto found = std::lower_bound(m_gaps.begin(), m_gaps.end(), Place(index),
                                        [](const std::pair<std::uint32_t, Gaps>& held,
                                           std::uint32_t wanted) { return held.first < wanted; });
    // lower_bound stops at the first place not below the wanted one, which may belong to a later
    // connector, hence the comparison.
    return found != m_gaps.end() && found->first == index ? &found->second : nullptr;
}

std::size_t EngineEntries::GapCount(std::size_t index) const {
    const Gaps* gaps = GapsAt(index);
    return gaps != nullptr ? gaps->size() : 0;
}

// Needs an index that has gaps and a k below GapCount(index); neither is tested here.
Gap EngineEntries::GapAt(std::size_t index, std::size_t k) const {
    return (*GapsAt(index))[k];
}

// Vertices and gaps are converted together, so the gaps stay on their connectors. A unit of 1 over
// 1 is metres already.
void EngineEntries::ToMetres(const Unit& unit) {
    if (unit.times == 1.0 && unit.over == 1.0) {
        return;
    }
    m_sheet->MoveVertices([&unit](engine::Point p) {
        return engine::Point{unit.ToMetres(p.x), unit.ToMetres(p.y)};
    });
    for (auto& [position, gaps] : m_gaps) {
        for (Gap& gap : gaps) {
            gap = Gap{unit.ToMetres(gap.x1), unit.ToMetres(gap.y1), unit.ToMetres(gap.x2),
                      unit.ToMetres(gap.y2)};
        }
    }
}

}  // namespace morvane::host
