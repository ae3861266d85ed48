// The library's exported entry points. Nothing thrown may leave them.

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "library/ClassFactory.h"
#include "library/ComServer.h"
#include "library/LastError.h"
#include "library/LiveObjects.h"
#include "library/Registration.h"
#include "library/Resources.h"
#include "library/registry/GuidText.h"
#include "library/registry/RegistryStore.h"

namespace {

using morvane::registry::StoreError;
using morvane::registry::StoreFault;

// An address inside this library, for finding the file it was loaded from.
const char kAnchor = 0;

// Asks the dynamic loader which file holds kAnchor. The anchor has internal linkage, so its
// address lies in this library and not in the program that loaded it.
std::filesystem::path ServerPath() {
    Dl_info info{};
    // dladdr answers 0 on failure, the reverse of many C calls, and a match may still come without
    // a file name.
    if (::dladdr(&kAnchor, &info) == 0 || info.dli_fname == nullptr) {
        throw std::runtime_error("the library cannot find its own file");
    }
    // The folder is resolved, the file name kept as loaded: registered through its soname
    // link (libmorvane.so.1), the store still names the library after a minor upgrade
    // replaces the file behind the link.
    const std::filesystem::path loaded = std::filesystem::absolute(info.dli_fname);
    // If /opt/app is a link to /opt/app-2, then /opt/app/libmorvane.so.1 becomes
    // /opt/app-2/libmorvane.so.1. A folder that cannot be resolved throws.
    return std::filesystem::canonical(loaded.parent_path()) / loaded.filename();
}

morvane::registry::RegistryStore StoreFromEnvironment() {
    const char* location = std::getenv(MV_REGISTRY_STORE_ENV);
    // An empty variable counts as unset, so both end as MV_E_STORE_NOT_SET and an empty path is
    // not opened.
    if (location == nullptr || *location == '\0') {
        throw StoreError(StoreFault::NotSet, std::string("no registry store: ") +
                                                 MV_REGISTRY_STORE_ENV +
                                                 " does not name the host's store");
    }
    return morvane::registry::RegistryStore(location);
}

MvResult ResultOf(StoreFault fault) {
    switch (fault) {
        case StoreFault::NotSet:
            return MV_E_STORE_NOT_SET;
        case StoreFault::Missing:
            return MV_E_STORE_MISSING;
        case StoreFault::Unreadable:
            return MV_E_STORE_UNREADABLE;
        case StoreFault::Corrupt:
            return MV_E_STORE_CORRUPT;
        case StoreFault::Unwritable:
            return MV_E_STORE_UNWRITABLE;
    }
    // Reached only by a value that matches none of the cases; a new StoreFault needs its own case
    // to be told apart from a general failure.
    return MV_E_FAIL;
}

// Runs a registration step, turning what it throws into a result and a text.
template <class Body>
MvResult Registering(const char* what, MvResult otherFailure, Body&& body) {
    // Cleared first, so a step that succeeds does not leave the text of an earlier failure behind.
    morvane::server::ClearLastError();
    try {
        body();
        return MV_S_OK;
    } catch (const StoreError& error) {
        morvane::server::SetLastError(std::string(what) + ": " + error.what());
        return ResultOf(error.Fault());
    } catch (const std::bad_alloc&) {
        // std::bad_alloc is also a std::exception, so this handler must stand before the general
        // one or it would be reported as `otherFailure`.
        morvane::server::SetLastError(std::string(what) + ": out of memory");
        return MV_E_OUTOFMEMORY;
    } catch (const std::exception& error) {
        morvane::server::SetLastError(std::string(what) + ": " + error.what());
        return otherFailure;
    }
}

}  // namespace

extern "C" {

MV_EXPORT MvResult DllRegisterServer(void) {
    // The store and the path are worked out inside the lambda, so their failures are caught too.
    // With no store named, the host gets MV_E_STORE_NOT_SET and a text that starts "registration
    // failed: no registry store".
    return Registering("registration failed", MV_SELFREG_E_CLASS,
                       [] { morvane::server::Register(StoreFromEnvironment(), ServerPath()); });
}

MV_EXPORT MvResult DllUnregisterServer(void) {
    // Needs the store but not the library's own path, so a failing ServerPath cannot stop it.
    return Registering("unregistration failed", MV_SELFREG_E_CLASS,
                       [] { morvane::server::Unregister(StoreFromEnvironment()); });
}

MV_EXPORT MvResult DllGetClassObject(const MvGuid* clsid, const MvGuid* iid, void** out) {
    morvane::server::ClearLastError();
    if (out == nullptr) {
        return MV_E_POINTER;
    }
    *out = nullptr;
    // By now *out is null, so a caller that passes a bad identifier still finds no object there.
    if (clsid == nullptr || iid == nullptr) {
        return MV_E_POINTER;
    }
    morvane::server::ClassFactory* factory = morvane::server::ClassFactory::For(*clsid);
    if (factory == nullptr) {
        morvane::server::SetLastError("no class " + morvane::registry::GuidText(*clsid) +
                                      " in this library");
        return MV_CLASS_E_CLASSNOTAVAILABLE;
    }
    // Whether the factory has the interface is for the factory to say; its result is passed on
    // without a text being set here.
    return factory->QueryInterface(*iid, out);
}

MV_EXPORT MvResult DllCanUnloadNow(void) {
    return morvane::server::CanUnload() ? MV_S_OK : MV_S_FALSE;
}

MV_EXPORT const char* MorvaneLastError(void) {
    // The pointer leads into the calling thread's own string. Read it on the thread that failed
    // and copy it before the next entry point there clears or replaces the text.
    return morvane::server::LastError().c_str();
}

MV_EXPORT MvResult MorvaneFindResource(uint16_t type, const char* name, uint16_t language,
                                       const void** data, size_t* size) {
    if (name == nullptr || data == nullptr || size == nullptr) {
        return MV_E_POINTER;
    }
    try {
        const auto found =
            morvane::FindResource(static_cast<morvane::ResourceType>(type), name, language);
        // A resource that is not found still sets both outputs, to null and 0, whereas an
        // exception leaves them as the caller had them.
        if (!found) {
            *data = nullptr;
            *size = 0;
            return MV_E_RESOURCE_NOT_FOUND;
        }
        *data = found->data();
        *size = found->size();
        return MV_S_OK;
    } catch (const std::bad_alloc&) {
        return MV_E_OUTOFMEMORY;
    } catch (const std::exception&) {
        return MV_E_FAIL;
    }
}

}  // extern "C"
