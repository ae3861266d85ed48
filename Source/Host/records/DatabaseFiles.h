#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Host/drawing/OutputPaths.h"
#include "Host/records/DatabaseUrl.h"

namespace morvane::host {

// The file SQLite opens for `url` (no PostgreSQL URL): a plain name as it is, or a file:
// URI, with or without "//" and an authority, percent-encoded, with parameters, read as
// SQLite reads it. Empty for a database that keeps nothing: one in memory (":memory:",
// mode=memory, vfs=memdb) or a temporary one (no name at all).
std::string SqliteFileOf(std::string_view url);

// Why nothing recorded in the database at `url` would be kept, for a message; empty when it
// is kept.
std::string KeepsNothing(const DatabaseUrl& url);

// Every file of the database at `url`, which no output may be: its SQLite file and the -wal,
// -shm and -journal files that SQLite keeps beside it (beside the file a link leads to, as
// well). None for PostgreSQL or a database that keeps nothing.
std::vector<NamedFile> DatabaseFiles(const DatabaseUrl& url);

}  // namespace morvane::host
