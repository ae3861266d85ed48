#pragma once

#include "state/GappingContext.h"

namespace morvane {

// Lists the objects crossing the bound connector and the gaps that sit on no crossing.
class IntersectionScan {
  public:
    explicit IntersectionScan(GappingContext& context) : m_context(context) {}

    void CheckForIntersections();
    bool ObjectIntersects(const platform::Ref<platform::Object>& object);

  private:
    GappingContext& m_context;
};

}  // namespace morvane
