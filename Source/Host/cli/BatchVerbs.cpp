/*
 * Carries out four command-line verbs on a drawing: gapping its crossings, removing orphan gaps,
 * refreshing gaps and flipping one. Each verb checks the save path while building its
 * DrawingInput, runs a batch operation and, unless it is a dry run or was refused, passes the
 * changed connectors to Keep, which records them and saves the file if asked. Batch results are in
 * metres, and Units turns them into the drawing's units for output. A verb returns kDone, or
 * kRefused when it could not act or the changes were not recorded.
 */
#include "Host/cli/BatchVerbs.h"

#include <nlohmann/json.hpp>

#include "Batch/FittingGap.h"
#include "Batch/Flip.h"
#include "Batch/GapAll.h"
#include "Batch/Refresh.h"
#include "Batch/Tidy.h"
#include "Host/cli/Counts.h"
#include "Host/cli/DrawingInput.h"
#include "Host/drawing/DrawingUnits.h"
#include "Host/drawing/OutputPaths.h"
#include "Host/records/DatabaseFiles.h"
#include "Host/records/DatabasePaths.h"
#include "Host/records/DatabaseUrl.h"
#include "Host/session/GapRefresh.h"

namespace morvane::host {

namespace {

constexpr int kDone = 0;
constexpr int kRefused = 1;

// Numbers in the drawing's units: as the file would hold them for JSON, read back as the
// same double, and as people read them in the lines printed.
class Units {
  public:
    explicit Units(double metresPerUnit) : m_metresPerUnit(metresPerUnit) {}

    // In a millimetre drawing m_metresPerUnit is 0.001, so 0.005 metres gives 5 units, and
    // Metres(5) gives 0.005 back. The factor must not be zero.
    double Of(double metres) const { return metres / m_metresPerUnit; }
    double Metres(double units) const { return units * m_metresPerUnit; }

    std::string Text(double metres) const {
        return CoordinateText(metres, Unit{m_metresPerUnit, 1.0});
    }
    std::string At(engine::Point p) const { return "(" + Text(p.x) + ", " + Text(p.y) + ")"; }
    std::string Span(const platform::Gap& g) const {
        return At({g.x1, g.y1}) + " - " + At({g.x2, g.y2});
    }
    // nlohmann turns a brace list of plain numbers into an array, here in the order x1, y1, x2,
    // y2.
    nlohmann::json Array(const platform::Gap& g) const {
        return {Of(g.x1), Of(g.y1), Of(g.x2), Of(g.y2)};
    }

