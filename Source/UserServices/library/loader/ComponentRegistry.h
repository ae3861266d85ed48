#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "library/ComServer.h"
#include "library/loader/ControlRef.h"
#include "library/registry/RegistryStore.h"

namespace morvane::loader {

// A ProgID that the store does not hold, or holds with a broken entry.
class RegistryLookupError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct RegisteredClass {
    std::string progId;
    MvGuid classId;
    // The library's absolute path, as its registration wrote it.
    std::filesystem::path server;
};

// The host's view of its registry store: where each ProgID's class is served from, and
// the creation of a control through that server's entry points.
class ComponentRegistry {
  public:
    explicit ComponentRegistry(std::filesystem::path store) : m_store(std::move(store)) {}

    const std::filesystem::path& Store() const { return m_store.File(); }

    // Reads the store anew. Raises registry::StoreError for a store that is missing,
    // unreadable or corrupt, RegistryLookupError for a ProgID it does not hold whole.
    RegisteredClass Find(std::string_view progId) const;

    // Loads the library registered for the ProgID, from that path only, and creates the
    // class with the host's site (see ComServer.h). Raises as Find does, and ServerError.
    ControlRef Create(std::string_view progId, const void* site) const;

  private:
    registry::RegistryStore m_store;
};

}  // namespace morvane::loader
