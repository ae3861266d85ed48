#include "Batch/GapAll.h"

#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/parallel_pipeline.h>
#include <oneapi/tbb/task_arena.h>

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "Batch/BoxGrid.h"
#include "Batch/Concatenated.h"
#include "Batch/CountingSort.h"
#include "Batch/GapGroups.h"
#include "Batch/ShortSort.h"
#include "Batch/StandardGap.h"
#include "Batch/Threads.h"
#include "platform/Reference.h"

namespace morvane::batch {

namespace {

using platform::Ref;

// Connectors planned as one piece of work; fixed, so that the pieces and their order
// do not depend on the threads.
constexpr std::size_t kPlanChunk = 64;

// Pieces planned ahead of the one being taken, per thread.
constexpr std::size_t kPiecesInFlight = 4;

std::vector<bool> ScopeOf(const engine::Sheet& sheet, const std::vector<std::string>& ids) {
    if (ids.empty()) {
        return {};
    }
    std::unordered_set<std::string> wanted(ids.begin(), ids.end());
    std::vector<bool> scope(sheet.Size(), false);
    for (std::uint32_t i = 0; i < sheet.Size(); ++i) {
        if (sheet.Kind(i) == engine::ObjectKind::Connector &&
            wanted.erase(std::string(sheet.Id(i)))) {
            scope[i] = true;
        }
    }
    for (const std::string& id : ids) {
        if (wanted.contains(id)) {
            throw UnknownConnector("the drawing has no connector \"" + id + "\"");
        }
    }
    return scope;
}

// Gaps an object holds past which a point is looked up in a grid of them: a connector
// crossed thousands of times may hold thousands of gaps.
constexpr std::size_t kGappedGrid = 16;

// An object's store as this run found it.
struct Before {
    Ref<platform::IGapStore> store;
    std::vector<platform::Gap> gaps;
    // Of the gaps' boxes, for an object of many.
    std::unique_ptr<BoxGrid> grid;
};

std::unique_ptr<BoxGrid> GridOf(const std::vector<platform::Gap>& gaps) {
    if (gaps.size() <= kGappedGrid) {
        return nullptr;
    }
    std::vector<engine::Box> boxes;
    boxes.reserve(gaps.size());
    for (const platform::Gap& g : gaps) {
        boxes.emplace_back(Point{std::min(g.x1, g.x2), std::min(g.y1, g.y2)},
                           Point{std::max(g.x1, g.x2), std::max(g.y1, g.y2)});
    }
    return std::make_unique<BoxGrid>(boxes);
}

// The objects that had a store before this run, read once: the sheet's stores are
// then not read while new ones are attached.
std::unordered_map<std::uint32_t, Before> StoresBefore(const engine::Sheet& sheet) {
    std::unordered_map<std::uint32_t, Before> before;
    for (std::size_t i = 0; i < sheet.Size(); ++i) {
        if (Ref<platform::IGapStore> store = StoreAt(sheet, static_cast<std::uint32_t>(i))) {
            std::vector<platform::Gap> gaps = GapsIn(*store);
            std::unique_ptr<BoxGrid> grid = GridOf(gaps);
            before.emplace(static_cast<std::uint32_t>(i),
                           Before{std::move(store), std::move(gaps), std::move(grid)});
        }
    }
    return before;
}

bool Holds(const Before& before, Point p, std::vector<std::uint32_t>& found) {
    const auto holds = [&](const platform::Gap& g) { return InGapBox(p, g); };
    if (!before.grid) {
        return std::any_of(before.gaps.begin(), before.gaps.end(), holds);
    }
    before.grid->FindMeeting(engine::Box(p, p), found);
    return std::any_of(found.begin(), found.end(),
                       [&](std::uint32_t k) { return holds(before.gaps[k]); });
}

// What some interrupted connectors get, and the stores made for those that had none.
struct Plan {
    std::vector<PlacedGap> gaps;
    std::vector<SkippedCrossing> skipped;
    // The connectors given gaps, in the order of the file.
    std::vector<std::uint32_t> changed;
    std::vector<std::pair<std::uint32_t, Ref<platform::IGapStore>>> made;
};

// A crossing still to be gapped, at its distance along the interrupted connector.
struct Station {
    double along;
    std::uint32_t crossing;
    // Of the interrupted connector.
    std::uint32_t segment;
    // The crossing's point, kept while at hand: the crossings are read in no order.
    Point at;
};

// The room the planning of one connector after another reuses.
struct PlanRoom {
    std::vector<Station> open;
    std::vector<Spot> spots;
    std::vector<Held> held;
    std::vector<GapGroup> groups;
    std::vector<std::uint32_t> found;
};

SkipReason ReasonOf(GroupOutcome outcome) {
    return outcome == GroupOutcome::NextToAGap ? SkipReason::NextToAGap : SkipReason::NoRoom;
}

// Works out the gaps from the crossings found and fills the stores.
class Planner {
  public:
    Planner(engine::Sheet& sheet, const GapAllOptions& options,
            const std::vector<Crossing>& crossings)
        : m_sheet(sheet),
          m_options(options),
          m_crossings(crossings),
          m_before(StoresBefore(sheet)) {}

