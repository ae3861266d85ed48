#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "Engine/DynamicDisplay.h"
#include "Host/records/GapDatabase.h"
#include "Host/session/ErrorReporter.h"
#include "Host/session/MessageBox.h"

namespace morvane::host {

// What the trace tells of one event, after it.
struct TraceEntry {
    int n = 0;
    std::string action;
    std::string prompt;
    std::span<const engine::DisplayItem> display;
    std::int32_t clears = 0;
    std::int32_t refreshes = 0;
    double us = 0.0;
    // Empty: no connector bound.
    std::string bound;
    bool ended = false;
    // Every connector that has a gap store, in drawing order.
    std::vector<std::pair<std::string, Gaps>> gaps;
    std::span<const ErrorReport> errors;
    std::span<const ShownMessage> messages;
    std::span<const ConnectorGaps> records;
};

// One JSON object on one line, without the line's end. Numbers read back as the
// same doubles.
std::string TraceLine(const TraceEntry& entry);

}  // namespace morvane::host
