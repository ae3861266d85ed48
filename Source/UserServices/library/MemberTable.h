#pragma once

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "library/AutomationValue.h"
#include "library/MemberIds.h"
#include "library/TypeInfo.h"

namespace morvane::server {

// One published member of a control: its function in the type information, and the call
// of the C++ member with the arguments converted. A control's members, in their published
// order, make both its interface in the type library and its dispatch.
template <class Control>
struct PublishedMember {
    typeinfo::Function function;
    void (*call)(Control& control, const automation::Arguments& args, MvValue& result);
};

template <class Control>
using PublishedMembers = std::vector<PublishedMember<Control>>;

inline constexpr typeinfo::TypeRef kHResult{typeinfo::VarType::HResult};
inline constexpr typeinfo::TypeRef kVoid{typeinfo::VarType::Void};
inline constexpr typeinfo::TypeRef kBool{typeinfo::VarType::Bool};
inline constexpr typeinfo::TypeRef kLong{typeinfo::VarType::Long};
inline constexpr typeinfo::TypeRef kString{typeinfo::VarType::String};
inline constexpr typeinfo::TypeRef kObject{typeinfo::VarType::Object};
inline constexpr typeinfo::TypeRef kCursorModes{typeinfo::VarType::UserDefined,
                                                "GappingCursorModes"};

inline typeinfo::Function Get(std::string_view name, std::int32_t id, typeinfo::TypeRef type,
                              std::string_view result) {
    return {name,
            typeinfo::FunctionKind::PropertyGet,
            id,
            {{result, type, typeinfo::Direction::OutRetval}},
            kHResult};
}

inline typeinfo::Function Put(std::string_view name, std::int32_t id, typeinfo::TypeRef type,
                              std::string_view value) {
    return {name,
            typeinfo::FunctionKind::PropertyPut,
            id,
            {{value, type, typeinfo::Direction::In}},
            kHResult};
}

inline typeinfo::Function Method(std::string_view name, std::int32_t id,
                                 std::vector<typeinfo::Param> params) {
    return {name, typeinfo::FunctionKind::Method, id, std::move(params), kHResult};
}

// The ribbon-bar properties, which both controls publish with the same ids and C++ names.
template <class Control>
struct RibbonBarMembers {
    using Arguments = automation::Arguments;

    static PublishedMember<Control> RibbonBarGet() {
        return {Get("RibbonBar", dispid::RibbonBar, kBool, "bResult"),
                [](Control& c, const Arguments&, MvValue& r) {
                    r = automation::FromBool(c.RibbonBar());
                }};
    }
    static PublishedMember<Control> RibbonBarPut() {
        return {Put("RibbonBar", dispid::RibbonBar, kBool, "bValue"),
                [](Control& c, const Arguments& a, MvValue&) { c.SetRibbonBar(a.Bool(0)); }};
    }
    static PublishedMember<Control> CaptionGet() {
        return {Get("Caption", dispid::Caption, kString, "strResult"),
                [](Control& c, const Arguments&, MvValue& r) {
                    r = automation::FromText(c.Caption());
                }};
    }
    static PublishedMember<Control> CaptionPut() {
        return {Put("Caption", dispid::Caption, kString, "strValue"),
                [](Control& c, const Arguments& a, MvValue&) { c.SetCaption(a.Text(0)); }};
    }
    static PublishedMember<Control> WidthGet() {
        return {Get("PreferredWidth", dispid::PreferredWidth, kLong, "lngResult"),
                [](Control& c, const Arguments&, MvValue& r) {
                    r = automation::FromLong(c.PreferredWidth());
                }};
    }
    static PublishedMember<Control> WidthPut() {
        return {Put("PreferredWidth", dispid::PreferredWidth, kLong, "lngValue"),
                [](Control& c, const Arguments& a, MvValue&) { c.SetPreferredWidth(a.Long(0)); }};
    }
    static PublishedMember<Control> HeightGet() {
        return {Get("PreferredHeight", dispid::PreferredHeight, kLong, "lngResult"),
                [](Control& c, const Arguments&, MvValue& r) {
                    r = automation::FromLong(c.PreferredHeight());
                }};
    }
    static PublishedMember<Control> HeightPut() {
        return {Put("PreferredHeight", dispid::PreferredHeight, kLong, "lngValue"),
                [](Control& c, const Arguments& a, MvValue&) { c.SetPreferredHeight(a.Long(0)); }};
    }
    static PublishedMember<Control> DockStateGet() {
        return {Get("PreferredDockState", dispid::PreferredDockState, kLong, "lngResult"),
                [](Control& c, const Arguments&, MvValue& r) {
                    r = automation::FromLong(c.PreferredDockState());
                }};
    }
    static PublishedMember<Control> DockStatePut() {
        return {
            Put("PreferredDockState", dispid::PreferredDockState, kLong, "lngValue"),
            [](Control& c, const Arguments& a, MvValue&) { c.SetPreferredDockState(a.Long(0)); }};
    }
};

// The type information's functions of the members, in their order.
template <class Control>
std::vector<typeinfo::Function> FunctionsOf(const PublishedMembers<Control>& members) {
    std::vector<typeinfo::Function> functions;
    functions.reserve(members.size());
    for (const PublishedMember<Control>& member : members) {
        functions.push_back(member.function);
    }
    return functions;
}

// Calls the member of the type entry's function; a function without a member is a fault
// of the library, not of the caller.
template <class Control>
void CallMember(const PublishedMembers<Control>& members, Control& control,
                const typeinfo::Function& function, const automation::Arguments& args,
                MvValue& result) {
    const auto member =
        std::find_if(members.begin(), members.end(), [&](const PublishedMember<Control>& m) {
            return m.function.name == function.name && m.function.kind == function.kind;
        });
    if (member == members.end()) {
        throw std::logic_error("no C++ member for " + std::string(function.name));
    }
    member->call(control, args, result);
}

}  // namespace morvane::server
