#pragma once

#include <cstdint>
#include <vector>

#include "platform/Object.h"

namespace morvane::platform {

// A small bitmap: one 0xRRGGBB value a pixel, row by row from the top; pixels of
// the mask colour are transparent.
class Picture : public virtual Object {
  public:
    Picture(std::int32_t number, std::int32_t width, std::int32_t height,
            std::vector<std::uint32_t> pixels, std::uint32_t maskColour)
        : m_number(number),
          m_width(width),
          m_height(height),
          m_pixels(std::move(pixels)),
          m_maskColour(maskColour) {}

    // Position in the image list it belongs to, from 1.
    std::int32_t Number() const { return m_number; }
    std::int32_t Width() const { return m_width; }
    std::int32_t Height() const { return m_height; }
    const std::vector<std::uint32_t>& Pixels() const { return m_pixels; }
    std::uint32_t MaskColour() const { return m_maskColour; }

  private:
    std::int32_t m_number;
    std::int32_t m_width;
    std::int32_t m_height;
    std::vector<std::uint32_t> m_pixels;
    std::uint32_t m_maskColour;
};

}  // namespace morvane::platform
