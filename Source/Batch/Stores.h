#pragma once

#include <vector>

#include "Engine/DrawingObject.h"
#include "Engine/Sheet.h"
#include "platform/Gap.h"
#include "platform/HostServices.h"
#include "platform/Point.h"

// The gap stores of a sheet's connectors, reached the way the command reaches them.
namespace morvane::batch {

// The object's store, or empty when it has none.
platform::Ref<platform::IGapStore> StoreOf(engine::DrawingObject& object);
// The same for the object at `position`, without making its view.
platform::Ref<platform::IGapStore> StoreAt(const engine::Sheet& sheet, std::uint32_t position);

// A new store made through the sheet, not attached to anything yet; several threads
// may make stores at once.
platform::Ref<platform::IGapStore> NewStore(engine::Sheet& sheet);
// The object's store; one is made through the sheet and attached when it has none.
platform::Ref<platform::IGapStore> StoreFor(engine::Sheet& sheet,
                                            const platform::Ref<engine::DrawingObject>& object);

// Every gap of the store, in its order.
std::vector<platform::Gap> GapsIn(platform::IGapStore& store);

}  // namespace morvane::batch
