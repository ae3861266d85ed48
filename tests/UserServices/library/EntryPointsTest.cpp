/*
 * Tests the built shared library from a host's side: its exported functions, its registration in a
 * JSON store, object creation, lifetime counting and embedded resources. EntryPoints opens the
 * library with dlopen and calls the exports directly, which exposes result codes and the last
 * error text; the ServerTest cases mostly go through the fixture's registry and loaded server,
 * which throw instead. Registration finds its store through an environment variable, so that
 * variable must be set before the call. The tests that damage a store edit its JSON on disk and
 * then repeat the lookup or creation.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "DibReader.h"
#include "ServerFixture.h"
#include "library/loader/ServerError.h"
#include "library/registry/GuidText.h"
#include "resources/StringTable.h"

namespace morvane::test {
namespace {

using loader::ServerError;
using registry::GuidText;

// The library's own entry points, reached by name as any host would.
class EntryPoints {
  public:
    // RTLD_NOW resolves symbols at once, so an unresolved function fails here rather than in the
    // middle of a test. RTLD_LOCAL keeps the library's symbols from satisfying those of libraries
    // loaded later. When opening fails the constructor throws, and the destructor does not run on
    // the null handle.
    EntryPoints() : m_handle(::dlopen(LibraryFile().c_str(), RTLD_NOW | RTLD_LOCAL)) {
        if (m_handle == nullptr) {
            throw std::runtime_error(::dlerror());
        }
    }
    ~EntryPoints() { ::dlclose(m_handle); }
    // A copy would close the same handle a second time, so copying is ruled out.
    EntryPoints(const EntryPoints&) = delete;
    EntryPoints& operator=(const EntryPoints&) = delete;

    // Returns null for a name that is not exported, which is what the export test relies on. The
    // calling wrappers use the result directly, so they need a name that exists.
    void* Symbol(const char* name) const { return ::dlsym(m_handle, name); }
    MvResult Register() const { return Call<MvDllRegisterServerFn>("DllRegisterServer"); }
    MvResult Unregister() const { return Call<MvDllUnregisterServerFn>("DllUnregisterServer"); }
    MvResult CanUnloadNow() const { return Call<MvDllCanUnloadNowFn>("DllCanUnloadNow"); }
    // Takes references for convenience and passes their addresses on, because the exported
    // function expects pointers.
    MvResult GetClassObject(const MvGuid& classId, const MvGuid& iid, void** out) const {
        return reinterpret_cast<MvDllGetClassObjectFn>(Symbol("DllGetClassObject"))(&classId, &iid,
                                                                                    out);
    }
    // Copies the text into a string, so later calls into the library cannot change what the test
    // compares.
    std::string LastError() const {
        return reinterpret_cast<MvLastErrorFn>(Symbol("MorvaneLastError"))();
    }

  private:
    // Function is the exported function's pointer type and cannot be deduced from the name, so
    // each caller states it. It suits entry points that take no arguments and return an MvResult.
    template <class Function>
    MvResult Call(const char* name) const {
        return reinterpret_cast<Function>(Symbol(name))();
    }

    void* m_handle;
};

// Names the store to the library for one test.
class StoreVariable {
  public:
    // setenv copies the text and replaces an existing value. The variable belongs to the whole
    // process, so the object must live across the library call that reads it.
    explicit StoreVariable(const std::filesystem::path& store) {
        ::setenv(MV_REGISTRY_STORE_ENV, store.c_str(), 1);
    }
    // Removes the variable instead of restoring an earlier value, so instances must not be nested.
    ~StoreVariable() { ::unsetenv(MV_REGISTRY_STORE_ENV); }
};

// The mangled names below belong to C++ functions inside the library; finding either would mean
// that internal symbols had become visible to hosts.
TEST(EntryPoints, AreExportedByNameAndNothingElseOfTheLibraryIs) {
    const EntryPoints library;
    for (const char* name : {"DllRegisterServer", "DllUnregisterServer", "DllGetClassObject",
                             "DllCanUnloadNow", "MorvaneLastError", "MorvaneFindResource"}) {
        EXPECT_NE(library.Symbol(name), nullptr) << name;
    }
    // morvane::server::CanUnload() and morvane::registry::GuidText(MvGuid const&).
    EXPECT_EQ(library.Symbol("_ZN7morvane6server9CanUnloadEv"), nullptr);
    EXPECT_EQ(library.Symbol("_ZN7morvane8registry8GuidTextB5cxx11ERK6MvGuid"), nullptr);
}

TEST_F(ServerTest, RegistrationWritesTheLibrarysOwnAbsolutePathForBothProgIds) {
    for (const auto& [progId, classId] : {std::pair{"Morvane.Gapping", MV_CLSID_Gapping},
                                          std::pair{"Morvane.GapBar", MV_CLSID_GapBar}}) {
        const loader::RegisteredClass found = registry.Find(progId);
        EXPECT_TRUE(found.classId == classId) << progId;
        // The stored path must equal the library file's own path, since the host loads from
        // exactly what the registry says.
        EXPECT_EQ(found.server, LibraryFile()) << progId;
    }
    const auto document = nlohmann::json::parse(ReadFile(store));
    EXPECT_EQ(document["typelibs"][GuidText(MV_LIBID_Morvane)]["path"], LibraryFile().string());
}

TEST_F(ServerTest, BothClassesAreCreatedThroughTheRegistryAndAnswerOnlyTheirOwnInterface) {
    const loader::ControlRef gapping = CreateGapping();
    const loader::ControlRef bar = CreateGapBar();
    EXPECT_EQ(std::get<std::string>(gapping.Get(dispid::Caption)), "Break\\Gapping");
    EXPECT_EQ(std::get<std::string>(bar.Get(dispid::Caption)), "Break\\Gapping");

    // Each control is asked for its own interface and for the other's, so an object that answers
    // yes to everything would fail.
    EXPECT_TRUE(gapping.Query(MV_IID__Gapping));
    EXPECT_FALSE(gapping.Query(MV_IID__GapBar));
    EXPECT_TRUE(bar.Query(MV_IID__GapBar));
    EXPECT_FALSE(bar.Query(MV_IID__Gapping));
    EXPECT_NE(bar.Widget(), nullptr);
    EXPECT_EQ(gapping.Widget(), nullptr) << "the command shows no widget of its own";
}

TEST_F(ServerTest, ClassObjectsAreHandedOutOnlyForTheTwoClassesAsFactories) {
    const EntryPoints library;
    // Starts as a non-null address so that the null check after the refused call proves the
    // library cleared it.
    void* out = &out;
    const MvGuid unknown{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    EXPECT_EQ(library.GetClassObject(unknown, MV_IID_IClassFactory, &out),
              MV_CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(out, nullptr);
    EXPECT_NE(library.LastError().find(GuidText(unknown)), std::string::npos);
    // The class is known here and only the requested interface is wrong, which must give a
    // different code from the unknown class above.
    EXPECT_EQ(library.GetClassObject(MV_CLSID_Gapping, MV_IID_IDispatch, &out), MV_E_NOINTERFACE);

    ASSERT_EQ(library.GetClassObject(MV_CLSID_GapBar, MV_IID_IUnknown, &out), MV_S_OK);
    auto* factory = static_cast<MvClassFactory*>(out);
    // The successful call handed over a reference that the test owns, so it is given back before
    // the library handle closes.
    factory->vtbl->Release(factory);
}

TEST_F(ServerTest, CreationRefusesAMissingOrIncompleteSiteWithAClearError) {
    struct SiteRow {
        const char* name;
        MvGuid classId;
        const void* site;
        MvResult result;
        const char* text;
    };
    // A copy of the complete site with one member removed, so that the missing command control is
    // the sole cause of the refusal.
    GappingSite noCommandControl = world.Site();
    noCommandControl.igCommand1.reset();
    const GapBarSite noScreen{world.reporter, nullptr};
    // A null site and an incomplete one are told apart: the first gives MV_E_POINTER with the
    // class named in the text, the second MV_E_INVALIDARG with error 91.
    const SiteRow rows[] = {
        {"Gapping without a site", MV_CLSID_Gapping, nullptr, MV_E_POINTER, "Gapping cannot"},
        {"GapBar without a site", MV_CLSID_GapBar, nullptr, MV_E_POINTER, "GapBar cannot"},
        {"Gapping without igCommand1", MV_CLSID_Gapping, &noCommandControl, MV_E_INVALIDARG,
         "error 91"},
        {"GapBar without a screen", MV_CLSID_GapBar, &noScreen, MV_E_INVALIDARG, "error 91"},
    };
    for (const SiteRow& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            server->Create(row.classId, row.site);
            ADD_FAILURE() << "created";
        } catch (const ServerError& error) {
            EXPECT_EQ(error.Result(), row.result);
            EXPECT_NE(std::string(error.what()).find(row.text), std::string::npos) << error.what();
        }
    }
    EXPECT_TRUE(server->CanUnloadNow()) << "a refused creation leaves no object alive";
}

// Follows the two things that keep the library loaded, live objects and factory locks, through a
// rise and fall of each.
TEST_F(ServerTest, CanUnloadOnlyWhenTheLastObjectHasGoneAndNoFactoryIsLocked) {
    EXPECT_TRUE(server->CanUnloadNow());
    {
        const loader::ControlRef gapping = CreateGapping();
        std::optional<loader::ControlRef> bar = CreateGapBar();
        // A second reference to the same bar. After bar is reset this one still holds the object,
        // so the library must stay loaded until the block ends.
        const loader::ControlRef second = *bar;
        bar.reset();
        EXPECT_FALSE(server->CanUnloadNow());
    }
    EXPECT_TRUE(server->CanUnloadNow());

    const loader::ClassFactoryRef factory = server->ClassObject(MV_CLSID_Gapping);
    EXPECT_TRUE(server->CanUnloadNow()) << "holding a factory does not keep the library";
    factory.LockServer(true);
    EXPECT_FALSE(server->CanUnloadNow());
    factory.LockServer(false);
    // One lock and two unlocks: the count goes 1, 0 and must stay at 0. Had it reached -1, the
    // next lock would bring it only to 0 and the library would wrongly report that it can unload.
    factory.LockServer(false);
    EXPECT_TRUE(server->CanUnloadNow()) << "an extra unlock takes nothing below zero";
    factory.LockServer(true);
    EXPECT_FALSE(server->CanUnloadNow()) << "and the next lock still counts";
    // Balances the last lock, so no lock outlasts the test.
    factory.LockServer(false);
}

TEST_F(ServerTest, UnregistrationLeavesNothingOfTheLibraryButEverythingElse) {
    auto document = nlohmann::json::parse(ReadFile(store));
    // Adds an entry that belongs to another component, to show that unregistering removes the
    // library's own entries instead of emptying the section.
    document["progids"]["Other.Thing"] = {{"clsid", "{00000000-0000-0000-0000-00000000000B}"}};
    WriteFile(store, document.dump());

    server->Unregister(store);
    const auto after = nlohmann::json::parse(ReadFile(store));
    EXPECT_TRUE(after["typelibs"].empty());
    EXPECT_TRUE(after["classes"].empty());
    EXPECT_TRUE(after["interfaces"].empty());
    // Comparing the whole section checks both sides at once: the foreign entry is unchanged and
    // neither of the library's ProgIDs remains.
    EXPECT_EQ(
        after["progids"],
        (nlohmann::json{{"Other.Thing", {{"clsid", "{00000000-0000-0000-0000-00000000000B}"}}}}));
    EXPECT_THROW(registry.Find("Morvane.Gapping"), loader::RegistryLookupError);
    EXPECT_THROW(registry.Find("Morvane.GapBar"), loader::RegistryLookupError);
}

// One unusable store and the refusal expected for it. text is a fragment of the error message, not
// the whole of it.
struct StoreFaultRow {
    const char* name;
    // Prepares the store; the test then registers (or unregisters) into it.
    void (*prepare)(const std::filesystem::path& store);
    // Chooses the entry point: a missing file is a fault when unregistering, whereas registering
    // is tried against a missing folder.
    bool unregister;
    MvResult result;
    const char* text;
};

TEST(StoreFaults, AreRefusedWithTheirCodeAndTextAndTheStoreIsLeftAsItWas) {
    // The corrupt row lacks its closing brace, so it is not valid JSON. The "not a file" row puts
    // a directory where the file should be, which makes reading fail without depending on file
    // permissions.
    const StoreFaultRow rows[] = {
        {"corrupt", [](const auto& s) { WriteFile(s, "{\"format\": \"morvane-registry\""); }, false,
         MV_E_STORE_CORRUPT, "is corrupt"},
        {"not a file", [](const auto& s) { std::filesystem::create_directory(s); }, false,
         MV_E_STORE_UNREADABLE, "cannot be read"},
        {"missing, to unregister", [](const auto&) {}, true, MV_E_STORE_MISSING, "does not exist"},
        {"in a missing folder", [](const auto&) {}, false, MV_E_STORE_UNWRITABLE,
         "cannot be written"},
    };
    const EntryPoints library;
    for (const StoreFaultRow& row : rows) {
        SCOPED_TRACE(row.name);
        // A new folder for each row, so what one row prepares cannot affect the next.
        TempFolder folder;
        // For this row the parent folder "gone" is never created, so the store cannot be written
        // there. The choice hangs on the row's name, so renaming the row means changing this text
        // too.
        const auto store = std::string(row.name) == "in a missing folder"
                               ? folder / "gone" / "registry.json"
                               : folder / "registry.json";
        row.prepare(store);
        // Taken after prepare and before the library call, so any difference found later, such as
        // a leftover temporary file, comes from the call.
        const auto before = folder.Names();
        // Only a regular file has content to compare; for a directory or a missing store the
        // comparison of folder names does the work.
        const std::string content =
            std::filesystem::is_regular_file(store) ? ReadFile(store) : std::string();
        // Set for this row only; the destructor removes it at the end of the pass.
        const StoreVariable named(store);

        EXPECT_EQ(row.unregister ? library.Unregister() : library.Register(), row.result);
        const std::string text = library.LastError();
        EXPECT_NE(text.find(store.string()), std::string::npos) << text;
        EXPECT_NE(text.find(row.text), std::string::npos) << text;
        EXPECT_EQ(folder.Names(), before);
        if (std::filesystem::is_regular_file(store)) {
            EXPECT_EQ(ReadFile(store), content);
        }
    }
}

TEST(StoreFaults, AStoreNotNamedToTheLibraryIsRefused) {
    ::unsetenv(MV_REGISTRY_STORE_ENV);
    // The variable is cleared first, so a value inherited from the environment cannot make
    // registration succeed.
    const EntryPoints library;
    EXPECT_EQ(library.Register(), MV_E_STORE_NOT_SET);
    EXPECT_NE(library.LastError().find(MV_REGISTRY_STORE_ENV), std::string::npos);
    EXPECT_EQ(library.Unregister(), MV_E_STORE_NOT_SET);
}

TEST(StoreFaults, TheHostsLookupRefusesAStoreItCannotUse) {
    TempFolder folder;
    // Building the lookup on a path without a file is allowed; the fault appears when Find reads
    // the store. The same object then meets the corrupt file, so each Find must read the store
    // again.
    const loader::ComponentRegistry registry(folder / "registry.json");
    try {
        registry.Find("Morvane.Gapping");
        ADD_FAILURE() << "found in a missing store";
    } catch (const registry::StoreError& error) {
        EXPECT_EQ(error.Fault(), registry::StoreFault::Missing);
    }
    WriteFile(registry.Store(), "not json");
    try {
        registry.Find("Morvane.Gapping");
        ADD_FAILURE() << "found in a corrupt store";
    } catch (const registry::StoreError& error) {
        EXPECT_EQ(error.Fault(), registry::StoreFault::Corrupt);
    }
}

// The host loads a library only from the absolute path its registration wrote.
TEST_F(ServerTest, TheHostLoadsOnlyFromTheRegisteredAbsolutePath) {
    auto document = nlohmann::json::parse(ReadFile(store));
    // A reference into document, so each change to the server path is part of what the next dump
    // writes.
    auto& gapBar = document["classes"][GuidText(MV_CLSID_GapBar)];
    gapBar["server"] = "libmorvane.so";
    WriteFile(store, document.dump());
    // A bare file name is refused at lookup already, before an attempt to load.
    EXPECT_THROW(registry.Find("Morvane.GapBar"), loader::RegistryLookupError);

    // An absolute path passes that check but names a file that does not exist, so the failure
    // moves on to loading and arrives as a ServerError.
    gapBar["server"] = (folder / "libmorvane.so").string();
    WriteFile(store, document.dump());
    barSite = BarSite();
    EXPECT_THROW(registry.Create("Morvane.GapBar", &barSite), ServerError)
        << "nothing is searched for when the registered file is not there";

    // The loader refuses a bare name as well, even when it is called directly without the
    // registry.
    EXPECT_THROW(loader::LoadedServer::Load("libmorvane.so"), ServerError);
}

// What the command loads is the string table the built library serves, 101 to 110.
TEST_F(ServerTest, StringTableIsTheOneTheLibraryShips) {
    // Compares the text the code loads with the bytes embedded in the library, id by id, so the
    // two tables cannot drift apart unnoticed.
    for (std::int32_t id = 101; id <= 110; ++id) {
        SCOPED_TRACE(id);
        const auto shipped = server->Resource(MV_RT_STRING, "#" + std::to_string(id));
        ASSERT_TRUE(shipped);
        EXPECT_EQ(LoadResString(id), std::string(shipped->begin(), shipped->end()));
    }
    // The ids just outside 101 to 110, which catch a table that has grown at either end.
    for (std::int32_t id : {100, 111}) {
        EXPECT_FALSE(server->Resource(MV_RT_STRING, "#" + std::to_string(id))) << id;
    }
}

TEST_F(ServerTest, ResourcesAreEmbeddedInTheLibrary) {
    const auto caption = server->Resource(MV_RT_STRING, "#101");
    ASSERT_TRUE(caption);
    EXPECT_EQ(std::string(caption->begin(), caption->end()), "Break\\Gapping");

    const auto bitmap = server->Resource(MV_RT_BITMAP, "QELVORN417.GAPPING");
    ASSERT_TRUE(bitmap);
    // ReadDib throws unless the bitmap is 4-bit and its length matches its header exactly, so a
    // truncated resource fails here. For 16 by 16 pixels each row takes 8 bytes, 128 in all after
    // the palette.
    const Dib dib = ReadDib(*bitmap);
    EXPECT_EQ(dib.width, 16);
    EXPECT_EQ(dib.height, 16);
    EXPECT_EQ(dib.bitCount, 4);

    const auto version = server->Resource(MV_RT_VERSION, "#1");
    ASSERT_TRUE(version);
    EXPECT_TRUE(nlohmann::json::parse(version->begin(), version->end())["strings"].contains(
        "OLESelfRegister"));
    // The name "#1" exists as a version resource but not as a bitmap, so a lookup must match the
    // type as well as the name.
    EXPECT_FALSE(server->Resource(MV_RT_BITMAP, "#1"));
}

}  // namespace
}  // namespace morvane::test
