#pragma once

#include <filesystem>
#include <iosfwd>

#include "Host/cli/CommandLine.h"
#include "Host/convert/QetProject.h"

namespace morvane::host {

// The file a folio is written to in a folder: its number, two digits at least, and its
// title made safe for a file name ("03-Puissance_moteur.json"); only letters, digits,
// '-', '_' and '.' are kept of the title, and no name begins with a dot.
std::filesystem::path FolioFileName(const QetFolioEntry& folio);

// Prints each folio of the project, its number and its title, one a line.
void ListFolios(const QetProject& project, std::ostream& out);

// Writes every folio of the project into `options.output`, a folder that must exist;
// refuses before writing anything when a file there would be written over and
// `options.force` is not given. Prints each file written.
void WriteAllFolios(const QetProject& project, const ConvertOptions& options, std::ostream& out,
                    std::ostream& err);

}  // namespace morvane::host
