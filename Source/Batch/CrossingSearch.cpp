#include "Batch/CrossingSearch.h"

#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/enumerable_thread_specific.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/task_arena.h>

#include <algorithm>
#include <span>

#include "Batch/BoxGrid.h"
#include "Batch/Concatenated.h"
#include "Batch/GapRoom.h"
#include "Batch/Threads.h"
#include "platform/Boxes.h"

namespace morvane::batch {

namespace {

// Places on the sheet searched as one piece of work; fixed, so that the pieces and
// their order do not depend on the threads. Small, so that the pieces where the work
// lies (the connectors that come first in their pairs) spread over the threads.
constexpr std::size_t kChunk = 128;

// Objects a thread reads at a time while the search is set up.
constexpr std::uint32_t kObjectsPerTask = 1024;

// How far the pace of the places searched so far is trusted to tell the room the rest
// will want: at most this many times what has been found.
constexpr std::size_t kMostForeseen = 64;

// Before the places from `done` on are searched: when the crossings found so far fill
// most of their room, room for all the places at the pace so far, so that the tens of
// megabytes of a large drawing's crossings are seldom moved to fresh pages.
void MakeRoom(std::vector<Crossing>& crossings, std::size_t done, std::size_t places) {
    const std::size_t found = crossings.size();
    if (done == 0 || found + found / 8 < crossings.capacity()) {
        return;
    }
    const std::size_t foreseen =
        found + (found + found / 8) * std::min(places - done, kMostForeseen * done) / done;
    crossings.reserve(std::max(foreseen, 2 * crossings.capacity()));
}

struct Outline {
    std::span<const Point> vertices;
    engine::ObjectKind kind = engine::ObjectKind::Other;
};

// The same box the command's scan asks for.
engine::Box QueryRangeOf(std::span<const Point> vertices) {
    engine::Box range = engine::EnvelopeOf(vertices);
    WidenDegenerateRange(range.min_corner().x, range.min_corner().y, range.max_corner().x,
                         range.max_corner().y);
    return range;
}

class Search {
  public:
    Search(engine::Sheet& sheet, const SearchScope& scope)
        : m_scope(scope), m_grid(ReadOutlines(sheet)) {}

    bool InScope(std::size_t place) const { return m_roles[place] == Role::ConnectorInScope; }

    // The room the search of one connector reuses.
    struct Scratch {
        std::vector<std::uint32_t> candidates;
        std::vector<Contact> contacts;
    };

    void Connector(std::uint32_t c, SearchResult& into, Scratch& scratch) const {
        const std::span<const Point> vertices = m_outlines[c].vertices;
        const engine::Box range = QueryRangeOf(vertices);
        std::vector<std::uint32_t>& candidates = scratch.candidates;
        std::vector<Contact>& contacts = scratch.contacts;
        m_grid.FindMeeting(range, candidates);
        std::erase_if(candidates, [&](std::uint32_t o) {
            if (o == c || !Wanted(c, o)) {
                return true;
            }
            // Asked for ahead, so that the cache misses overlap instead of queueing.
            __builtin_prefetch(m_outlines[o].vertices.data());
            return false;
        });
        // The order of the file, whatever the order of the grid.
        std::sort(candidates.begin(), candidates.end());
        for (const std::uint32_t o : candidates) {
            contacts.clear();
            AppendContacts(vertices, range, m_outlines[o].vertices, contacts);
            for (const Contact& contact : contacts) {
                ++into.meetings[static_cast<std::size_t>(contact.kind)];
                if (contact.kind == MeetingKind::Crossing) {
                    into.crossings.push_back(Picked(c, o, contact));
                }
            }
        }
    }

  private:
    Crossing Picked(std::uint32_t c, std::uint32_t o, const Contact& contact) const {
        Crossing crossing{contact.at, c, o, contact.segmentA, contact.segmentB};
        if (m_outlines[o].kind != engine::ObjectKind::Connector) {
            return crossing;
        }
        const bool other = OtherTakesGap(c, o, contact);
        crossing.otherInterrupted = other ? 1 : 0;
        if (m_scope.half > 0.0 &&
            !HasRoom(other ? o : c, other ? contact.segmentB : contact.segmentA, contact.at) &&
            HasRoom(other ? c : o, other ? contact.segmentA : contact.segmentB, contact.at)) {
            crossing.otherInterrupted = other ? 0 : 1;
            crossing.handedOver = 1;
        }
        return crossing;
    }

    bool HasRoom(std::uint32_t place, std::size_t segment, Point at) const {
        const std::span<const Point> vertices = m_outlines[place].vertices;
        return FitsOnSegment(vertices, segment, at, m_scope.half) ||
               FittingHalf(RoomAt(vertices, segment, at), m_scope.half) > 0.0;
    }

    bool OtherTakesGap(std::uint32_t c, std::uint32_t o, const Contact& contact) const {
        const Point here = DirectionAt(m_outlines[c].vertices, contact.segmentA, contact.at);
        const Point there = DirectionAt(m_outlines[o].vertices, contact.segmentB, contact.at);
        const bool connectorFirst = c < o;
        const Interrupted pick = PickInterrupted(m_scope.rule, connectorFirst ? here : there,
                                                 connectorFirst ? there : here);
        return (pick == Interrupted::Earlier) != connectorFirst;
    }