    // The gaps of connector `g` at the crossings given, in the order found. Only this
    // connector's own path is walked, so connectors may be planned side by side.
    void PlanFor(std::uint32_t g, std::span<const std::uint32_t> indices, Plan& plan,
                 PlanRoom& room) const {
        const engine::Path path = m_sheet.PathOf(g);
        const engine::PathStations stations(path);
        std::vector<Station>& open = room.open;
        open.clear();
        for (const std::uint32_t k : indices) {
            const Crossing& c = m_crossings[k];
            if (AlreadyGapped(c, room.found)) {
                plan.skipped.push_back({c, g, SkipReason::AlreadyGapped});
                continue;
            }
            const std::uint32_t segment =
                c.connector == g ? c.segmentOnConnector : c.segmentOnOther;
            open.push_back({stations.At(segment, c.at), k, segment, c.at});
        }
        StableSortShort(open.begin(), open.end(),
                        [](const Station& l, const Station& r) { return l.along < r.along; });
        const std::span<const Point> vertices = path.Vertices();
        room.spots.resize(open.size());
        std::transform(open.begin(), open.end(), room.spots.begin(), [&](const Station& s) {
            return Spot{s.along, RoomAt(vertices, s.segment, s.at)};
        });

        HeldAlong(g, stations, room.held);
        GroupAlong(room.spots, room.held, m_options.halfGap, room.groups);
        for (const GapGroup& group : room.groups) {
            if (group.outcome != GroupOutcome::Fits) {
                for (std::size_t i = group.first; i <= group.last; ++i) {
                    plan.skipped.push_back(
                        {m_crossings[open[i].crossing], g, ReasonOf(group.outcome)});
                }
                continue;
            }
            const platform::Gap ends = StandardGap(stations, PointOf(open[group.first]),
                                                   PointOf(open[group.last]), group.half);
            plan.gaps.push_back(
                {g, static_cast<std::uint32_t>(group.last - group.first + 1), ends});
        }
    }

    // Puts the plan's gaps from `from` on into their connectors' stores, making a store
    // (not attached yet) for each connector that has none. Reads nothing the attaching
    // of other stores changes, so pieces may be filled side by side while those are
    // attached.
    void Fill(Plan& plan, std::size_t from) const {
        Ref<platform::IGapStore> store;
        for (const PlacedGap& gap : std::span(plan.gaps).subspan(from)) {
            if (plan.changed.empty() || plan.changed.back() != gap.connector) {
                plan.changed.push_back(gap.connector);
                if (const auto found = m_before.find(gap.connector); found != m_before.end()) {
                    store = found->second.store;
                } else {
                    store = NewStore(m_sheet);
                    plan.made.emplace_back(gap.connector, store);
                }
            }
            store->AddGap(gap.ends.x1, gap.ends.y1, gap.ends.x2, gap.ends.y2);
        }
    }

  private:
    static SegmentPoint PointOf(const Station& s) { return {s.at, s.segment, s.along}; }

    // The gaps connector `g` held before this run, along it.
    void HeldAlong(std::uint32_t g, const engine::PathStations& stations,
                   std::vector<Held>& held) const {
        held.clear();
        if (m_before.empty()) {
            return;
        }
        const auto found = m_before.find(g);
        if (found == m_before.end()) {
            return;
        }
        for (const platform::Gap& gap : found->second.gaps) {
            const double one = stations.Nearest({gap.x1, gap.y1}).along;
            const double two = stations.Nearest({gap.x2, gap.y2}).along;
            held.push_back({std::min(one, two), std::max(one, two)});
        }
        std::sort(held.begin(), held.end(),
                  [](const Held& l, const Held& r) { return l.from < r.from; });
    }

    bool AlreadyGapped(const Crossing& c, std::vector<std::uint32_t>& found) const {
        // A drawing gapped for the first time: no store to look up.
        if (m_before.empty()) {
            return false;
        }
        for (const std::uint32_t object : {c.connector, c.other}) {
            if (const auto known = m_before.find(object);
                known != m_before.end() && Holds(known->second, c.at, found)) {
                return true;
            }
        }
        return false;
    }

