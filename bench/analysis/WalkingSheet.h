#pragma once

#include <string>

#include "Engine/Sheet.h"
#include "platform/EngineApplication.h"

namespace morvane::bench {

// The brute-force stand-in for a sheet: its area query walks every object of the
// engine's sheet and tests each against the box, with no index.
class WalkingSheet final : public platform::ISheet {
  public:
    explicit WalkingSheet(platform::Ref<engine::Sheet> sheet) : m_sheet(std::move(sheet)) {}

    void ObjectsInBox(double xlo, double ylo, double xhi, double yhi, bool flag,
                      const platform::Ref<platform::Object>& filter,
                      platform::Ref<platform::IQueryResult>& result) override;
    platform::Ref<platform::Object> CreateComponent(const std::string& classId) override;

  private:
    platform::Ref<engine::Sheet> m_sheet;
};

}  // namespace morvane::bench
