/*
 * Reads numbers and facings out of attribute text and turns a facing into an offset, using a
 * fallback instead of an error for text it cannot read.
 */
#include "Host/convert/QetPlacement.h"

#include <cmath>
#include <cstdlib>

namespace morvane::host {

double QetNumber(const XmlNode& node, std::string_view key, double fallback) {
    const std::string* value = node.Attribute(key);
    if (value == nullptr || value->empty()) {
        return fallback;
    }
    char* end = nullptr;
    const double number = std::strtod(value->c_str(), &end);
    // strtod leaves `end` at the start when it read no number, so "abc" gives the fallback but
    // "12px" gives 12.
    return end != value->c_str() && std::isfinite(number) ? number : fallback;
}

QetFacing QetFacingOf(const std::string& value) {
    if (value == "n" || value == "0") {
        return QetFacing::North;
    }
    if (value == "e" || value == "1") {
        return QetFacing::East;
    }
    if (value == "w" || value == "3") {
        return QetFacing::West;
    }
    // South also stands for empty or unknown text.
    return QetFacing::South;
}

Point QetStep(QetFacing facing, double length) {
    switch (facing) {
        case QetFacing::North:
            return {0.0, -length};
        case QetFacing::East:
            return {length, 0.0};
        case QetFacing::South:
            return {0.0, length};
        case QetFacing::West:
            return {-length, 0.0};
    }
    return {};
}

}  // namespace morvane::host
