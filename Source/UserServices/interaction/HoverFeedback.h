#pragma once

#include "state/GappingContext.h"

namespace morvane {

// Rebuilds the preview on every pointer move.
class HoverFeedback {
  public:
    explicit HoverFeedback(GappingContext& context) : m_context(context) {}

    void MouseMove(double x, double y);

  private:
    GappingContext& m_context;
};

}  // namespace morvane
