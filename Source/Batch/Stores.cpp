/*
 * Reaches the gap stores of objects on a sheet and makes one where it is missing. StoreFor tries
 * the object's own store first; only without one does it build a store through the sheet and
 * attach it before handing it back. GapsIn copies a store's gaps out, so that callers can change
 * the store while they go through the copy.
 */
#include "Batch/Stores.h"

#include <string>

#include "platform/Reference.h"

namespace morvane::batch {

using platform::As;
using platform::Ref;

Ref<platform::IGapStore> StoreOf(engine::DrawingObject& object) {
    const Ref<platform::Object> store = object.Gaps();
    return As<platform::IGapStore>(store);
}

Ref<platform::IGapStore> StoreAt(const engine::Sheet& sheet, std::uint32_t position) {
    return As<platform::IGapStore>(sheet.Gaps(position));
}

Ref<platform::IGapStore> NewStore(engine::Sheet& sheet) {
    // Made once: gap-all asks for a store for connector after connector.
    static const std::string classId(platform::kGapStoreClassId);
    // What the sheet creates is a holder; the store is asked of it in a second step.
    const Ref<platform::IStoreHolder> holder =
        As<platform::IStoreHolder>(sheet.CreateComponent(classId));
    return As<platform::IGapStore>(platform::Use(holder).Store());
}

Ref<platform::IGapStore> StoreFor(engine::Sheet& sheet, const Ref<engine::DrawingObject>& object) {
    if (Ref<platform::IGapStore> store = StoreOf(*object)) {
        return store;
    }
    Ref<platform::IGapStore> store = NewStore(sheet);
    platform::Use(store).Attach(object);
    return store;
}

std::vector<platform::Gap> GapsIn(platform::IGapStore& store) {
    // Sized from one count, so the store must not gain or lose gaps during the copy.
    std::vector<platform::Gap> gaps(static_cast<std::size_t>(store.Count()));
    for (std::size_t i = 0; i < gaps.size(); ++i) {
        // Store positions start at 1: gaps[0] is the store's gap 1.
        gaps[i] = platform::ReadGap(store, static_cast<std::int32_t>(i + 1));
    }
    return gaps;
}

}  // namespace morvane::batch