    // What an object is to the search, one byte apart from its outline: most objects
    // the grid finds are turned away on it alone.
    enum class Role : std::uint8_t { ConnectorInScope, Connector, Line, Other };

    Role RoleOf(std::uint32_t place) const {
        switch (m_outlines[place].kind) {
            case engine::ObjectKind::Connector:
                return m_scope.connectors.empty() || m_scope.connectors[place]
                           ? Role::ConnectorInScope
                           : Role::Connector;
            case engine::ObjectKind::Line:
                return Role::Line;
            case engine::ObjectKind::Other:
                break;
        }
        return Role::Other;
    }

    bool Wanted(std::uint32_t c, std::uint32_t o) const {
        switch (m_roles[o]) {
            case Role::ConnectorInScope:
                // A pair of connectors in scope is taken from the earlier one.
                return c < o;
            case Role::Connector:
            case Role::Line:
                return true;
            case Role::Other:
                return m_scope.includeOther;
        }
        return false;
    }

    // Where each object's vertices lie in the sheet's store, and its kind, side by
    // side: a candidate is then one read away from its vertices. Read in the same pass
    // as the ranges the grid is made over (not the widened boxes the connectors ask
    // with: objects that meet have ranges that meet).
    std::vector<engine::Box> ReadOutlines(const engine::Sheet& sheet) {
        const auto count = static_cast<std::uint32_t>(sheet.Size());
        std::vector<engine::Box> ranges(count);
        m_outlines.resize(count);
        m_roles.resize(count);
        tbb::parallel_for(tbb::blocked_range<std::uint32_t>(0, count, kObjectsPerTask),
                          [&](const tbb::blocked_range<std::uint32_t>& range) {
                              for (std::uint32_t i = range.begin(); i != range.end(); ++i) {
                                  const std::span<const Point> vertices = sheet.Vertices(i);
                                  m_outlines[i] = {vertices, sheet.Kind(i)};
                                  m_roles[i] = RoleOf(i);
                                  ranges[i] = engine::EnvelopeOf(vertices);
                              }
                          });
        return ranges;
    }

    const SearchScope& m_scope;
    std::vector<Outline> m_outlines;
    std::vector<Role> m_roles;
    // After the outlines and roles, which ReadOutlines fills as the grid is made.
    const BoxGrid m_grid;
};

}  // namespace

SearchResult FindCrossings(engine::Sheet& sheet, const SearchScope& scope) {
    const std::size_t places = sheet.Size();
    const std::size_t chunks = (places + kChunk - 1) / kChunk;
    SearchResult result;
    OnThreads(scope.threads, [&] {
        const Search search(sheet, scope);
        const auto searchPiece = [&](std::size_t k, SearchResult& into, Search::Scratch& scratch) {
            const std::size_t end = std::min(places, (k + 1) * kChunk);
            for (std::size_t c = k * kChunk; c < end; ++c) {
                if (search.InScope(c)) {
                    search.Connector(static_cast<std::uint32_t>(c), into, scratch);
                }
            }
        };
        if (tbb::this_task_arena::max_concurrency() == 1) {
            // Alone, a thread searches the pieces in order straight into the result.
            Search::Scratch scratch;
            for (std::size_t k = 0; k < chunks; ++k) {
                MakeRoom(result.crossings, k * kChunk, places);
                searchPiece(k, result, scratch);
            }
            return;
        }
        // Each thread's finds, and each piece's crossings taken from them at its size.
        struct Lane {
            Search::Scratch scratch;
            SearchResult found;
        };
        tbb::enumerable_thread_specific<Lane> lanes;
        std::vector<SearchResult> pieces(chunks);
        tbb::parallel_for(tbb::blocked_range<std::size_t>(0, chunks, 1),
                          [&](const tbb::blocked_range<std::size_t>& range) {
                              Lane& lane = lanes.local();
                              for (std::size_t k = range.begin(); k != range.end(); ++k) {
                                  searchPiece(k, lane.found, lane.scratch);
                                  pieces[k].crossings.assign(lane.found.crossings.begin(),
                                                             lane.found.crossings.end());
                                  lane.found.crossings.clear();
                              }
                          });
        result.crossings =
            Concatenated(std::span<const SearchResult>(pieces), &SearchResult::crossings);
        for (const Lane& lane : lanes) {
            for (std::size_t kind = 0; kind < kMeetingKinds; ++kind) {
                result.meetings[kind] += lane.found.meetings[kind];
            }
        }
    });
    return result;
}

std::vector<Met> MeetingsOf(engine::Sheet& sheet, std::uint32_t place) {
    sheet.EnsureIndex();
    const std::span<const Point> vertices = sheet.Vertices(place);
    std::vector<Met> met;
    std::vector<Contact> contacts;
    std::vector<std::uint32_t> candidates;
    sheet.Overlapping(QueryRangeOf(vertices), candidates);
    for (const std::uint32_t o : candidates) {
        if (o == place) {
            continue;
        }
        contacts.clear();
        AppendContacts(vertices, sheet.Vertices(o), contacts);
        for (const Contact& contact : contacts) {
            met.push_back({contact, o});
        }
    }
    return met;
}

}  // namespace morvane::batch
