#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "library/ComServer.h"
#include "library/loader/ControlRef.h"

namespace morvane::loader {

class LoadedServer;

// A counted reference to a server's class factory.
class ClassFactoryRef {
  public:
    ClassFactoryRef(MvClassFactory* factory, std::shared_ptr<LoadedServer> server);
    ClassFactoryRef(const ClassFactoryRef&) = delete;
    ClassFactoryRef& operator=(const ClassFactoryRef&) = delete;
    ~ClassFactoryRef();

    MvClassFactory* Get() const { return m_factory; }

    // A new control made with the host's site (see ComServer.h), through `iid`.
    ControlRef CreateInstance(const void* site, const MvGuid& iid = MV_IID_IDispatch) const;
    void LockServer(bool lock) const;

  private:
    MvClassFactory* m_factory;
    std::shared_ptr<LoadedServer> m_server;
};

// One server library, loaded from exactly the path given: it must be absolute, as
// registration writes it, so that no search path is ever consulted. The library stays
// loaded while a reference made through it lives, and is unloaded afterwards only when
// it says it can be.
class LoadedServer : public std::enable_shared_from_this<LoadedServer> {
  public:
    // Raises ServerError when the path is not absolute, the file cannot be loaded, or it
    // lacks one of the entry points.
    static std::shared_ptr<LoadedServer> Load(const std::filesystem::path& library);
    ~LoadedServer();
    LoadedServer(const LoadedServer&) = delete;
    LoadedServer& operator=(const LoadedServer&) = delete;

    const std::filesystem::path& Path() const { return m_path; }

    // DllRegisterServer and DllUnregisterServer with the store named to the library;
    // a failure raises ServerError with the library's text.
    void Register(const std::filesystem::path& store) const;
    void Unregister(const std::filesystem::path& store) const;

    ClassFactoryRef ClassObject(const MvGuid& classId);
    ControlRef Create(const MvGuid& classId, const void* site);
    bool CanUnloadNow() const;
    // The text of the library's last failure on this thread.
    std::string LastError() const;
    // An embedded resource (see MorvaneFindResource), language 1033.
    std::optional<std::span<const std::uint8_t>> Resource(std::uint16_t type,
                                                          const std::string& name) const;

  private:
    LoadedServer(std::filesystem::path path, void* handle);
    void Fail(const std::string& what, MvResult result) const;

    std::filesystem::path m_path;
    void* m_handle;
    MvDllRegisterServerFn m_register;
    MvDllUnregisterServerFn m_unregister;
    MvDllGetClassObjectFn m_getClassObject;
    MvDllCanUnloadNowFn m_canUnloadNow;
    MvLastErrorFn m_lastError;
    MvFindResourceFn m_findResource;
};

}  // namespace morvane::loader
