#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Host/drawing/Gap.h"
#include "Host/records/DatabaseUrl.h"
#include "Host/records/GapCrossings.h"

namespace soci {
class session;
}

namespace morvane::host {

class RecordingWrites;

// A connector as the database records it: its id and its gaps in store order.
struct ConnectorGaps {
    std::string connector;
    Gaps gaps;

    bool operator==(const ConnectorGaps&) const = default;
};

// A connector's record: its gaps, and its revision, counted up by every recording of
// it by anyone. Revision 0 is a connector that has no record.
struct RecordedConnector {
    std::int64_t revision = 0;
    Gaps gaps;

    bool operator==(const RecordedConnector&) const = default;
};

using DocumentRecords = std::map<std::string, RecordedConnector>;

// One recording of a connector as the history keeps it: who made it and when (neither
// is known of the records a database held before it kept its history), the gaps it
// replaced and the gaps it recorded. `sequence` numbers the changes of the whole drawing
// in the order they were committed.
struct Revision {
    std::string connector;
    std::int64_t revision = 0;
    std::int64_t sequence = 0;
    std::optional<std::string> author;
    // UTC, ISO 8601: 2027-01-03T20:15:04.250Z.
    std::optional<std::string> time;
    Gaps before;
    Gaps after;

    bool operator==(const Revision&) const = default;
};

// Which revisions of a drawing to list: of one connector or all, and only those after
// a change of the drawing or a time.
struct HistoryFilter {
    std::optional<std::string> connector;
    std::int64_t afterSequence = -1;
    // UTC, ISO 8601 as Revision::time; revisions of no known time are left out.
    std::optional<std::string> since;
};

// Why the database could not do what was asked (away, refused, failed). The message
// never holds a password of the database's URL.
class DatabaseError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The connectors' records of every drawing, identified by the drawing's path.
// A postgresql:// (or postgres://) URL selects PostgreSQL; anything else is the
// path of an SQLite file, created when missing. Every value goes to the database
// bound to a prepared statement. The connection is made when first needed and
// made again after a failure, so a database that was away is used once it is back.
class GapDatabase {
  public:
    // How long SQLite waits for another process's lock before it gives up.
    static constexpr std::chrono::milliseconds kBusyTimeout{5000};

    explicit GapDatabase(std::string url, std::chrono::milliseconds busyTimeout = kBusyTimeout);
    ~GapDatabase();
    GapDatabase(const GapDatabase&) = delete;
    GapDatabase& operator=(const GapDatabase&) = delete;

    // The URL with any password left out, fit for messages.
    const std::string& Name() const { return m_url.Name(); }
    bool IsPostgres() const { return m_url.IsPostgres(); }

    // Who the recordings made from now on are by; the login name unless set.
    void SetUser(std::string user) { m_user = std::move(user); }
    const std::string& User() const { return m_user; }

    // Every connector recorded for the document, with its revision and gaps. A gap whose
    // row does not hold four finite numbers is left out, and named in LeftOut.
    DocumentRecords Read(const std::string& document);
    // The same, gaps only.
    std::map<std::string, Gaps> Recorded(const std::string& document);
    // What the last Recorded left out, one message each.
    const std::vector<std::string>& LeftOut() const { return m_leftOut; }

    // Every gap recorded for the document beside the crossing it was recorded for, by
    // connector, in store order; a gap whose row does not hold four finite numbers is
    // left out, as Read leaves it out.
    std::map<std::string, CrossedGaps> Crossings(const std::string& document);

    // The document's revisions that pass the filter, in the order they were committed.
    std::vector<Revision> History(const std::string& document, const HistoryFilter& filter = {});
    // The number of the document's latest change, 0 before its first.
    std::int64_t LatestChange(const std::string& document);

    // The options a foreign file kept under `document` was last read with, as the text
    // its reader wrote; none when it was never read with any given.
    std::optional<std::string> ImportOptions(const std::string& document);
    // Keeps them, in place of those before.
    void KeepImportOptions(const std::string& document, const std::string& options);

    // Gives the records kept under `from` (connectors with their gaps and revisions, the
    // count of changes and the import options) to `to`, each connector, and each object a
    // gap was made for, under its new name in `renamed` (old to new) where it has one. Only
    // when `to` has no records of its own; otherwise nothing moves and `keptApart` is set.
    // With `from` and `to` the same, renames the connectors that are not recorded under
    // their new names already. One transaction: all of it or nothing.
    struct TakenOver {
        std::size_t connectors = 0;
        bool keptApart = false;
    };
    TakenOver TakeOver(const std::string& from, const std::string& to,
                       const std::map<std::string, std::string>& renamed);

    // One transaction: what is written shows only once it is committed, and
    // nothing of it when the recording is dropped or a step fails.
    class Recording {
      public:
        ~Recording();
        Recording(const Recording&) = delete;
        Recording& operator=(const Recording&) = delete;

        // Replaces the connector's record and gaps if its revision is still `base`,
        // answering the new revision. Answers nothing, and writes nothing, when
        // someone else has recorded the connector since: a conflict. `crossings` are
        // the gaps' crossings, one a gap, or none known when empty.
        std::optional<std::int64_t> Write(const ConnectorGaps& record, std::int64_t base,
                                          const GapCrossings& crossings = {});
        // Write of each record at the base and with the crossings in the same place of
        // `bases` and `crossings` (none known of any when it is empty), all in a few
        // statements: answers for each, in their order, what Write answers. Each connector
        // is given at most once.
        std::vector<std::optional<std::int64_t>> WriteAll(
            const std::vector<ConnectorGaps>& records, const std::vector<std::int64_t>& bases,
            const std::vector<GapCrossings>& crossings = {});
        // The connector's record as the database holds it now.
        RecordedConnector Current(const std::string& connector);
        // The gaps the connector held at that revision, or none when the history has no
        // such revision.
        std::optional<Gaps> GapsAt(const std::string& connector, std::int64_t revision);
        void Commit();

      private:
        friend class GapDatabase;
        Recording(GapDatabase& database, std::string document);
        soci::session& Open();
        [[noreturn]] void Fail(const std::string& what, const std::exception& error);

        GapDatabase& m_database;
        std::string m_document;
        bool m_open = true;
        // The drawing's count of changes so far, once this recording has made one.
        std::optional<long long> m_sequence;
    };

    std::unique_ptr<Recording> BeginRecording(const std::string& document);

  private:
    soci::session& Connected();
    // The statements a recording writes with, prepared once per connection.
    RecordingWrites& Prepared();
    std::unique_ptr<soci::session> Connect() const;
    void Begin(soci::session& session) const;
    void Disconnect();
    // A DatabaseError saying what failed and why, with no password in it.
    DatabaseError Failure(const std::string& what, const std::exception& error) const;

    DatabaseUrl m_url;
    std::chrono::milliseconds m_busyTimeout;
    std::string m_user;
    std::unique_ptr<soci::session> m_session;
    // Goes before the session it was prepared on.
    std::unique_ptr<RecordingWrites> m_writes;
    std::vector<std::string> m_leftOut;
};

}  // namespace morvane::host
