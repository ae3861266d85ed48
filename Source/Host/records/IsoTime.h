#pragma once

#include <optional>
#include <string>

namespace morvane::host {

// An ISO 8601 date or time (2027-01-03, 2027-01-03T14:00, with Z or an offset; UTC when
// it has none) as the history writes its times: 2027-01-03T14:00:00.000Z, so that two
// times compare as their texts do. None when the text is neither.
std::optional<std::string> NormalisedIsoTime(const std::string& text);

}  // namespace morvane::host
