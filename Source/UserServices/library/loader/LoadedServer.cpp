/*
 * Loads a server library with dlopen, looks up its entry points and turns their result codes into
 * ServerError. Control runs from Load to ClassObject, which wraps the library's factory, and on to
 * CreateInstance, which wraps a new control. Factory and control references both hold a shared
 * pointer to the LoadedServer, so the code they call into stays mapped until the last of them is
 * gone.
 */
#include "library/loader/LoadedServer.h"

#include <dlfcn.h>

#include <cstdlib>
#include <optional>
#include <utility>

#include "library/loader/ServerError.h"
#include "library/registry/GuidText.h"

namespace morvane::loader {

namespace {

// Closes the handle itself on failure: it is called while LoadedServer is being constructed, and a
// constructor that throws never reaches its destructor.
template <class Function>
Function Symbol(void* handle, const std::filesystem::path& path, const char* name) {
    void* found = ::dlsym(handle, name);
    if (found == nullptr) {
        ::dlclose(handle);
        throw ServerError(path.string() + " is not a server library: it exports no " + name,
                          MV_E_FAIL);
    }
    return reinterpret_cast<Function>(found);
}

// The library reads the store's location from its environment while it registers;
// the variable is put back as it was afterwards.
class StoreNamed {
  public:
    explicit StoreNamed(const std::filesystem::path& store) {
        // The old value is copied before setenv, which may invalidate the pointer from getenv. An
        // unset variable leaves m_previous empty and is unset again later, while one set to empty
        // text is restored as such.
        if (const char* old = std::getenv(MV_REGISTRY_STORE_ENV)) {
            m_previous = old;
        }
        ::setenv(MV_REGISTRY_STORE_ENV, store.c_str(), 1);
    }
    ~StoreNamed() {
        if (m_previous) {
            ::setenv(MV_REGISTRY_STORE_ENV, m_previous->c_str(), 1);
        } else {
            ::unsetenv(MV_REGISTRY_STORE_ENV);
        }
    }
    StoreNamed(const StoreNamed&) = delete;
    StoreNamed& operator=(const StoreNamed&) = delete;

  private:
    std::optional<std::string> m_previous;
};

}  // namespace

// Takes over the caller's reference to the factory: nothing is added here, and the destructor
// releases it once.
ClassFactoryRef::ClassFactoryRef(MvClassFactory* factory, std::shared_ptr<LoadedServer> server)
    : m_factory(factory), m_server(std::move(server)) {}

// The body runs before m_server is let go, so the library is still loaded when its Release is
// called.
ClassFactoryRef::~ClassFactoryRef() {
    m_factory->vtbl->Release(m_factory);
}

ControlRef ClassFactoryRef::CreateInstance(const void* site, const MvGuid& iid) const {
    void* out = nullptr;
    const MvResult result = m_factory->vtbl->CreateInstance(m_factory, site, &iid, &out);
    // A null object counts as a failure even when the result code reports success.
    if (!MV_SUCCEEDED(result) || out == nullptr) {
        throw ServerError(
            "CreateInstance failed with " + ResultText(result) + ": " + m_server->LastError(),
            result);
    }
    return ControlRef(static_cast<MvDispatch*>(out), m_server);
}

void ClassFactoryRef::LockServer(bool lock) const {
    m_factory->vtbl->LockServer(m_factory, lock ? 1 : 0);
}

std::shared_ptr<LoadedServer> LoadedServer::Load(const std::filesystem::path& library) {
    if (!library.is_absolute()) {
        throw ServerError("server library " + library.string() +
                              " is not an absolute path; only the path registered is loaded",
                          MV_E_INVALIDARG);
    }
    // With an error code, exists does not throw; a path that cannot be examined is reported as not
    // existing.
    std::error_code ignored;
    if (!std::filesystem::exists(library, ignored)) {
        throw ServerError("server library " + library.string() + " does not exist", MV_E_FAIL);
    }
    // RTLD_NOW makes unresolved functions fail here, not at their first call; RTLD_LOCAL keeps the
    // library's symbols from satisfying those of libraries loaded later.
    void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = ::dlerror();
        throw ServerError("server library " + library.string() +
                              " cannot be loaded: " + (why ? why : "unknown reason"),
                          MV_E_FAIL);
    }
    return std::shared_ptr<LoadedServer>(new LoadedServer(library, handle));
}

