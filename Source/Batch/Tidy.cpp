/*
 * Goes through the sheet object by object, compares the stored gaps of each with the points where
 * other objects meet it, and removes from the store those whose box contains none. Any kind of
 * meeting keeps a gap, not just a crossing.
 */
#include "Batch/Tidy.h"

#include <algorithm>

#include "Batch/CrossingSearch.h"
#include "platform/Boxes.h"

namespace morvane::batch {

TidyResult RemoveOrphanGaps(engine::Sheet& sheet) {
    TidyResult result;
    for (std::size_t i = 0; i < sheet.Size(); ++i) {
        const platform::Ref<platform::IGapStore> store =
            StoreAt(sheet, static_cast<std::uint32_t>(i));
        if (!store) {
            continue;
        }
        const std::vector<platform::Gap> gaps = GapsIn(*store);
        // Spares the search for meetings when there is nothing to check.
        if (gaps.empty()) {
            continue;
        }
        const auto place = static_cast<std::uint32_t>(i);
        const std::vector<Met> met = MeetingsOf(sheet, place);
        std::vector<std::size_t> orphans;
        for (std::size_t g = 0; g < gaps.size(); ++g) {
            const platform::Gap& gap = gaps[g];
            const bool holds = std::any_of(met.begin(), met.end(), [&](const Met& m) {
                return InGapBox(m.contact.at, gap);
            });
            if (!holds) {
                orphans.push_back(g);
                result.removed.push_back({place, gap});
            }
        }
        if (orphans.empty()) {
            continue;
        }
        // From the last, so that the indices still to remove do not move.
        for (auto g = orphans.rbegin(); g != orphans.rend(); ++g) {
            // The store counts from 1: with orphans 0 and 2 it is asked to remove 3, then 1.
            store->RemoveGap(static_cast<std::int32_t>(*g + 1));
        }
        result.changed.push_back(place);
    }
    return result;
}

}  // namespace morvane::batch
