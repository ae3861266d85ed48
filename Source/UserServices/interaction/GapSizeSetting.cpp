/*
 * Passes the bar's answer on unchecked, so callers compare it with both sizes.
 */
#include "interaction/GapSizeSetting.h"

namespace morvane {

std::int32_t GetGapSizeSetting(const GappingState& state) {
    const platform::Ref<IGapBar>& bar = state.m_oGappingControl;
    return bar ? bar->GapSize() : kStandardSize;
}

}  // namespace morvane
