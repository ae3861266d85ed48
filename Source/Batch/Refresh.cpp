/*
 * Decides for each recorded gap of one connector whether it stays, moves to where its two objects
 * cross now, or is left an orphan. RefreshConnector makes two passes: the first settles the gaps
 * that stay and puts their stretches into `held`, the second hands the others one by one to
 * MoveGap, which has to keep clear of that list. Each result joins the list in turn, so a later
 * gap takes account of the earlier ones. The outcome is returned as values, with the new ends
 * available from After, and no store is written to here.
 */
#include "Batch/Refresh.h"

#include <algorithm>
#include <cmath>

#include "Batch/CrossingSearch.h"
#include "Batch/GapGroups.h"
#include "Batch/StandardGap.h"
#include "Batch/Stores.h"
#include "platform/Boxes.h"

namespace morvane::batch {

namespace {

// The stretch of the connector a gap takes, from and to distances along it.
Held Along(const engine::PathStations& stations, const platform::Gap& gap) {
    // The ends of a gap may come in either order along the connector, while Held needs from <= to:
    // ends at 7 and 5 give {5, 7}.
    const double one = stations.Nearest({gap.x1, gap.y1}).along;
    const double two = stations.Nearest({gap.x2, gap.y2}).along;
    return {std::min(one, two), std::max(one, two)};
}

// Keeps `held` ascending by `from`, which GroupAlong requires; a stretch with an equal `from` goes
// after those already there.
void Insert(std::vector<Held>& held, Held stretch) {
    held.insert(std::upper_bound(held.begin(), held.end(), stretch,
                                 [](const Held& l, const Held& r) { return l.from < r.from; }),
                stretch);
}

bool HeldAt(const std::vector<Held>& held, double along) {
    return std::any_of(held.begin(), held.end(),
                       [&](const Held& h) { return h.from <= along && along <= h.to; });
}

bool HeldBy(const std::vector<platform::Gap>& gaps, Point at) {
    return std::any_of(gaps.begin(), gaps.end(),
                       [&](const platform::Gap& g) { return InGapBox(at, g); });
}

// Where the gap goes: `placed`, answering None, or why it is left an orphan.
OrphanReason MoveGap(engine::Sheet& sheet, const engine::PathStations& stations,
                     std::span<const Point> vertices, const std::vector<CrossingAlong>& crossings,
                     const RecordedGap& gap, const std::vector<Held>& held,
                     std::vector<GapGroup>& groups, platform::Gap& placed) {
    std::vector<const CrossingAlong*> candidates;
    for (const CrossingAlong& c : crossings) {
        if (c.other == *gap.other) {
            candidates.push_back(&c);
        }
    }
    if (candidates.empty()) {
        return OrphanReason::NoCrossing;
    }
    // Nearest to the recorded distance first: for a gap recorded at 10, crossings at 4, 9 and 12
    // are tried as 9, 12, 4. The stable sort leaves equally near ones in their order in
    // `crossings`.
    std::stable_sort(candidates.begin(), candidates.end(), [&](const auto* l, const auto* r) {
        return std::fabs(l->along - gap.along) < std::fabs(r->along - gap.along);
    });
    // A crossing a gap of either object holds already is gapped: gap-all leaves it.
    const platform::Ref<platform::IGapStore> others = StoreAt(sheet, *gap.other);
    const std::vector<platform::Gap> otherGaps =
        others ? GapsIn(*others) : std::vector<platform::Gap>{};
    const auto free = std::find_if(candidates.begin(), candidates.end(), [&](const auto* c) {
        return !HeldAt(held, c->along) && !HeldBy(otherGaps, c->at);
    });
    if (free == candidates.end()) {
        return OrphanReason::AlreadyGapped;
    }
    // Only the nearest free crossing is tried: when it has no room the gap becomes an orphan, even
    // if a farther one would fit.
    const CrossingAlong& at = **free;
    // The size is the straight distance between the old ends: (0, 0) to (0.003, 0.004) measures
    // 0.005, so half is 0.0025. GroupAlong may shorten it.
    const double half = 0.5 * std::hypot(gap.ends.x2 - gap.ends.x1, gap.ends.y2 - gap.ends.y1);
    const Spot spot{at.along, RoomAt(vertices, at.segment, at.at)};
    GroupAlong(std::span(&spot, 1), held, half, groups);
    if (groups.front().outcome != GroupOutcome::Fits) {
        return groups.front().outcome == GroupOutcome::NoRoom ? OrphanReason::NoRoom
                                                              : OrphanReason::NextToAGap;
    }
    const SegmentPoint point{at.at, at.segment, at.along};
    placed = StandardGap(stations, point, point, groups.front().half);
    return OrphanReason::None;
}

}  // namespace

std::vector<CrossingAlong> CrossingsAlong(engine::Sheet& sheet, std::uint32_t place) {
    const engine::Path path = sheet.PathOf(place);
    const engine::PathStations stations(path);
    std::vector<CrossingAlong> crossings;
    for (const Met& met : MeetingsOf(sheet, place)) {
        if (met.contact.kind == MeetingKind::Crossing) {
            crossings.push_back({met.other, met.contact.at, met.contact.segmentA,
                                 stations.At(met.contact.segmentA, met.contact.at)});
        }
    }
    return crossings;
}

bool RefreshedConnector::Changed() const {
    return std::any_of(gaps.begin(), gaps.end(),
                       [](const RefreshedGap& g) { return g.outcome == RefreshOutcome::Moved; });
}

std::vector<platform::Gap> RefreshedConnector::After() const {
    std::vector<platform::Gap> after;
    after.reserve(gaps.size());
    for (const RefreshedGap& gap : gaps) {
        after.push_back(gap.after);
    }
    return after;
}

RefreshedConnector RefreshConnector(engine::Sheet& sheet, std::uint32_t place,
                                    const std::vector<RecordedGap>& recorded) {
    RefreshedConnector result{place, {}};
    const std::vector<CrossingAlong> crossings = CrossingsAlong(sheet, place);
    const engine::Path path = sheet.PathOf(place);
    const engine::PathStations stations(path);

    // What stays where it is first: the gaps to move keep clear of all of it.
    std::vector<Held> held;
    std::vector<std::size_t> moving;
    for (std::size_t k = 0; k < recorded.size(); ++k) {
        const RecordedGap& gap = recorded[k];
        // `after` starts as the old ends and MoveGap writes it only on success, so an orphan keeps
        // its place without further work.
        RefreshedGap refreshed{RefreshOutcome::Unchanged, OrphanReason::None, gap.ends, gap.ends};
        // Tested first because the next branch dereferences `other`.
        if (gap.crossed && !gap.other) {
            refreshed.outcome = RefreshOutcome::Orphaned;
            refreshed.why = OrphanReason::Gone;
        } else if (gap.crossed) {
            const bool inside = std::any_of(crossings.begin(), crossings.end(), [&](const auto& c) {
                return c.other == *gap.other && InGapBox(c.at, gap.ends);
            });
            if (!inside) {
                // The entry is added all the same, to keep result.gaps[k] matched with recorded[k]
                // for the second pass. The old stretch stays out of `held`, so the gap does not
                // block its own move.
                moving.push_back(k);
                result.gaps.push_back(refreshed);
                continue;
            }
            refreshed.outcome = RefreshOutcome::Kept;
        }
        result.gaps.push_back(refreshed);
        Insert(held, Along(stations, gap.ends));
    }

    const std::span<const Point> vertices = path.Vertices();
    std::vector<GapGroup> groups;
    // In store order, so where two gaps seek the same crossing the earlier one gets it and the
    // later one must take another or stay an orphan.
    for (const std::size_t k : moving) {
        const RecordedGap& gap = recorded[k];
        RefreshedGap& refreshed = result.gaps[k];
        refreshed.why =
            MoveGap(sheet, stations, vertices, crossings, gap, held, groups, refreshed.after);
        refreshed.outcome =
            refreshed.why == OrphanReason::None ? RefreshOutcome::Moved : RefreshOutcome::Orphaned;
        // Left or placed, the connector holds it there from now on.
        Insert(held, Along(stations, refreshed.after));
    }
    return result;
}

}  // namespace morvane::batch
