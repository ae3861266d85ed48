#pragma once

#include <vector>

#include "Engine/DrawingObject.h"
#include "Engine/Sheet.h"
#include "platform/HostServices.h"

// The gap stores of a sheet's connectors, reached the way the command reaches them.
namespace morvane::batch {

struct GapEnds {
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
};

// The object's store, or empty when it has none.
platform::Ref<platform::IGapStore> StoreOf(engine::DrawingObject& object);

// The object's store; one is made through the sheet and attached when it has none.
platform::Ref<platform::IGapStore> StoreFor(engine::Sheet& sheet,
                                            const platform::Ref<engine::DrawingObject>& object);

// Every gap of the store, in its order.
std::vector<GapEnds> GapsIn(platform::IGapStore& store);

}  // namespace morvane::batch
