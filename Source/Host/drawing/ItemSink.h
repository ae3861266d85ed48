/*
 * Gathers entries in one vector in the order they are added, answers questions about them by
 * index, and gives the whole vector away at the end. Indexes are not checked, so callers keep them
 * below Count.
 */
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "Host/drawing/Drawing.h"
#include "Host/drawing/DrawingSink.h"

namespace morvane::host {

// Keeps the entries as the items of a Drawing.
class ItemSink final : public DrawingSink {
  public:
    void Clear() override { m_items.clear(); }
    void Add(const CheckedEntry& entry) override;

    std::size_t Count() const override { return m_items.size(); }
    // The view looks into the stored item, so it holds only until the items are cleared, taken or
    // grow.
    std::string_view Id(std::size_t index) const override { return m_items[index].id; }
    std::size_t PointCount(std::size_t index) const override {
        return m_items[index].points.size();
    }
    Point PointAt(std::size_t index, std::size_t k) const override {
        return m_items[index].points[k];
    }
    std::size_t GapCount(std::size_t index) const override { return m_items[index].gaps.size(); }
    Gap GapAt(std::size_t index, std::size_t k) const override { return m_items[index].gaps[k]; }

    void ToMetres(const Unit& unit) override;

    std::vector<DrawingItem> Take() { return std::move(m_items); }

  private:
    std::vector<DrawingItem> m_items;
};

}  // namespace morvane::host
