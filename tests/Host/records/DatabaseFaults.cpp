/*
 * Puts real faults in a database's way and takes them off again: a held SQLite lock, dropped
 * capabilities, a file size limit of zero, and a PostgreSQL server run by a script. The first
 * three go by object lifetime, the destructor giving back what the constructor took or saved. The
 * server's verbs run as shell commands on its own folder, while SQL statements go over a
 * short-lived SOCI session.
 */
#include "DatabaseFaults.h"

#include <soci/postgresql/soci-postgresql.h>
#include <soci/soci.h>
#include <soci/sqlite3/soci-sqlite3.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include "HostProgramRun.h"

namespace morvane::host::testing {

SqliteLock::SqliteLock(const std::string& file, bool readersToo)
    : m_session(std::make_unique<soci::session>(*soci::factory_sqlite3(), file)) {
    // In WAL mode even BEGIN EXCLUSIVE lets readers in, so the file first leaves WAL.
    if (readersToo) {
        *m_session << "PRAGMA journal_mode=DELETE";
        *m_session << "BEGIN EXCLUSIVE";
    } else {
        *m_session << "BEGIN IMMEDIATE";
    }
}

SqliteLock::~SqliteLock() {
    *m_session << "ROLLBACK";
}

namespace {

// A pid of 0 means the calling thread.
__user_cap_header_struct CapabilityHeader() {
    return __user_cap_header_struct{_LINUX_CAPABILITY_VERSION_3, 0};
}

// Both capabilities are numbered below 32, so their bits lie in the first of the two data words.
constexpr unsigned kOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

}  // namespace

OwnerPermissionsOnly::OwnerPermissionsOnly() {
    auto header = CapabilityHeader();
    if (::syscall(SYS_capget, &header, m_saved) != 0) {
        throw std::runtime_error("capget failed");
    }
    // The permitted set stays whole, which is what allows the destructor to raise the effective
    // bits again.
    __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
    reduced[0].effective &= ~kOverrides;
    if (::syscall(SYS_capset, &header, reduced) != 0) {
        throw std::runtime_error("capset failed");
    }
}

OwnerPermissionsOnly::~OwnerPermissionsOnly() {
    auto header = CapabilityHeader();
    ::syscall(SYS_capset, &header, m_saved);
}

FullDisk::FullDisk() {
    ::getrlimit(RLIMIT_FSIZE, &m_saved);
    // A write past the limit fails with EFBIG instead of ending the process.
    m_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit none = m_saved;
    // The hard limit is left alone, so an unprivileged process can raise the soft one back.
    none.rlim_cur = 0;
    ::setrlimit(RLIMIT_FSIZE, &none);
}

FullDisk::~FullDisk() {
    ::setrlimit(RLIMIT_FSIZE, &m_saved);
    // The handler comes back after the limit: the other way round, a write in between could still
    // end the process.
    std::signal(SIGXFSZ, m_handler);
}

std::unique_ptr<PrivatePostgres> PrivatePostgres::Make() {
    const char* shared = std::getenv("MORVANE_TEST_POSTGRES_URL");
    if (shared == nullptr || *shared == '\0') {
        return nullptr;
    }
    // From here on a failed init also runs "stop", through the destructor.
    std::unique_ptr<PrivatePostgres> server(new PrivatePostgres());
    if (!server->Run("init", Quoted(kPassword))) {
        return nullptr;
    }
    return server;
}

PrivatePostgres::~PrivatePostgres() {
    Run("stop");
}

bool PrivatePostgres::Run(const std::string& verb, const std::string& more) const {
    const std::string command = Quoted(MORVANE_SOURCE_DIR "/scripts/postgres-server") + " " + verb +
                                " " + Quoted(m_folder.Path().string()) + " " + more + " >>" +
                                Quoted((m_folder / "script.log").string()) + " 2>&1";
    return std::system(command.c_str()) == 0;
}

std::string PrivatePostgres::Url(const std::string& password, const std::string& database) const {
    // The URL names no host before the slash; libpq takes a folder given as `host` for the place
    // of the server's Unix socket.
    return "postgresql://morvane:" + password + "@/" + database +
           "?host=" + m_folder.Path().string();
}

void PrivatePostgres::Stop() {
    if (!Run("stop")) {
        throw std::runtime_error("the private PostgreSQL server does not stop");
    }
}

void PrivatePostgres::Start() {
    if (!Run("start")) {
        throw std::runtime_error("the private PostgreSQL server does not start");
    }
}

void PrivatePostgres::Execute(const std::string& statement) {
    soci::session admin(*soci::factory_postgresql(), Url(m_password));
    admin << statement;
}

void PrivatePostgres::ChangePassword(const std::string& password) {
    soci::session admin(*soci::factory_postgresql(), Url(m_password));
    admin << "ALTER ROLE morvane PASSWORD '" + password + "'";
    // Changed after the server has accepted it, so a failed statement leaves the password that
    // still works.
    m_password = password;
}

}  // namespace morvane::host::testing
