/*
 * Turns import options into one JSON object and back under four keys, which both functions must
 * spell alike because each reads or writes the other's text.
 */
#include "Host/convert/DxfOptionsText.h"

#include <nlohmann/json.hpp>

namespace morvane::host {

std::string DxfOptionsText(const DxfImportOptions& options) {
    return nlohmann::json{{"connector_layers", options.connectorLayers},
                          {"line_layers", options.lineLayers},
                          {"units", options.units},
                          {"sides", options.circleSides}}
        .dump();
}

std::optional<DxfImportOptions> DxfOptionsFromText(const std::string& text) {
    // With exceptions off, malformed text yields a discarded value; at() then throws a type error
    // on it, so bad syntax, a missing key and a wrong type all end in the catch.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    try {
        DxfImportOptions options;
        options.connectorLayers = json.at("connector_layers").get<std::vector<std::string>>();
        options.lineLayers = json.at("line_layers").get<std::vector<std::string>>();
        options.units = json.at("units").get<std::string>();
        options.circleSides = json.at("sides").get<int>();
        return options;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

}  // namespace morvane::host
