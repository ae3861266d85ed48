/*
 * Fills trace entries, turns them into text with TraceLine and parses that text back with a JSON
 * library. Comparing parsed values rather than strings leaves key order and spacing free, while
 * numbers and escapes must survive the round trip exactly.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Host/session/Trace.h"
#include "resources/Pictures.h"

namespace morvane::host {
namespace {

using nlohmann::json;

TEST(Trace, WritesEveryFieldOnOneLineWithNumbersThatReadBackTheSame) {
    // The sum is 0.30000000000000004, not 0.3, so a writer that rounds to fewer than 17 digits is
    // caught.
    const double awkward = 0.1 + 0.2;
    std::vector<engine::DisplayItem> display{
        engine::ShapeItem{engine::PointShape{{awkward, 1.0 / 3.0}}, 7, 2, 0},
        engine::PictureItem{0.104, 0.196, PictureFromRows(2, {"k."}), 0},
        engine::ShapeItem{engine::CircleShape{{0.3, 0.2}, 0.006, 0.006, 0.0}, 3, 0, 0},
        engine::ShapeItem{engine::LineShape{{0.1, 0.2}, {0.3, 0.2}}, -2147483647 - 1, 1, 0}};
    std::vector<ErrorReport> errors{{"Morvane", "Object not set", "", 0, 91, "IsGapped", 48, 0, 0}};
    std::vector<ShownMessage> messages{{"Break\\Gapping", "\"quoted\"\nand two lines", 48}};
    std::vector<ConnectorGaps> records{{"W1", {{0.297, 0.2, 0.303, 0.2}}}};
    TraceEntry entry;
    entry.n = 4;
    entry.action = "move";
    entry.prompt = "Left click to gap";
    entry.display = display;
    entry.clears = 1;
    entry.refreshes = 1;
    entry.us = 41.7;
    entry.bound = "W1";
    // Takes in the smallest positive double, a negative zero, a large exponent and a connector
    // with no gaps.
    entry.gaps = {{"W1", {{awkward, 5e-324, -0.0, 1e300}}}, {"W2", {}}};
    entry.errors = errors;
    entry.messages = messages;
    entry.records = records;

    const std::string line = TraceLine(entry);

    // A message text holds a real newline, which must come out escaped or the entry would spread
    // over two lines.
    EXPECT_EQ(line.find('\n'), std::string::npos);
    const json read = json::parse(line);
    EXPECT_EQ(read["n"], 4);
    EXPECT_EQ(read["do"], "move");
    EXPECT_EQ(read["prompt"], "Left click to gap");
    ASSERT_EQ(read["display"].size(), 4u);
    // Whole objects are compared, so an extra or missing key fails too.
    EXPECT_EQ(read["display"][0], json::parse(R"({"item": "point", "x": 0.30000000000000004,
        "y": 0.3333333333333333, "style": 7, "mode": 2})"));
    EXPECT_EQ(read["display"][0]["x"].get<double>(), awkward);
    EXPECT_EQ(read["display"][1],
              json::parse(R"({"item": "picture", "picture": 2, "x": 0.104, "y": 0.196})"));
    EXPECT_EQ(read["display"][2], json::parse(R"({"item": "circle", "x": 0.3, "y": 0.2,
        "a": 0.006, "b": 0.006, "style": 3, "mode": 0})"));
    // The lowest 32-bit integer; its sign and size must both survive.
    EXPECT_EQ(read["display"][3]["style"], -2147483648);
    EXPECT_EQ(read["display"][3]["x2"], 0.3);
    EXPECT_EQ(read["clears"], 1);
    EXPECT_EQ(read["us"], 41.7);
    EXPECT_EQ(read["bound"], "W1");
    // The entry never sets this field, so its default is what gets written.
    EXPECT_EQ(read["ended"], false);
    EXPECT_EQ(read["gaps"]["W1"][0][0].get<double>(), awkward);
    EXPECT_EQ(read["gaps"]["W1"][0][1].get<double>(), 5e-324);
    // -0.0 equals 0.0 in a comparison, so the sign bit is tested instead.
    EXPECT_TRUE(std::signbit(read["gaps"]["W1"][0][2].get<double>()));
    // W2 stays in the object with an empty array; it is neither left out nor null.
    EXPECT_EQ(read["gaps"]["W2"], json::array());
    EXPECT_EQ(read["errors"][0], json::parse(R"({"procedure": "IsGapped", "number": 91,
        "source": "Morvane", "description": "Object not set"})"));
    EXPECT_EQ(read["messages"][0]["text"], "\"quoted\"\nand two lines");
    EXPECT_EQ(read["records"][0]["connector"], "W1");
    EXPECT_EQ(read["records"][0]["gaps"][0][2], 0.303);
}

// bound is left unset, and the key must still be there as null.
TEST(Trace, NoConnectorBoundIsNull) {
    TraceEntry entry;
    entry.n = 1;
    entry.action = "start";
    EXPECT_TRUE(json::parse(TraceLine(entry))["bound"].is_null());
}

}  // namespace
}  // namespace morvane::host
