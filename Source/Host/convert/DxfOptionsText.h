#pragma once

#include <optional>
#include <string>

#include "Host/convert/DxfImport.h"

namespace morvane::host {

// The options a DXF is read with as one line of JSON, as the gap database keeps them with
// the file's identity, and back; none for a text that holds no such options.
std::string DxfOptionsText(const DxfImportOptions& options);
std::optional<DxfImportOptions> DxfOptionsFromText(const std::string& text);

}  // namespace morvane::host
