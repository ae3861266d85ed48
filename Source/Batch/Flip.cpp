/*
 * Moves a stored gap from one connector to the object it crosses, and words the outcome for the
 * user. Stored gaps are gathered with their distance from the pointer and tried nearest first,
 * until one turns out to hold a proper crossing. That gap alone settles the result: a refusal ends
 * the search instead of trying a gap farther away. The stores are changed last, once the other
 * object has proved to be a connector with room.
 */
#include "Batch/Flip.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "Batch/CrossingSearch.h"
#include "Batch/GapRoom.h"
#include "Batch/StandardGap.h"
#include "platform/Reference.h"

namespace morvane::batch {

namespace {

const char* KindName(engine::ObjectKind kind) {
    switch (kind) {
        case engine::ObjectKind::Connector:
            return "connector";
        case engine::ObjectKind::Line:
            return "line";
        case engine::ObjectKind::Other:
            break;
    }
    return "other object";
}

// A gap as read from its connector's store. The index is its place at that moment, so it holds
// only until that store changes; a flip removes one gap at most and then returns.
struct StoredGap {
    std::uint32_t connector;
    std::int32_t index;  // 1-based
    platform::Gap ends;
    double distance;
};

double Distance(engine::Point p, engine::Point q) {
    return std::hypot(p.x - q.x, p.y - q.y);
}

// Every stored gap, nearest the pointer first (by its midpoint, as the command aims
// at orphan gaps); of equally near ones, the first in the file.
std::vector<StoredGap> GapsByDistance(const engine::Sheet& sheet, engine::Point pointer) {
    std::vector<StoredGap> gaps;
    for (std::size_t i = 0; i < sheet.Size(); ++i) {
        if (const platform::Ref<platform::IGapStore> store =
                StoreAt(sheet, static_cast<std::uint32_t>(i))) {
            const std::vector<platform::Gap> ends = GapsIn(*store);
            for (std::size_t g = 0; g < ends.size(); ++g) {
                const platform::Gap& e = ends[g];
                // The vector counts from 0 and the store from 1: the gap at g = 2 is removed as
                // index 3.
                gaps.push_back({static_cast<std::uint32_t>(i), static_cast<std::int32_t>(g + 1), e,
                                MidpointDistance(pointer, e)});
            }
        }
    }
    // Equal distances compare as neither less, so only a stable sort keeps them in the file order
    // in which they were gathered.
    std::stable_sort(gaps.begin(), gaps.end(), [](const StoredGap& l, const StoredGap& r) {
        return l.distance < r.distance;
    });
    return gaps;
}

// The proper crossing held by the gap that lies nearest the pointer.
std::optional<Met> CrossingIn(engine::Sheet& sheet, const StoredGap& gap, engine::Point pointer) {
    std::optional<Met> best;
    for (const Met& m : MeetingsOf(sheet, gap.connector)) {
        const engine::Point p = m.contact.at;
        const platform::Gap& e = gap.ends;
        // Meetings of other kinds are passed over even inside the gap's box. The strict comparison
        // keeps the first of two equally near crossings.
        if (m.contact.kind == MeetingKind::Crossing && InGapBox(p, e) &&
            (!best || Distance(p, pointer) < Distance(best->contact.at, pointer))) {
            best = m;
        }
    }
    return best;
}

}  // namespace

FlipResult FlipGap(engine::Sheet& sheet, engine::Point pointer, double half) {
    FlipResult result;
    for (const StoredGap& gap : GapsByDistance(sheet, pointer)) {
        const std::optional<Met> crossing = CrossingIn(sheet, gap, pointer);
        if (!crossing) {
            // A gap that holds no crossing is left as it is; if none does, the result keeps its
            // initial NoGap.
            continue;
        }
        // Filled in before the refusals below, since FlipText names both objects for those too.
        result.from = gap.connector;
        result.to = crossing->other;
        result.crossing = crossing->contact.at;
        result.removed = gap.ends;
        const auto& objects = sheet.AllObjects();
        const platform::Ref<engine::DrawingObject>& other = objects[crossing->other];
        if (other->Kind() != engine::ObjectKind::Connector) {
            result.outcome = FlipOutcome::CannotTakeGap;
            return result;
        }
        const engine::Path& path = other->Polyline().GetPath();
        // Segment B of the contact lies on the other object, whose run is the one that must have
        // room.
        const double fitting = FittingHalf(
            RoomAt(path.Vertices(), crossing->contact.segmentB, crossing->contact.at), half);
        if (fitting == 0.0) {
            result.outcome = FlipOutcome::NoRoom;
            return result;
        }
        // One crossing is both the first and the last point of the gap, which therefore reaches
        // `fitting` to either side of it.
        const engine::PathStations stations(path);
        const double along = stations.At(crossing->contact.segmentB, crossing->contact.at);
        const SegmentPoint at{crossing->contact.at, crossing->contact.segmentB, along};
        result.placed = StandardGap(stations, at, at, fitting);
        // The target's store is obtained before the old gap is removed, so that an exception while
        // making it leaves the gap where it was.
        const platform::Ref<platform::IGapStore> target = StoreFor(sheet, other);
        StoreOf(*objects[gap.connector])->RemoveGap(gap.index);
        target->AddGap(result.placed.x1, result.placed.y1, result.placed.x2, result.placed.y2);
        result.outcome = FlipOutcome::Moved;
        return result;
    }
    return result;
}

std::string FlipText(const engine::Sheet& sheet, const FlipResult& result, const std::string& at) {
    // Answered before any id is read: with no gap found, `from` and `to` are still 0 and would
    // name the sheet's first object.
    if (result.outcome == FlipOutcome::NoGap) {
        return "no gap holds a crossing";
    }
    const std::string from(sheet.Id(result.from));
    const std::string to(sheet.Id(result.to));
    switch (result.outcome) {
        case FlipOutcome::CannotTakeGap:
            return "the gap of " + from + at + " crosses " + KindName(sheet.Kind(result.to)) + ' ' +
                   to + ", which cannot take a gap";
        case FlipOutcome::NoRoom:
            return "the gap of " + from + at + " cannot move to " + to +
                   ": it has no room there for a visible gap between its corners and ends";
        case FlipOutcome::NoGap:
        case FlipOutcome::Moved:
            break;
    }
    return "moved the gap" + at + " from " + from + " to " + to;
}

}  // namespace morvane::batch