  private:
    double m_metresPerUnit;
};

std::string IdAt(const BatchDrawing& drawing, std::uint32_t place) {
    return std::string(drawing.Sheet().Id(place));
}

// The other object of a skipped crossing, seen from the connector that would take it.
std::uint32_t OtherOf(const batch::SkippedCrossing& skipped) {
    // For a crossing of connector 4 with object 7, an interrupted 7 gives 4 and an interrupted 4
    // gives 7.
    return skipped.crossing.connector == skipped.interrupted ? skipped.crossing.other
                                                             : skipped.crossing.connector;
}

// NoRoom leaves the switch to build its longer text below. Without a default case, a compiler can
// warn when a new reason is not handled.
std::string Why(const BatchDrawing& drawing, const batch::SkippedCrossing& skipped) {
    switch (skipped.reason) {
        case batch::SkipReason::AlreadyGapped:
            return "already gapped";
        case batch::SkipReason::NextToAGap:
            return "a gap there would leave a stub of " + IdAt(drawing, skipped.interrupted) +
                   " shorter than its half-width beside the gap across the bend";
        case batch::SkipReason::NoRoom:
            break;
    }
    std::string why = "no room for a visible gap on " + IdAt(drawing, skipped.interrupted);
    // The other object is named as a second candidate only when it is a connector too, since gaps
    // lie on connectors.
    if (drawing.Sheet().Kind(OtherOf(skipped)) == engine::ObjectKind::Connector) {
        why += " or " + IdAt(drawing, OtherOf(skipped));
    }
    return why + " between the corners and ends near it";
}

// Short fixed keys for the JSON, free of ids, where Why() gives a sentence; a new reason needs a
// case in both.
const char* ReasonKey(batch::SkipReason reason) {
    switch (reason) {
        case batch::SkipReason::AlreadyGapped:
            return "already gapped";
        case batch::SkipReason::NextToAGap:
            return "next to a gap";
        case batch::SkipReason::NoRoom:
            break;
    }
    return "no room";
}

// The kind's numeric value is the index, so meetings must have a place for every kind passed here.
std::size_t Meetings(const batch::GapAllResult& result, batch::MeetingKind kind) {
    return result.search.meetings[static_cast<std::size_t>(kind)];
}

// Writes a summary line, then one line per handed-over crossing and one per skipped crossing, and
// last the meetings that did not count as crossings. A dry run differs in the wording alone.
void PrintGapAll(const BatchDrawing& drawing, const batch::GapAllResult& result, bool dryRun,
                 std::ostream& out) {
    const Units units(drawing.MetresPerUnit());
    out << Counted(result.search.crossings.size(), "crossing", "crossings") << " found; "
        << Counted(result.placed.size(), "gap", "gaps")
        << (dryRun ? " would be placed on " : " placed on ") << result.Gapped() << " of them; "
        << result.skipped.size() << " skipped\n";
    for (const batch::Crossing& c : result.search.crossings) {
        // Non-zero marks a crossing whose gap went to Interrupted() because Kept() had no room for
        // it.
        if (c.handedOver != 0) {
            out << "  given to " << IdAt(drawing, c.Interrupted()) << " at " << units.At(c.at)
                << ": no room for a visible gap on " << IdAt(drawing, c.Kept()) << '\n';
        }
    }
    for (const batch::SkippedCrossing& skipped : result.skipped) {
        out << "  skipped " << IdAt(drawing, skipped.interrupted) << " x "
            << IdAt(drawing, OtherOf(skipped)) << " at " << units.At(skipped.crossing.at) << ": "
            << Why(drawing, skipped) << '\n';
    }
    out << "not crossings: " << Meetings(result, batch::MeetingKind::Touch) << " touches, "
        << Meetings(result, batch::MeetingKind::TJoint) << " T-joints, "
        << Meetings(result, batch::MeetingKind::SharedEnd) << " shared ends, "
        << Meetings(result, batch::MeetingKind::Overlap) << " overlap ends\n";
}

// Gives the result of PrintGapAll for programs to read, with the placed gaps listed one by one
// besides. `recorded` is written as given, so the caller has to pass false for a dry run.
nlohmann::json GapAllJson(const BatchDrawing& drawing, const batch::GapAllResult& result,
                          bool dryRun, bool recorded) {
    const Units units(drawing.MetresPerUnit());
    // An explicit array is written as [] when nothing is added, where a default json value would
    // be null.
    nlohmann::json placed = nlohmann::json::array();
    for (const batch::PlacedGap& gap : result.placed) {
        placed.push_back({{"connector", IdAt(drawing, gap.connector)},
                          {"gap", units.Array(gap.ends)},
                          {"crossings", gap.crossings}});
    }
    nlohmann::json handedOver = nlohmann::json::array();
    for (const batch::Crossing& c : result.search.crossings) {
        if (c.handedOver != 0) {
            handedOver.push_back({{"connector", IdAt(drawing, c.Interrupted())},
                                  {"other", IdAt(drawing, c.Kept())},
                                  {"at", {units.Of(c.at.x), units.Of(c.at.y)}}});
        }
    }
    nlohmann::json skipped = nlohmann::json::array();
    for (const batch::SkippedCrossing& s : result.skipped) {
        skipped.push_back({{"connector", IdAt(drawing, s.interrupted)},
                           {"other", IdAt(drawing, OtherOf(s))},
                           {"at", {units.Of(s.crossing.at.x), units.Of(s.crossing.at.y)}},
                           {"reason", ReasonKey(s.reason)}});
    }
    // Every inner list is a pair that starts with a string, which is what makes nlohmann build an
    // object here rather than an array.
    return {{"crossings", result.search.crossings.size()},
            {"placed", std::move(placed)},
            {"gapped", result.Gapped()},
            {"handed_over", std::move(handedOver)},
            {"skipped", std::move(skipped)},
            {"touches", Meetings(result, batch::MeetingKind::Touch)},
            {"t_joints", Meetings(result, batch::MeetingKind::TJoint)},
            {"shared_ends", Meetings(result, batch::MeetingKind::SharedEnd)},
            {"overlap_ends", Meetings(result, batch::MeetingKind::Overlap)},
            {"dry_run", dryRun},
            {"recorded", recorded}};
}

// Records what changed and writes the drawing when asked; false when not recorded.
bool Keep(DrawingInput& input, const std::vector<std::uint32_t>& changed,
          const std::optional<std::string>& save) {
    // Recording comes first, and the file is saved whether or not it gave true; the result speaks
    // of the records alone.
    const bool recorded = input.Drawing().Record(changed);
    if (save) {
        input.Save(*save);
    }
    return recorded;
}

// A drawing saved over the gap database, or into a missing folder, is refused before
// anything runs; saving over the drawing itself is what saving is for, and is atomic.
std::string CheckedDatabase(const std::string& drawing, const std::optional<std::string>& database,
                            const std::optional<std::string>& save) {
    std::string url = database.value_or(DefaultDatabase());
    DrawingInput::CheckSave(drawing, save);
    if (save) {
        CheckOutputs(DatabaseFiles(DatabaseUrl(url)), {{"--save", *save}});
    }
    // The URL is handed back so that a verb can make this call in the DrawingInput's argument
    // list: the checks then run before the input is built.
    return url;
}

// None shares the answer of NoCrossing, and both leave the switch for the common return.
const char* OrphanKey(batch::OrphanReason reason) {
    switch (reason) {
        case batch::OrphanReason::Gone:
            return "gone";
        case batch::OrphanReason::AlreadyGapped:
            return "already gapped";
        case batch::OrphanReason::NoRoom:
            return "no room";
        case batch::OrphanReason::NextToAGap:
            return "next to a gap";
        case batch::OrphanReason::NoCrossing:
        case batch::OrphanReason::None:
            break;
    }
    return "no crossing";
}

std::string OrphanText(const GapRefresh::Row& row) {
    const std::string other = row.other.value_or("");
    switch (row.gap.why) {
        case batch::OrphanReason::Gone:
            return other + " is gone from the drawing";
        case batch::OrphanReason::AlreadyGapped:
            return "every crossing of the two is gapped already";
        case batch::OrphanReason::NoRoom:
            return "no room for a visible gap at their crossing between the corners and ends "
                   "near it";
        case batch::OrphanReason::NextToAGap:
            return "a gap there would leave a stub of " + row.connector +
                   " shorter than its half-width beside the gap across the bend";
        case batch::OrphanReason::NoCrossing:
        case batch::OrphanReason::None:
            break;
    }
    return row.connector + " and " + other + " no longer cross";
}

// Moved and orphaned rows must have their `other` set, since it is dereferenced without a check.
// Kept and unchanged gaps appear in the counts but get no line of their own.
void PrintRefresh(const GapRefresh& refresh, const Units& units, std::ostream& out) {
    out << Counted(refresh.Count(batch::RefreshOutcome::Kept), "gap", "gaps") << " kept, "
        << refresh.Count(batch::RefreshOutcome::Moved) << " moved, "
        << refresh.Count(batch::RefreshOutcome::Orphaned) << " orphaned";
    // This part is left out at zero; a count of 1 ends with "it is", a count of 3 with "they are".
    if (const std::size_t left = refresh.Count(batch::RefreshOutcome::Unchanged); left != 0) {
        out << "; " << Counted(left, "gap", "gaps") << " over no known crossing left where "
            << (left == 1 ? "it is" : "they are");
    }
    out << '\n';
    for (const GapRefresh::Row& row : refresh.gaps) {
        if (row.gap.outcome == batch::RefreshOutcome::Moved) {
            out << "  moved " << row.connector << " x " << *row.other << ": "
                << units.Span(row.gap.before) << " to " << units.Span(row.gap.after) << '\n';
        }
    }
    // A second pass, so that all moved gaps are listed before the orphaned ones.
    for (const GapRefresh::Row& row : refresh.gaps) {
        if (row.gap.outcome == batch::RefreshOutcome::Orphaned) {
            out << "  orphaned " << row.connector << " x " << *row.other << " at "
                << units.Span(row.gap.before) << ": " << OrphanText(row) << '\n';
        }
    }
}

// One pass fills both lists. A moved gap has a "from" and a "to", an orphaned one just the place
// it had before; a zero in "left" is written, unlike in the text.
nlohmann::json RefreshJson(const GapRefresh& refresh, const Units& units, bool recorded) {
    nlohmann::json moved = nlohmann::json::array();
    nlohmann::json orphaned = nlohmann::json::array();
    for (const GapRefresh::Row& row : refresh.gaps) {
        if (row.gap.outcome == batch::RefreshOutcome::Moved) {
            moved.push_back({{"connector", row.connector},
                             {"other", *row.other},
                             {"from", units.Array(row.gap.before)},
                             {"to", units.Array(row.gap.after)}});
        } else if (row.gap.outcome == batch::RefreshOutcome::Orphaned) {
            orphaned.push_back({{"connector", row.connector},
                                {"other", *row.other},
                                {"gap", units.Array(row.gap.before)},
                                {"reason", OrphanKey(row.gap.why)}});
        }
    }
    return {{"kept", refresh.Count(batch::RefreshOutcome::Kept)},
            {"moved", std::move(moved)},
            {"orphaned", std::move(orphaned)},
            {"left", refresh.Count(batch::RefreshOutcome::Unchanged)},
            {"recorded", recorded}};
}

}  // namespace

int GapAllVerb(const GapAllArguments& arguments, std::ostream& out, std::ostream& diagnostics) {
    DrawingInput input(arguments.drawing, arguments.dxf,
                       CheckedDatabase(arguments.drawing, arguments.database, arguments.save),
                       diagnostics, arguments.user);
    BatchDrawing& drawing = input.Drawing();
    batch::GapAllOptions options;
    // A name that gives no rule falls back to Horizontal.
    options.rule = batch::GapRuleNamed(arguments.rule).value_or(batch::GapRule::Horizontal);
    options.connectors = arguments.connectors;
    options.includeOther = arguments.includeOther;
    options.dryRun = arguments.dryRun;
    // The half gap is in metres: the fitting one wins over a given one, and the drawing's own
    // serves when neither was asked for. A given gap of 2 in a millimetre drawing becomes 2 *
    // 0.001 = 0.002 metres.
    options.halfGap = arguments.fittingGap ? batch::FittingHalfGap(drawing.Sheet())
                      : arguments.gap      ? *arguments.gap * drawing.MetresPerUnit()
                                           : drawing.HalfGap();
    const batch::GapAllResult result = batch::GapAll(drawing.Sheet(), options);
    // A dry run counts as recorded and skips Keep altogether, so nothing is recorded or saved and
    // the verb still returns kDone.
    const bool recorded = arguments.dryRun || Keep(input, result.changed, arguments.save);
    const Units units(drawing.MetresPerUnit());
    if (arguments.json) {
        // For a dry run `recorded` is true here, so it is turned to false for the summary.
        nlohmann::json summary =
            GapAllJson(drawing, result, arguments.dryRun, recorded && !arguments.dryRun);
        // Converted back to the drawing's units, so 0.002 metres reads 2 in millimetres.
        summary["gap"] = units.Of(options.halfGap);
        out << summary << '\n';
    } else {
        if (arguments.fittingGap) {
            out << "the gap that fits: " << units.Text(options.halfGap) << " either side\n";
        }
        PrintGapAll(drawing, result, arguments.dryRun, out);
    }
    return recorded ? kDone : kRefused;
}

int TidyVerb(const TidyArguments& arguments, std::ostream& out, std::ostream& diagnostics) {
    DrawingInput input(arguments.drawing, arguments.dxf,
                       CheckedDatabase(arguments.drawing, arguments.database, arguments.save),
                       diagnostics, arguments.user);
    BatchDrawing& drawing = input.Drawing();
    const batch::TidyResult result = batch::RemoveOrphanGaps(drawing.Sheet());
    const Units units(drawing.MetresPerUnit());
    // The report is written before Keep runs, so the return value is what tells whether the
    // removals were recorded.
    out << "removed " << Counted(result.removed.size(), "orphan gap", "orphan gaps") << '\n';
    for (const batch::RemovedGap& removed : result.removed) {
        out << "  " << IdAt(drawing, removed.connector) << ": " << units.Span(removed.ends) << '\n';
    }
    return Keep(input, result.changed, arguments.save) ? kDone : kRefused;
}

// Works in steps: PlanRefresh decides what becomes of each gap, ApplyRefresh carries that out and
// names the connectors to record, Keep records them, and the outcome is reported last because the
// JSON tells whether it was recorded.
int RefreshVerb(const RefreshArguments& arguments, std::ostream& out, std::ostream& diagnostics) {
    DrawingInput input(arguments.drawing, arguments.dxf,
                       CheckedDatabase(arguments.drawing, arguments.database, arguments.save),
                       diagnostics, arguments.user);
    BatchDrawing& drawing = input.Drawing();
    GapRefresh refresh;
    try {
        refresh = PlanRefresh(drawing.Engine(), drawing.Server());
    } catch (const DatabaseError& error) {
        // When planning fails on the database, the verb ends before anything is applied, recorded
        // or saved.
        diagnostics << "morvane-host: " << error.what() << '\n';
        return kRefused;
    }
    const bool recorded = Keep(input, ApplyRefresh(drawing.Engine(), refresh), arguments.save);
    const Units units(drawing.MetresPerUnit());
    if (arguments.json) {
        out << RefreshJson(refresh, units, recorded) << '\n';
    } else {
        PrintRefresh(refresh, units, out);
    }
    return recorded ? kDone : kRefused;
}

int FlipVerb(const FlipArguments& arguments, std::ostream& out, std::ostream& diagnostics) {
    DrawingInput input(arguments.drawing, arguments.dxf,
                       CheckedDatabase(arguments.drawing, arguments.database, arguments.save),
                       diagnostics, arguments.user);
    BatchDrawing& drawing = input.Drawing();
    const Units units(drawing.MetresPerUnit());
    // The position comes in the drawing's units: 100, 50 in millimetres becomes 0.1, 0.05 metres.
    const engine::Point pointer{units.Metres(arguments.at.at(0)), units.Metres(arguments.at.at(1))};
    const batch::FlipResult result = batch::FlipGap(drawing.Sheet(), pointer, drawing.HalfGap());
    const std::string at = " at " + units.At(result.crossing);
    // Any outcome but Moved is explained in the diagnostics and ends the verb with nothing
    // recorded or saved.
    if (result.outcome != batch::FlipOutcome::Moved) {
        diagnostics << "morvane-host: " << batch::FlipText(drawing.Sheet(), result, at) << '\n';
        return kRefused;
    }
    out << batch::FlipText(drawing.Sheet(), result, at) << ": " << units.Span(result.placed)
        << '\n';
    // Both connectors are recorded, as the gap left one and went to the other.
    return Keep(input, {result.from, result.to}, arguments.save) ? kDone : kRefused;
}

}  // namespace morvane::host
