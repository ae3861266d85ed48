#pragma once

#include <cstdint>
#include <vector>

#include "platform/Object.h"
#include "platform/Picture.h"

namespace morvane {

// Pictures numbered from 1, as the controls' image lists hold them.
class ImageList {
  public:
    explicit ImageList(std::vector<platform::Ref<platform::Picture>> pictures)
        : m_pictures(std::move(pictures)) {}

    std::int32_t Count() const { return static_cast<std::int32_t>(m_pictures.size()); }
    // Raises 35600 for a number outside 1..Count().
    platform::Ref<platform::Picture> Item(std::int32_t number) const;

  private:
    std::vector<platform::Ref<platform::Picture>> m_pictures;
};

}  // namespace morvane
