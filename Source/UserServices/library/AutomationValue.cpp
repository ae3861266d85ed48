/*
 * Translates between the tagged values of the automation interface and C++ types. Arguments reads
 * incoming values by index: numbers and Booleans pass through one common Double, while text and
 * objects have their own checks, and an unsuitable value raises ArgumentMismatch with its index.
 * The From functions build outgoing values, setting the type tag together with the matching union
 * member. Text going out is a separate heap copy, so its memory must be released by whoever ends
 * up with the value.
 */
#include "library/AutomationValue.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "library/ObjectRef.h"
#include "platform/AutomationError.h"
#include "platform/Conversions.h"

namespace morvane::automation {

namespace {

// Strips flag bits such as MV_VT_BYREF, leaving the plain type number for comparison.
constexpr std::uint16_t kTypeMask = 0x0FFF;

bool IsByRef(const MvValue& value) {
    return (value.type & MV_VT_BYREF) != 0;
}

// Takes references to both union members and reads only the one in use.
template <class T>
bool Read(bool byRef, const T& direct, T* const& reference, double& number) {
    if (!byRef) {
        number = direct;
        return true;
    }
    // A null reference is refused before it is read, and the caller's number stays unchanged.
    if (reference == nullptr) {
        return false;
    }
    number = *reference;
    return true;
}

// A number or Boolean as a Double, by value or by reference; false for other types and
// for a reference to nothing.
bool ReadNumber(const MvValue& value, double& number) {
    const bool byRef = IsByRef(value);
    // A value tagged MV_VT_I4 with MV_VT_BYREF lands in the MV_VT_I4 case, and byRef then selects
    // the pointer member.
    switch (value.type & kTypeMask) {
        case MV_VT_I2:
            return Read(byRef, value.value.i2, value.value.byRefI2, number);
        case MV_VT_I4:
            return Read(byRef, value.value.i4, value.value.byRefI4, number);
        case MV_VT_R8:
            return Read(byRef, value.value.r8, value.value.byRefR8, number);
        case MV_VT_BOOL:
            return Read(byRef, value.value.boolean, value.value.byRefBoolean, number);
        default:
            // Text is not parsed, so a string holding "5" does not count as a number.
            return false;
    }
}

}  // namespace

const MvValue& Arguments::At(std::uint32_t index) const {
    // The index is not checked here; the caller must keep it below the number of arguments.
    return m_values[index];
}

bool Arguments::Bool(std::uint32_t index) const {
    double number = 0.0;
    if (!ReadNumber(At(index), number)) {
        throw ArgumentMismatch(index);
    }
    // Any non-zero number counts as true, 0.5 and -1 included.
    return number != 0.0;
}

std::int32_t Arguments::Long(std::uint32_t index) const {
    double number = 0.0;
    if (!ReadNumber(At(index), number)) {
        throw ArgumentMismatch(index);
    }
    try {
        // A number that ToLong refuses becomes a mismatch, so the caller learns which argument was
        // at fault.
        return platform::ToLong(number);
    } catch (const platform::AutomationError&) {
        throw ArgumentMismatch(index);
    }
}

std::string Arguments::Text(std::uint32_t index) const {
    const MvValue& value = At(index);
    // The full tag is compared without the mask, so a string passed by reference is refused. A
    // null string pointer reads as empty text.
    if (value.type != MV_VT_STRING) {
        throw ArgumentMismatch(index);
    }
    return value.value.string == nullptr ? std::string() : std::string(value.value.string);
}

platform::Ref<platform::Object> Arguments::Object(std::uint32_t index) const {
    const MvValue& value = At(index);
    // An empty value means "no object" and gives a null reference, as a null object handle does
    // further down.
    if (value.type == MV_VT_EMPTY) {
        return nullptr;
    }
    if ((value.type & kTypeMask) != MV_VT_OBJECT) {
        throw ArgumentMismatch(index);
    }
    return value.value.object == nullptr ? nullptr : value.value.object->object;
}

MvValue FromBool(bool value) {
    MvValue result{};
    result.type = MV_VT_BOOL;
    // Writes one of the interface's two Boolean constants, not C++'s 1 or 0.
    result.value.boolean = value ? MV_TRUE : MV_FALSE;
    return result;
}

MvValue FromLong(std::int32_t value) {
    MvValue result{};
    result.type = MV_VT_I4;
    result.value.i4 = value;
    return result;
}

MvValue FromDouble(double value) {
    MvValue result{};
    result.type = MV_VT_R8;
    result.value.r8 = value;
    return result;
}

MvValue FromText(const std::string& value) {
    MvValue result{};
    result.type = MV_VT_STRING;
    // The value gets its own copy and does not depend on the caller's string.
    result.value.string = CopyText(value);
    return result;
}

char* CopyText(const std::string& text) {
    // The extra byte holds the terminator: "abc" takes 4 bytes. The memory comes from malloc, so
    // it must be released with free, not delete.
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy == nullptr) {
        throw std::bad_alloc();
    }
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

}  // namespace morvane::automation
