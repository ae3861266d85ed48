/*
 * Builds one line of JSON from the record of one event. TraceLine makes the nested values first,
 * using the helpers for gaps and display items, and then joins them under fixed keys and dumps the
 * whole. The ordered JSON type keeps keys in the order they are added here, so this code alone
 * sets the layout of the line. Nothing is kept from one call to the next.
 */
#include "Host/session/Trace.h"

#include <nlohmann/json.hpp>
#include <type_traits>

namespace morvane::host {

namespace {

using Json = nlohmann::ordered_json;

Json GapsJson(const Gaps& gaps) {
    // Made an array from the start, because a default Json is null and a connector without gaps
    // must give []. One gap from (1, 2) to (3, 4) gives [[1.0,2.0,3.0,4.0]].
    Json array = Json::array();
    for (const Gap& gap : gaps) {
        array.push_back(Json::array({gap.x1, gap.y1, gap.x2, gap.y2}));
    }
    return array;
}

Json ShapeJson(const engine::ShapeItem& item) {
    Json json;
    std::visit(
        [&](const auto& shape) {
            using Kind = std::decay_t<decltype(shape)>;
            if constexpr (std::is_same_v<Kind, engine::PointShape>) {
                json = {{"item", "point"}, {"x", shape.at.x}, {"y", shape.at.y}};
            } else if constexpr (std::is_same_v<Kind, engine::LineShape>) {
                json = {{"item", "line"},
                        {"x1", shape.from.x},
                        {"y1", shape.from.y},
                        {"x2", shape.to.x},
                        {"y2", shape.to.y}};
            } else if constexpr (std::is_same_v<Kind, engine::CircleShape>) {
                json = {{"item", "circle"},
                        {"x", shape.centre.x},
                        {"y", shape.centre.y},
                        {"a", shape.a},
                        {"b", shape.b}};
                // Written only when it is not zero, so a reader must take a missing "rotation" as
                // 0.
                if (shape.rotation != 0.0) {
                    json["rotation"] = shape.rotation;
                }
            } else {
                // The last branch takes every kind not named above, so a new kind of shape
                // compiles here only if it has points, and would be written as a polyline.
                Json points = Json::array();
                for (const engine::Point& point : shape.points) {
                    points.push_back(Json::array({point.x, point.y}));
                }
                json = {{"item", "polyline"}, {"points", points}};
            }
        },
        item.shape);
    json["style"] = item.style;
    json["mode"] = item.mode;
    return json;
}

Json DisplayJson(std::span<const engine::DisplayItem> display) {
    Json array = Json::array();
    for (const engine::DisplayItem& item : display) {
        if (const auto* shape = std::get_if<engine::ShapeItem>(&item)) {
            array.push_back(ShapeJson(*shape));
        } else {
            const auto& picture = std::get<engine::PictureItem>(item);
            // The braces make one JSON object, since each inner list is a string key with its
            // value. An item without a picture is written with the number 0.
            array.push_back({{"item", "picture"},
                             {"picture", picture.picture ? picture.picture->Number() : 0},
                             {"x", picture.x},
                             {"y", picture.y}});
        }
    }
    return array;
}

// Appended, not looked up: a lookup in an ordered object walks what it holds already, which
// made the line quadratic in the connectors with gaps. Ids are unique in a drawing.
Json GapsByConnector(const std::vector<std::pair<std::string, Gaps>>& gaps) {
    Json object = Json::object();
    // The ordered object stores its members as a vector of pairs, which is why reserve and
    // emplace_back work on it. emplace_back does not look for an equal key, so an id passed twice
    // would be written twice.
    auto& members = object.get_ref<Json::object_t&>();
    members.reserve(gaps.size());
    for (const auto& [id, connectorGaps] : gaps) {
        members.emplace_back(id, GapsJson(connectorGaps));
    }
    return object;
}

}  // namespace

std::string TraceLine(const TraceEntry& entry) {
    Json gaps = GapsByConnector(entry.gaps);
    Json errors = Json::array();
    for (const ErrorReport& report : entry.errors) {
        errors.push_back({{"procedure", report.procedure},
                          {"number", report.number},
                          {"source", report.source},
                          {"description", report.description}});
    }
    Json messages = Json::array();
    for (const ShownMessage& message : entry.messages) {
        messages.push_back(
            {{"title", message.title}, {"text", message.text}, {"style", message.style}});
    }
    Json records = Json::array();
    for (const ConnectorGaps& record : entry.records) {
        records.push_back({{"connector", record.connector}, {"gaps", GapsJson(record.gaps)}});
    }
    // An empty bound id becomes null, while an event without errors, messages or records gives []
    // for each and one without gap stores gives {}. JSON escapes line breaks within text, so a
    // message of several lines still stays on this one line.
    Json line = {{"n", entry.n},
                 {"do", entry.action},
                 {"prompt", entry.prompt},
                 {"display", DisplayJson(entry.display)},
                 {"clears", entry.clears},
                 {"refreshes", entry.refreshes},
                 {"us", entry.us},
                 {"bound", entry.bound.empty() ? Json(nullptr) : Json(entry.bound)},
                 {"ended", entry.ended},
                 {"gaps", gaps},
                 {"errors", errors},
                 {"messages", messages},
                 {"records", records}};
    // Text that is not valid UTF-8 is written with replacement characters rather than refused.
    return line.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace morvane::host
