/*
 * Checks the type library description that Library() returns against literal tables, and the text
 * that ExportIdl makes from it against fragments of IDL. The tests find an entry by name through
 * Entry() or walk the entries by index, so the order of entries and members is part of what is
 * checked. The two interface tests describe members as rows built with small parameter helpers and
 * hand them to ExpectMembers. The tests only read the description, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "library/IdlExport.h"
#include "library/TypeInfo.h"
#include "library/registry/GuidText.h"

namespace morvane::test {
namespace {

using namespace typeinfo;

// In a raw string the \n is two characters, a backslash and the letter n. As an ordinary literal
// each backslash would have to be doubled, or the text would hold a real line break and no longer
// match the library's.
constexpr std::string_view kBarHelp =
    R"(Adds or removes 'gaps' in a connector object.\nBreak\GapBar)";
constexpr std::string_view kGappingHelp =
    R"(Adds or removes 'gaps' in a connector object.\nBreak\Gapping)";

// Locale 1033 is 0x0409 in hexadecimal, the form in which the export test looks for it as
// lcid(0x0409).
TEST(TypeLibrary, IsMorvaneOneNoughtInLocale1033ImportingOnlyStdole2) {
    const TypeLibrary& library = Library();
    EXPECT_EQ(library.name, "Morvane");
    EXPECT_EQ(library.majorVersion, 1);
    EXPECT_EQ(library.minorVersion, 0);
    EXPECT_EQ(library.locale, 1033u);
    EXPECT_EQ(library.helpString, "Ostrel Velmara Adds or removes 'gaps' in a connector object.");
    EXPECT_EQ(library.imports, std::vector<std::string_view>{"stdole2.tlb"});
    EXPECT_TRUE(library.guid == MV_LIBID_Morvane);
}

// What one entry must show at its place in the list. The views point at string literals, so the
// rows own no text.
struct EntryRow {
    std::string_view name;
    EntryKind kind;
    TypeFlags flags;
    std::string_view help;
};

TEST(TypeLibrary, EntriesComeInTheLibrarysOrderWithTheirAttributesAndHelpStrings) {
    // Flags that are not named here keep their default value. The dual interfaces differ from the
    // event interfaces by oleAutomation and dual, and the classes share no named flag with either.
    const TypeFlags dispatch{
        .hidden = true, .nonExtensible = true, .oleAutomation = true, .dual = true};
    const TypeFlags events{.hidden = true, .nonExtensible = true};
    const TypeFlags control{.control = true, .canCreate = true};
    // Each interface stands directly before the class that implements it. The two event interfaces
    // follow both classes, and the enumeration comes last.
    const std::vector<EntryRow> expected = {
        {"_GapBar", EntryKind::DualInterface, dispatch, kBarHelp},
        {"GapBar", EntryKind::CoClass, control, kBarHelp},
        {"_Gapping", EntryKind::DualInterface, dispatch, kGappingHelp},
        {"Gapping", EntryKind::CoClass, control, kGappingHelp},
        {"__GapBar", EntryKind::DispInterface, events, kBarHelp},
        {"__Gapping", EntryKind::DispInterface, events, kGappingHelp},
        {"GappingCursorModes", EntryKind::Enumeration, {}, kGappingHelp},
    };
    const auto& entries = Library().entries;
    // ASSERT, not EXPECT: the loop below indexes entries up to expected.size(), so a shorter list
    // would be read past its end.
    ASSERT_EQ(entries.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(std::string(expected[i].name));
        EXPECT_EQ(entries[i].name, expected[i].name);
        EXPECT_EQ(entries[i].kind, expected[i].kind);
        EXPECT_EQ(entries[i].flags, expected[i].flags);
        EXPECT_EQ(entries[i].helpString, expected[i].help);
    }
}

TEST(TypeLibrary, HelpStringsSeparateDescriptionAndPathByBackslashNNotALineBreak) {
    for (const TypeEntry& entry : Library().entries) {
        SCOPED_TRACE(std::string(entry.name));
        // Here '\n' is a real line feed, which must not occur. The next search uses "\\n", the
        // backslash and letter that must stand between the description and the path.
        EXPECT_EQ(entry.helpString.find('\n'), std::string_view::npos);
        EXPECT_NE(entry.helpString.find("object.\\nBreak\\"), std::string_view::npos);
    }
}

TEST(TypeLibrary, ClassesNameTheirDefaultInterfaceAndDefaultEventSource) {
    const TypeLibrary& library = Library();
    // Both rows are marked default, since a class has one default for calls made to it and another
    // for the events it raises; isSource tells them apart. The rows are compared in order,
    // interface first.
    EXPECT_EQ(
        library.Entry("GapBar").implemented,
        (std::vector<Implemented>{{.name = "_GapBar", .isDefault = true, .isSource = false},
                                  {.name = "__GapBar", .isDefault = true, .isSource = true}}));
    EXPECT_EQ(
        library.Entry("Gapping").implemented,
        (std::vector<Implemented>{{.name = "_Gapping", .isDefault = true, .isSource = false},
                                  {.name = "__Gapping", .isDefault = true, .isSource = true}}));
}

// Identifiers are gathered as text in a set, which drops duplicates. Two entries sharing an
// identifier, or one sharing the library's, would leave the set smaller than expected.
TEST(TypeLibrary, IdentifiersAreDistinctAndAreThoseTheHostAndCommandUse) {
    const TypeLibrary& library = Library();
    std::set<std::string> ids{registry::GuidText(library.guid)};
    for (const TypeEntry& entry : library.entries) {
        ids.insert(registry::GuidText(entry.guid));
    }
    // One identifier for the library and seven for its entries. Adding an entry to the library
    // changes this number.
    EXPECT_EQ(ids.size(), 8u);
    EXPECT_TRUE(library.Entry("_GapBar").guid == MV_IID__GapBar);
    EXPECT_TRUE(library.Entry("_Gapping").guid == MV_IID__Gapping);
    EXPECT_TRUE(library.Entry("GapBar").guid == MV_CLSID_GapBar);
    EXPECT_TRUE(library.Entry("Gapping").guid == MV_CLSID_Gapping);
    EXPECT_TRUE(library.Entry("__GapBar").guid == MV_DIID___GapBar);
}

// What one member must look like. A property that can be read and written takes two rows with the
// same name and id, told apart by kind. The ids start with hexadecimal 6, so they fit a signed
// 32-bit number and may stand in braces without narrowing.
struct MemberRow {
    std::string_view name;
    FunctionKind kind;
    std::int32_t id;
    std::vector<Param> params;
};

// Compares members position by position. The ASSERT on the count returns from this helper alone,
// which is why it must return void; the calling test goes on after it.
void ExpectMembers(const TypeEntry& entry, const std::vector<MemberRow>& expected) {
    ASSERT_EQ(entry.functions.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Function& actual = entry.functions[i];
        // The index is part of the trace because names repeat: "1 RibbonBar" and "2 RibbonBar" are
        // the getter and the setter of one property in _Gapping.
        SCOPED_TRACE(std::to_string(i) + " " + std::string(expected[i].name));
        EXPECT_EQ(actual.name, expected[i].name);
        EXPECT_EQ(actual.kind, expected[i].kind);
        EXPECT_EQ(actual.memberId, expected[i].id);
        EXPECT_EQ(actual.params, expected[i].params);
        EXPECT_EQ(actual.returns, TypeRef{VarType::HResult}) << "dual members answer an HRESULT";
    }
}

// Built-in types need only the VarType. A user-defined type also gives its name, as the ShowCursor
// row does with GappingCursorModes.
const TypeRef kBool{VarType::Bool};
const TypeRef kLong{VarType::Long};
const TypeRef kString{VarType::String};
const TypeRef kObject{VarType::Object};

// The value a member hands back is a parameter of its own, because the function's return type is
// taken by the HRESULT.
Param Result(std::string_view name, TypeRef type) {
    return {name, type, Direction::OutRetval};
}
Param In(std::string_view name, TypeRef type) {
    return {name, type, Direction::In};
}
// For arguments passed by reference. The exported IDL shows them as [in, out] with one more level
// of pointer, as in IDispatch** BasicCmd.
Param ByRef(std::string_view name, TypeRef type) {
    return {name, type, Direction::InOut};
}

constexpr auto kGet = FunctionKind::PropertyGet;
constexpr auto kPut = FunctionKind::PropertyPut;
constexpr auto kMethod = FunctionKind::Method;

// The order of rows matters. Here both size getters come before both size setters, while _GapBar
// keeps each getter beside its setter, so neither table can be copied from the other.
TEST(GappingInterface, PublishesItsMembersInOrderWithTheirIdentifiersAndSignatures) {
    ExpectMembers(
        Library().Entry("_Gapping"),
        {
            {"Command_Initialize", kMethod, 0x6003000D, {ByRef("BasicCmd", kObject)}},
            {"RibbonBar", kGet, 0x68030004, {Result("bResult", kBool)}},
            {"RibbonBar", kPut, 0x68030004, {In("bValue", kBool)}},
            {"Caption", kGet, 0x68030003, {Result("strResult", kString)}},
            {"Caption", kPut, 0x68030003, {In("strValue", kString)}},
            {"PreferredWidth", kGet, 0x68030002, {Result("lngResult", kLong)}},
            {"PreferredHeight", kGet, 0x68030001, {Result("lngResult", kLong)}},
            {"PreferredWidth", kPut, 0x68030002, {In("lngValue", kLong)}},
            {"PreferredHeight", kPut, 0x68030001, {In("lngValue", kLong)}},
            {"PreferredDockState", kGet, 0x68030000, {Result("lngResult", kLong)}},
            {"PreferredDockState", kPut, 0x68030000, {In("lngValue", kLong)}},
            {"ShowCursor",
             kMethod,
             0x6003000F,
             {ByRef("lngCursorID", {VarType::UserDefined, "GappingCursorModes"})}},
            {"InitializeMyConnectorObjects", kMethod, 0x60030011, {ByRef("objInput", kObject)}},
            {"ClearExistingConnectorObjects", kMethod, 0x60030012, {}},
        });
}

// GappingEnabled and GapSize hand back a value and are still methods, not property getters, so
// kind cannot be told from the parameters.
TEST(GapBarInterface, PublishesItsMembersInOrderWithTheirIdentifiersAndSignatures) {
    ExpectMembers(Library().Entry("_GapBar"),
                  {
                      {"RibbonBar", kGet, 0x68030004, {Result("bResult", kBool)}},
                      {"RibbonBar", kPut, 0x68030004, {In("bValue", kBool)}},
                      {"Caption", kGet, 0x68030003, {Result("strResult", kString)}},
                      {"Caption", kPut, 0x68030003, {In("strValue", kString)}},
                      {"PreferredWidth", kGet, 0x68030002, {Result("lngResult", kLong)}},
                      {"PreferredWidth", kPut, 0x68030002, {In("lngValue", kLong)}},
                      {"PreferredHeight", kGet, 0x68030001, {Result("lngResult", kLong)}},
                      {"PreferredHeight", kPut, 0x68030001, {In("lngValue", kLong)}},
                      {"PreferredDockState", kGet, 0x68030000, {Result("lngResult", kLong)}},
                      {"PreferredDockState", kPut, 0x68030000, {In("lngValue", kLong)}},
                      {"GappingEnabled", kMethod, 0x60030008, {Result("bResult", kBool)}},
                      {"GapSize", kMethod, 0x60030009, {Result("lngResult", kLong)}},
                      {"EnableHealButton", kMethod, 0x6003000A, {In("bEnable", kBool)}},
                  });
}

// Event members return void, unlike the members of the dual interfaces, so they are checked here
// and not through ExpectMembers, which demands an HRESULT.
TEST(EventInterfaces, GapBarRaisesHealAllGapsAsMemberOneAndGappingRaisesNothing) {
    const TypeEntry& barEvents = Library().Entry("__GapBar");
    ASSERT_EQ(barEvents.functions.size(), 1u);
    EXPECT_EQ(barEvents.functions[0].name, "HealAllGaps");
    EXPECT_EQ(barEvents.functions[0].memberId, 1);
    EXPECT_TRUE(barEvents.functions[0].params.empty());
    EXPECT_EQ(barEvents.functions[0].returns, TypeRef{VarType::Void});
    EXPECT_TRUE(Library().Entry("__Gapping").functions.empty());
}

// Both the order and the numbers are compared; the export test looks for HEAL_CURSOR = 1 as well.
TEST(CursorModes, AreHealOneAndGapTwo) {
    EXPECT_EQ(Library().Entry("GappingCursorModes").values,
              (std::vector<EnumValue>{{"HEAL_CURSOR", 1}, {"GAP_CURSOR", 2}}));
}

// The IDL is for people; these are the lines a binding is made from.
TEST(IdlExport, WritesEachEntryWithItsIdentifiersAndHelpStringsAsTheyStand) {
    // Each fragment is searched for from the start of the text, so this test says nothing about
    // their order.
    const std::string idl = ExportIdl(Library());
    for (const char* line : {
             "library Morvane",
             "importlib(\"stdole2.tlb\");",
             "lcid(0x0409)",
             "uuid(BC7ABB90-1A0F-43B3-929D-C1722E381BB1)",
             R"(helpstring("Adds or removes 'gaps' in a connector object.\nBreak\GapBar"))",
             "interface _GapBar : IDispatch {",
             "[default, source] dispinterface __GapBar;",
             "HRESULT Command_Initialize([in, out] IDispatch** BasicCmd);",
             "[id(0x68030004), propput]",
             "HRESULT EnableHealButton([in] VARIANT_BOOL bEnable);",
             "HRESULT ShowCursor([in, out] GappingCursorModes* lngCursorID);",
             "void HealAllGaps();",
             "HEAL_CURSOR = 1,",
         }) {
        // The whole export is printed with the missing line, so that a failure shows what was
        // written instead.
        EXPECT_NE(idl.find(line), std::string::npos) << line << "\n" << idl;
    }
}

TEST(IdlExport, KeepsTheMembersInTheInterfacesOrder) {
    const std::string idl = ExportIdl(Library());
    // With ": IDispatch" the search finds the definition of the interface and passes over a bare
    // mention of its name.
    const auto body = idl.find("interface _Gapping : IDispatch");
    ASSERT_NE(body, std::string::npos);
    std::size_t at = body;
    for (const Function& function : Library().Entry("_Gapping").functions) {
        // The space before the name and the bracket after it keep a name from matching inside a
        // longer one. Searching on from just past the last match makes a repeated name need an
        // occurrence of its own: the second RibbonBar must follow the first.
        const auto next = idl.find(" " + std::string(function.name) + "(", at);
        ASSERT_NE(next, std::string::npos) << function.name << " missing or out of order";
        at = next + 1;
    }
}

}  // namespace
}  // namespace morvane::test
