#pragma once

#include "state/GappingContext.h"

namespace morvane {

// Binding a connector, and letting it go with its database record.
class ConnectorBinding {
  public:
    explicit ConnectorBinding(GappingContext& context) : m_context(context) {}

    void InitializeMyConnectorObjects(const platform::Ref<platform::Object>& objInput);
    void ClearExistingConnectorObjects();
    void UpdateObject();

  private:
    GappingContext& m_context;
};

}  // namespace morvane
