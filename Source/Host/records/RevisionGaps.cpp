#include "Host/records/RevisionGaps.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "Host/records/GapDatabase.h"

namespace morvane::host {

nlohmann::json RevisionGapsJson(const Gaps& gaps) {
    nlohmann::json rows = nlohmann::json::array();
    for (const Gap& gap : gaps) {
        rows.push_back({gap.x1, gap.y1, gap.x2, gap.y2});
    }
    return rows;
}

namespace {

// A number as RevisionGapsJson's text writes it: the shortest that reads back as the same
// double, with a point when it would read as an integer; null when not finite.
void AppendNumber(std::string& text, double value) {
    if (!std::isfinite(value)) {
        text += "null";
        return;
    }
    char digits[32];
    char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text.append(digits, end);
    if (std::find_if(digits, end, [](char c) { return c == '.' || c == 'e'; }) == end) {
        text += ".0";
    }
}

}  // namespace

std::string RevisionGapsText(const Gaps& gaps) {
    // Written directly, not through a JSON value: a recording writes one for each
    // connector it records.
    std::string text = "[";
    for (const Gap& gap : gaps) {
        text += text.size() == 1 ? "[" : ",[";
        for (const double end : {gap.x1, gap.y1, gap.x2, gap.y2}) {
            if (text.back() != '[') {
                text += ',';
            }
            AppendNumber(text, end);
        }
        text += ']';
    }
    return text + ']';
}

Gaps RevisionGapsFromText(const std::string& text) {
    const nlohmann::json rows = nlohmann::json::parse(text, nullptr, false);
    if (!rows.is_array()) {
        throw std::runtime_error("a revision's gaps are not a list: " + text);
    }
    Gaps gaps;
    for (const nlohmann::json& row : rows) {
        if (!row.is_array() || row.size() != 4 ||
            !std::all_of(row.begin(), row.end(), [](const auto& v) { return v.is_number(); })) {
            throw std::runtime_error("a revision's gap is not four numbers: " + row.dump());
        }
        gaps.push_back(Gap{row[0].get<double>(), row[1].get<double>(), row[2].get<double>(),
                           row[3].get<double>()});
    }
    return gaps;
}

const Revision* PlacedBy(const std::vector<Revision>& history, const Gap& gap) {
    const Revision* placed = nullptr;
    for (auto revision = history.rbegin(); revision != history.rend(); ++revision) {
        if (std::find(revision->after.begin(), revision->after.end(), gap) ==
            revision->after.end()) {
            break;
        }
        placed = &*revision;
    }
    return placed;
}

}  // namespace morvane::host
