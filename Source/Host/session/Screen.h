#pragma once

#include "platform/HostServices.h"

namespace morvane::host {

// A screen with a fixed number of twips per pixel (15 on a 96 dpi screen).
class Screen final : public platform::IScreen {
  public:
    static constexpr double kTwipsPerPixel = 15.0;

    explicit Screen(double twipsPerPixel = kTwipsPerPixel) : m_twipsPerPixel(twipsPerPixel) {}

    double TwipsPerPixelX() override { return m_twipsPerPixel; }
    double TwipsPerPixelY() override { return m_twipsPerPixel; }

  private:
    double m_twipsPerPixel;
};

}  // namespace morvane::host
