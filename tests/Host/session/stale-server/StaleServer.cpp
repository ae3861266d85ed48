// A test fixture: a server library whose registration names, for both controls, a
// library file that is not there, as a store does once an installed library has been
// moved away. It serves nothing itself.

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "library/ComServer.h"
#include "library/registry/GuidText.h"
#include "library/registry/RegistryStore.h"

namespace {

using morvane::registry::GuidText;

// Beside the store, in a folder that does not exist.
std::filesystem::path MovedServer(const std::filesystem::path& store) {
    return store.parent_path() / "moved away" / "libmorvane.so";
}

}  // namespace

extern "C" {

MV_EXPORT MvResult DllRegisterServer(void) {
    const char* location = std::getenv(MV_REGISTRY_STORE_ENV);
    if (location == nullptr) {
        return MV_E_STORE_NOT_SET;
    }
    try {
        const morvane::registry::RegistryStore store(location);
        nlohmann::json document = store.Read(morvane::registry::IfMissing::ReadEmpty);
        const std::string server = MovedServer(location).string();
        for (const auto& [name, classId] :
             {std::pair{"Gapping", MV_CLSID_Gapping}, std::pair{"GapBar", MV_CLSID_GapBar}}) {
            const std::string progId = std::string("Morvane.") + name;
            document[morvane::registry::kClasses][GuidText(classId)] = {
                {"name", name}, {"progid", progId}, {"server", server}};
            document[morvane::registry::kProgIds][progId] = {{"clsid", GuidText(classId)}};
        }
        store.Write(document);
        return MV_S_OK;
    } catch (const std::exception&) {
        return MV_E_FAIL;
    }
}

MV_EXPORT MvResult DllUnregisterServer(void) {
    return MV_E_NOTIMPL;
}

MV_EXPORT MvResult DllGetClassObject(const MvGuid*, const MvGuid*, void** out) {
    if (out != nullptr) {
        *out = nullptr;
    }
    return MV_CLASS_E_CLASSNOTAVAILABLE;
}

MV_EXPORT MvResult DllCanUnloadNow(void) {
    return MV_S_OK;
}

MV_EXPORT const char* MorvaneLastError(void) {
    return "";
}

MV_EXPORT MvResult MorvaneFindResource(uint16_t, const char*, uint16_t, const void**, size_t*) {
    return MV_E_RESOURCE_NOT_FOUND;
}

}  // extern "C"
