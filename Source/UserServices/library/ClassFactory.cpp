#include "library/ClassFactory.h"

#include <new>
#include <string>

#include "library/GapBarObject.h"
#include "library/GappingObject.h"
#include "library/LastError.h"
#include "library/LiveObjects.h"
#include "library/registry/GuidText.h"
#include "platform/ControlSites.h"
#include "platform/ErrorConvention.h"

namespace morvane::server {

namespace {

// The cast cannot check what the host passed: the pointer must be to a GappingSite, as the class
// id alone decides which maker runs.
ControlObject* MakeGapping(const void* site) {
    return new GappingObject(*static_cast<const GappingSite*>(site));
}

ControlObject* MakeGapBar(const void* site) {
    return new GapBarObject(*static_cast<const GapBarSite*>(site));
}

}  // namespace

const MvClassFactoryVtbl ClassFactory::kVtbl = {
    [](MvClassFactory* self, const MvGuid* iid, void** out) {
        // The null test has to come here, because the member takes the GUID by reference.
        return iid == nullptr ? MV_E_POINTER : Of(self).QueryInterface(*iid, out);
    },
    [](MvClassFactory* self) { return Of(self).AddRef(); },
    [](MvClassFactory* self) { return Of(self).Release(); },
    [](MvClassFactory* self, const void* site, const MvGuid* iid, void** out) {
        return iid == nullptr ? MV_E_POINTER : Of(self).CreateInstance(site, *iid, out);
    },
    [](MvClassFactory* self, std::int32_t lock) { return Of(self).LockServer(lock != 0); },
};

// The GUID is held by reference and the name as a view, so both must outlive the factory.
ClassFactory::ClassFactory(const MvGuid& classId, std::string_view className, Maker maker)
    : m_face{{&kVtbl}, this}, m_classId(classId), m_className(className), m_maker(maker) {}

// Both factories are built on the first call, whichever class is asked for. Later calls return the
// same objects.
ClassFactory* ClassFactory::For(const MvGuid& classId) {
    static ClassFactory gapping(MV_CLSID_Gapping, "Gapping", MakeGapping);
    static ClassFactory gapBar(MV_CLSID_GapBar, "GapBar", MakeGapBar);
    if (classId == gapping.m_classId) {
        return &gapping;
    }
    if (classId == gapBar.m_classId) {
        return &gapBar;
    }
    return nullptr;
}

ClassFactory& ClassFactory::Of(MvClassFactory* self) {
    // The cast holds because the factory struct is the first member of FaceWithOwner and so shares
    // its address. It works only for pointers that came from Face.
    return *reinterpret_cast<FaceWithOwner*>(self)->owner;
}

MvResult ClassFactory::QueryInterface(const MvGuid& iid, void** out) {
    if (out == nullptr) {
        return MV_E_POINTER;
    }
    if (iid == MV_IID_IUnknown || iid == MV_IID_IClassFactory) {
        AddRef();
        *out = Face();
        return MV_S_OK;
    }
    *out = nullptr;
    return MV_E_NOINTERFACE;
}

std::uint32_t ClassFactory::AddRef() {
    return ++m_references;
}

// The factory outlives its references: it is a static of the library.
std::uint32_t ClassFactory::Release() {
    return --m_references;
}

MvResult ClassFactory::CreateInstance(const void* site, const MvGuid& iid, void** out) {
    // Clearing first keeps the text of an earlier failure from being taken for this call's.
    ClearLastError();
    if (out == nullptr) {
        return MV_E_POINTER;
    }
    *out = nullptr;
    const std::string what = std::string(m_className) + " cannot be created: ";
    if (site == nullptr) {
        SetLastError(what + "it needs the host's site");
        return MV_E_POINTER;
    }
    ControlObject* control = nullptr;
    try {
        control = m_maker(site);
    } catch (const std::bad_alloc&) {
        SetLastError(what + "out of memory");
        return MV_E_OUTOFMEMORY;
    } catch (...) {
        const auto failure = platform::AsAutomationError(std::current_exception());
        SetLastError(what + failure.Description() + " (error " + std::to_string(failure.Number()) +
                     ")");
        return MV_E_INVALIDARG;
    }
    const MvResult answer = control->QueryInterface(iid, out);
    if (answer == MV_E_NOINTERFACE) {
        SetLastError(what + "it has no interface " + registry::GuidText(iid));
    }
    // Gives up the maker's reference. After a successful query the caller's own reference keeps
    // the control alive; after a refusal the control is deleted here.
    control->Release();
    return answer;
}

// Locks are not counted in m_references, so AddRef and Release on the factory do not affect them.
MvResult ClassFactory::LockServer(bool lock) {
    if (lock) {
        FactoryLocked();
    } else {
        FactoryUnlocked();
    }
    return MV_S_OK;
}

}  // namespace morvane::server
