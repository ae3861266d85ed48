/*
 * Lists, restores and follows the recorded gap revisions of one drawing. The three verbs first
 * turn the drawing file into a document key with DocumentOf, then open a GapDatabase by the same
 * URL and ask it about that key. HistoryVerb and WatchVerb share Line and Json, so a revision
 * reads alike whether it is listed or followed. RestoreVerb writes an old state as a new revision
 * within one recording and commits at its end, so its refusals return before anything is
 * committed.
 */
#include "Host/cli/HistoryVerbs.h"

#include <algorithm>
#include <iostream>
#include <nlohmann/json.hpp>
#include <thread>

#include "Host/cli/Counts.h"
#include "Host/cli/DrawingInput.h"
#include "Host/convert/DrawingImport.h"
#include "Host/convert/FileFormat.h"
#include "Host/records/ChangeWatcher.h"
#include "Host/records/DatabasePaths.h"
#include "Host/records/GapDatabase.h"
#include "Host/records/RevisionGaps.h"

namespace morvane::host {

namespace {

constexpr int kDone = 0;
constexpr int kRefused = 2;
constexpr int kConflict = 3;

// How long the watch waits for news before it asks the database itself.
constexpr std::chrono::seconds kWatchPause{1};

// The key the drawing's records are kept under, for a file of any format the verbs open;
// those it kept before it was known by its identity and handles become its own.
std::string DocumentOf(const std::string& file, const std::string& database,
                       std::ostream& diagnostics) {
    // The file is read as a drawing just to get its key, so one that cannot be read raises here,
    // before the verb opens its own database connection.
    const FileFormat format = DrawingFormatOf(file);
    if (format == FileFormat::Dxf) {
        return DocumentKey(ReadKeptDxf(file, {}, database, diagnostics).import.drawing, file);
    }
    return DocumentKey(ImportDrawing(file, format, {}).drawing, file);
}

std::string GapCount(std::size_t count) {
    return Counted(count, "gap", "gaps");
}

// How many of `of` are not in `in`, each gap counted as often as it stands there.
std::size_t Missing(host::Gaps of, const host::Gaps& in) {
    // `of` is a copy that is whittled down: each gap of `in` strikes out at most one equal gap.
    // With {A, A, B} against {A, C}, one A goes, C finds nothing and the answer is 2.
    for (const Gap& gap : in) {
        if (const auto found = std::find(of.begin(), of.end(), gap); found != of.end()) {
            of.erase(found);
        }
    }
    return of.size();
}

std::string Line(const Revision& revision) {
    // Placed and removed are the two one-way differences. From {A, B} to {A, C, D} the line says 2
    // gaps placed, 1 removed, 3 gaps now.
    return "change " + std::to_string(revision.sequence) + " at " +
           revision.time.value_or("an unknown time") + " by " +
           revision.author.value_or("an unknown author") + ": " + revision.connector +
           " revision " + std::to_string(revision.revision) + ", " +
           GapCount(Missing(revision.after, revision.before)) + " placed, " +
           std::to_string(Missing(revision.before, revision.after)) + " removed, " +
           GapCount(revision.after.size()) + " now";
}

nlohmann::json Json(const Revision& revision) {
    // A missing author or time becomes null, so the object has the same keys for each revision.
    const auto optional = [](const std::optional<std::string>& text) {
        return text ? nlohmann::json(*text) : nlohmann::json(nullptr);
    };
    return {{"change", revision.sequence},
            {"connector", revision.connector},
            {"revision", revision.revision},
            {"author", optional(revision.author)},
            {"time", optional(revision.time)},
            {"before", RevisionGapsJson(revision.before)},
            {"after", RevisionGapsJson(revision.after)}};
}

}  // namespace

int HistoryVerb(const HistoryArguments& arguments, std::ostream& out) {
    const std::string url = arguments.database.value_or(DefaultDatabase());
    // Import notes go to std::cerr, which keeps `out` to the history alone for a program that
    // parses it.
    const std::string document = DocumentOf(arguments.drawing, url, std::cerr);
    GapDatabase database(url);
    HistoryFilter filter;
    filter.connector = arguments.connector;
    filter.since = arguments.since;
    const std::vector<Revision> history = database.History(document, filter);
    if (arguments.json) {
        // Made an array from the start, so that an empty history prints as [] and not as null.
        nlohmann::json revisions = nlohmann::json::array();
        for (const Revision& revision : history) {
            revisions.push_back(Json(revision));
        }
        out << revisions.dump() << '\n';
    } else {
        for (const Revision& revision : history) {
            out << Line(revision) << '\n';
        }
    }
    return kDone;
}

int RestoreVerb(const RestoreArguments& arguments, std::ostream& out, std::ostream& diagnostics) {
    const std::string url = arguments.database.value_or(DefaultDatabase());
    const std::string document = DocumentOf(arguments.drawing, url, std::cerr);
    GapDatabase database(url);
    if (arguments.user) {
        database.SetUser(*arguments.user);
    }
    auto recording = database.BeginRecording(document);
    const std::optional<host::Gaps> gaps =
        recording->GapsAt(arguments.connector, arguments.revision);
    // No value means that there is no such revision; a revision without gaps has a value, an empty
    // one, and is restored like the others.
    if (!gaps) {
        diagnostics << "morvane-host: connector " << arguments.connector << " has no revision "
                    << arguments.revision << " in " << database.Name() << '\n';
        return kRefused;
    }
    const RecordedConnector current = recording->Current(arguments.connector);
    // The caller's own guard: expecting revision 4 where the connector is at 6 ends in status 3,
    // with nothing written.
    if (arguments.expectRevision && current.revision != *arguments.expectRevision) {
        diagnostics << "morvane-host: connector " << arguments.connector
                    << " was recorded since revision " << *arguments.expectRevision
                    << " (it is at revision " << current.revision << "): not restored\n";
        return kConflict;
    }
    // The revision just read goes along with the write. No number in return is taken as another
    // writer having come first, and the verb leaves without Commit.
    const std::optional<std::int64_t> written =
        recording->Write({arguments.connector, *gaps}, current.revision);
    if (!written) {
        diagnostics << "morvane-host: connector " << arguments.connector
                    << " was recorded by someone else meanwhile: not restored\n";
        return kConflict;
    }
    recording->Commit();
    out << arguments.connector << ": revision " << arguments.revision << " restored as revision "
        << *written << ", " << GapCount(gaps->size()) << '\n';
    return kDone;
}

void WatchVerb(const WatchArguments& arguments, std::ostream& out, std::ostream& diagnostics) {
    const std::string url = arguments.database.value_or(DefaultDatabase());
    const std::string document = DocumentOf(arguments.drawing, url, diagnostics);
    GapDatabase database(url);
    ChangeWatcher watcher{DatabaseUrl(url), document};
    // What is there already is no news.
    std::int64_t seen = database.LatestChange(document);
    // Set while the database does not answer, so that an outage is told once when it begins and
    // once when it ends, not at each pass.
    bool away = false;
    for (;;) {
        try {
            watcher.Wait(kWatchPause);
            // LatestChange decides, whatever ended the wait, so news that the watcher missed still
            // comes out at a later pass.
            if (database.LatestChange(document) > seen) {
                HistoryFilter filter;
                filter.afterSequence = seen;
                for (const Revision& revision : database.History(document, filter)) {
                    // std::endl flushes, so a reader at the end of a pipe gets each revision as it
                    // is found.
                    out << (arguments.json ? Json(revision).dump() : Line(revision)) << std::endl;
                    // Moves on by what was printed and not by the LatestChange answer: a revision
                    // recorded between the two queries is neither lost nor repeated. The maximum
                    // makes this hold in whatever order History returns them.
                    seen = std::max(seen, revision.sequence);
                }
            }
            if (away) {
                diagnostics << "morvane-host: " << database.Name() << " is back" << std::endl;
                away = false;
            }
        } catch (const DatabaseError& error) {
            if (!away) {
                diagnostics << "morvane-host: " << error.what() << std::endl;
                away = true;
            }
            // A failing database may answer at once; without this pause the loop would spin.
            std::this_thread::sleep_for(kWatchPause);
        }
    }
}

}  // namespace morvane::host
