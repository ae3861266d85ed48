/*
 * Gives each test a database that nothing else writes to. Make chooses the backend, and for
 * PostgreSQL creates a schema before the object exists; the constructor fixes the URL, and the
 * destructor drops the schema again. Statements from the tests go through one connection, opened
 * on first use by Session and kept until destruction.
 */
#include "TestDatabase.h"

#include <soci/postgresql/soci-postgresql.h>
#include <soci/soci.h>
#include <soci/sqlite3/soci-sqlite3.h>

#include <cstdlib>
#include <random>

namespace morvane::host::testing {

namespace {

// A URL that already has a query is extended with "&", otherwise "?" starts one: "db" becomes
// "db?a=1", and "db?a=1" becomes "db?a=1&b=2".
std::string WithParameter(const std::string& url, const std::string& parameter) {
    return url + (url.find('?') == std::string::npos ? "?" : "&") + parameter;
}

}  // namespace

std::string BackendName(TestDatabase::Backend backend) {
    return backend == TestDatabase::Backend::Sqlite ? "SQLite" : "PostgreSQL";
}

std::unique_ptr<TestDatabase> TestDatabase::Make(Backend backend) {
    if (backend == Backend::Sqlite) {
        // The constructor is private, so std::make_unique could not reach it.
        return std::unique_ptr<TestDatabase>(new TestDatabase(backend, {}, {}));
    }
    const char* server = std::getenv("MORVANE_TEST_POSTGRES_URL");
    if (server == nullptr || *server == '\0') {
        return nullptr;
    }
    std::random_device random;
    // Lowercase letters, digits and underscores need no quoting in SQL or escaping in the URL.
    std::string schema = "test_" + std::to_string(random()) + "_" + std::to_string(random());
    soci::session admin(*soci::factory_postgresql(), server);
    admin << "SET client_min_messages TO WARNING";
    admin << "CREATE SCHEMA " + schema;
    return std::unique_ptr<TestDatabase>(new TestDatabase(
        backend,
        WithParameter(server, "options=-csearch_path%3D" + schema + "&application_name=" + schema),
        schema));
}

TestDatabase::TestDatabase(Backend backend, std::string url, std::string schema)
    : m_backend(backend), m_url(std::move(url)), m_schema(std::move(schema)) {
    // m_folder is already built here, and the path inside it serves as the URL.
    if (m_backend == Backend::Sqlite) {
        m_url = (m_folder / "gaps.sqlite").string();
    }
}

TestDatabase::~TestDatabase() {
    // Closes the test's own connection first, since locks it still held could block the DROP
    // below.
    m_session.reset();
    if (m_backend == Backend::Postgres) {
        soci::session admin(*soci::factory_postgresql(), std::getenv("MORVANE_TEST_POSTGRES_URL"));
        admin << "SET client_min_messages TO WARNING";
        admin << "DROP SCHEMA " + m_schema + " CASCADE";
    }
}

std::string TestDatabase::AwayUrl() const {
    if (m_backend == Backend::Sqlite) {
        return (m_folder / "no such folder" / "gaps.sqlite").string();
    }
    // libpq takes a host that is an absolute path as a socket directory, and this one does not
    // exist.
    return "postgresql://morvane@/morvane_test?host=" + (m_folder / "no server").string();
}

soci::session& TestDatabase::Session() {
    if (!m_session) {
        m_session = std::make_unique<soci::session>(
            m_backend == Backend::Sqlite ? *soci::factory_sqlite3() : *soci::factory_postgresql(),
            m_url);
    }
    return *m_session;
}

void TestDatabase::Execute(const std::string& statement) {
    Session() << statement;
}

long long TestDatabase::Count(const std::string& query) {
    long long count = 0;
    Session() << query, soci::into(count);
    return count;
}

void TestDatabase::RefuseGaps() {
    if (m_backend == Backend::Sqlite) {
        Execute(
            "CREATE TRIGGER refuse_gaps BEFORE INSERT ON gaps"
            " BEGIN SELECT RAISE(ABORT, 'gaps refused by the test'); END");
        return;
    }
    Execute(
        "CREATE FUNCTION refuse_gaps() RETURNS trigger LANGUAGE plpgsql AS"
        " $$BEGIN RAISE EXCEPTION 'gaps refused by the test'; END$$");
    Execute(
        "CREATE TRIGGER refuse_gaps BEFORE INSERT ON gaps"
        " FOR EACH ROW EXECUTE FUNCTION refuse_gaps()");
}

void TestDatabase::AcceptGaps() {
    // PostgreSQL names triggers per table, so its DROP must name the table too.
    Execute(m_backend == Backend::Sqlite ? "DROP TRIGGER refuse_gaps"
                                         : "DROP TRIGGER refuse_gaps ON gaps");
}

}  // namespace morvane::host::testing
