#pragma once

#include "platform/Object.h"

namespace morvane {

// What the click handler asks of the command as a whole: binding a connector,
// letting it go, and ending.
class ICommandActions {
  public:
    virtual void InitializeMyConnectorObjects(const platform::Ref<platform::Object>& objInput) = 0;
    virtual void ClearExistingConnectorObjects() = 0;
    virtual void ExitCommand() = 0;

  protected:
    ~ICommandActions() = default;
};

}  // namespace morvane
