/*
 * Registers the control library in a registry store and creates controls from what was registered.
 * The constructor does both the registration and a trial load for each control, so a bad library
 * or store shows up before a session begins. Failures are thrown again with the library or ProgID
 * and the cause in the message.
 */
#include "Host/session/HostRegistry.h"

#include <stdexcept>
#include <string>

#include "library/loader/LoadedServer.h"

namespace morvane::host {

namespace {

std::unique_ptr<TemporaryFolder> PrivateFolder(const std::optional<std::filesystem::path>& store) {
    return store ? nullptr : std::make_unique<TemporaryFolder>("morvane-host-registry");
}

}  // namespace

// m_private is declared before m_registry, so the temporary folder exists when the registry's path
// is formed from it and is removed only after the registry is gone.
HostRegistry::HostRegistry(const std::filesystem::path& library,
                           const std::optional<std::filesystem::path>& store)
    : m_private(PrivateFolder(store)),
      m_registry(store ? *store : m_private->Path() / "registry.json") {
    try {
        loader::LoadedServer::Load(library)->Register(Store());
    } catch (const std::exception& error) {
        // The library's own text names the store when the store is at fault.
        throw std::runtime_error("cannot register " + library.string() + ": " + error.what());
    }
    // Refused here, before anything runs, rather than when the command starts.
    for (const std::string_view progId : {kGapBarProgId, kGappingProgId}) {
        try {
            // Loads the path found in the store, not `library`, since that is the entry used when
            // a control is created.
            loader::LoadedServer::Load(m_registry.Find(progId).server);
        } catch (const std::exception& error) {
            throw std::runtime_error("cannot serve " + std::string(progId) +
                                     " from registry store " + Store().string() + ": " +
                                     error.what());
        }
    }
}

loader::ControlRef HostRegistry::Create(std::string_view progId, const void* site) const {
    try {
        return m_registry.Create(progId, site);
    } catch (const std::exception& error) {
        throw std::runtime_error("cannot create " + std::string(progId) +
                                 " through registry store " + Store().string() + ": " +
                                 error.what());
    }
}

}  // namespace morvane::host
