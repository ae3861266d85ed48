#include "library/TypeInfo.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "library/PublishedMembers.h"

namespace morvane::typeinfo {

namespace {

using server::kVoid;

// Backslash and n are two characters here, not a line break: description, then the
// command's path.
constexpr std::string_view kGapBarHelp =
    "Adds or removes 'gaps' in a connector object.\\nBreak\\GapBar";
constexpr std::string_view kGappingHelp =
    "Adds or removes 'gaps' in a connector object.\\nBreak\\Gapping";

// Flags not named stay false. Only the dual interfaces carry oleAutomation and dual; the event
// interfaces below go without them.
constexpr TypeFlags kDispatchInterface{
    .hidden = true, .nonExtensible = true, .oleAutomation = true, .dual = true};
constexpr TypeFlags kEventInterface{.hidden = true, .nonExtensible = true};
// Registration copies the control flag into the class's registry entry.
constexpr TypeFlags kControlClass{.control = true, .canCreate = true};

TypeLibrary Build() {
    TypeEntry gapBarInterface{"_GapBar",
                              EntryKind::DualInterface,
                              MV_IID__GapBar,
                              kDispatchInterface,
                              kGapBarHelp,
                              server::FunctionsOf(server::GapBarMembers()),
                              {},
                              {}};

    TypeEntry gapBarClass{"GapBar",
                          EntryKind::CoClass,
                          MV_CLSID_GapBar,
                          kControlClass,
                          kGapBarHelp,
                          {},
                          {{.name = "_GapBar", .isDefault = true, .isSource = false},
                           {.name = "__GapBar", .isDefault = true, .isSource = true}},
                          {}};

    TypeEntry gappingInterface{"_Gapping",
                               EntryKind::DualInterface,
                               MV_IID__Gapping,
                               kDispatchInterface,
                               kGappingHelp,
                               server::FunctionsOf(server::GappingMembers()),
                               {},
                               {}};

    TypeEntry gappingClass{"Gapping",
                           EntryKind::CoClass,
                           MV_CLSID_Gapping,
                           kControlClass,
                           kGappingHelp,
                           {},
                           {{.name = "_Gapping", .isDefault = true, .isSource = false},
                            {.name = "__Gapping", .isDefault = true, .isSource = true}},
                           {}};

    TypeEntry gapBarEvents{"__GapBar",
                           EntryKind::DispInterface,
                           MV_DIID___GapBar,
                           kEventInterface,
                           kGapBarHelp,
                           {{"HealAllGaps", FunctionKind::Method, dispid::HealAllGaps, {}, kVoid}},
                           {},
                           {}};

    TypeEntry gappingEvents{"__Gapping",
                            EntryKind::DispInterface,
                            MV_DIID___Gapping,
                            kEventInterface,
                            kGappingHelp,
                            {},
                            {},
                            {}};

    TypeEntry cursorModes{"GappingCursorModes",
                          EntryKind::Enumeration,
                          MV_GUID_GappingCursorModes,
                          {},
                          kGappingHelp,
                          {},
                          {},
                          {{"HEAL_CURSOR", 1}, {"GAP_CURSOR", 2}}};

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
