#include "document/BatchTools.h"

#include <map>

#include "Batch/Flip.h"
#include "Batch/GapAll.h"
#include "Batch/Tidy.h"
#include "Host/session/EngineDrawing.h"
#include "document/OpenDrawing.h"

namespace morvane::editor {

namespace {

// The gaps of every connector that has a store, by id.
std::map<std::string, host::Gaps> GapsNow(const host::EngineDrawing& engine) {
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
    if (changed.empty()) {
        return;
    }
    const host::EngineDrawing& engine = drawing.Session().Engine();
    const auto& objects = engine.Sheet()->AllObjects();
    std::vector<BatchChange::Change> changes;
    std::vector<host::ConnectorGaps> now;
    for (const std::uint32_t place : changed) {
        const std::string& id = objects[place]->Id();
        const auto was = before.find(id);
        now.push_back({id, host::EngineDrawing::StoreOf(*objects[place])->Contents()});
        changes.push_back({id, was == before.end() ? host::Gaps{} : was->second, now.back().gaps});
    }
    drawing.Gaps().Restore(now);
    drawing.History().push(new BatchChange(drawing.Gaps(), text, std::move(changes)));
}

double HalfGap(OpenDrawing& drawing) {
    return drawing.Session().Engine().Document()->StandardGap();
}

}  // namespace

QString BatchTools::GapAllCrossings() {
    const host::EngineDrawing& engine = m_drawing.Session().Engine();
    const auto before = GapsNow(engine);
    batch::GapAllOptions options;
    options.halfGap = HalfGap(m_drawing);
    const batch::GapAllResult result = batch::GapAll(*engine.Sheet(), options);
    Settle(m_drawing, before, result.changed, QObject::tr("gap all crossings"));
    return QObject::tr("%1 crossings: %2 gaps placed, %3 skipped")
        .arg(result.search.crossings.size())
        .arg(result.placed.size())
        .arg(result.skipped.size());
}

QString BatchTools::RemoveOrphanGaps() {
    const host::EngineDrawing& engine = m_drawing.Session().Engine();
    const auto before = GapsNow(engine);
    const batch::TidyResult result = batch::RemoveOrphanGaps(*engine.Sheet());
    Settle(m_drawing, before, result.changed, QObject::tr("remove orphan gaps"));
    return QObject::tr("%1 orphan gaps removed").arg(result.removed.size());
}

QString BatchTools::FlipGap(engine::Point pointer) {
    const host::EngineDrawing& engine = m_drawing.Session().Engine();
    const auto before = GapsNow(engine);
    const batch::FlipResult result = batch::FlipGap(*engine.Sheet(), pointer, HalfGap(m_drawing));
    QString told = QString::fromStdString(batch::FlipText(*engine.Sheet(), result, ""));
    told[0] = told[0].toUpper();
    if (result.outcome == batch::FlipOutcome::Moved) {
        const auto& objects = engine.Sheet()->AllObjects();
        const QString from = QString::fromStdString(objects[result.from]->Id());
        const QString to = QString::fromStdString(objects[result.to]->Id());
        Settle(m_drawing, before, {result.from, result.to},
               QObject::tr("flip gap from %1 to %2").arg(from, to));
    }
    return told;
}

BatchChange::BatchChange(GapHistory& history, const QString& text, std::vector<Change> changes)
    : m_history(history), m_changes(std::move(changes)) {
    setText(text);
}

void BatchChange::undo() {
    std::vector<host::ConnectorGaps> before;
    for (const Change& change : m_changes) {
        before.push_back({change.connector, change.before});
    }
    m_history.Restore(before);
}

void BatchChange::redo() {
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
