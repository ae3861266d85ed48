#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "HostProgramRun.h"

namespace soci {
class session;
}

namespace morvane::host::testing {

// A database of its own for one test: an SQLite file in a temporary folder, or a
// schema of its own on the PostgreSQL server named by MORVANE_TEST_POSTGRES_URL.
class TestDatabase {
  public:
    enum class Backend { Sqlite, Postgres };

    // Empty when the backend is not at hand (no PostgreSQL server given).
    static std::unique_ptr<TestDatabase> Make(Backend backend);
    ~TestDatabase();

    const std::string& Url() const { return m_url; }
    // A URL of the same backend where no database answers.
    std::string AwayUrl() const;
    // Runs a statement through a connection of its own, as another user would.
    void Execute(const std::string& statement);
    // The one integer a query answers.
    long long Count(const std::string& query);
    // From now on the database refuses to store a gap, until AcceptGaps.
    void RefuseGaps();
    void AcceptGaps();

  private:
    TestDatabase(Backend backend, std::string url, std::string schema);
    soci::session& Session();

    Backend m_backend;
    TempFolder m_folder;
    std::string m_url;
    std::string m_schema;
    std::unique_ptr<soci::session> m_session;
};

std::string BackendName(TestDatabase::Backend backend);

// A test run once on each back end, with a database of its own in `m_backing`; the
// PostgreSQL run is skipped when no server is given.
class OnEachBackend : public ::testing::TestWithParam<TestDatabase::Backend> {
  protected:
    void SetUp() override {
        m_backing = TestDatabase::Make(GetParam());
        if (!m_backing) {
            GTEST_SKIP() << "MORVANE_TEST_POSTGRES_URL is not set: no PostgreSQL server";
        }
    }

    std::unique_ptr<TestDatabase> m_backing;
};

}  // namespace morvane::host::testing

namespace morvane::host::testing {

inline void PrintTo(TestDatabase::Backend backend, std::ostream* out) {
    *out << BackendName(backend);
}

}  // namespace morvane::host::testing
