#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Host/drawing/Annotation.h"
#include "Host/drawing/Gap.h"
#include "platform/ObjectKind.h"
#include "platform/Point.h"

namespace morvane::host {

using platform::ObjectKind;

using platform::Point;

struct DrawingItem {
    std::string id;
    ObjectKind kind = ObjectKind::Other;
    std::vector<Point> points;
    // A connector's only.
    Gaps gaps;
    // The layer of the foreign file it came from; empty when there was none. Given a
    // default so that brace lists of the fields before it stay complete.
    std::string layer = {};

    bool operator==(const DrawingItem&) const = default;
};

// A drawing as its file holds it.
struct Drawing {
    // The file's units; points and gaps are held in metres whatever they are.
    std::string units = "m";
    // The drawing's stable identity, kept however its file is moved or renamed; empty
    // when it has none yet.
    std::string id;
    std::vector<DrawingItem> objects;
    // What is shown with the objects and takes no part in gapping, in the order drawn.
    std::vector<Annotation> annotations;
    std::optional<Sheet> sheet;
    // The drawing's own standard gap: its half-width, in metres; the command's when unset.
    std::optional<double> gap;
    // Ids of the selected objects, in order.
    std::vector<std::string> selection;
    // Top-level fields this program does not know, each key with its JSON text as read, in
    // the file's order: the tools that wrote them get them back on save.
    std::vector<std::pair<std::string, std::string>> others;

    bool operator==(const Drawing&) const = default;
};

}  // namespace morvane::host
