#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "Batch/CrossingSearch.h"
#include "Batch/GapRule.h"
#include "Batch/Stores.h"
#include "Engine/Sheet.h"
#include "platform/Boxes.h"

namespace morvane::batch {

struct GapAllOptions {
    GapRule rule = GapRule::Horizontal;
    // Connectors crossing objects of kind other are gapped there too.
    bool includeOther = false;
    // Ids of the connectors whose crossings are gapped; empty for all.
    std::vector<std::string> connectors;
    // Work out the gaps but store none.
    bool dryRun = false;
    // From a crossing to each end of its gap.
    double halfGap = platform::kStandardHalfGap;
    // 0 for every core.
    unsigned threads = 0;
};

enum class SkipReason {
    // Neither object has room for a visible gap there between the corners and ends of
    // its straight run.
    NoRoom,
    // The gap would leave a stub shorter than its half-width beside another, across a
    // bend.
    NextToAGap,
    // A gap of either object already holds the crossing.
    AlreadyGapped,
};

// The two counts side by side, so that a gap takes 40 bytes, not 48: a whole drawing
// places hundreds of thousands.
struct PlacedGap {
    std::uint32_t connector = 0;
    // The crossings it holds: one, or several merged.
    std::uint32_t crossings = 0;
    platform::Gap ends;
};

struct SkippedCrossing {
    Crossing crossing;
    // The connector that would have taken the gap.
    std::uint32_t interrupted = 0;
    SkipReason reason = SkipReason::NoRoom;
};

struct GapAllResult {
    SearchResult search;
    // By connector in the order of the file, then along it.
    std::vector<PlacedGap> placed;
    std::vector<SkippedCrossing> skipped;
    // Connectors whose stores were changed, in the order of the file.
    std::vector<std::uint32_t> changed;

    std::size_t Gapped() const;
    // Crossings whose gap went to the other object: the rule's pick had no room for it.
    std::size_t HandedOver() const;
};

// Thrown when an id given is no connector of the sheet.
class UnknownConnector : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A standard gap at every proper crossing of the connectors in scope, on the object
// the rule picks, stored in the connectors' gap stores (made through the sheet where
// a connector has none). A gap keeps to one straight run of its connector, a stroke
// short of its corners and ends: it is shortened where the room is short, given to the
// other object where even that is too little for a visible gap and the other has room,
// and skipped otherwise. The gaps are placed in one pass in the order of the file,
// so the result is the same whatever the number of threads.
GapAllResult GapAll(engine::Sheet& sheet, const GapAllOptions& options);

}  // namespace morvane::batch
