/*
 * Stores each document's connectors and their gaps in PostgreSQL or SQLite through one SOCI
 * session that is opened on first need. Reading and recording both go through Connected(), which
 * also creates the tables. A recording is a transaction on that same session: BeginRecording
 * starts it, Write fills it, and it takes effect with Commit, while dropping it earlier rolls it
 * back. When a query or a transaction step fails, the session is closed together with its prepared
 * statements, so the next call connects anew. A Recording refers to its GapDatabase, which must
 * outlive it.
 */
#include "Host/GapDatabase.h"

#include <soci/postgresql/soci-postgresql.h>
#include <soci/soci.h>
#include <soci/sqlite3/soci-sqlite3.h>

#include <regex>

namespace morvane::host {

namespace {

bool IsPostgresUrl(const std::string& url) {
    return url.starts_with("postgresql://") || url.starts_with("postgres://");
}

// The text user:word@host becomes user:***@host; a string without this shape, such as a file path,
// comes back unchanged.
std::string WithoutPassword(const std::string& url) {
    static const std::regex password(R"(^(postgres(?:ql)?://[^:/@]*):[^@]*@)");
    return std::regex_replace(url, password, "$1:***@");
}

// SOCI's SQLite back end reads a string without '=' as the file's name.
std::string SqliteConnectString(const std::string& path) {
    // A name with '=' would be read as key=value options, so it is passed as one quoted option:
    // a=b.sqlite becomes db="a=b.sqlite".
    if (path.find('=') == std::string::npos) {
        return path;
    }
    // A quote inside the name would end the quoted value early.
    if (path.find('"') != std::string::npos) {
        throw DatabaseError("an SQLite file name may not hold both '=' and '\"': " + path);
    }
    return "db=\"" + path + "\"";
}

// Run on every new connection, hence IF NOT EXISTS. The gaps table refers to connectors, so
// connectors has to be created first.
const char* const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS connectors ("
    " document TEXT NOT NULL, connector TEXT NOT NULL, revision INTEGER NOT NULL,"
    " PRIMARY KEY (document, connector))",
    "CREATE TABLE IF NOT EXISTS gaps ("
    " document TEXT NOT NULL, connector TEXT NOT NULL, position INTEGER NOT NULL,"
    " x1 DOUBLE PRECISION NOT NULL, y1 DOUBLE PRECISION NOT NULL,"
    " x2 DOUBLE PRECISION NOT NULL, y2 DOUBLE PRECISION NOT NULL,"
    " PRIMARY KEY (document, connector, position),"
    " FOREIGN KEY (document, connector) REFERENCES connectors (document, connector)"
    " ON DELETE CASCADE)",
};

}  // namespace

// Each statement is bound to the values here, which a write sets before running it.
struct GapDatabase::Writes {
    // The statements keep references to the fields, so a Writes must stay at one address while
    // they exist. The first record of a connector gets revision 1 and each later one adds 1, so a
    // third write leaves 3.
    explicit Writes(soci::session& sql)
        : record((sql.prepare << "INSERT INTO connectors (document, connector, revision)"
                                 " VALUES (:document, :connector, 1)"
                                 " ON CONFLICT (document, connector) DO UPDATE"
                                 " SET revision = connectors.revision + 1",
                  soci::use(document), soci::use(connector))),
          clear((sql.prepare << "DELETE FROM gaps WHERE document = :document"
                                " AND connector = :connector",
                 soci::use(document), soci::use(connector))),
          insert((sql.prepare << "INSERT INTO gaps (document, connector, position, x1, y1, x2, y2)"
                                 " VALUES (:document, :connector, :position, :x1, :y1, :x2, :y2)",
                  soci::use(document), soci::use(connector), soci::use(position), soci::use(gap.x1),
                  soci::use(gap.y1), soci::use(gap.x2), soci::use(gap.y2))) {}

