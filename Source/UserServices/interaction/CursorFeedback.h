#pragma once

#include <cstdint>
#include <utility>

#include "resources/ImageList.h"
#include "state/GappingContext.h"

namespace morvane {

// The heal or gap picture beside the pointer.
class CursorFeedback {
  public:
    CursorFeedback(GappingContext& context, ImageList pictures)
        : m_context(context), m_pictures(std::move(pictures)) {}

    void ShowCursor(std::int32_t lngCursorID);

  private:
    GappingContext& m_context;
    ImageList m_pictures;
};

}  // namespace morvane
