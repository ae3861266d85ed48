/*
 * Runs registration and unregistration on a registry store in a temporary folder and inspects the
 * JSON document they leave. The tests cover what is written, what belongs to others and must
 * survive, and what happens when the store is absent or damaged. Most compare documents read
 * before and after, so they hold for the store's content and not for its layout on disk.
 */
#include <gtest/gtest.h>

#include "library/Registration.h"
#include "library/registry/GuidText.h"
#include "support/TempFolder.h"

namespace morvane::test {
namespace {

using registry::GuidText;
using registry::IfMissing;
using registry::RegistryStore;
using registry::StoreError;
using registry::StoreFault;

const std::filesystem::path kServer = "/opt/morvane/lib/libmorvane.so";

class RegistrationTest : public ::testing::Test {
  protected:
    // A store that already holds another library's class.
    void WriteOtherLibrary() {
        // Has an entry in each of the four sections plus an "owner" key at the top, so a loss
        // anywhere can be noticed.
        WriteFile(store.File(), R"({
            "format": "morvane-registry", "version": 1, "owner": "host",
            "typelibs": {"{00000000-0000-0000-0000-00000000000A}": {"name": "Other"}},
            "classes": {"{00000000-0000-0000-0000-00000000000B}":
                           {"name": "Thing", "progid": "Other.Thing", "server": "/opt/other.so"}},
            "progids": {"Other.Thing": {"clsid": "{00000000-0000-0000-0000-00000000000B}"}},
            "interfaces": {"{00000000-0000-0000-0000-00000000000C}": {"name": "_Thing"}}})");
    }
    // Refuse makes a store that was never written throw here, instead of passing as an empty
    // document.
    nlohmann::json Read() const { return store.Read(IfMissing::Refuse); }

    // Declared before the store, whose path is built from it.
    TempFolder folder;
    RegistryStore store{folder / "registry.json"};
};

TEST_F(RegistrationTest, WritesTheTypeLibraryBothClassesTheirProgIdsAndTheInterfaces) {
    server::Register(store, kServer);
    const auto document = Read();

    const auto& library = document["typelibs"].at(GuidText(MV_LIBID_Morvane));
    EXPECT_EQ(library["name"], "Morvane");
    EXPECT_EQ(library["version"], "1.0");
    EXPECT_EQ(library["locale"], 1033);
    EXPECT_EQ(library["path"], kServer.string());

    struct ClassRow {
        const char* progId;
        MvGuid classId;
        const char* name;
    };
    // Each row is followed both ways: the ProgID must lead to the class id, and the class entry
    // must name the same ProgID.
    for (const ClassRow& row : {ClassRow{"Morvane.Gapping", MV_CLSID_Gapping, "Gapping"},
                                ClassRow{"Morvane.GapBar", MV_CLSID_GapBar, "GapBar"}}) {
        SCOPED_TRACE(row.progId);
        EXPECT_EQ(document["progids"].at(row.progId)["clsid"], GuidText(row.classId));
        const auto& entry = document["classes"].at(GuidText(row.classId));
        EXPECT_EQ(entry["name"], row.name);
        EXPECT_EQ(entry["progid"], row.progId);
        EXPECT_EQ(entry["server"], kServer.string());
        EXPECT_EQ(entry["typelib"], GuidText(MV_LIBID_Morvane));
        EXPECT_EQ(entry["control"], true);
    }

    for (const auto& [guid, name] :
         {std::pair{MV_IID__GapBar, "_GapBar"}, std::pair{MV_IID__Gapping, "_Gapping"},
          std::pair{MV_DIID___GapBar, "__GapBar"}, std::pair{MV_DIID___Gapping, "__Gapping"}}) {
        EXPECT_EQ(document["interfaces"].at(GuidText(guid))["name"], name);
    }
    // The store began empty, so the exact counts also rule out entries beyond the ones looked up
    // above.
    EXPECT_EQ(document["classes"].size(), 2u);
    EXPECT_EQ(document["interfaces"].size(), 4u);
}

TEST_F(RegistrationTest, LeavesOtherEntriesAsTheyWere) {
    WriteOtherLibrary();
    const auto before = Read();
    server::Register(store, kServer);
    auto after = Read();
    for (const char* section : {"typelibs", "classes", "progids", "interfaces"}) {
        for (const auto& [key, entry] : before[section].items()) {
            // The checked lookup throws for a lost key, so a dropped entry fails the test as
            // surely as a changed one.
            EXPECT_EQ(after[section].at(key), entry) << section << " " << key;
        }
    }
    EXPECT_EQ(after["owner"], "host");
}

// Class ids are the keys, so the second registration replaces the entries of the first: still two
// classes, now with the new server path.
TEST_F(RegistrationTest, RegisteringAgainFromElsewhereMovesTheLibrary) {
    server::Register(store, kServer);
    server::Register(store, "/usr/lib/libmorvane.so");
    const auto document = Read();
    EXPECT_EQ(document["classes"].size(), 2u);
    EXPECT_EQ(document["classes"][GuidText(MV_CLSID_GapBar)]["server"], "/usr/lib/libmorvane.so");
}

// Whole documents are compared, which catches both leftovers of this library and damage to the
// other one.
TEST_F(RegistrationTest, UnregistrationRemovesExactlyWhatRegistrationWrote) {
    WriteOtherLibrary();
    const auto before = Read();
    server::Register(store, kServer);
    server::Unregister(store);
    EXPECT_EQ(Read(), before);
}

TEST_F(RegistrationTest, UnregistrationKeepsAProgIdThatAnotherClassHasTakenSince) {
    server::Register(store, kServer);
    auto document = Read();
    // Only the ProgID is redirected; the class entry of GapBar stays, so unregistration has to
    // compare the ProgID's class id before removing it.
    document["progids"]["Morvane.GapBar"]["clsid"] = "{00000000-0000-0000-0000-00000000000B}";
    store.Write(document);

    server::Unregister(store);
    const auto after = Read();
    // The one left is Morvane.GapBar. Morvane.Gapping still pointed at this library's class and is
    // gone.
    EXPECT_EQ(after["progids"].size(), 1u);
    EXPECT_EQ(after["progids"]["Morvane.GapBar"]["clsid"],
              "{00000000-0000-0000-0000-00000000000B}");
    EXPECT_TRUE(after["classes"].empty());
}

// Unlike registration, which starts a new store, unregistration must fail as Missing and leave the
// folder empty.
TEST_F(RegistrationTest, UnregistrationRefusesAMissingStoreAndCreatesNone) {
    try {
        server::Unregister(store);
        ADD_FAILURE() << "unregistered";
    } catch (const StoreError& error) {
        EXPECT_EQ(error.Fault(), StoreFault::Missing);
    }
    EXPECT_TRUE(folder.Names().empty());
}

TEST_F(RegistrationTest, RegistrationRefusesACorruptStoreAndLeavesIt) {
    // The text breaks off after "classes":, so it cannot be parsed. Registration must not take it
    // for an empty store and write over it.
    const std::string corrupt = R"({"format": "morvane-registry", "version": 1, "classes": )";
    WriteFile(store.File(), corrupt);
    EXPECT_THROW(server::Register(store, kServer), StoreError);
    EXPECT_EQ(ReadFile(store.File()), corrupt);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"registry.json"});
}

}  // namespace
}  // namespace morvane::test
