#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "DatabaseFaults.h"
#include "HostProgramRun.h"

namespace morvane::host {
namespace {

using testing::kCrossings;
using testing::PrivatePostgres;
using testing::Quoted;
using testing::ReadFile;

// Each piece is a text that no output may hold: the password, as given or decoded.
const std::vector<std::string> kSecretPieces{"Qx9Vault", "Ember77"};

const std::string kScript =
    "{\"do\": \"start\"}\n"
    "{\"do\": \"click\", \"button\": 1, \"x\": 0.03, \"y\": 0.1005}\n"
    "{\"do\": \"click\", \"button\": 1, \"x\": 0.1, \"y\": 0.1008}\n"
    "{\"do\": \"click\", \"button\": 2, \"x\": 0.1, \"y\": 0.1008}\n";

class Secrets : public ::testing::Test {
  protected:
    void SetUp() override {
        m_server = PrivatePostgres::Make();
        // Without a server of its own the forms meet a folder where none listens.
        m_host = m_server ? m_server->Url("x").substr(m_server->Url("x").find("?host=") + 6)
                          : (m_folder / "no server").string();
        test::WriteFile(m_folder / "s.jsonl", kScript);
    }

    // Everything a run with the database at `url` shows: its standard output and
    // error and its trace.
    std::string Shown(const std::string& url) {
        const auto out = m_folder / "out.txt";
        const auto err = m_folder / "err.txt";
        const auto trace = m_folder / "trace.jsonl";
        const std::string command = Quoted(MORVANE_HOST_PROGRAM) + " run " + Quoted(kCrossings) +
                                    " --script " + Quoted((m_folder / "s.jsonl").string()) +
                                    " --trace " + Quoted(trace.string()) + " --db " + Quoted(url) +
                                    " >" + Quoted(out.string()) + " 2>" + Quoted(err.string());
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3)
            << "the connector is held back, not recorded\n"
            << ReadFile(err);
        return ReadFile(out) + ReadFile(err) + ReadFile(trace);
    }

    test::TempFolder m_folder;
    std::unique_ptr<PrivatePostgres> m_server;
    std::string m_host;
};

TEST_F(Secrets, NoPasswordAppearsInAnyOutputWhateverFormTheUrlGivesIt) {
    const std::string host = "host=" + m_host;
    const struct {
        const char* form;
        std::string url;
    } forms[] = {
        {"user:password@", "postgresql://morvane:Qx9VaultEmber77@/morvane_test?" + host},
        {"postgres scheme, missing database",
         "postgres://morvane:Qx9VaultEmber77@/no_such_database?" + host},
        {"percent-encoded", "postgresql://morvane:Qx9%56ault%45mber77@/morvane_test?" + host},
        {"password= parameter",
         "postgresql://morvane@/morvane_test?" + host + "&password=Qx9VaultEmber77"},
        {"password= beside a bad parameter",
         "postgresql:///morvane_test?" + host + "&password=Qx9VaultEmber77&colour=blue"},
        {"password= beside a bad value",
         "postgresql:///morvane_test?password=Qx9VaultEmber77&sslmode=sometimes&" + host},
        {"no @: the password reads as a port", "postgresql://morvane:Qx9VaultEmber77/morvane_test"},
        {"bad percent-encoding", "postgresql://morvane:Qx9Vault%zzEmber77@/morvane_test?" + host},
        {"a password holding / and @",
         "postgresql://morvane:Qx9Vault/x@Ember77@/morvane_test?" + host},
        {"a mistyped scheme", "postgresq://morvane:Qx9VaultEmber77@localhost/morvane_test"},
        {"keyword form", host + " user=morvane password=Qx9VaultEmber77 dbname=morvane_test"},
        {"quoted keyword form",
         host + " user=morvane password='Qx9Vault Ember77' dbname=morvane_test"},
    };
    for (const auto& each : forms) {
        SCOPED_TRACE(std::string(each.form) + ": " + each.url);
        const std::string shown = Shown(each.url);
        EXPECT_NE(shown.find("gap database"), std::string::npos) << "the failure is told";
        for (const std::string& piece : kSecretPieces) {
            EXPECT_EQ(shown.find(piece), std::string::npos) << shown;
        }
    }
}

}  // namespace
}  // namespace morvane::host
