/*
 * Describes the library's interfaces, classes, events and enumeration as plain data, and answers
 * lookups in it. Build assembles the entries once, through the small Get, Put and Method helpers,
 * and Library hands out that single instance. Entries refer to one another by name: a class lists
 * its interfaces, and a parameter type can name an enumeration, so a renamed entry must be renamed
 * wherever it is mentioned. The Find functions and DefaultInterface answer with nullptr when
 * nothing matches, whereas TypeLibrary::Entry throws.
 */
#include "library/TypeInfo.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "library/MemberIds.h"

namespace morvane::typeinfo {

namespace {

// Backslash and n are two characters here, not a line break: description, then the
// command's path.
constexpr std::string_view kGapBarHelp =
    "Adds or removes 'gaps' in a connector object.\\nBreak\\GapBar";
constexpr std::string_view kGappingHelp =
    "Adds or removes 'gaps' in a connector object.\\nBreak\\Gapping";

constexpr TypeRef kHResult{VarType::HResult};
constexpr TypeRef kVoid{VarType::Void};
constexpr TypeRef kBool{VarType::Bool};
constexpr TypeRef kLong{VarType::Long};
constexpr TypeRef kString{VarType::String};
constexpr TypeRef kObject{VarType::Object};
// The second field must equal the name of the enumeration entry in Build; nothing here checks that
// the two agree.
constexpr TypeRef kCursorModes{VarType::UserDefined, "GappingCursorModes"};

// A property read has a single parameter, the result itself, so CallerParams gives 0 and
// AnswersValue gives true.
Function Get(std::string_view name, std::int32_t id, TypeRef type, std::string_view result) {
    return {name, FunctionKind::PropertyGet, id, {{result, type, Direction::OutRetval}}, kHResult};
}

// Shares its member id with the matching Get; only the kind tells the two apart, which is why the
// lookup by id also takes a kind.
Function Put(std::string_view name, std::int32_t id, TypeRef type, std::string_view value) {
    return {name, FunctionKind::PropertyPut, id, {{value, type, Direction::In}}, kHResult};
}

// Parameters are given in full, with a result as an OutRetval parameter at its place in the list;
// the return type is the HResult in either case.
Function Method(std::string_view name, std::int32_t id, std::vector<Param> params) {
    return {name, FunctionKind::Method, id, std::move(params), kHResult};
}

// Flags not named stay false. Only the dual interfaces carry oleAutomation and dual; the event
// interfaces below go without them.
constexpr TypeFlags kDispatchInterface{
    .hidden = true, .nonExtensible = true, .oleAutomation = true, .dual = true};
constexpr TypeFlags kEventInterface{.hidden = true, .nonExtensible = true};
// Registration copies the control flag into the class's registry entry.
constexpr TypeFlags kControlClass{.control = true, .canCreate = true};

// The initialisers are positional, so their order must follow the fields of TypeEntry and
// TypeLibrary. The names and help texts are views of string literals, which last for the whole
// program, so entries can be moved and copied without the views going stale.
TypeLibrary Build() {
    TypeEntry gapBarInterface{
        "_GapBar",
        EntryKind::DualInterface,
        MV_IID__GapBar,
        kDispatchInterface,
        kGapBarHelp,
        {
            Get("RibbonBar", dispid::RibbonBar, kBool, "bResult"),
            Put("RibbonBar", dispid::RibbonBar, kBool, "bValue"),
            Get("Caption", dispid::Caption, kString, "strResult"),
            Put("Caption", dispid::Caption, kString, "strValue"),
            Get("PreferredWidth", dispid::PreferredWidth, kLong, "lngResult"),
            Put("PreferredWidth", dispid::PreferredWidth, kLong, "lngValue"),
            Get("PreferredHeight", dispid::PreferredHeight, kLong, "lngResult"),
            Put("PreferredHeight", dispid::PreferredHeight, kLong, "lngValue"),
            Get("PreferredDockState", dispid::PreferredDockState, kLong, "lngResult"),
            Put("PreferredDockState", dispid::PreferredDockState, kLong, "lngValue"),
            Method("GappingEnabled", dispid::GappingEnabled,
                   {{"bResult", kBool, Direction::OutRetval}}),
            Method("GapSize", dispid::GapSize, {{"lngResult", kLong, Direction::OutRetval}}),
            Method("EnableHealButton", dispid::EnableHealButton,
                   {{"bEnable", kBool, Direction::In}}),
        },
        {},
        {}};

    // A class has no functions of its own; it names one default interface for each side. The two
    // names differ by one underscore: "_GapBar" takes the calls and "__GapBar" carries the events.
    TypeEntry gapBarClass{"GapBar",
                          EntryKind::CoClass,
                          MV_CLSID_GapBar,
                          kControlClass,
                          kGapBarHelp,
                          {},
                          {{.name = "_GapBar", .isDefault = true, .isSource = false},
                           {.name = "__GapBar", .isDefault = true, .isSource = true}},
                          {}};

    // The order of the control's published members, gets before puts as written.
    TypeEntry gappingInterface{
        "_Gapping",
        EntryKind::DualInterface,
        MV_IID__Gapping,
        kDispatchInterface,
        kGappingHelp,
        {
            Method("Command_Initialize", dispid::Command_Initialize,
                   {{"BasicCmd", kObject, Direction::InOut}}),
            Get("RibbonBar", dispid::RibbonBar, kBool, "bResult"),
            Put("RibbonBar", dispid::RibbonBar, kBool, "bValue"),
            Get("Caption", dispid::Caption, kString, "strResult"),
            Put("Caption", dispid::Caption, kString, "strValue"),
            Get("PreferredWidth", dispid::PreferredWidth, kLong, "lngResult"),
            Get("PreferredHeight", dispid::PreferredHeight, kLong, "lngResult"),
            Put("PreferredWidth", dispid::PreferredWidth, kLong, "lngValue"),
            Put("PreferredHeight", dispid::PreferredHeight, kLong, "lngValue"),
            Get("PreferredDockState", dispid::PreferredDockState, kLong, "lngResult"),
            Put("PreferredDockState", dispid::PreferredDockState, kLong, "lngValue"),
            Method("ShowCursor", dispid::ShowCursor,
                   {{"lngCursorID", kCursorModes, Direction::InOut}}),
            Method("InitializeMyConnectorObjects", dispid::InitializeMyConnectorObjects,
                   {{"objInput", kObject, Direction::InOut}}),
            Method("ClearExistingConnectorObjects", dispid::ClearExistingConnectorObjects, {}),
        },
        {},
        {}};

    // Built like the GapBar class: DefaultInterface gives "_Gapping" for Incoming and "__Gapping"
    // for Source.
    TypeEntry gappingClass{"Gapping",
                           EntryKind::CoClass,
                           MV_CLSID_Gapping,
                           kControlClass,
                           kGappingHelp,
                           {},
                           {{.name = "_Gapping", .isDefault = true, .isSource = false},
                            {.name = "__Gapping", .isDefault = true, .isSource = true}},
                           {}};

    // Events return Void rather than HResult, so this function is written out instead of going
    // through Method.
    TypeEntry gapBarEvents{"__GapBar",
                           EntryKind::DispInterface,
                           MV_DIID___GapBar,
                           kEventInterface,
                           kGapBarHelp,
                           {{"HealAllGaps", FunctionKind::Method, dispid::HealAllGaps, {}, kVoid}},
                           {},
                           {}};

    // Declares no events, yet the entry is needed because the Gapping class names it as its source
    // interface. Both Find functions answer nullptr on it.
    TypeEntry gappingEvents{"__Gapping",
                            EntryKind::DispInterface,
                            MV_DIID___Gapping,
                            kEventInterface,
                            kGappingHelp,
                            {},
                            {},
                            {}};

    // ShowCursor's parameter refers to this entry through kCursorModes, and its values start at 1,
    // not 0.
    TypeEntry cursorModes{"GappingCursorModes",
                          EntryKind::Enumeration,
                          MV_GUID_GappingCursorModes,
                          {},
                          kGappingHelp,
                          {},
                          {},
                          {{"HEAL_CURSOR", 1}, {"GAP_CURSOR", 2}}};

    // Major 1 and minor 0 become the version text "1.0" in the registration.
    return {"Morvane",
            MV_LIBID_Morvane,
            1,
            0,
            1033,
            "Ostrel Velmara Adds or removes 'gaps' in a connector object.",
            {"stdole2.tlb"},
            {std::move(gapBarInterface), std::move(gapBarClass), std::move(gappingInterface),
             std::move(gappingClass), std::move(gapBarEvents), std::move(gappingEvents),
             std::move(cursorModes)}};
}

}  // namespace

// In and InOut parameters both count. ShowCursor, with one InOut parameter, gives 1; GapSize, with
// only its result, gives 0.
std::size_t Function::CallerParams() const {
    return static_cast<std::size_t>(std::count_if(params.begin(), params.end(), [](const Param& p) {
        return p.direction != Direction::OutRetval;
    }));
}

// The counts differ exactly when some parameter is an OutRetval: for GapSize it is 0 against 1, so
// true; for EnableHealButton 1 against 1, so false; with no parameters 0 against 0, also false.
bool Function::AnswersValue() const {
    return CallerParams() != params.size();
}

// Both id and kind must match, so asking for a property's id as a Method finds nothing. The
// pointer leads into the entry's own vector and holds only as long as that vector is neither
// changed nor destroyed.
const Function* TypeEntry::Find(std::int32_t memberId, FunctionKind kind) const {
    const auto found = std::find_if(functions.begin(), functions.end(), [&](const Function& f) {
        return f.memberId == memberId && f.kind == kind;
    });
    return found == functions.end() ? nullptr : &*found;
}

// The match is exact, including case. Since it takes the first hit, a property's get must stand
// before its put in the list for the get to be found.
const Function* TypeEntry::Find(std::string_view functionName) const {
    const auto found = std::find_if(functions.begin(), functions.end(),
                                    [&](const Function& f) { return f.name == functionName; });
    return found == functions.end() ? nullptr : &*found;
}

// Entries without implemented interfaces, such as the enumeration, give nullptr for either side.
const Implemented* TypeEntry::DefaultInterface(InterfaceSide side) const {
    const bool source = side == InterfaceSide::Source;
    const auto found =
        std::find_if(implemented.begin(), implemented.end(),
                     [&](const Implemented& i) { return i.isDefault && i.isSource == source; });
    return found == implemented.end() ? nullptr : &*found;
}

// The reference points into the library's vector; callers that are unsure of a name must be ready
// for the exception.
const TypeEntry& TypeLibrary::Entry(std::string_view entryName) const {
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&](const TypeEntry& e) { return e.name == entryName; });
    if (found == entries.end()) {
        throw std::out_of_range("no type entry " + std::string(entryName));
    }
    return *found;
}

const TypeLibrary& Library() {
    // Built at the first call, with initialisation that is thread-safe by the language, and never
    // changed later, so references and pointers into it may be kept while the program runs.
    static const TypeLibrary library = Build();
    return library;
}

}  // namespace morvane::typeinfo
