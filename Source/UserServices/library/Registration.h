#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>

#include "library/registry/RegistryStore.h"

namespace morvane::server {

// What registration writes for the library at `server` (an absolute path): the type
// library, both control classes, their ProgIDs and the four interfaces, each section
// keyed as in the store.
nlohmann::json RegistrationEntries(const std::filesystem::path& server);

// Adds the entries to the store (a missing store is started), replacing earlier entries
// of this library and leaving every other entry as it was.
void Register(const registry::RegistryStore& store, const std::filesystem::path& server);

// Removes exactly the entries that registration writes; a ProgID that another class has
// taken since stays. A missing store is refused.
void Unregister(const registry::RegistryStore& store);

}  // namespace morvane::server
