/*
 * Runs the batch operations on the open drawing's sheet and turns what each one changed into a
 * single undo step. The four that change gaps first copy the present ones with GapsNow, let the
 * batch or host code alter the sheet in place, then give the copy and the changed places to
 * Settle. Settle pairs the gaps before and after for each connector, records them and pushes a
 * BatchChange. The copy has to come first, because the sheet no longer holds the old gaps once the
 * operation has run.
 */
#include "document/BatchTools.h"

#include <QStringList>
#include <algorithm>
#include <map>

#include "Batch/FittingGap.h"
#include "Batch/Flip.h"
#include "Batch/GapAll.h"
#include "Batch/Tidy.h"
#include "Host/session/EngineDrawing.h"
#include "Host/session/GapRefresh.h"
#include "document/OpenDrawing.h"
#include "properties/GapLength.h"

namespace morvane::editor {

namespace {

// The gaps of every connector that has a store, by id.
std::map<std::string, host::Gaps> GapsNow(const host::EngineDrawing& engine) {
    // Holds values rather than the stores themselves, so it keeps the old gaps while the operation
    // changes the sheet.
    std::map<std::string, host::Gaps> gaps;
    for (const auto& object : engine.Sheet()->AllObjects()) {
        if (const auto store = host::EngineDrawing::StoreOf(*object)) {
            gaps.emplace(object->Id(), store->Contents());
        }
    }
    return gaps;
}

// Makes the connectors changed one undo step, recording each as an undo would.
void Settle(OpenDrawing& drawing, const std::map<std::string, host::Gaps>& before,
            const std::vector<std::uint32_t>& changed, const QString& text) {
    // An operation that changed nothing leaves no empty step on the undo stack.
    if (changed.empty()) {
        return;
    }
    const host::EngineDrawing& engine = drawing.Session().Engine();
    // The numbers in `changed` are places in this list, so no object may be added, removed or
    // reordered between the operation and this call.
    const auto& objects = engine.Sheet()->AllObjects();
    std::vector<BatchChange::Change> changes;
    std::vector<host::ConnectorGaps> now;
    for (const std::uint32_t place : changed) {
        const std::string& id = objects[place]->Id();
        const auto was = before.find(id);
        // A connector missing from the copy had no store then and counts as having had no gaps, so
        // undo gives it an empty set.
        host::Gaps then = was == before.end() ? host::Gaps{} : was->second;
        now.push_back({id, host::EngineDrawing::StoreOf(*objects[place])->Contents()});
        drawing.Gaps().Changed(id, then, now.back().gaps);
        // `then` is moved away here, so the call to Changed that reads it has to come before.
        changes.push_back({id, std::move(then), now.back().gaps});
    }
    drawing.Gaps().Restore(now);
    // The undo stack owns the command from here. Its push calls redo() at once, which BatchChange
    // lets pass the first time.
    drawing.History().push(new BatchChange(drawing.Gaps(), text, std::move(changes)));
}

QString ReasonText(batch::SkipReason reason) {
    switch (reason) {
        case batch::SkipReason::AlreadyGapped:
            return QObject::tr("a gap holds them already");
        case batch::SkipReason::NextToAGap:
            return QObject::tr("a gap would leave too short a piece of wire beside another");
        case batch::SkipReason::NoRoom:
            break;
    }
    return QObject::tr("the gap is larger than the room between wire ends and corners");
}

double HalfGap(OpenDrawing& drawing) {
    // The document's standard gap is taken as the half-width as it stands, without halving it.
    return drawing.Session().Engine().Document()->StandardGap();
}

}  // namespace

GapAllOutcome BatchTools::GapAllCrossings() {
    const host::EngineDrawing& engine = m_drawing.Session().Engine();
    const auto before = GapsNow(engine);
    batch::GapAllOptions options;
    options.halfGap = HalfGap(m_drawing);
    const batch::GapAllResult result = batch::GapAll(*engine.Sheet(), options);
    Settle(m_drawing, before, result.changed, QObject::tr("gap all crossings"));

    GapAllOutcome outcome;
    const std::size_t crossings = result.search.crossings.size();
    const QString placed = result.placed.size() == 1
                               ? QObject::tr("1 gap covers")
                               : QObject::tr("%1 gaps cover").arg(result.placed.size());
    // The single crossing has its own sentence because no count follows: one crossing with one gap
    // placed gives "1 crossing: 1 gap covers it", while three crossings with two gaps covering all
    // give "3 crossings: 2 gaps cover 3 of them".
    outcome.summary = crossings == 1
                          ? QObject::tr("1 crossing: %1 it")
                                .arg(result.placed.empty() ? QObject::tr("no gap") : placed)
                          : QObject::tr("%1 crossings: %2 %3 of them")
                                .arg(crossings)
                                .arg(result.placed.empty() ? QObject::tr("no gap covers") : placed)
                                .arg(result.Gapped());
    if (result.skipped.empty()) {
        return outcome;
    }
    std::map<batch::SkipReason, std::size_t> reasons;
    const auto& objects = engine.Sheet()->AllObjects();
    const std::string& units = engine.Units();
    for (const batch::SkippedCrossing& skipped : result.skipped) {
        ++reasons[skipped.reason];
        // The interrupted connector may be either side of the crossing, and the text names it
        // first. If the crossing has A as `connector` and B as `other` and B is interrupted,
        // `other` becomes A and the line reads "B × A".
        const std::uint32_t other = skipped.crossing.connector == skipped.interrupted
                                        ? skipped.crossing.other
                                        : skipped.crossing.connector;
        const engine::Point at = skipped.crossing.at;
        outcome.skipped.push_back(
            {QObject::tr("%1 \u00d7 %2 at (%3, %4)")
                 .arg(QString::fromStdString(objects[skipped.interrupted]->Id()),
                      QString::fromStdString(objects[other]->Id()), CoordinateText(at.x, units),
                      CoordinateText(at.y, units)),
             at});
    }
    // `reasons` holds at least one entry, since an empty skipped list returned earlier, so the
    // iterator can be read. On a tie the first in enum order wins: counts of 2, 5 and 5 pick the
    // second entry.
    const auto commonest =
        std::max_element(reasons.begin(), reasons.end(),
                         [](const auto& l, const auto& r) { return l.second < r.second; });
    outcome.reason =
        QObject::tr("%1 skipped: %2").arg(result.skipped.size()).arg(ReasonText(commonest->first));
    // Where the room itself is short, a gap is already shortened to it: only a smaller
    // size leaves the wire between gaps that a bend would take.
    if (commonest->first == batch::SkipReason::NextToAGap) {
        const double fitting = batch::FittingHalfGap(*engine.Sheet());
        // A size is offered only when it is smaller than the one just used; otherwise `fitting`
        // stays empty.
        if (fitting < options.halfGap) {
            outcome.fitting = fitting;
        }
    }
    return outcome;
}

QString BatchTools::RemoveOrphanGaps() {
    const host::EngineDrawing& engine = m_drawing.Session().Engine();
    const auto before = GapsNow(engine);
    // This changes the sheet directly; `result` tells which connectors to settle and which gaps
    // went.
    const batch::TidyResult result = batch::RemoveOrphanGaps(*engine.Sheet());
    Settle(m_drawing, before, result.changed, QObject::tr("remove orphan gaps"));
    return QObject::tr("%1 orphan gaps removed").arg(result.removed.size());
}

QString BatchTools::FlipGap(engine::Point pointer) {
    const host::EngineDrawing& engine = m_drawing.Session().Engine();
    const auto before = GapsNow(engine);
    const batch::FlipResult result = batch::FlipGap(*engine.Sheet(), pointer, HalfGap(m_drawing));
    const std::string& units = engine.Units();
    // Without a gap there is no crossing to name, so the place stays empty. Otherwise it starts
    // with a space, ready to be set into the sentence.
    const QString at = result.outcome == batch::FlipOutcome::NoGap
                           ? QString()
                           : QObject::tr(" at (%1, %2)")
                                 .arg(CoordinateText(result.crossing.x, units),
                                      CoordinateText(result.crossing.y, units));
    QString told =
        QString::fromStdString(batch::FlipText(*engine.Sheet(), result, at.toStdString()));
    // Reading the first character requires FlipText to answer a text that is not empty.
    told[0] = told[0].toUpper();
    // Only a moved gap changes the drawing, and it touches two connectors: the one it left and the
    // one it went to. Both go into one step, so a single undo puts the gap back.
    if (result.outcome == batch::FlipOutcome::Moved) {
        const auto& objects = engine.Sheet()->AllObjects();
        const QString from = QString::fromStdString(objects[result.from]->Id());
        const QString to = QString::fromStdString(objects[result.to]->Id());
        Settle(m_drawing, before, {result.from, result.to},
               QObject::tr("flip gap from %1 to %2").arg(from, to));
    }
    return told;
}

QString BatchTools::RefreshGaps() {
    const host::EngineDrawing& engine = m_drawing.Session().Engine();
    const auto before = GapsNow(engine);
    host::GapRefresh refresh;
    try {
        // Planning comes before anything is applied, so when the database fails here the drawing
        // and its undo stack stay as they were.
        refresh = host::PlanRefresh(engine, m_drawing.Session().Database());
    } catch (const host::DatabaseError& error) {
        return QObject::tr("The gaps were not refreshed: %1").arg(QString::fromUtf8(error.what()));
    }
    Settle(m_drawing, before, host::ApplyRefresh(engine, refresh), QObject::tr("refresh gaps"));
    const std::size_t kept = refresh.Count(batch::RefreshOutcome::Kept);
    // Each arg() fills the lowest numbered marker left. The text for one kept gap starts at %2, so
    // the moved count lands there, and the orphaned count in %3 either way: 1, 2 and 0 give "1 gap
    // kept, 2 moved, 0 orphaned".
    QString told = (kept == 1 ? QObject::tr("1 gap kept, %2 moved, %3 orphaned")
                              : QObject::tr("%1 gaps kept, %2 moved, %3 orphaned").arg(kept))
                       .arg(refresh.Count(batch::RefreshOutcome::Moved))
                       .arg(refresh.Count(batch::RefreshOutcome::Orphaned));
    QStringList orphans;
    for (const host::GapRefresh::Row& row : refresh.gaps) {
        if (row.gap.outcome == batch::RefreshOutcome::Orphaned) {
            orphans << QObject::tr("%1 \u00d7 %2")
                           .arg(QString::fromStdString(row.connector),
                                QString::fromStdString(*row.other));
        }
    }
    return orphans.isEmpty() ? told : told + QObject::tr(": ") + orphans.join(QObject::tr(", "));
}

std::size_t BatchTools::GapsOffTheirCrossings() {
    try {
        // Only makes the plan and counts from it; nothing is applied, so no undo step arises.
        return host::PlanRefresh(m_drawing.Session().Engine(), m_drawing.Session().Database())
            .OffTheirCrossings();
    } catch (const host::DatabaseError&) {
        // What the database could not answer is told where the drawing was opened.
        return 0;
    }
}

BatchChange::BatchChange(GapHistory& history, const QString& text, std::vector<Change> changes)
    : m_history(history), m_changes(std::move(changes)) {
    setText(text);
}

void BatchChange::undo() {
    // Gathers every connector first and restores them in one call, as Settle and redo() do.
    std::vector<host::ConnectorGaps> before;
    for (const Change& change : m_changes) {
        before.push_back({change.connector, change.before});
    }
    m_history.Restore(before);
}

void BatchChange::redo() {
    // `m_done` starts true and swallows only the redo() that comes with the push. After that,
    // undo() restores the gaps before and each later redo() the gaps after.
    if (m_done) {
        m_done = false;
        return;
    }
    std::vector<host::ConnectorGaps> after;
    for (const Change& change : m_changes) {
        after.push_back({change.connector, change.after});
    }
    m_history.Restore(after);
}

}  // namespace morvane::editor
