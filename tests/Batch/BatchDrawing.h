/*
 * Turns a short list of items into a host drawing for the batch tests, and reads an object's gaps
 * back from the engine once the code under test has run.
 */
#pragma once

#include <string>
#include <vector>

#include "Host/drawing/Drawing.h"
#include "Host/session/EngineDrawing.h"

namespace morvane::batch::testing {

// A small drawing written as its objects, opened in the engine as the host opens it.
struct Item {
    std::string id;
    host::ObjectKind kind;
    std::vector<host::Point> points;
    host::Gaps gaps = {};
};

inline host::Drawing DrawingOf(const std::vector<Item>& items) {
    host::Drawing drawing;
    for (const Item& item : items) {
        drawing.objects.push_back({item.id, item.kind, item.points, item.gaps});
    }
    return drawing;
}

// An object with no gaps and an id that isn't in the drawing both give an empty list, so a
// mistyped id passes as ungapped.
inline host::Gaps GapsOf(const host::EngineDrawing& engine, const std::string& id) {
    for (const host::DrawingItem& item : engine.Current().objects) {
        if (item.id == id) {
            return item.gaps;
        }
    }
    return {};
}

constexpr host::ObjectKind kConnector = host::ObjectKind::Connector;
constexpr host::ObjectKind kLine = host::ObjectKind::Line;
constexpr host::ObjectKind kOther = host::ObjectKind::Other;

}  // namespace morvane::batch::testing
