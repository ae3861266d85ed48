#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "Engine/Point.h"
#include "Engine/Sheet.h"
#include "platform/Gap.h"

// Gaps brought back over the crossings they were made for, after the drawing's geometry
// changed under them.
namespace morvane::batch {

// A proper crossing of a connector with another object.
struct CrossingAlong {
    std::uint32_t other = 0;
    engine::Point at;
    std::uint32_t segment = 0;
    // From the connector's start.
    double along = 0.0;
};

// Every proper crossing of the connector at `place` with another object, by the other
// object in the order of the file, then along the connector.
std::vector<CrossingAlong> CrossingsAlong(engine::Sheet& sheet, std::uint32_t place);

// A gap of a connector as recorded: its ends and the crossing it was made for.
struct RecordedGap {
    platform::Gap ends;
    // Recorded over a crossing; a gap over none is left where it is.
    bool crossed = false;
    // The other object of that crossing by its place, none when it is gone from the drawing.
    std::optional<std::uint32_t> other;
    // Where along the connector the crossing lay.
    double along = 0.0;
};

enum class RefreshOutcome {
    // Its crossing still lies inside it.
    Kept,
    // Placed where the two objects cross now.
    Moved,
    // The two objects no longer cross where it could go: left where it is.
    Orphaned,
    // Recorded over no crossing: left where it is.
    Unchanged,
};

enum class OrphanReason {
    // Neither: not an orphan.
    None,
    // The other object is gone from the drawing.
    Gone,
    // The two objects cross nowhere.
    NoCrossing,
    // Every crossing of the two is held by another gap already.
    AlreadyGapped,
    // No room for a visible gap on the straight run at the crossing.
    NoRoom,
    // A gap there would leave a stub shorter than its half-width beside another.
    NextToAGap,
};

struct RefreshedGap {
    RefreshOutcome outcome = RefreshOutcome::Unchanged;
    OrphanReason why = OrphanReason::None;
    platform::Gap before;
    // Where it is now: `before` unless moved.
    platform::Gap after;
};

// One connector's gaps in store order, each as it was recorded and as it is refreshed.
struct RefreshedConnector {
    std::uint32_t connector = 0;
    std::vector<RefreshedGap> gaps;

    bool Changed() const;
    // The gaps the connector holds after the refresh, in store order.
    std::vector<platform::Gap> After() const;
};

// For each gap of the connector at `place` (`recorded`, in store order): kept where a
// crossing of the same two objects still lies inside it; else moved, at its own size, to
// the crossing of the two nearest where the old one lay along the connector, placed as
// gap-all places a gap (on one straight run, a stroke from its corners and ends, clear of
// the connector's other gaps, shortened where the room is short); else, where they cross
// nowhere free or there is no room, left an orphan. A gap that held no crossing is left.
// The sheet's stores are not changed.
RefreshedConnector RefreshConnector(engine::Sheet& sheet, std::uint32_t place,
                                    const std::vector<RecordedGap>& recorded);

}  // namespace morvane::batch
