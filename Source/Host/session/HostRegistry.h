#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "Host/session/TemporaryFolder.h"
#include "library/loader/ComponentRegistry.h"
#include "library/loader/ControlRef.h"

namespace morvane::host {

inline constexpr std::string_view kGappingProgId = "Morvane.Gapping";
inline constexpr std::string_view kGapBarProgId = "Morvane.GapBar";

// Where the host finds its controls: a registry store into which the control library
// has registered itself through its own entry point. The store is the one named, or a
// private one for this object, removed with it. Controls are created through the store
// and the library's entry points only, from the path the registration wrote.
class HostRegistry {
  public:
    // Registers `library` (an absolute path) into `store`, or into a private store when
    // none is named, and checks that both controls can be served from what it wrote.
    // Raises std::runtime_error with a message naming the library, the store and why.
    HostRegistry(const std::filesystem::path& library,
                 const std::optional<std::filesystem::path>& store);

    const std::filesystem::path& Store() const { return m_registry.Store(); }

    // A new control of the ProgID made with the host's site (see ComServer.h). Raises
    // std::runtime_error naming the ProgID and the store.
    loader::ControlRef Create(std::string_view progId, const void* site) const;

  private:
    // Set only when no store was named.
    std::unique_ptr<TemporaryFolder> m_private;
    loader::ComponentRegistry m_registry;
};

}  // namespace morvane::host
