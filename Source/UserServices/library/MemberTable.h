#pragma once

#include <algorithm>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "library/AutomationValue.h"
#include "library/TypeInfo.h"

namespace morvane::server {

// One published member of a control: its name and kind in the type information, and
// the call of the C++ member with the arguments converted.
template <class Control>
struct MemberRow {
    std::string_view name;
    typeinfo::FunctionKind kind;
    void (*call)(Control& control, const automation::Arguments& args, MvValue& result);
};

// Calls the row of the type entry's function; a function without a row is a fault of
// the library, not of the caller.
template <class Control>
void CallMember(std::span<const MemberRow<Control>> rows, Control& control,
                const typeinfo::Function& function, const automation::Arguments& args,
                MvValue& result) {
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const MemberRow<Control>& r) {
        return r.name == function.name && r.kind == function.kind;
    });
    if (row == rows.end()) {
        throw std::logic_error("no C++ member for " + std::string(function.name));
    }
    row->call(control, args, result);
}

}  // namespace morvane::server
