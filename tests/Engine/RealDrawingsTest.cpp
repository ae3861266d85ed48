/*
 * Runs area and distance queries over drawings read from JSON files and compares them with the
 * exact oracle. Load numbers the objects in file order, and that number is at once the object's id
 * in the sheet and its index in the vectors beside it, so results from both sides compare
 * directly. For each connector the test first checks which objects reach its range box, then
 * whether a distance of zero agrees with an exact meeting.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Engine/Sheet.h"
#include "Oracle.h"

namespace morvane::engine {
namespace {

using platform::Ref;

// Entry k of paths and of connector describes the object added to the sheet with id k, so the
// three must grow together.
struct Drawing {
    Sheet sheet;
    std::vector<std::vector<Point>> paths;
    std::vector<bool> connector;
};

// Reads just what these tests need; the host's reader is the one that checks files.
void Load(const std::string& name, Drawing& drawing) {
    std::ifstream file(std::string(MORVANE_DRAWINGS_DIR) + "/" + name);
    // ASSERT_TRUE leaves only Load, not the test that called it. The drawing then stays empty, and
    // the final check on meetings fails as well.
    ASSERT_TRUE(file) << name;
    const nlohmann::json json = nlohmann::json::parse(file);
    for (const nlohmann::json& object : json.at("objects")) {
        std::vector<Point> points;
        for (const nlohmann::json& p : object.at("points")) {
            points.push_back({p.at(0).get<double>(), p.at(1).get<double>()});
        }
        const std::string kind = object.at("kind");
        const ObjectKind objectKind = kind == "connector" ? ObjectKind::Connector
                                      : kind == "line"    ? ObjectKind::Line
                                                          : ObjectKind::Other;
        // The id is taken before the path is stored, so the first object is "0".
        drawing.sheet.Add(objectKind, std::to_string(drawing.paths.size()), points);
        drawing.paths.push_back(points);
        drawing.connector.push_back(objectKind == ObjectKind::Connector);
    }
}

class RealDrawings : public testing::TestWithParam<std::string> {};

// What the scan does for every connector: an area query over its range, then the
// distance to each object found. Both against exact walks over the whole drawing.
TEST_P(RealDrawings, ConnectorRangeQueriesAndMeetingsAgreeWithTheOracle) {
    Drawing drawing;
    Load(GetParam(), drawing);
    const ObjectList objects = drawing.sheet.AllObjects();
    int meetings = 0;
    for (std::size_t c = 0; c < objects.size(); ++c) {
        if (!drawing.connector[c]) {
            continue;
        }
        // The loop index serves both the sheet's list and the vectors, which relies on AllObjects
        // keeping the order of adding.
        const Box range = objects[c]->Range();
        std::vector<std::size_t> expected;
        for (std::size_t k = 0; k < drawing.paths.size(); ++k) {
            if (oracle::ExactPathMeetsBox(drawing.paths[k], range)) {
                expected.push_back(k);
            }
        }
        std::vector<std::size_t> found;
        for (const Ref<DrawingObject>& object : drawing.sheet.InBox(range)) {
            found.push_back(std::stoul(object->Id()));
        }
        // expected is in ascending order, so this also requires the query to return objects in the
        // order they were added.
        ASSERT_EQ(found, expected) << "connector " << c;

        for (std::size_t k : found) {
            // A connector lies in its own range box, and its distance to itself would say nothing.
            if (k == c) {
                continue;
            }
            Point nearest;
            const double distance = objects[c]->Polyline().GetPath().DistanceTo(
                &objects[k]->Polyline().GetPath(), nearest);
            const bool meets = oracle::ExactPathsMeet(drawing.paths[c], drawing.paths[k]);
            meetings += meets;
            // No tolerance is allowed: the distance must be exactly zero when the paths meet and
            // anything but zero when they do not.
            ASSERT_EQ(distance == 0.0, meets) << "connector " << c << " and object " << k;
        }
    }
    // Without a single meeting, or without a connector, the checks above could pass while proving
    // little.
    EXPECT_GT(meetings, 0);
}

INSTANTIATE_TEST_SUITE_P(Shared, RealDrawings,
                         testing::Values("kicad_video_muxdata.json", "kicad_interf_u.json",
                                         "qet_perceuse_schema_f3.json"),
                         [](const testing::TestParamInfo<std::string>& info) {
                             // Test names should hold only letters and digits, so the extension
                             // and underscores go: "kicad_interf_u.json" becomes "kicadinterfu".
                             std::string name;
                             for (char ch : info.param.substr(0, info.param.find('.'))) {
                                 if (ch != '_') {
                                     name += ch;
                                 }
                             }
                             return name;
                         });

}  // namespace
}  // namespace morvane::engine
