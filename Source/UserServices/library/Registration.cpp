/*
 * Turns the type library description into registry entries, and merges them into a registry store
 * or takes them out again. RegistrationEntries builds one JSON document of four sections, and
 * Register and Unregister both walk that document, so the keys looked up for removal are the keys
 * that were written. The store's own document is edited inside the callback handed to
 * RegistryStore::Update, which returns whether it changed something.
 */
#include "library/Registration.h"

#include <string>

#include "library/Bitmaps.h"
#include "library/TypeInfo.h"
#include "library/registry/GuidText.h"

namespace morvane::server {

namespace {

using registry::GuidText;

std::string Version(const typeinfo::TypeLibrary& library) {
    return std::to_string(library.majorVersion) + "." + std::to_string(library.minorVersion);
}

// Entry GapBar of library Morvane gives "Morvane.GapBar". The text serves both as the class's
// progid field and as the key in the ProgID section, so both must come from here.
std::string ProgId(const typeinfo::TypeLibrary& library, const typeinfo::TypeEntry& entry) {
    return std::string(library.name) + "." + std::string(entry.name);
}

// Asked for classes only; a class with a name other than Gapping gets the gap bar's bitmap.
std::uint16_t ToolboxBitmap(const typeinfo::TypeEntry& entry) {
    return entry.name == "Gapping" ? kGappingBitmapId : kGapBarBitmapId;
}

}  // namespace

nlohmann::json RegistrationEntries(const std::filesystem::path& server) {
    const typeinfo::TypeLibrary& library = typeinfo::Library();
    const std::string libraryId = GuidText(library.guid);
    const std::string version = Version(library);
    // Each section starts as an empty object, so the loops over the sections work even where no
    // entry falls into one.
    nlohmann::json entries = {
        {registry::kTypeLibraries, nlohmann::json::object()},
        {registry::kClasses, nlohmann::json::object()},
        {registry::kProgIds, nlohmann::json::object()},
        {registry::kInterfaces, nlohmann::json::object()},
    };
    entries[registry::kTypeLibraries][libraryId] = {
        {"name", library.name},     {"version", version},
        {"locale", library.locale}, {"helpstring", library.helpString},
        {"path", server.string()},
    };
    for (const typeinfo::TypeEntry& entry : library.entries) {
        const std::string id = GuidText(entry.guid);
        switch (entry.kind) {
            case typeinfo::EntryKind::CoClass:
                entries[registry::kClasses][id] = {
                    {"name", entry.name},
                    {"progid", ProgId(library, entry)},
                    {"server", server.string()},
                    {"threading", "Apartment"},
                    {"typelib", libraryId},
                    {"version", version},
                    {"control", entry.flags.control},
                    {"toolboxBitmap", ToolboxBitmap(entry)},
                    {"helpstring", entry.helpString},
                };
                // The reverse link of the class's progid field: a lookup by ProgID reads this
                // clsid and goes on to the class entry.
                entries[registry::kProgIds][ProgId(library, entry)] = {{"clsid", id}};
                break;
            case typeinfo::EntryKind::DualInterface:
            case typeinfo::EntryKind::DispInterface:
                entries[registry::kInterfaces][id] = {
                    {"name", entry.name},
                    {"typelib", libraryId},
                    {"version", version},
                };
                break;
            // An enumeration gets no entry of its own; it is reached through the type library.
            case typeinfo::EntryKind::Enumeration:
                break;
        }
    }
    return entries;
}

void Register(const registry::RegistryStore& store, const std::filesystem::path& server) {
    const nlohmann::json entries = RegistrationEntries(server);
    store.Update(registry::IfMissing::ReadEmpty, [&](nlohmann::json& document) {
        for (const auto& [section, items] : entries.items()) {
            for (const auto& [key, entry] : items.items()) {
                // Replaces the whole entry rather than merging fields, so nothing of an earlier
                // registration, such as an old server path, survives in it.
                document[section][key] = entry;
            }
        }
        return true;
    });
}

void Unregister(const registry::RegistryStore& store) {
    // The empty path ends up only in values that removal does not look at; the keys and the clsid
    // do not depend on it.
    const nlohmann::json entries = RegistrationEntries({});
    store.Update(registry::IfMissing::Refuse, [&](nlohmann::json& document) {
        bool changed = false;
        for (const auto& [section, items] : entries.items()) {
            nlohmann::json& present = document[section];
            for (const auto& [key, entry] : items.items()) {
                const auto found = present.find(key);
                if (found == present.end()) {
                    continue;
                }
                if (section == registry::kProgIds) {
                    const auto classId = found->find("clsid");
                    // The key alone does not prove ownership of a ProgID: if "Morvane.GapBar" now
                    // carries another clsid, or none, the entry is left alone.
                    if (classId == found->end() || *classId != entry.at("clsid")) {
                        continue;
                    }
                }
                // Erasing is fine within the loop because it iterates over the built entries, not
                // over the section being changed.
                present.erase(found);
                changed = true;
            }
        }
        return changed;
    });
}

}  // namespace morvane::server
