/*
 * Plans and applies the move of recorded gaps after the geometry has changed. PlanRefresh goes
 * through the connectors with stores, pairs each held gap with the crossing recorded for it and
 * lets the batch code decide where it goes. The result is only a plan; ApplyRefresh then writes
 * the changed connectors' gaps into their stores.
 */
#include "Host/session/GapRefresh.h"

#include <algorithm>

namespace morvane::host {

// The lookup returned refers to the drawing, which must outlive it. It searches the sheet as it is
// at the time of each call and answers an unknown id with no points.
CrossingLookup CrossingsOn(const EngineDrawing& drawing) {
    return [&drawing](const std::string& connector) {
        std::vector<CrossingPoint> points;
        const auto object = drawing.Find(connector);
        if (!object) {
            return points;
        }
        engine::Sheet& sheet = *drawing.Sheet();
        for (const batch::CrossingAlong& c : batch::CrossingsAlong(sheet, object->Position())) {
            points.push_back({std::string(sheet.Id(c.other)), c.at, c.along});
        }
        return points;
    };
}

std::size_t GapRefresh::Count(batch::RefreshOutcome outcome) const {
    return static_cast<std::size_t>(std::count_if(
        gaps.begin(), gaps.end(), [&](const Row& row) { return row.gap.outcome == outcome; }));
}

std::size_t GapRefresh::OffTheirCrossings() const {
    return Count(batch::RefreshOutcome::Moved) + Count(batch::RefreshOutcome::Orphaned);
}

GapRefresh PlanRefresh(const EngineDrawing& drawing,
                       const std::map<std::string, CrossedGaps>& crossed) {
    GapRefresh refresh;
    engine::Sheet& sheet = *drawing.Sheet();
    for (const std::uint32_t place : drawing.StoredPlaces()) {
        const auto store = EngineDrawing::StoreOf(*sheet.Object(place));
        // A store stays attached after its gaps are replaced by none, so an empty one can turn up
        // here.
        if (!store || store->Contents().empty()) {
            continue;
        }
        const std::string id(sheet.Id(place));
        const auto found = crossed.find(id);
        std::vector<batch::RecordedGap> recorded;
        std::vector<std::optional<std::string>> others;
        for (const Gap& gap : store->Contents()) {
            std::optional<GapCrossing> crossing;
            if (found != crossed.end()) {
                // The record is matched by the gap's own value. A gap that equals none of the
                // recorded ones counts as recorded over no crossing.
                const auto same = std::find_if(found->second.begin(), found->second.end(),
                                               [&](const CrossedGap& c) { return c.gap == gap; });
                if (same != found->second.end()) {
                    crossing = same->crossing;
                }
            }
            batch::RecordedGap row{gap, crossing.has_value(), std::nullopt, 0.0};
            if (crossing) {
                // When the other object is no longer in the drawing, `other` stays empty while
                // `crossed` is still true, so the connector is passed on to RefreshConnector all
                // the same.
                if (const auto other = drawing.Find(crossing->other)) {
                    row.other = other->Position();
                }
                row.along = crossing->along;
                others.push_back(crossing->other);
            } else {
                // One entry is added per gap, even an empty one, because the results below are
                // matched to `others` by index.
                others.emplace_back();
            }
            recorded.push_back(row);
        }
        // A connector none of whose gaps is known to be for a crossing needs no search.
        const bool crossed = std::any_of(recorded.begin(), recorded.end(),
                                         [](const batch::RecordedGap& gap) { return gap.crossed; });
        if (!crossed) {
            for (const batch::RecordedGap& gap : recorded) {
                // Where the gap was and where it goes are the same, so its ends are given twice.
                refresh.gaps.push_back({id,
                                        std::nullopt,
                                        {batch::RefreshOutcome::Unchanged,
                                         batch::OrphanReason::None, gap.ends, gap.ends}});
            }
            continue;
        }
        const batch::RefreshedConnector refreshed = batch::RefreshConnector(sheet, place, recorded);
        for (std::size_t k = 0; k < refreshed.gaps.size(); ++k) {
            refresh.gaps.push_back({id, others[k], refreshed.gaps[k]});
        }
        // The connector is listed with its full set of gaps, since ApplyRefresh replaces the whole
        // content of the store.
        if (refreshed.Changed()) {
            refresh.changed.push_back({id, refreshed.After()});
        }
    }
    return refresh;
}

GapRefresh PlanRefresh(const EngineDrawing& drawing, const DatabaseServer& server) {
    return PlanRefresh(drawing, server.Database().Crossings(server.Path()));
}

// Must be given the drawing the plan was made from: each connector is looked up by id and used
// without a test.
std::vector<std::uint32_t> ApplyRefresh(const EngineDrawing& drawing, const GapRefresh& refresh) {
    std::vector<std::uint32_t> places;
    for (const ConnectorGaps& changed : refresh.changed) {
        const auto object = drawing.Find(changed.connector);
        drawing.ReplaceGaps(object, changed.gaps);
        places.push_back(object->Position());
    }
    return places;
}

}  // namespace morvane::host
