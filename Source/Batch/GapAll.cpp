#include "Batch/GapAll.h"

#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/parallel_for.h>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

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
constexpr std::size_t kPlanChunk = 256;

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

// The gaps every object had before this run, for the objects that have any.
std::unordered_map<std::uint32_t, std::vector<platform::Gap>> GapsBefore(
    const engine::Sheet& sheet) {
    std::unordered_map<std::uint32_t, std::vector<platform::Gap>> before;
    for (std::size_t i = 0; i < sheet.Size(); ++i) {
        if (const Ref<platform::IGapStore> store = StoreAt(sheet, static_cast<std::uint32_t>(i))) {
            if (std::vector<platform::Gap> gaps = GapsIn(*store); !gaps.empty()) {
                before.emplace(static_cast<std::uint32_t>(i), std::move(gaps));
            }
        }
    }
    return before;
}

bool Holds(const std::vector<platform::Gap>& gaps, Point p) {
    return std::any_of(gaps.begin(), gaps.end(),
                       [&](const platform::Gap& g) { return InGapBox(OnPlatform(p), g); });
}

// What some interrupted connectors get, worked out without changing anything.
struct Plan {
    std::vector<PlacedGap> gaps;
    std::vector<SkippedCrossing> skipped;
};

// A crossing still to be gapped, at its distance along the interrupted connector.
struct Station {
    double along;
    std::uint32_t crossing;
    // Of the interrupted connector.
    std::uint32_t segment;
};

// The room the planning of one connector after another reuses.
struct PlanRoom {
    std::vector<Station> open;
    std::vector<double> along;
    std::vector<GapGroup> groups;
};

// Works out the gaps from the crossings found; reads the sheet only.
class Planner {
  public:
    Planner(const engine::Sheet& sheet, const GapAllOptions& options,
            const std::vector<Crossing>& crossings)
        : m_sheet(sheet), m_options(options), m_crossings(crossings), m_before(GapsBefore(sheet)) {}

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
            if (AlreadyGapped(c)) {
                plan.skipped.push_back({c, g, SkipReason::AlreadyGapped});
                continue;
            }
            const std::uint32_t segment =
                c.connector == g ? c.segmentOnConnector : c.segmentOnOther;
            open.push_back({stations.At(segment, c.at), k, segment});
        }
        StableSortShort(open.begin(), open.end(),
                        [](const Station& l, const Station& r) { return l.along < r.along; });
        room.along.resize(open.size());
        std::transform(open.begin(), open.end(), room.along.begin(),
                       [](const Station& s) { return s.along; });

        const double half = m_options.halfGap;
        GroupAlong(room.along, half, stations.Length(), room.groups);
        for (const GapGroup& group : room.groups) {
            if (!group.fits) {
                for (std::size_t i = group.first; i <= group.last; ++i) {
                    plan.skipped.push_back({m_crossings[open[i].crossing], g, SkipReason::NearEnd});
                }
                continue;
            }
            const platform::Gap ends =
                StandardGap(stations, PointOf(open[group.first]), PointOf(open[group.last]), half);
            plan.gaps.push_back(
                {g, ends, static_cast<std::uint32_t>(group.last - group.first + 1)});
        }
    }

  private:
    SegmentPoint PointOf(const Station& s) const { return {m_crossings[s.crossing].at, s.segment}; }

    bool AlreadyGapped(const Crossing& c) const {
        for (const std::uint32_t object : {c.connector, c.other}) {
            if (const auto found = m_before.find(object);
                found != m_before.end() && Holds(found->second, c.at)) {
                return true;
            }
        }
        return false;
    }

    const engine::Sheet& m_sheet;
    const GapAllOptions& m_options;
    const std::vector<Crossing>& m_crossings;
    const std::unordered_map<std::uint32_t, std::vector<platform::Gap>> m_before;
};

}  // namespace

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
                      options.rule};
    result.search = FindCrossings(sheet, scope);
    const std::vector<Crossing>& crossings = result.search.crossings;
    const Planner planner(sheet, options, crossings);

    // The crossings of each interrupted object together, in the order found.
    std::vector<std::uint32_t> start(sheet.Size() + 1, 0);
    for (const Crossing& c : crossings) {
        ++start[c.interrupted + 1];
    }
    for (std::size_t i = 1; i < start.size(); ++i) {
        start[i] += start[i - 1];
    }
    std::vector<std::uint32_t> byObject(crossings.size());
    std::vector<std::uint32_t> next(start.begin(), start.end() - 1);
    for (std::size_t k = 0; k < crossings.size(); ++k) {
        byObject[next[crossings[k].interrupted]++] = static_cast<std::uint32_t>(k);
    }
    std::vector<std::uint32_t> takers;
    for (std::uint32_t g = 0; g + 1 < start.size(); ++g) {
        if (start[g] != start[g + 1]) {
            takers.push_back(g);
        }
    }

    // Planned side by side, placed in one pass in the order of the file.
    std::vector<Plan> plans((takers.size() + kPlanChunk - 1) / kPlanChunk);
    OnThreads(options.threads, [&] {
        tbb::parallel_for(std::size_t{0}, plans.size(), [&](std::size_t chunk) {
            PlanRoom room;
            const std::size_t end = std::min(takers.size(), (chunk + 1) * kPlanChunk);
            for (std::size_t i = chunk * kPlanChunk; i < end; ++i) {
                const std::uint32_t g = takers[i];
                planner.PlanFor(g, std::span(byObject).subspan(start[g], start[g + 1] - start[g]),
                                plans[chunk], room);
            }
        });
    });
    const auto& objects = sheet.AllObjects();
    std::size_t gaps = 0;
    std::size_t skipped = 0;
    for (const Plan& plan : plans) {
        gaps += plan.gaps.size();
        skipped += plan.skipped.size();
    }
    result.placed.reserve(gaps);
    result.skipped.reserve(skipped);
    for (const Plan& plan : plans) {
        Ref<platform::IGapStore> store;
        for (const PlacedGap& gap : plan.gaps) {
            result.placed.push_back(gap);
            if (options.dryRun) {
                continue;
            }
            if (result.changed.empty() || result.changed.back() != gap.connector) {
                store = StoreFor(sheet, objects[gap.connector]);
                result.changed.push_back(gap.connector);
            }
            store->AddGap(gap.ends.x1, gap.ends.y1, gap.ends.x2, gap.ends.y2);
        }
        result.skipped.insert(result.skipped.end(), plan.skipped.begin(), plan.skipped.end());
    }
    return result;
}

}  // namespace morvane::batch
