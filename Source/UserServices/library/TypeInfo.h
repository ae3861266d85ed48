#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "library/ComServer.h"

// The library's type information as data: what a host reads to bind to the controls.
namespace morvane::typeinfo {

enum class VarType { Void, HResult, Bool, Long, String, Object, UserDefined };

struct TypeRef {
    VarType type;
    // The entry named, for UserDefined.
    std::string_view userType = {};

    bool operator==(const TypeRef&) const = default;
};

enum class Direction { In, InOut, OutRetval };

struct Param {
    std::string_view name;
    TypeRef type;
    Direction direction;

    bool operator==(const Param&) const = default;
};

enum class FunctionKind { Method, PropertyGet, PropertyPut };

struct Function {
    std::string_view name;
    FunctionKind kind;
    std::int32_t memberId;
    std::vector<Param> params;
    // HResult for the members of a dual interface, Void for events.
    TypeRef returns;

    // The parameters a caller passes (the [out, retval] one is the result).
    std::size_t CallerParams() const;
    bool AnswersValue() const;
};

enum class EntryKind { DualInterface, CoClass, DispInterface, Enumeration };

struct TypeFlags {
    bool hidden = false;
    bool nonExtensible = false;
    bool oleAutomation = false;
    bool dual = false;
    bool control = false;
    bool canCreate = false;

    bool operator==(const TypeFlags&) const = default;
};

// Which of a class's default interfaces: the one it is called through, or the one it
// raises its events on.
enum class InterfaceSide { Incoming, Source };

// An interface of a control class.
struct Implemented {
    std::string_view name;
    bool isDefault;
    bool isSource;

    bool operator==(const Implemented&) const = default;
};

struct EnumValue {
    std::string_view name;
    std::int32_t value;

    bool operator==(const EnumValue&) const = default;
};

struct TypeEntry {
    std::string_view name;
    EntryKind kind;
    MvGuid guid;
    TypeFlags flags;
    std::string_view helpString;
    std::vector<Function> functions;
    std::vector<Implemented> implemented;
    std::vector<EnumValue> values;

    const Function* Find(std::int32_t memberId, FunctionKind kind) const;
    // The first function of that name (for a property, its get).
    const Function* Find(std::string_view functionName) const;
    // The class's default interface on that side, or nullptr.
    const Implemented* DefaultInterface(InterfaceSide side) const;
};

struct TypeLibrary {
    std::string_view name;
    MvGuid guid;
    std::uint16_t majorVersion;
    std::uint16_t minorVersion;
    std::uint32_t locale;
    std::string_view helpString;
    std::vector<std::string_view> imports;
    // In the library's order.
    std::vector<TypeEntry> entries;

    // Raises std::out_of_range for a name that is not in the library.
    const TypeEntry& Entry(std::string_view entryName) const;
};

// The type library "Morvane".
const TypeLibrary& Library();

}  // namespace morvane::typeinfo