// Members are initialised in their declared order, so m_path must stay declared before the
// function pointers, whose lookups use it in messages.
LoadedServer::LoadedServer(std::filesystem::path path, void* handle)
    : m_path(std::move(path)),
      m_handle(handle),
      m_register(Symbol<MvDllRegisterServerFn>(handle, m_path, "DllRegisterServer")),
      m_unregister(Symbol<MvDllUnregisterServerFn>(handle, m_path, "DllUnregisterServer")),
      m_getClassObject(Symbol<MvDllGetClassObjectFn>(handle, m_path, "DllGetClassObject")),
      m_canUnloadNow(Symbol<MvDllCanUnloadNowFn>(handle, m_path, "DllCanUnloadNow")),
      m_lastError(Symbol<MvLastErrorFn>(handle, m_path, "MorvaneLastError")),
      m_findResource(Symbol<MvFindResourceFn>(handle, m_path, "MorvaneFindResource")) {}

// Every reference made through the server holds it, so none is left here; a library
// that still answers "not now" (a factory locked) stays loaded for good.
LoadedServer::~LoadedServer() {
    if (CanUnloadNow()) {
        ::dlclose(m_handle);
    }
}

void LoadedServer::Fail(const std::string& what, MvResult result) const {
    throw ServerError(what + " failed with " + ResultText(result) + ": " + LastError(), result);
}

void LoadedServer::Register(const std::filesystem::path& store) const {
    // Lives until the function is left, so the variable is still set while Fail fetches the
    // library's text.
    const StoreNamed named(store);
    if (const MvResult result = m_register(); !MV_SUCCEEDED(result)) {
        Fail("DllRegisterServer", result);
    }
}

void LoadedServer::Unregister(const std::filesystem::path& store) const {
    const StoreNamed named(store);
    if (const MvResult result = m_unregister(); !MV_SUCCEEDED(result)) {
        Fail("DllUnregisterServer", result);
    }
}

ClassFactoryRef LoadedServer::ClassObject(const MvGuid& classId) {
    void* out = nullptr;
    const MvResult result = m_getClassObject(&classId, &MV_IID_IClassFactory, &out);
    if (!MV_SUCCEEDED(result) || out == nullptr) {
        Fail("DllGetClassObject for " + registry::GuidText(classId), result);
    }
    // shared_from_this needs a shared pointer to own the server already, which Load, the only
    // maker, provides.
    return ClassFactoryRef(static_cast<MvClassFactory*>(out), shared_from_this());
}

ControlRef LoadedServer::Create(const MvGuid& classId, const void* site) {
    // The temporary factory reference ends with this statement; the control has its own share of
    // the server.
    return ClassObject(classId).CreateInstance(site);
}

bool LoadedServer::CanUnloadNow() const {
    // Only MV_S_OK means yes; any other code, even one that counts as success, keeps the library
    // loaded.
    return m_canUnloadNow() == MV_S_OK;
}

std::string LoadedServer::LastError() const {
    const char* text = m_lastError();
    // Copied at once, so the caller's text does not depend on the library's buffer; null becomes
    // an empty string.
    return text == nullptr ? std::string() : std::string(text);
}

std::optional<std::span<const std::uint8_t>> LoadedServer::Resource(std::uint16_t type,
                                                                    const std::string& name) const {
    const void* data = nullptr;
    std::size_t size = 0;
    if (!MV_SUCCEEDED(m_findResource(type, name.c_str(), 1033, &data, &size))) {
        return std::nullopt;
    }
    // The span copies nothing and holds no reference to the server, so the caller must keep the
    // server alive while reading it.
    return std::span<const std::uint8_t>(static_cast<const std::uint8_t*>(data), size);
}

}  // namespace morvane::loader
