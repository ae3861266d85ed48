#pragma once

#include <cstdint>
#include <memory>
#include <shared_mutex>
#include <span>
#include <unordered_map>
#include <vector>

#include "Engine/Sheet.h"
#include "Host/drawing/Gap.h"

namespace morvane::editor {

// Where a painter finds the gaps of the objects it paints.
class GapSource {
  public:
    using Held = std::shared_ptr<const host::Gaps>;

    virtual ~GapSource() = default;
    // The gaps of the object at each of `positions`, empty where it has none.
    virtual void Read(std::span<const std::uint32_t> positions, std::vector<Held>& gaps) const = 0;
    // Half the length of the longest gap held, or held before: how far a hop over a gap
    // may rise from its connector.
    virtual double LongestHalf() const = 0;
};

// The gaps as the sheet's stores hold them now: read on the thread that changes them.
class StoredGaps final : public GapSource {
  public:
    explicit StoredGaps(const engine::Sheet& sheet) : m_sheet(sheet) {}
    void Read(std::span<const std::uint32_t> positions, std::vector<Held>& gaps) const override;
    double LongestHalf() const override;

  private:
    const engine::Sheet& m_sheet;
};

// A copy of the gaps for painters on other threads, which the thread that changes the
// stores keeps up to date by telling it each change.
class PaintedGaps final : public GapSource {
  public:
    // The gaps of every object of the sheet that has a store at `places`.
    PaintedGaps(const engine::Sheet& sheet, std::span<const std::uint32_t> places);

    void Set(std::uint32_t position, const host::Gaps& gaps);
    void Read(std::span<const std::uint32_t> positions, std::vector<Held>& gaps) const override;
    double LongestHalf() const override;

  private:
    mutable std::shared_mutex m_lock;
    std::unordered_map<std::uint32_t, Held> m_gaps;
    double m_longestHalf = 0.0;
};

}  // namespace morvane::editor
