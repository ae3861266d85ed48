#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "Host/Gap.h"

namespace soci {
class session;
}

namespace morvane::host {

// A connector as the database records it: its id and its gaps in store order.
struct ConnectorGaps {
    std::string connector;
    Gaps gaps;

    bool operator==(const ConnectorGaps&) const = default;
};

// Why the database could not do what was asked (away, refused, failed).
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
    explicit GapDatabase(std::string url);
    ~GapDatabase();
    GapDatabase(const GapDatabase&) = delete;
    GapDatabase& operator=(const GapDatabase&) = delete;

    // The URL with any password left out, fit for messages.
    const std::string& Name() const { return m_name; }

    // Every connector recorded for the document, with its gaps.
    std::map<std::string, Gaps> Recorded(const std::string& document);

    // One transaction: what is written shows only once it is committed, and
    // nothing of it when the recording is dropped or a step fails.
    class Recording {
      public:
        ~Recording();
        Recording(const Recording&) = delete;
        Recording& operator=(const Recording&) = delete;

        // Replaces the connector's record and gaps.
        void Write(const ConnectorGaps& record);
        void Commit();

      private:
        friend class GapDatabase;
        Recording(GapDatabase& database, std::string document);
        void Fail(const std::string& what, const std::exception& error);

        GapDatabase& m_database;
        std::string m_document;
        bool m_open = true;
    };

    std::unique_ptr<Recording> BeginRecording(const std::string& document);

  private:
    // The statements a recording writes with, prepared once per connection.
    struct Writes;

    soci::session& Connected();
    Writes& Prepared();
    void Disconnect();

    std::string m_url;
    std::string m_name;
    std::unique_ptr<soci::session> m_session;
    // Goes before the session it was prepared on.
    std::unique_ptr<Writes> m_writes;
};

}  // namespace morvane::host
