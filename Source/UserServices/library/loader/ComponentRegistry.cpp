/*
 * Resolves a ProgID to its class and server path through the registry store, and creates controls
 * from that server. Find goes from the ProgID entry to its clsid, then to the class entry and its
 * server field, and throws at the first link that is missing or malformed. Create builds on Find
 * and leaves loading to LoadedServer.
 */
#include "library/loader/ComponentRegistry.h"

#include <nlohmann/json.hpp>

#include "library/loader/LoadedServer.h"
#include "library/registry/GuidText.h"

namespace morvane::loader {

namespace {

// The string field of an entry, or nothing.
std::optional<std::string> Field(const nlohmann::json& entry, const char* name) {
    // On a value that is not an object, find also gives end(), so a malformed entry counts as one
    // without the field.
    const auto found = entry.find(name);
    if (found == entry.end() || !found->is_string()) {
        return std::nullopt;
    }
    return found->get<std::string>();
}

}  // namespace

RegisteredClass ComponentRegistry::Find(std::string_view progId) const {
    const nlohmann::json document = m_store.Read(registry::IfMissing::Refuse);
    const std::string name(progId);
    const std::string where = " in registry store " + m_store.File().string();

    const auto& progIds = document.at(registry::kProgIds);
    const auto registered = progIds.find(name);
    if (registered == progIds.end()) {
        throw RegistryLookupError(name + " is not registered" + where);
    }
    const auto classText = Field(*registered, "clsid");
    const auto classId = classText ? registry::ParseGuid(*classText) : std::nullopt;
    if (!classId) {
        throw RegistryLookupError(name + " has no valid class identifier" + where);
    }

    const auto& classes = document.at(registry::kClasses);
    // The identifier is parsed and written out again so that the key has the spelling registration
    // uses, whatever form the stored clsid text had.
    const auto entry = classes.find(registry::GuidText(*classId));
    if (entry == classes.end()) {
        throw RegistryLookupError(name + " names class " + *classText +
                                  ", which is not registered" + where);
    }
    const auto server = Field(*entry, "server");
    // A relative path would depend on the host's working directory, so it is refused just like a
    // missing one.
    if (!server || !std::filesystem::path(*server).is_absolute()) {
        throw RegistryLookupError("class " + *classText + " of " + name +
                                  " has no absolute server path" + where);
    }
    return {name, *classId, *server};
}

ControlRef ComponentRegistry::Create(std::string_view progId, const void* site) const {
    // The store is read at each creation, so a changed registration takes effect with the next
    // control.
    const RegisteredClass found = Find(progId);
    return LoadedServer::Load(found.server)->Create(found.classId, site);
}

}  // namespace morvane::loader
