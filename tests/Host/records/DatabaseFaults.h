#pragma once

#include <linux/capability.h>
#include <sys/resource.h>

#include <csignal>
#include <memory>
#include <string>

#include "support/TempFolder.h"

namespace soci {
class session;
}

// Faults a gap database meets in use, each put in place by making an object and
// cleared by letting it go. None needs root; run as root, the tests give up root's
// right to ignore file permissions where a fault relies on them.
namespace morvane::host::testing {

// An SQLite file held locked, as another process writing it would hold it. With
// `readersToo` the file is held in rollback journal mode, where a lock keeps readers
// out as well; otherwise (as in WAL mode) only other writers wait.
class SqliteLock {
  public:
    SqliteLock(const std::string& file, bool readersToo);
    ~SqliteLock();
    SqliteLock(const SqliteLock&) = delete;
    SqliteLock& operator=(const SqliteLock&) = delete;

  private:
    std::unique_ptr<soci::session> m_session;
};

// While it lives, this thread meets file permissions as any owner does.
class OwnerPermissionsOnly {
  public:
    OwnerPermissionsOnly();
    ~OwnerPermissionsOnly();
    OwnerPermissionsOnly(const OwnerPermissionsOnly&) = delete;
    OwnerPermissionsOnly& operator=(const OwnerPermissionsOnly&) = delete;

  private:
    __user_cap_data_struct m_saved[2]{};
};

// While it lives, no file of this process can grow: a full disk.
class FullDisk {
  public:
    FullDisk();
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

  private:
    rlimit m_saved{};
    void (*m_handler)(int) = nullptr;
};

// A PostgreSQL server of the test's own (scripts/postgres-server), which asks for a
// password and can be stopped and started again.
class PrivatePostgres {
  public:
    static constexpr const char* kPassword = "Vr7-Kessel-Quay";

    // Empty when no PostgreSQL server is at hand (MORVANE_TEST_POSTGRES_URL unset, as
    // outside scripts/with-postgres, or none installed).
    static std::unique_ptr<PrivatePostgres> Make();
    ~PrivatePostgres();
    PrivatePostgres(const PrivatePostgres&) = delete;
    PrivatePostgres& operator=(const PrivatePostgres&) = delete;

    // The URL of a database on it, with the password given.
    std::string Url(const std::string& password,
                    const std::string& database = "morvane_test") const;
    void Stop();
    void Start();
    // Runs a statement as the server's user, with the right password.
    void Execute(const std::string& statement);
    // From now on the server's user is asked for `password`.
    void ChangePassword(const std::string& password);

  private:
    PrivatePostgres() = default;
    bool Run(const std::string& verb, const std::string& more = {}) const;

    test::TempFolder m_folder;
    std::string m_password = kPassword;
};

}  // namespace morvane::host::testing
