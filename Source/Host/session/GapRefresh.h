#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "Batch/Refresh.h"
#include "Host/records/DatabaseServer.h"
#include "Host/records/GapCrossings.h"
#include "Host/records/GapDatabase.h"
#include "Host/session/EngineDrawing.h"

namespace morvane::host {

// Every proper crossing of a connector of the drawing with its other objects, by id: what
// the database server records each new gap's crossing from.
CrossingLookup CrossingsOn(const EngineDrawing& drawing);

// Where the recorded gaps of a drawing go now that its geometry may have changed.
struct GapRefresh {
    struct Row {
        std::string connector;
        // The other object of the crossing the gap was recorded for; none for a gap
        // recorded over no crossing.
        std::optional<std::string> other;
        batch::RefreshedGap gap;
    };
    // Every gap of the drawing, by connector in the order of the file, then in store order.
    std::vector<Row> gaps;
    // The connectors whose gaps move, with all their gaps as they are to be.
    std::vector<ConnectorGaps> changed;

    std::size_t Count(batch::RefreshOutcome outcome) const;
    // The gaps that lie off their crossings now: those to move and the orphans.
    std::size_t OffTheirCrossings() const;
};

// Works out, changing nothing, where each gap the drawing's connectors hold goes (see
// batch::RefreshConnector), from the crossings `crossed` (GapDatabase::Crossings) records
// for them; a gap recorded with none, or not recorded, stays.
GapRefresh PlanRefresh(const EngineDrawing& drawing,
                       const std::map<std::string, CrossedGaps>& crossed);
// The same from what the server's database records for the drawing; raises DatabaseError
// when it cannot be read.
GapRefresh PlanRefresh(const EngineDrawing& drawing, const DatabaseServer& server);

// Gives each connector the refresh changes its gaps; answers their places on the sheet.
std::vector<std::uint32_t> ApplyRefresh(const EngineDrawing& drawing, const GapRefresh& refresh);

}  // namespace morvane::host