    engine::Sheet& m_sheet;
    const GapAllOptions& m_options;
    const std::vector<Crossing>& m_crossings;
    const std::unordered_map<std::uint32_t, Before> m_before;
};

}  // namespace

std::size_t GapAllResult::HandedOver() const {
    return static_cast<std::size_t>(
        std::count_if(search.crossings.begin(), search.crossings.end(),
                      [](const Crossing& c) { return c.handedOver != 0; }));
}

std::size_t GapAllResult::Gapped() const {
    std::size_t gapped = 0;
    for (const PlacedGap& gap : placed) {
        gapped += gap.crossings;
    }
    return gapped;
}

GapAllResult GapAll(engine::Sheet& sheet, const GapAllOptions& options) {
    GapAllResult result;
    SearchScope scope{options.includeOther, ScopeOf(sheet, options.connectors), options.threads,
                      options.rule, options.halfGap};
    result.search = FindCrossings(sheet, scope);
    const std::vector<Crossing>& crossings = result.search.crossings;
    const Planner planner(sheet, options, crossings);

    // The crossings of each interrupted object together, in the order found (sorted in
    // order, on this thread); which object each interrupts is read out once, as the
    // crossings run to tens of megabytes.
    std::vector<std::uint32_t> interrupted(crossings.size());
    for (std::size_t k = 0; k < crossings.size(); ++k) {
        interrupted[k] = crossings[k].Interrupted();
    }
    const std::vector<std::uint32_t> start =
        BucketStarts(sheet.Size(), crossings.size(), true,
                     [&](std::size_t k, auto&& file) { file(interrupted[k]); });
    std::vector<std::uint32_t> byObject(crossings.size());
    FillBuckets(start, crossings.size(), true, [&](std::size_t k, auto&& at) {
        byObject[at(interrupted[k])] = static_cast<std::uint32_t>(k);
    });
    std::vector<std::uint32_t> takers;
    for (std::uint32_t g = 0; g + 1 < start.size(); ++g) {
        if (start[g] != start[g + 1]) {
            takers.push_back(g);
        }
    }

    // Planned and filled side by side; the new stores attached piece by piece in the
    // order of the file, while later pieces are still planned; the results gathered after.
    const std::size_t pieces = (takers.size() + kPlanChunk - 1) / kPlanChunk;
    const auto& objects = sheet.AllObjects();
    const auto plan = [&](std::size_t piece, Plan& into, PlanRoom& room) {
        const std::size_t end = std::min(takers.size(), (piece + 1) * kPlanChunk);
        const std::size_t from = into.gaps.size();
        // A gap holds one crossing or more: room for them all is taken at once.
        into.gaps.reserve(from + start[takers[end - 1] + 1] - start[takers[piece * kPlanChunk]]);
        for (std::size_t i = piece * kPlanChunk; i < end; ++i) {
            const std::uint32_t g = takers[i];
            planner.PlanFor(g, std::span(byObject).subspan(start[g], start[g + 1] - start[g]), into,
                            room);
        }
        if (!options.dryRun) {
            planner.Fill(into, from);
        }
    };
    // The one step taken in order: as little as can be. The stores are let go of while
    // at hand; after, each would be a cache miss.
    const auto take = [&](Plan& planned) {
        for (const auto& [connector, store] : planned.made) {
            store->Attach(objects[connector]);
        }
        planned.made.clear();
    };
    if (!options.dryRun) {
        sheet.ReserveGaps(takers.size());
    }
    OnThreads(options.threads, [&] {
        if (tbb::this_task_arena::max_concurrency() == 1) {
            // Alone, a thread plans and attaches piece after piece straight into the result.
            Plan whole;
            PlanRoom room;
            whole.gaps.reserve(crossings.size());
            for (std::size_t piece = 0; piece < pieces; ++piece) {
                plan(piece, whole, room);
                take(whole);
            }
            result.placed = std::move(whole.gaps);
            result.skipped = std::move(whole.skipped);
            result.changed = std::move(whole.changed);
            return;
        }
        std::vector<Plan> plans(pieces);
        std::size_t nextPiece = 0;
        tbb::parallel_pipeline(
            kPiecesInFlight * static_cast<std::size_t>(tbb::this_task_arena::max_concurrency()),
            tbb::make_filter<void, std::size_t>(tbb::filter_mode::serial_in_order,
                                                [&](tbb::flow_control& control) {
                                                    if (nextPiece == pieces) {
                                                        control.stop();
                                                    }
                                                    return nextPiece++;
                                                }) &
                tbb::make_filter<std::size_t, std::size_t>(tbb::filter_mode::parallel,
                                                           [&](std::size_t piece) {
                                                               PlanRoom room;
                                                               plan(piece, plans[piece], room);
                                                               return piece;
                                                           }) &
                tbb::make_filter<std::size_t, void>(
                    tbb::filter_mode::serial_in_order,
                    [&](std::size_t piece) { take(plans[piece]); }));
        result.placed = Concatenated(std::span<const Plan>(plans), &Plan::gaps);
        result.skipped = Concatenated(std::span<const Plan>(plans), &Plan::skipped);
        result.changed = Concatenated(std::span<const Plan>(plans), &Plan::changed);
        tbb::parallel_for(std::size_t{0}, plans.size(), [&](std::size_t k) { plans[k] = Plan(); });
    });
    return result;
}

}  // namespace morvane::batch
