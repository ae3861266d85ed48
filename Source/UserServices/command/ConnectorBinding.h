#pragma once

#include "analysis/IntersectionScan.h"
#include "edits/GapEdits.h"
#include "state/GappingContext.h"

namespace morvane {

// Binding a connector, and letting it go with its database record.
class ConnectorBinding {
  public:
    ConnectorBinding(GappingContext& context, GapEdits& edits, IntersectionScan& scan)
        : m_context(context), m_edits(edits), m_scan(scan) {}

    // What the scan of the new connector found; Listed when binding failed before it.
    ScanOutcome InitializeMyConnectorObjects(const platform::Ref<platform::Object>& objInput);
    void ClearExistingConnectorObjects();
    void UpdateObject();

  private:
    GappingContext& m_context;
    GapEdits& m_edits;
    IntersectionScan& m_scan;
};

}  // namespace morvane
