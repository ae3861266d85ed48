#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Host/drawing/OutputPaths.h"

namespace morvane::host {

// What a session script's play reads: the host's run and the editor's play alike.
struct SessionInputs {
    std::string drawing;
    std::string script;
    std::string database;
    std::optional<std::string> library;
    std::optional<std::string> registry;
};

// Every file of the database at `url`, which no output may be (see DatabaseFiles).
std::vector<NamedFile> DatabaseFilesOf(const std::string& url);
// Why nothing recorded in the database at `url` would be kept, for a message; empty when it
// is kept.
std::string DatabaseKeepsNothing(const std::string& url);

// Every file the play reads, the database's own files included, which no output may be.
std::vector<NamedFile> SessionInputFiles(const SessionInputs& inputs);

}  // namespace morvane::host
