/*
 * Stores connectors' gaps, their revisions and a drawing's import options in an SQLite file or a
 * PostgreSQL database through SOCI. The methods share one session, which Connected opens when
 * first needed; a failed statement drops it, so that the next call connects afresh, and is raised
 * as a DatabaseError with the URL's secrets scrubbed. To write, BeginRecording opens a transaction
 * and hands out a Recording: WriteAll claims connectors, numbers the changes and replaces the
 * gaps, and Commit makes them last. A Recording destroyed before Commit rolls back, and it refers
 * to its database, which must outlive it.
 */
#include "Host/records/GapDatabase.h"

#include <soci/postgresql/soci-postgresql.h>
#include <soci/soci.h>
#include <soci/sqlite3/soci-sqlite3.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <thread>

#include "Host/records/DatabaseFiles.h"
#include "Host/records/DatabasePaths.h"
#include "Host/records/RecordingWrites.h"
#include "Host/records/RevisionGaps.h"
#include "Host/records/SchemaMigrations.h"

namespace morvane::host {

namespace {

// How long a locked SQLite open waits before it tries again.
constexpr std::chrono::milliseconds kRetryPause{25};

// SOCI's SQLite back end reads a string without '=' as the file's name.
std::string SqliteConnectString(const std::string& path) {
    if (path.find('=') == std::string::npos) {
        return path;
    }
    // With an '=' in it the path has to go in as a quoted value: a=b.db becomes db="a=b.db". A '"'
    // within would end that value early.
    if (path.find('"') != std::string::npos) {
        throw DatabaseError("an SQLite file name may not hold both '=' and '\"': " + path);
    }
    return "db=\"" + path + "\"";
}

bool Locked(const soci::sqlite3_soci_error& error) {
    // The low byte of an extended SQLite code is its primary code: SQLITE_BUSY_SNAPSHOT, 517,
    // gives 517 & 0xff = 5, which is SQLITE_BUSY.
    const int primary = error.result() & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// A coordinate as read back: SQLite keeps whatever was stored, and would answer a text as
// 0.0, so there anything but a number reads as NULL.
std::string NumberColumn(const DatabaseUrl& url, const char* column) {
    if (url.IsPostgres()) {
        return column;
    }
    const std::string name(column);
    // A CASE without ELSE yields NULL, which reaches CheckedGap as an indicator other than i_ok.
    return "CASE WHEN typeof(" + name + ") IN ('integer', 'real') THEN " + name + " END";
}

// The gap of a row read back, or none unless its four ends are all there and finite.
std::optional<Gap> CheckedGap(const std::array<double, 4>& ends,
                              const std::array<soci::indicator, 4>& given) {
    for (std::size_t k = 0; k < ends.size(); ++k) {
        // The indicator is looked at first, since the number beside a NULL means nothing. One bad
        // end is enough to reject the gap.
        if (given[k] != soci::i_ok || !std::isfinite(ends[k])) {
            return std::nullopt;
        }
    }
    return Gap{ends[0], ends[1], ends[2], ends[3]};
}

}  // namespace

// Nothing is opened here, so a URL that cannot be reached shows only at the first call that needs
// the session.
GapDatabase::GapDatabase(std::string url, std::chrono::milliseconds busyTimeout)
    : m_url(std::move(url)), m_busyTimeout(busyTimeout), m_user(LoginName()) {}

GapDatabase::~GapDatabase() = default;

// Builds the error and leaves the throwing to the caller. The whole message is scrubbed, not only
// the driver's part, because `what` may quote the URL's parts too.
DatabaseError GapDatabase::Failure(const std::string& what, const std::exception& error) const {
    // The drivers' messages run over several lines; a report is one.
    std::string why = error.what();
    // Trailing white space goes before the newlines are replaced, so that a last newline does not
    // turn into a space at the end: "a\nb\n" becomes "a b".
    while (!why.empty() && std::isspace(static_cast<unsigned char>(why.back()))) {
        why.pop_back();
    }
    std::replace(why.begin(), why.end(), '\n', ' ');
    return DatabaseError(m_url.Scrub(what + ": " + why));
}

// Answers a session that is set up completely or throws; Connected keeps it only then, so a
// half-prepared connection is closed as the exception unwinds.
std::unique_ptr<soci::session> GapDatabase::Connect() const {
    auto session = std::make_unique<soci::session>();
    if (m_url.IsPostgres()) {
        session->open(*soci::factory_postgresql(), m_url.Text());
        // The schema's "already exists" notices are no news.
        *session << "SET client_min_messages TO WARNING";
    } else {
        // A text that is not empty is the reason to refuse the URL. It is asked for before the
        // open, which may create a file.
        if (const std::string nothing = KeepsNothing(m_url); !nothing.empty()) {
            throw DatabaseError(nothing);
        }
        session->open(*soci::factory_sqlite3(), SqliteConnectString(m_url.Text()));
        // Set first: every later step may meet another process's lock.
        *session << "PRAGMA busy_timeout=" + std::to_string(m_busyTimeout.count());
        *session << "PRAGMA journal_mode=WAL";
        *session << "PRAGMA foreign_keys=ON";
    }
    // Done on each new connection before anyone else gets the session, so the queries below run
    // after the schema step.
    MigrateSchema(*session, m_url.IsPostgres(), Name());
    return session;
}

// Answers the kept session without testing it: a connection that died meanwhile shows at the next
// statement, whose failure then drops it. Only locks are tried again here; other errors are raised
// at once.
soci::session& GapDatabase::Connected() {
    if (m_session) {
        return *m_session;
    }
    // The deadline decides whether another attempt may start. It does not cut an attempt short,
    // and a statement inside one may itself wait for the busy timeout, so the whole can take
    // longer than m_busyTimeout.
    const auto deadline = std::chrono::steady_clock::now() + m_busyTimeout;
    for (;;) {
        try {
            m_session = Connect();
            return *m_session;
        } catch (const DatabaseError& error) {
            // This message is complete already, so it is only scrubbed; Failure would put a second
            // opening before it.
            throw DatabaseError(m_url.Scrub(error.what()));
        } catch (const soci::sqlite3_soci_error& error) {
            // Some locks are met without the busy timeout's wait (a journal mode being
            // changed, a database being recovered): those are waited out here.
            if (!Locked(error) || std::chrono::steady_clock::now() >= deadline) {
                throw Failure("cannot open the gap database " + Name(), error);
            }
            std::this_thread::sleep_for(kRetryPause);
        } catch (const std::exception& error) {
            throw Failure("cannot open the gap database " + Name(), error);
        }
    }
}

// Recording ends both kinds of transaction through the session's commit() or rollback(), including
// the SQLite one begun here by its own statement.
void GapDatabase::Begin(soci::session& session) const {
    if (m_url.IsPostgres()) {
        session.begin();
    } else {
        // The write lock is taken at once, so that the transaction never has to
        // upgrade a read to a write, which SQLite refuses without waiting.
        session << "BEGIN IMMEDIATE";
    }
}

// Needs an open session, as it does not connect by itself. The prepared writes are tied to that
// session and are kept for later recordings until Disconnect.
RecordingWrites& GapDatabase::Prepared() {
    if (!m_writes) {
        m_writes = m_url.IsPostgres() ? PostgresRecordingWrites(*m_session)
                                      : SqliteRecordingWrites(*m_session);
    }
    return *m_writes;
}

void GapDatabase::Disconnect() {
    // The writes were made on the session, so they have to go before it.
    m_writes.reset();
    m_session.reset();
}

// Fills the answer in two passes, first the revisions and then the gaps, which are joined to them
// by the connector's id.
DocumentRecords GapDatabase::Read(const std::string& document) {
    soci::session& sql = Connected();
    DocumentRecords recorded;
    try {
        std::string connector;
        long long revision = 0;
        soci::statement connectors =
            (sql.prepare << "SELECT connector, revision FROM connectors WHERE document = :document",
             soci::use(document), soci::into(connector), soci::into(revision));
        connectors.execute();
        while (connectors.fetch()) {
            // Makes an entry even for a connector with no gaps, so that one recorded with none can
            // be told from one never recorded.
            recorded[connector].revision = revision;
        }
        int position = 0;
        std::array<double, 4> ends{};
        std::array<soci::indicator, 4> given{};
        const auto number = [&](const char* column) { return NumberColumn(m_url, column); };
        soci::statement gaps =
            (sql.prepare << "SELECT connector, position, " + number("x1") + ", " + number("y1") +
                                ", " + number("x2") + ", " + number("y2") +
                                " FROM gaps WHERE document = :document"
                                " ORDER BY connector, position",
             soci::use(document), soci::into(connector), soci::into(position),
             soci::into(ends[0], given[0]), soci::into(ends[1], given[1]),
             soci::into(ends[2], given[2]), soci::into(ends[3], given[3]));
        gaps.execute();
        // The list tells of the latest reading only.
        m_leftOut.clear();
        while (gaps.fetch()) {
            // A bad row is left out and the others close up: if position 1 of 0, 1 and 2 is bad,
            // the answer holds the gaps of 0 and 2 at indices 0 and 1.
            if (const std::optional<Gap> gap = CheckedGap(ends, given)) {
                recorded[connector].gaps.push_back(*gap);
            } else {
                m_leftOut.push_back("connector " + connector + ": gap " + std::to_string(position) +
                                    " is not four finite numbers");
            }
        }
    } catch (const std::exception& error) {
        Disconnect();
        throw Failure("cannot read the records of " + document + " from " + Name(), error);
    }
    return recorded;
}

// Goes through Read, so it replaces the list of left-out gaps as well. Connectors without gaps
// stay in the answer with an empty list.
std::map<std::string, Gaps> GapDatabase::Recorded(const std::string& document) {
    std::map<std::string, Gaps> gaps;
    for (auto& [connector, record] : Read(document)) {
        gaps.emplace(connector, std::move(record.gaps));
    }
    return gaps;
}

// Reads the gaps table alone, so a connector without a readable gap has no entry here, though Read
// may have one for it. Gaps left out here are not noted in m_leftOut.
std::map<std::string, CrossedGaps> GapDatabase::Crossings(const std::string& document) {
    soci::session& sql = Connected();
    std::map<std::string, CrossedGaps> crossed;
    try {
        std::string connector;
        std::array<double, 4> ends{};
        std::array<soci::indicator, 4> given{};
        std::string other;
        double along = 0.0;
        soci::indicator otherGiven = soci::i_null;
        soci::indicator alongGiven = soci::i_null;
        const auto number = [&](const char* column) { return NumberColumn(m_url, column); };
        soci::statement rows =
            (sql.prepare << "SELECT connector, " + number("x1") + ", " + number("y1") + ", " +
                                number("x2") + ", " + number("y2") + ", crossed, " +
                                number("crossed_along") +
                                " FROM gaps WHERE document = :document"
                                " ORDER BY connector, position",
             soci::use(document), soci::into(connector), soci::into(ends[0], given[0]),
             soci::into(ends[1], given[1]), soci::into(ends[2], given[2]),
             soci::into(ends[3], given[3]), soci::into(other, otherGiven),
             soci::into(along, alongGiven));
        rows.execute();
        while (rows.fetch()) {
            if (const std::optional<Gap> gap = CheckedGap(ends, given)) {
                // The object and the place count only together. With either one missing the gap is
                // still answered, but without a crossing.
                const bool known =
                    otherGiven == soci::i_ok && alongGiven == soci::i_ok && std::isfinite(along);
                crossed[connector].push_back(
                    {*gap, known ? std::optional(GapCrossing{other, along}) : std::nullopt});
            }
        }
    } catch (const std::exception& error) {
        Disconnect();
        throw Failure("cannot read the crossings of " + document + " from " + Name(), error);
    }
    return crossed;
}

// Works out what each revision replaced while walking the rows connector by connector, then
// filters, then sorts by change. Filtering any earlier would take away the rows that `before` is
// made from.
std::vector<Revision> GapDatabase::History(const std::string& document,
                                           const HistoryFilter& filter) {
    soci::session& sql = Connected();
    std::vector<Revision> revisions;
    try {
        // Every revision of the connectors asked for, in order per connector, so that each
        // finds the gaps it replaced in the one before it.
        Revision row;
        std::string text;
        long long revision = 0;
        long long sequence = 0;
        std::string author;
        std::string time;
        soci::indicator authorGiven = soci::i_null;
        soci::indicator timeGiven = soci::i_null;
        const std::string connector = filter.connector.value_or("");
        // With no connector asked for, :all is 1 and the comparison of connectors has no effect;
        // otherwise it is 0 and the comparison decides. One statement thus serves both cases.
        const int all = filter.connector ? 0 : 1;
        soci::statement rows =
            (sql.prepare << "SELECT connector, revision, sequence, author, recorded_at, gaps"
                            " FROM revisions WHERE document = :document"
                            " AND (:all = 1 OR connector = :connector)"
                            " ORDER BY connector, revision",
             soci::use(document), soci::use(all), soci::use(connector), soci::into(row.connector),
             soci::into(revision), soci::into(sequence), soci::into(author, authorGiven),
             soci::into(time, timeGiven), soci::into(text));
        rows.execute();
        std::string previousConnector;
        long long previousRevision = 0;
        Gaps previous;
        while (rows.fetch()) {
            row.revision = revision;
            row.sequence = sequence;
            row.author = authorGiven == soci::i_ok ? std::optional(author) : std::nullopt;
            row.time = timeGiven == soci::i_ok ? std::optional(time) : std::nullopt;
            row.after = RevisionGapsFromText(text);
            // Only the revision directly before counts. For revisions 1, 2 and 4 of a connector, 2
            // gets the gaps of 1 as `before`, while 1 and 4 get none.
            const bool follows =
                row.connector == previousConnector && revision == previousRevision + 1;
            row.before = follows ? previous : Gaps{};
            previousConnector = row.connector;
            previousRevision = revision;
            previous = row.after;
            // afterSequence is exclusive and `since` inclusive. Times are compared as text, so
            // both must be written in the same sortable form; a revision without a time drops out
            // once `since` is given.
            if (row.sequence > filter.afterSequence &&
                (!filter.since || (row.time && *row.time >= *filter.since))) {
                revisions.push_back(row);
            }
        }
    } catch (const std::exception& error) {
        Disconnect();
        throw Failure("cannot read the history of " + document + " from " + Name(), error);
    }
    // The rows came by connector, the answer goes by change. A stable sort keeps the order of the
    // query where sequences are equal.
    std::stable_sort(revisions.begin(), revisions.end(),
                     [](const Revision& a, const Revision& b) { return a.sequence < b.sequence; });
    return revisions;
}

std::int64_t GapDatabase::LatestChange(const std::string& document) {
    soci::session& sql = Connected();
    try {
        long long sequence = 0;
        soci::indicator found = soci::i_null;
        sql << "SELECT sequence FROM drawing_changes WHERE document = :document",
            soci::use(document), soci::into(sequence, found);
        // No row and a NULL both answer 0.
        return sql.got_data() && found == soci::i_ok ? sequence : 0;
    } catch (const std::exception& error) {
        Disconnect();
        throw Failure("cannot read the changes of " + document + " from " + Name(), error);
    }
}

std::optional<std::string> GapDatabase::ImportOptions(const std::string& document) {
    soci::session& sql = Connected();
    try {
        std::string options;
        soci::indicator found = soci::i_null;
        sql << "SELECT options FROM import_options WHERE document = :document", soci::use(document),
            soci::into(options, found);
        // Text that was stored is answered as it is, and nothing when there is no row or a NULL,
        // so the caller can tell the two apart.
        return sql.got_data() && found == soci::i_ok ? std::optional<std::string>(options)
                                                     : std::nullopt;
    } catch (const std::exception& error) {
        Disconnect();
        throw Failure("cannot read how " + document + " is read from " + Name(), error);
    }
}

void GapDatabase::KeepImportOptions(const std::string& document, const std::string& options) {
    soci::session& sql = Connected();
    try {
        // Deleting and inserting in one transaction replaces the options in either database, and a
        // failure between the two keeps the old ones. The transaction lives inside the try block,
        // so it rolls back before the handler drops the session it uses.
        soci::transaction transaction(sql);
        sql << "DELETE FROM import_options WHERE document = :document", soci::use(document);
        sql << "INSERT INTO import_options (document, options) VALUES (:document, :options)",
            soci::use(document), soci::use(options);
        transaction.commit();
    } catch (const std::exception& error) {
        Disconnect();
        throw Failure("cannot keep how " + document + " is read in " + Name(), error);
    }
}

namespace {

long long CountOf(soci::session& sql, const char* table, const std::string& document) {
    long long count = 0;
    // A table's name cannot be bound as a value, so it goes into the statement's text; the callers
    // here pass literals.
    sql << "SELECT COUNT(*) FROM " << table << " WHERE document = :document", soci::use(document),
        soci::into(count);
    return count;
}

}  // namespace

// Moves the records of `from` to `to` and gives the connectors, and the objects their gaps cross,
// their new names. With `from` equal to `to` it only renames within the document. All of it
// happens in one transaction, so a failure leaves the records as they were.
GapDatabase::TakenOver GapDatabase::TakeOver(const std::string& from, const std::string& to,
                                             const std::map<std::string, std::string>& renamed) {
    soci::session& sql = Connected();
    TakenOver taken;
    try {
        soci::transaction transaction(sql);
        // Read to the end before anything is written, because the loop below changes the table
        // these rows come from. The inner block closes the statement first.
        std::vector<std::pair<std::string, long long>> connectors;
        {
            std::string connector;
            long long revision = 0;
            soci::statement rows = (sql.prepare << "SELECT connector, revision FROM connectors"
                                                   " WHERE document = :document",
                                    soci::use(from), soci::into(connector), soci::into(revision));
            rows.execute();
            while (rows.fetch()) {
                connectors.emplace_back(connector, revision);
            }
        }
        const bool moving = from != to;
        // Two sets of records are never merged: if `to` has connectors or changes of its own,
        // nothing moves. Returning here leaves the transaction uncommitted, and its destructor
        // rolls it back.
        if (moving && !connectors.empty() &&
            CountOf(sql, "connectors", to) + CountOf(sql, "drawing_changes", to) > 0) {
            taken.keptApart = true;
            return taken;
        }
        for (const auto& [connector, revision] : connectors) {
            const auto name = renamed.find(connector);
            const std::string& now = name != renamed.end() ? name->second : connector;
            if (!moving) {
                long long there = 0;
                sql << "SELECT COUNT(*) FROM connectors WHERE document = :document"
                       " AND connector = :connector",
                    soci::use(to), soci::use(now), soci::into(there);
                // Within one document, a connector that keeps its name needs no work, and one
                // whose new name has a record already stays under its old name rather than collide
                // with it.
                if (now == connector || there > 0) {
                    continue;
                }
            }
            // The new connectors row comes first and the old one goes last, so the gaps and
            // revisions have a row to belong to at every step. The revision number goes along, and
            // the history continues from it.
            sql << "INSERT INTO connectors (document, connector, revision)"
                   " VALUES (:document, :connector, :revision)",
                soci::use(to), soci::use(now), soci::use(revision);
            sql << "UPDATE gaps SET document = :to, connector = :now"
                   " WHERE document = :from AND connector = :connector",
                soci::use(to), soci::use(now), soci::use(from), soci::use(connector);
            sql << "UPDATE revisions SET document = :to, connector = :now"
                   " WHERE document = :from AND connector = :connector",
                soci::use(to), soci::use(now), soci::use(from), soci::use(connector);
            sql << "DELETE FROM connectors WHERE document = :from AND connector = :connector",
                soci::use(from), soci::use(connector);
            ++taken.connectors;
        }
        if (moving) {
            // The last change number moves too, so that the numbering of the moved revisions goes
            // on where it stood.
            sql << "UPDATE drawing_changes SET document = :to WHERE document = :from",
                soci::use(to), soci::use(from);
            // Options that `to` has already win; those of `from` then stay where they are.
            if (CountOf(sql, "import_options", to) == 0) {
                sql << "UPDATE import_options SET document = :to WHERE document = :from",
                    soci::use(to), soci::use(from);
            }
        }
        // A gap also names the object it crosses, so the renaming is applied to that column as
        // well. This covers all gaps now under `to`, even those whose own connector kept its name.
        std::vector<std::string> crossed;
        {
            std::string object;
            soci::statement rows =
                (sql.prepare << "SELECT DISTINCT crossed FROM gaps WHERE document = :document"
                                " AND crossed IS NOT NULL",
                 soci::use(to), soci::into(object));
            rows.execute();
            while (rows.fetch()) {
                crossed.push_back(object);
            }
        }
        for (const std::string& object : crossed) {
            if (const auto name = renamed.find(object); name != renamed.end()) {
                sql << "UPDATE gaps SET crossed = :now WHERE document = :document"
                       " AND crossed = :object",
                    soci::use(name->second), soci::use(to), soci::use(object);
            }
        }
        transaction.commit();
    } catch (const std::exception& error) {
        Disconnect();
        throw Failure("cannot take the records of " + from + " over for " + to + " in " + Name(),
                      error);
    }
    return taken;
}

std::unique_ptr<GapDatabase::Recording> GapDatabase::BeginRecording(const std::string& document) {
    // A connection kept from before may have been closed by the server meanwhile:
    // that earns one fresh attempt.
    const bool kept = m_session != nullptr;
    try {
        Begin(Connected());
    } catch (const DatabaseError&) {
        // Raised by Connected after its own attempts at opening, so trying again here would gain
        // nothing.
        throw;
    } catch (const std::exception& error) {
        Disconnect();
        // A connection made just now was not stale, so its failure is reported and not tried
        // again.
        if (!kept) {
            throw Failure("cannot start recording in " + Name(), error);
        }
        try {
            Begin(Connected());
        } catch (const DatabaseError&) {
            throw;
        } catch (const std::exception& again) {
            Disconnect();
            throw Failure("cannot start recording in " + Name(), again);
        }
    }
    // The transaction is open by now, and the Recording takes charge of ending it.
    return std::unique_ptr<Recording>(new Recording(*this, document));
}

GapDatabase::Recording::Recording(GapDatabase& database, std::string document)
    : m_database(database), m_document(std::move(document)) {}

// Acts only when neither Commit nor Fail has ended the recording. No exception may leave a
// destructor, hence the catch.
GapDatabase::Recording::~Recording() {
    if (m_open && m_database.m_session) {
        try {
            m_database.m_session->rollback();
        } catch (const std::exception&) {
            // A connection that cannot roll back has lost the transaction anyway.
            m_database.Disconnect();
        }
    }
}

// The gate each step of a recording goes through. It raises after Commit or Fail and whenever the
// database has no session, so no statement runs outside the transaction by way of a finished
// recording.
soci::session& GapDatabase::Recording::Open() {
    if (!m_open || !m_database.m_session) {
        throw DatabaseError("the recording in " + m_database.Name() + " is over");
    }
    return *m_database.m_session;
}

// Ends the recording for good and always throws, which is why callers with a result have no return
// after it.
void GapDatabase::Recording::Fail(const std::string& what, const std::exception& error) {
    // Cleared first, so that the destructor does not roll back a second time.
    m_open = false;
    if (m_database.m_session) {
        try {
            m_database.m_session->rollback();
        } catch (const std::exception&) {
            // The connection is gone, and the transaction with it.
        }
    }
    // A failure may have broken the connection; the next recording makes a new one.
    m_database.Disconnect();
    throw m_database.Failure(what + " in " + m_database.Name(), error);
}

std::optional<std::int64_t> GapDatabase::Recording::Write(const ConnectorGaps& record,
                                                          std::int64_t base,
                                                          const GapCrossings& crossings) {
    // A batch of one: the answer is its new revision, or nothing when the connector was not
    // claimed.
    return WriteAll({record}, {base}, {crossings}).front();
}

// Answers one entry a record, in the same order: the new revision, or nothing where the claim was
// refused. A refusal leaves the transaction open, and the caller decides what follows; an error
// ends the whole recording through Fail.
std::vector<std::optional<std::int64_t>> GapDatabase::Recording::WriteAll(
    const std::vector<ConnectorGaps>& records, const std::vector<std::int64_t>& bases,
    const std::vector<GapCrossings>& crossings) {
    Open();
    std::vector<std::optional<std::int64_t>> revisions(records.size());
    try {
        RecordingWrites& writes = m_database.Prepared();
        std::vector<ConnectorWrite> asked;
        asked.reserve(records.size());
        for (std::size_t at = 0; at < records.size(); ++at) {
            // The lists run in parallel, and at() raises when `bases`, or `crossings` if not
            // empty, is too short; the handler below turns that into a failed recording. The
            // entries point into the arguments, which therefore must stay unchanged until Replace
            // is done.
            asked.push_back(
                {&records[at], bases.at(at), crossings.empty() ? nullptr : &crossings.at(at)});
        }
        const std::vector<bool> claimed = writes.Claim(m_document, asked);
        std::vector<ConnectorWrite> taken;
        taken.reserve(records.size());
        for (std::size_t at = 0; at < records.size(); ++at) {
            if (!claimed[at]) {
                continue;
            }
            // The change number is claimed once a recording, and only when there is something to
            // write. Later calls count on from it.
            if (!m_sequence) {
                m_sequence = writes.ClaimChanges(m_document);
            }
            // If the claim answers 7 and the second of three connectors is refused, the first gets
            // 8 and the third 9. The 9 left in m_sequence is what Commit stores.
            asked[at].sequence = ++*m_sequence;
            taken.push_back(asked[at]);
            // A record based on revision 4 becomes revision 5. Refused ones keep the empty entry
            // they began with.
            revisions[at] = asked[at].base + 1;
        }
        writes.Replace(m_document, taken, m_database.m_user);
    } catch (const std::exception& error) {
        Fail(records.size() == 1
                 ? "cannot record connector " + records.front().connector + " of " + m_document
                 : "cannot record " + std::to_string(records.size()) + " connectors of " +
                       m_document,
             error);
    }
    return revisions;
}

// Reads on the recording's own session, so it sees what this transaction has written already.
RecordedConnector GapDatabase::Recording::Current(const std::string& connector) {
    soci::session& sql = Open();
    RecordedConnector current;
    try {
        long long revision = 0;
        soci::indicator found = soci::i_null;
        sql << "SELECT revision FROM connectors WHERE document = :document"
               " AND connector = :connector",
            soci::use(m_document), soci::use(connector), soci::into(revision, found);
        if (!sql.got_data() || found != soci::i_ok) {
            // A connector with no row is answered as a default record without gaps, which is no
            // error.
            return current;
        }
        current.revision = revision;
        Gap gap;
        // Each fetch overwrites the same `gap`, so it is copied into the list before the next one.
        soci::statement gaps =
            (sql.prepare << "SELECT x1, y1, x2, y2 FROM gaps WHERE document = :document"
                            " AND connector = :connector ORDER BY position",
             soci::use(m_document), soci::use(connector), soci::into(gap.x1), soci::into(gap.y1),
             soci::into(gap.x2), soci::into(gap.y2));
        gaps.execute();
        while (gaps.fetch()) {
            current.gaps.push_back(gap);
        }
    } catch (const std::exception& error) {
        Fail("cannot read the record of connector " + connector + " of " + m_document, error);
    }
    return current;
}

// Takes the gaps from the text kept with the revision, not from the gaps table, so it can answer
// for a revision that was replaced since. Nothing is answered when that revision is not there.
std::optional<Gaps> GapDatabase::Recording::GapsAt(const std::string& connector,
                                                   std::int64_t revision) {
    soci::session& sql = Open();
    try {
        std::string text;
        soci::indicator found = soci::i_null;
        // A long long like the other revisions bound here, whatever type std::int64_t is on the
        // platform.
        const long long wanted = revision;
        sql << "SELECT gaps FROM revisions WHERE document = :document AND connector = :connector"
               " AND revision = :revision",
            soci::use(m_document), soci::use(connector), soci::use(wanted), soci::into(text, found);
        if (!sql.got_data() || found != soci::i_ok) {
            return std::nullopt;
        }
        return RevisionGapsFromText(text);
    } catch (const std::exception& error) {
        Fail("cannot read revision " + std::to_string(revision) + " of connector " + connector +
                 " of " + m_document,
             error);
    }
}

void GapDatabase::Recording::Commit() {
    soci::session& sql = Open();
    try {
        // Stored within the same transaction, so the last change number and the revisions that
        // carry it appear together or not at all. A recording that wrote nothing leaves the number
        // alone.
        if (m_sequence) {
            m_database.Prepared().StoreChanges(m_document, *m_sequence);
        }
        sql.commit();
        // Only after the commit has succeeded; if it throws, Fail ends the recording instead.
        m_open = false;
    } catch (const std::exception& error) {
        Fail("cannot commit the records of " + m_document, error);
    }
}

}  // namespace morvane::host
