#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Batch/Contacts.h"
#include "Batch/GapRule.h"
#include "Batch/Meeting.h"
#include "Engine/Sheet.h"

namespace morvane::batch {

// A proper crossing of a connector with another object; objects are known by their
// places on the sheet (the order of the file).
struct Crossing {
    Point at;
    std::uint32_t connector = 0;
    std::uint32_t other = 0;
    std::uint32_t segmentOnConnector = 0;
    // A path's segments number far fewer than 2^30: the bits left say which object takes
    // the gap and whether the rule picked the other, so that a crossing takes 32 bytes,
    // not 40 (a whole drawing has hundreds of thousands).
    std::uint32_t segmentOnOther : 30 = 0;
    std::uint32_t otherInterrupted : 1 = 0;
    // The object the rule picked has no room for the gap there; the one interrupted has.
    std::uint32_t handedOver : 1 = 0;

    std::uint32_t Interrupted() const { return otherInterrupted != 0 ? other : connector; }
    std::uint32_t Kept() const { return otherInterrupted != 0 ? connector : other; }
};

struct SearchScope {
    // Crossings with objects of kind other count too.
    bool includeOther = false;
    // The connectors whose crossings are wanted, by place; empty for all of them.
    std::vector<bool> connectors;
    // 0 for every core.
    unsigned threads = 0;
    // Picks each crossing's interrupted object, while both shapes are at hand.
    GapRule rule = GapRule::Horizontal;
    // The half-width of the gaps: where the object the rule picks has no room for one
    // and the other has, the other takes it. 0 for the rule alone.
    double half = 0.0;
};

struct SearchResult {
    // Ordered by the connector that found them, then along it: each pair once, found
    // by the earlier of two connectors.
    std::vector<Crossing> crossings;
    // How many meetings of each kind were seen, crossings included.
    std::array<std::size_t, kMeetingKinds> meetings{};
};

// Every meeting of the connectors in scope with the connectors, lines (and, when
// asked, other objects) around them, found through a grid over the objects' ranges
// made for the search (one lookup of a few short lists per connector, where the
// sheet's tree is descended from its root). The sheet is only read, from several
// threads at once, and the answer does not depend on how many.
SearchResult FindCrossings(engine::Sheet& sheet, const SearchScope& scope);

// A point where another object meets a connector.
struct Met {
    Contact contact;
    std::uint32_t other = 0;
};

// Every point where an object of any kind meets the connector at `place`, by the
// other object in the order of the file, then along the connector.
std::vector<Met> MeetingsOf(engine::Sheet& sheet, std::uint32_t place);

}  // namespace morvane::batch
