#pragma once

#include <string>

namespace soci {
class session;
}

namespace morvane::host {

// The newest schema of the gap database that this program reads and writes.
int LatestSchemaVersion();

// Brings the database's schema up to LatestSchemaVersion, each numbered step once and
// in order, in one transaction, so that two programs opening one database at once do
// not both upgrade it. A database of a newer schema is refused with a DatabaseError
// naming it (`name`), never read as if it were of ours.
void MigrateSchema(soci::session& session, bool postgres, const std::string& name);

}  // namespace morvane::host
