#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Engine/Sheet.h"
#include "Host/drawing/Drawing.h"
#include "Host/drawing/DrawingSink.h"

namespace morvane::host {

// Keeps the entries of a drawing straight in an engine sheet, with the connectors' gaps and
// the objects' layers beside, for an EngineDrawing to be made of.
class EngineEntries final : public DrawingSink {
  public:
    EngineEntries();
    // The objects of `drawing`.
    static EngineEntries Of(const Drawing& drawing);

    void Clear() override;
    void Add(const CheckedEntry& entry) override;
    void Add(const DrawingItem& item);

    std::size_t Count() const override { return m_sheet->Size(); }
    std::string_view Id(std::size_t index) const override { return m_sheet->Id(Place(index)); }
    std::size_t PointCount(std::size_t index) const override {
        return m_sheet->Vertices(Place(index)).size();
    }
    Point PointAt(std::size_t index, std::size_t k) const override;
    std::size_t GapCount(std::size_t index) const override;
    Gap GapAt(std::size_t index, std::size_t k) const override;

    void ToMetres(const Unit& unit) override;

    const platform::Ref<engine::Sheet>& Sheet() const { return m_sheet; }
    // The connectors that have gaps, by their place on the sheet, ascending.
    const std::vector<std::pair<std::uint32_t, Gaps>>& FileGaps() const { return m_gaps; }
    // The same by the connectors' ids: what the host shows of a connector where the
    // database holds no record, or holds none that was read.
    std::map<std::string, Gaps> OwnGaps() const;
    std::map<std::string, std::string> TakeLayers() { return std::move(m_layers); }

  private:
    static std::uint32_t Place(std::size_t index) { return static_cast<std::uint32_t>(index); }
    const Gaps* GapsAt(std::size_t index) const;
    void Added(std::uint32_t position, Gaps gaps, std::string_view layer);

    platform::Ref<engine::Sheet> m_sheet;
    // One buffer for every object's vertices on their way into the sheet.
    std::vector<engine::Point> m_vertices;
    std::vector<std::pair<std::uint32_t, Gaps>> m_gaps;
    std::map<std::string, std::string> m_layers;
};

}  // namespace morvane::host
