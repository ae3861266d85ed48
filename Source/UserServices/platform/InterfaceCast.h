#pragma once

#include <array>
#include <cstddef>
#include <type_traits>
#include <typeinfo>

#include "platform/Object.h"

namespace morvane::platform {

// dynamic_cast from an Object to one of its interfaces, remembered for each dynamic
// type. Every interface derives virtually from Object, so a plain dynamic_cast walks
// the object's whole class hierarchy, and a pointer move asks it for thousands of
// objects of the same few types. Within objects of one dynamic type an interface
// always lies at the same distance from the Object, so that distance is kept after
// the first cast. Null for an empty pointer or an object that lacks the interface.
template <class Interface, class From>
requires std::is_base_of_v<Object, std::remove_cv_t<From>> Interface* InterfaceCast(From* object) {
    using Byte = std::conditional_t<std::is_const_v<From>, const char, char>;
    struct Known {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
    };
    // A few dynamic types per interface; any beyond them are cast each time.
    thread_local std::array<Known, 8> known{};

    if (object == nullptr) {
        return nullptr;
    }
    const std::type_info* type = &typeid(*object);
    Byte* const base = reinterpret_cast<Byte*>(object);
    for (const Known& entry : known) {
        if (entry.type == type) {
            return reinterpret_cast<Interface*>(base + entry.offset);
        }
        if (entry.type == nullptr) {
            break;
        }
    }
    Interface* const found = dynamic_cast<Interface*>(object);
    if (found == nullptr) {
        return nullptr;
    }
    for (Known& entry : known) {
        if (entry.type == nullptr) {
            entry = {type, reinterpret_cast<const char*>(found) - base};
            break;
        }
    }
    return found;
}

}  // namespace morvane::platform
