#pragma once

#include <cstdint>

#include "state/GappingContext.h"

namespace morvane {

// The heal or gap picture beside the pointer.
class CursorFeedback {
  public:
    explicit CursorFeedback(GappingContext& context) : m_context(context) {}

    void ShowCursor(std::int32_t lngCursorID);

  private:
    GappingContext& m_context;
};

}  // namespace morvane
