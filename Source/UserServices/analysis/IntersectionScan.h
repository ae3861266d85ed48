#pragma once

#include "analysis/ConnectorGeometry.h"
#include "state/GappingContext.h"

namespace morvane {

// What a scan tells its caller: the lists are made, or the area query found nothing
// at all and the command cannot go on.
enum class ScanOutcome { Listed, NothingFound };

// Lists the objects crossing the bound connector and the gaps that sit on no crossing.
class IntersectionScan {
  public:
    IntersectionScan(GappingContext& context, ConnectorGeometry& geometry)
        : m_context(context), m_geometry(geometry) {}

    ScanOutcome CheckForIntersections();
    bool ObjectIntersects(const platform::Ref<platform::Object>& object);

  private:
    GappingContext& m_context;
    ConnectorGeometry& m_geometry;
};

}  // namespace morvane
