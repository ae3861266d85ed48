#include "Host/records/SchemaMigrations.h"

#include <soci/soci.h>

#include <functional>
#include <vector>

#include "Host/records/GapDatabase.h"
#include "Host/records/RevisionGaps.h"

namespace morvane::host {

namespace {

using Migration = std::function<void(soci::session&)>;

void Execute(soci::session& sql, std::initializer_list<const char*> statements) {
    for (const char* statement : statements) {
        sql << statement;
    }
}

// Databases written before the schema had a version hold these two tables already.
void ConnectorsAndGaps(soci::session& sql) {
    Execute(sql, {"CREATE TABLE IF NOT EXISTS connectors ("
                  " document TEXT NOT NULL, connector TEXT NOT NULL, revision INTEGER NOT NULL,"
                  " PRIMARY KEY (document, connector))",
                  "CREATE TABLE IF NOT EXISTS gaps ("
                  " document TEXT NOT NULL, connector TEXT NOT NULL, position INTEGER NOT NULL,"
                  " x1 DOUBLE PRECISION NOT NULL, y1 DOUBLE PRECISION NOT NULL,"
                  " x2 DOUBLE PRECISION NOT NULL, y2 DOUBLE PRECISION NOT NULL,"
                  " PRIMARY KEY (document, connector, position),"
                  " FOREIGN KEY (document, connector) REFERENCES connectors (document, connector)"
                  " ON DELETE CASCADE)"});
}

// Every recording of a connector kept as a revision, numbered in the order of the
// drawing's changes. The records already there become the first revisions known, of
// no known author or time.
void Revisions(soci::session& sql) {
    Execute(sql, {"CREATE TABLE drawing_changes ("
                  " document TEXT NOT NULL PRIMARY KEY, sequence INTEGER NOT NULL)",
                  "CREATE TABLE revisions ("
                  " document TEXT NOT NULL, connector TEXT NOT NULL, revision INTEGER NOT NULL,"
                  " sequence INTEGER NOT NULL, author TEXT, recorded_at TEXT, gaps TEXT NOT NULL,"
                  " PRIMARY KEY (document, connector, revision))",
                  "CREATE INDEX revisions_by_change ON revisions (document, sequence)"});
    std::string document;
    std::string connector;
    long long revision = 0;
    Gap gap;
    std::vector<std::tuple<std::string, std::string, long long, Gaps>> existing;
    soci::statement connectors =
        (sql.prepare << "SELECT document, connector, revision FROM connectors"
                        " ORDER BY document, connector",
         soci::into(document), soci::into(connector), soci::into(revision));
    connectors.execute();
    while (connectors.fetch()) {
        existing.emplace_back(document, connector, revision, Gaps{});
    }
    for (auto& [doc, id, rev, gaps] : existing) {
        soci::statement rows = (sql.prepare << "SELECT x1, y1, x2, y2 FROM gaps"
                                               " WHERE document = :document AND connector = :id"
                                               " ORDER BY position",
                                soci::use(doc), soci::use(id), soci::into(gap.x1),
                                soci::into(gap.y1), soci::into(gap.x2), soci::into(gap.y2));
        rows.execute();
        while (rows.fetch()) {
            gaps.push_back(gap);
        }
        const std::string text = RevisionGapsText(gaps);
        sql << "INSERT INTO revisions (document, connector, revision, sequence, gaps)"
               " VALUES (:document, :connector, :revision, 0, :gaps)",
            soci::use(doc), soci::use(id), soci::use(rev), soci::use(text);
    }
}

// How a foreign file (a DXF) was read into the drawing kept under `document`, so that
// every program reads the same connectors from it.
void ImportOptions(soci::session& sql) {
    Execute(sql, {"CREATE TABLE import_options ("
                  " document TEXT NOT NULL PRIMARY KEY, options TEXT NOT NULL)"});
}

// The crossing each gap was made for (GapCrossing): the other object's id and where
// along the connector it crossed. The gaps recorded before are of no known crossing.
void GapCrossings(soci::session& sql) {
    Execute(sql, {"ALTER TABLE gaps ADD COLUMN crossed TEXT",
                  "ALTER TABLE gaps ADD COLUMN crossed_along DOUBLE PRECISION"});
}

// In the order they were made; a step is never changed once released, only followed.
const std::vector<Migration>& Migrations() {
    static const std::vector<Migration> steps = {ConnectorsAndGaps, Revisions, ImportOptions,
                                                 GapCrossings};
    return steps;
}

}  // namespace

int LatestSchemaVersion() {
    return static_cast<int>(Migrations().size());
}

namespace {

// The version of the schema as the database says, 0 for one written before there was
// a version (or a new one).
int StoredVersion(soci::session& sql, bool postgres) {
    int tables = 0;
    if (postgres) {
        sql << "SELECT COUNT(*) FROM information_schema.tables"
               " WHERE table_schema = current_schema() AND table_name = 'schema_version'",
            soci::into(tables);
    } else {
        sql << "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'"
               " AND name = 'schema_version'",
            soci::into(tables);
    }
    if (tables == 0) {
        return 0;
    }
    int version = 0;
    soci::indicator found = soci::i_null;
    sql << "SELECT MAX(version) FROM schema_version", soci::into(version, found);
    return found == soci::i_ok ? version : 0;
}

void RefuseNewer(int version, const std::string& name) {
    if (version > LatestSchemaVersion()) {
        throw DatabaseError("the gap database " + name + " has schema version " +
                            std::to_string(version) + ", newer than the " +
                            std::to_string(LatestSchemaVersion()) +
                            " this program knows: use a newer Morvane with it");
    }
}

}  // namespace

void MigrateSchema(soci::session& sql, bool postgres, const std::string& name) {
    // A database that is up to date is only read, so that opening it never waits for
    // another program's write.
    const int seen = StoredVersion(sql, postgres);
    RefuseNewer(seen, name);
    if (seen == LatestSchemaVersion()) {
        return;
    }
    if (postgres) {
        sql.begin();
        // Taken before the version table may exist, so that two first opens queue here.
        sql << "SELECT pg_advisory_xact_lock(7318120411)";
    } else {
        sql << "BEGIN IMMEDIATE";
    }
    try {
        const int version = StoredVersion(sql, postgres);
        RefuseNewer(version, name);
        for (int step = version; step < LatestSchemaVersion(); ++step) {
            Migrations()[static_cast<std::size_t>(step)](sql);
        }
        sql << "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)";
        sql << "DELETE FROM schema_version";
        const int latest = LatestSchemaVersion();
        sql << "INSERT INTO schema_version (version) VALUES (:version)", soci::use(latest);
        sql.commit();
    } catch (...) {
        sql.rollback();
        throw;
    }
}

}  // namespace morvane::host
