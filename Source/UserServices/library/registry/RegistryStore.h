#pragma once

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace morvane::registry {

enum class StoreFault { NotSet, Missing, Unreadable, Corrupt, Unwritable };

// A store refused or not written, with a message that names the file and the reason.
class StoreError : public std::runtime_error {
  public:
    StoreError(StoreFault fault, const std::string& message)
        : std::runtime_error(message), m_fault(fault) {}

    StoreFault Fault() const { return m_fault; }

  private:
    StoreFault m_fault;
};

// Whether a store that does not exist yet reads as an empty one.
enum class IfMissing { Refuse, ReadEmpty };

// The sections of a store. Each maps a key (a braced GUID or a ProgID) to an object.
inline constexpr const char* kTypeLibraries = "typelibs";
inline constexpr const char* kClasses = "classes";
inline constexpr const char* kProgIds = "progids";
inline constexpr const char* kInterfaces = "interfaces";

// The host's registry store: one JSON file
//   {"format": "morvane-registry", "version": 1,
//    "typelibs": {...}, "classes": {...}, "progids": {...}, "interfaces": {...}}
// Sections left out read as empty; other fields are kept as they are.
class RegistryStore {
  public:
    explicit RegistryStore(std::filesystem::path file) : m_file(std::move(file)) {}

    const std::filesystem::path& File() const { return m_file; }

    // The store's document with all four sections. Raises StoreError when the file is
    // missing (unless told to read it as empty), unreadable or not a store.
    nlohmann::json Read(IfMissing ifMissing) const;

    // Reads the store, lets `change` change its document and writes it when `change`
    // answers true, holding a lock on the store's folder meanwhile: updates of stores
    // there, by this process or another, wait for each other, so that none writes
    // over what another has just written. Raises what Read and Write raise.
    void Update(IfMissing ifMissing, const std::function<bool(nlohmann::json&)>& change) const;

    // Replaces the file as a whole: written beside it, flushed to disk, then renamed
    // over it, so that a reader sees the old store or the new one and never a part.
    // On failure the old file is left as it was and nothing else is left behind.
    void Write(const nlohmann::json& document) const;

  private:
    std::filesystem::path m_file;
};

}  // namespace morvane::registry
