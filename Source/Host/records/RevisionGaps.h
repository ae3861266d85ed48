#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Host/drawing/Gap.h"

namespace morvane::host {

// Gaps as JSON, [[x1, y1, x2, y2], ...]: the revisions table keeps this as text, each
// number written so that it reads back as the same double.
nlohmann::json RevisionGapsJson(const Gaps& gaps);
std::string RevisionGapsText(const Gaps& gaps);
// Raises std::runtime_error when the text is not of that form.
Gaps RevisionGapsFromText(const std::string& text);

struct Revision;
// The revision that placed the gap: the first of the latest revisions of its connector
// (`history`, oldest first) that all hold it; none when the latest does not.
const Revision* PlacedBy(const std::vector<Revision>& history, const Gap& gap);

}  // namespace morvane::host
