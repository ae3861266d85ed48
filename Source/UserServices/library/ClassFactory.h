#pragma once

#include <cstdint>
#include <string_view>

#include "library/ComServer.h"
#include "library/ControlObject.h"

namespace morvane::server {

// The class factory of one control. There is one of each for the library's lifetime;
// its references do not keep the library loaded, a lock does.
class ClassFactory {
  public:
    // Makes the control from the host's site; raises when the site will not do.
    using Maker = ControlObject* (*)(const void* site);

    ClassFactory(const MvGuid& classId, std::string_view className, Maker maker);
    ClassFactory(const ClassFactory&) = delete;
    ClassFactory& operator=(const ClassFactory&) = delete;

    // The factory of a class of this library, or nullptr.
    static ClassFactory* For(const MvGuid& classId);

    MvClassFactory* Face() { return &m_face.factory; }

    MvResult QueryInterface(const MvGuid& iid, void** out);
    std::uint32_t AddRef();
    std::uint32_t Release();
    MvResult CreateInstance(const void* site, const MvGuid& iid, void** out);
    MvResult LockServer(bool lock);

  private:
    struct FaceWithOwner {
        MvClassFactory factory;
        ClassFactory* owner;
    };
    static ClassFactory& Of(MvClassFactory* self);
    static const MvClassFactoryVtbl kVtbl;

    FaceWithOwner m_face;
    const MvGuid& m_classId;
    std::string_view m_className;
    Maker m_maker;
    std::uint32_t m_references = 1;
};

}  // namespace morvane::server
