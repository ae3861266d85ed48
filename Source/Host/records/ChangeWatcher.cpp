/*
 * Waits for signs that a gap database was changed from elsewhere, with one source for PostgreSQL
 * and one for SQLite behind the same Wait. Either source opens its connection at the first Wait
 * and answers true at once, so that the caller reads the present state. On an error it closes the
 * connection and raises DatabaseError; the next Wait then connects afresh and answers true again,
 * which covers whatever was missed in between.
 */
#include "Host/records/ChangeWatcher.h"

#include <libpq-fe.h>
#include <poll.h>
#include <sqlite3.h>

#include <nlohmann/json.hpp>
#include <thread>

#include "Host/records/GapDatabase.h"

namespace morvane::host {

namespace {

// How often SQLite's data version is asked.
constexpr std::chrono::milliseconds kPollPause{250};

}  // namespace

// The sources are owned and deleted through this base, hence the virtual destructor.
class ChangeWatcher::Source {
  public:
    virtual ~Source() = default;
    virtual bool Wait(std::chrono::milliseconds timeout) = 0;
};

namespace {

// A second connection of its own that listens, as the recording connection is busy
// with transactions; libpq's because the access library has no notices.
class Listener final : public ChangeWatcher::Source {
  public:
    Listener(DatabaseUrl url, std::string document)
        : m_url(std::move(url)), m_document(std::move(document)) {}
    ~Listener() override { Close(); }

    bool Wait(std::chrono::milliseconds timeout) override {
        if (m_connection == nullptr) {
            // LISTEN takes effect before the answer is given, so a change made while the caller is
            // reading still arrives as a notice for the next Wait.
            Connect();
            // Whatever was recorded while nobody listened is news.
            return true;
        }
        // Notices come in over libpq's socket, so waiting for it to become readable costs no
        // queries.
        pollfd socket{PQsocket(m_connection), POLLIN, 0};
        const int ready = poll(&socket, 1, static_cast<int>(timeout.count()));
        if (ready < 0 || PQconsumeInput(m_connection) == 0 ||
            PQstatus(m_connection) != CONNECTION_OK) {
            const std::string why = PQerrorMessage(m_connection);
            Close();
            throw DatabaseError(m_url.Scrub("lost the connection to " + m_url.Name() + ": " + why));
        }
        bool ours = false;
        // The queue is emptied even after a match, so several notices waiting together give one
        // true. A notice about another drawing ends the wait too, with false and possibly well
        // before the timeout.
        while (PGnotify* notice = PQnotifies(m_connection)) {
            // With exceptions off, text that is not JSON gives a discarded value, which is no
            // object and so counts as not ours.
            const auto told = nlohmann::json::parse(notice->extra, nullptr, false);
            ours = ours || (told.is_object() && told.value("drawing", "") == m_document);
            PQfreemem(notice);
        }
        return ours;
    }

  private:
    void Connect() {
        m_connection = PQconnectdb(m_url.Text().c_str());
        if (PQstatus(m_connection) != CONNECTION_OK) {
            // The message belongs to the connection, so it is copied before Close frees it. A
            // failed PQconnectdb still returns an object that must be finished.
            const std::string why = PQerrorMessage(m_connection);
            Close();
            throw DatabaseError(m_url.Scrub("cannot listen to " + m_url.Name() + ": " + why));
        }
        PGresult* result = PQexec(m_connection, "LISTEN morvane_gaps");
        const bool listening = PQresultStatus(result) == PGRES_COMMAND_OK;
        PQclear(result);
        if (!listening) {
            const std::string why = PQerrorMessage(m_connection);
            Close();
            throw DatabaseError(m_url.Scrub("cannot listen to " + m_url.Name() + ": " + why));
        }
    }

    void Close() {
        if (m_connection != nullptr) {
            PQfinish(m_connection);
            m_connection = nullptr;
        }
    }

    DatabaseUrl m_url;
    std::string m_document;
    PGconn* m_connection = nullptr;
};

// SQLite's data version changes whenever another connection commits to the file.
class DataVersion final : public ChangeWatcher::Source {
  public:
    explicit DataVersion(DatabaseUrl url) : m_url(std::move(url)) {}
    ~DataVersion() override { Close(); }

    bool Wait(std::chrono::milliseconds timeout) override {
        if (m_database == nullptr) {
            Open();
            // Data versions can only be compared within one connection, so a new connection starts
            // from its own value and the old one is forgotten.
            m_version = Version();
            return true;
        }
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        // The version is asked before the deadline is looked at, so even a zero timeout gets one
        // check. A timeout of 600 ms checks at about 0, 250, 500 and 600 ms.
        for (;;) {
            const long long now = Version();
            if (now != m_version) {
                m_version = now;
                return true;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
                kPollPause, deadline - std::chrono::steady_clock::now()));
        }
    }

  private:
    void Open() {
        if (sqlite3_open_v2(m_url.Text().c_str(), &m_database,
                            SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
            const std::string why = sqlite3_errmsg(m_database);
            Close();
            throw DatabaseError("cannot watch " + m_url.Name() + ": " + why);
        }
    }

    long long Version() {
        sqlite3_stmt* statement = nullptr;
        // Stays -1 when the query fails or gives no row, which is reported below.
        long long version = -1;
        if (sqlite3_prepare_v2(m_database, "PRAGMA data_version", -1, &statement, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            version = sqlite3_column_int64(statement, 0);
        }
        sqlite3_finalize(statement);
        if (version < 0) {
            const std::string why = sqlite3_errmsg(m_database);
            Close();
            throw DatabaseError("cannot watch " + m_url.Name() + ": " + why);
        }
        return version;
    }

    void Close() {
        if (m_database != nullptr) {
            sqlite3_close(m_database);
            m_database = nullptr;
        }
    }

    DatabaseUrl m_url;
    sqlite3* m_database = nullptr;
    long long m_version = 0;
};

}  // namespace

ChangeWatcher::ChangeWatcher(DatabaseUrl url, std::string document) {
    if (url.IsPostgres()) {
        m_source = std::make_unique<Listener>(std::move(url), std::move(document));
    } else {
        // The document is not passed on: any commit to the SQLite file counts, whichever drawing
        // it was for.
        m_source = std::make_unique<DataVersion>(std::move(url));
    }
}

// Defined here because deleting the source needs the complete Source type, which the header only
// declares.
ChangeWatcher::~ChangeWatcher() = default;

bool ChangeWatcher::Wait(std::chrono::milliseconds timeout) {
    return m_source->Wait(timeout);
}

}  // namespace morvane::host