    // Declared before the statements, so that the values exist when they are bound and outlive the
    // statements.
    std::string document;
    std::string connector;
    int position = 0;
    Gap gap;
    soci::statement record;
    soci::statement clear;
    soci::statement insert;
};

GapDatabase::GapDatabase(std::string url) : m_url(std::move(url)), m_name(WithoutPassword(m_url)) {}

GapDatabase::~GapDatabase() = default;

soci::session& GapDatabase::Connected() {
    if (m_session) {
        return *m_session;
    }
    try {
        auto session = std::make_unique<soci::session>();
        if (IsPostgresUrl(m_url)) {
            session->open(*soci::factory_postgresql(), m_url);
            // The schema's "already exists" notices are no news.
            *session << "SET client_min_messages TO WARNING";
        } else {
            session->open(*soci::factory_sqlite3(), SqliteConnectString(m_url));
            *session << "PRAGMA journal_mode=WAL";
            *session << "PRAGMA busy_timeout=5000";
            *session << "PRAGMA foreign_keys=ON";
        }
        for (const char* statement : kSchema) {
            *session << statement;
        }
        // Kept only once it is set up completely, so a failure on the way leaves no half-prepared
        // session behind.
        m_session = std::move(session);
    } catch (const DatabaseError&) {
        // The file name check has already raised a full message.
        throw;
    } catch (const std::exception& error) {
        throw DatabaseError("cannot open the gap database " + m_name + ": " + error.what());
    }
    return *m_session;
}

// Needs an open session; the statements are then reused until Disconnect().
GapDatabase::Writes& GapDatabase::Prepared() {
    if (!m_writes) {
        m_writes = std::make_unique<Writes>(*m_session);
    }
    return *m_writes;
}

// The statements belong to the session, so they are released before it.
void GapDatabase::Disconnect() {
    m_writes.reset();
    m_session.reset();
}

// Two queries are needed: the first gives each connector an entry, the second adds the gaps. A
// connector recorded without gaps thus appears with an empty list, and one without a record does
// not appear.
std::map<std::string, Gaps> GapDatabase::Recorded(const std::string& document) {
    soci::session& sql = Connected();
    std::map<std::string, Gaps> recorded;
    try {
        std::string connector;
        soci::statement connectors =
            (sql.prepare << "SELECT connector FROM connectors WHERE document = :document",
             soci::use(document), soci::into(connector));
        connectors.execute();
        while (connectors.fetch()) {
            recorded[connector];
        }
        Gap gap;
        soci::statement gaps =
            (sql.prepare << "SELECT connector, x1, y1, x2, y2 FROM gaps WHERE document = :document"
                            " ORDER BY connector, position",
             soci::use(document), soci::into(connector), soci::into(gap.x1), soci::into(gap.y1),
             soci::into(gap.x2), soci::into(gap.y2));
        gaps.execute();
        while (gaps.fetch()) {
            recorded[connector].push_back(gap);
        }
    } catch (const std::exception& error) {
        // The local statements are already destroyed when this handler runs, so the session can be
        // closed.
        Disconnect();
        throw DatabaseError("cannot read the records of " + document + " from " + m_name + ": " +
                            error.what());
    }
    return recorded;
}

std::unique_ptr<GapDatabase::Recording> GapDatabase::BeginRecording(const std::string& document) {
    // A connection kept from before may have been closed by the server meanwhile:
    // that earns one fresh attempt.
    const bool kept = m_session != nullptr;
    try {
        Connected().begin();
    } catch (const DatabaseError&) {
        // Connecting itself failed, and no second attempt is made for that.
        throw;
    } catch (const std::exception& error) {
        Disconnect();
        if (!kept) {
            throw DatabaseError("cannot start recording in " + m_name + ": " + error.what());
        }
        try {
            Connected().begin();
        } catch (const DatabaseError&) {
            throw;
        } catch (const std::exception& again) {
            Disconnect();
            throw DatabaseError("cannot start recording in " + m_name + ": " + again.what());
        }
    }
    return std::unique_ptr<Recording>(new Recording(*this, document));
}

GapDatabase::Recording::Recording(GapDatabase& database, std::string document)
    : m_database(database), m_document(std::move(document)) {}

GapDatabase::Recording::~Recording() {
    // Still open here means neither committed nor failed, so the transaction is undone.
    if (m_open && m_database.m_session) {
        try {
            m_database.m_session->rollback();
        } catch (const std::exception&) {
            // A connection that cannot roll back has lost the transaction anyway.
            m_database.Disconnect();
        }
    }
}

// Ends by throwing, never by returning. Clearing m_open first keeps the destructor from rolling
// back a second time.
void GapDatabase::Recording::Fail(const std::string& what, const std::exception& error) {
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
    throw DatabaseError(what + " in " + m_database.m_name + ": " + error.what());
}

// The connector's row comes first, as gap rows refer to it. Old gaps are deleted before the new
// ones are inserted, because positions start again at 1 and would clash on the primary key. A
// record without gaps leaves just the connector's row.
void GapDatabase::Recording::Write(const ConnectorGaps& record) {
    if (!m_open || !m_database.m_session) {
        throw DatabaseError("the recording in " + m_database.m_name + " is over");
    }
    try {
        Writes& writes = m_database.Prepared();
        writes.document = m_document;
        writes.connector = record.connector;
        writes.record.execute(true);
        writes.clear.execute(true);
        writes.position = 0;
        for (const Gap& each : record.gaps) {
            ++writes.position;
            writes.gap = each;
            writes.insert.execute(true);
        }
    } catch (const std::exception& error) {
        Fail("cannot record connector " + record.connector + " of " + m_document, error);
    }
}

void GapDatabase::Recording::Commit() {
    if (!m_open || !m_database.m_session) {
        throw DatabaseError("the recording in " + m_database.m_name + " is over");
    }
    try {
        m_database.m_session->commit();
        // Cleared after success, so the destructor leaves the finished transaction alone and a
        // further Write or Commit is refused.
        m_open = false;
    } catch (const std::exception& error) {
        Fail("cannot commit the records of " + m_document, error);
    }
}

}  // namespace morvane::host
