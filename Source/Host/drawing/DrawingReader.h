#pragma once

#include <simdjson.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "Host/drawing/Drawing.h"

namespace morvane::host {

class DrawingSink;

// The next window of a drawing's text; empty at its end.
using NextWindow = std::function<std::string_view()>;
// The whole text, for when the windows do not do.
using WholeText = std::function<simdjson::padded_string()>;

// Reads a drawing into `entries` in windows of `windowBytes` handed by `next`, or, where the
// windows do not do (or `windowBytes` is 0), as one document of the text `whole` answers;
// `name` names the text in messages.
Drawing ReadDrawing(const std::string& name, DrawingSink& entries, std::size_t windowBytes,
                    const NextWindow& next, const WholeText& whole);

}  // namespace morvane::host
