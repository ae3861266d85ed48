#pragma once

#include <cstdint>

#include "state/GappingContext.h"

namespace morvane {

// What the pointer aims at, and whether a crossing already lies in a gap.
class Proximity {
  public:
    explicit Proximity(GappingContext& context) : m_context(context) {}

    // The nearest crossing object; or empty with gapIndex the 1-based index of a
    // nearer orphan gap (0 when there is none).
    platform::Ref<platform::Object> FindClosestObject(double x, double y, std::int32_t& gapIndex);
    // True when a stored gap holds the crossing with `geometry`; sets the current-gap
    // fields to that gap, or resets them.
    bool IsGapped(const platform::Ref<platform::Object>& geometry);

  private:
    GappingContext& m_context;
};

}  // namespace morvane
