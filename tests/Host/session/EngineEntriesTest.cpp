/*
 * Compares two ways of loading a drawing file into the engine: through EngineEntries, filled while
 * the file is read, and through a complete Drawing that is then handed over. Both ends are read
 * back with Current and must be equal, with or without recorded gaps. For files that are refused,
 * both readers must throw the same message.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "Host/drawing/DrawingFile.h"
#include "Host/session/EngineDrawing.h"
#include "Host/session/EngineEntries.h"
#include "Host/session/TemporaryFolder.h"

namespace morvane::host {
namespace {

// A drawing read straight into the engine, as it stands there.
Drawing StraightIn(const std::string& file, const std::map<std::string, Gaps>& recorded = {}) {
    // LoadDrawing has to fill the entries before they are moved into the engine along with the
    // header it returns.
    EngineEntries entries;
    const Drawing header = LoadDrawing(file, entries);
    return EngineDrawing(header, std::move(entries), recorded).Current();
}

// The same read as a Drawing first.
Drawing ByWayOfADrawing(const std::string& file, const std::map<std::string, Gaps>& recorded = {}) {
    return EngineDrawing(LoadDrawing(file), recorded).Current();
}

class StraightIntoTheEngine : public testing::Test {
  protected:
    std::string Write(const std::string& name, const std::string& text) {
        const std::string file = (folder.Path() / name).string();
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // a caller opens the file.
        std::ofstream(file) << text;
        return file;
    }

    TemporaryFolder folder{"morvane-entries"};
};

TEST_F(StraightIntoTheEngine, HoldsWhatTheDrawingWouldHold) {
    // Millimetres, gaps, a layer, a selection, and a second "objects" that replaces the first.
    const std::string file = Write("plant.json", R"({"format": "morvane-drawing", "version": 1,
        "objects": [{"id": "Old", "kind": "line", "points": [[0, 0], [1, 1]]}],
        "units": "mm", "gap": 1.25, "selection": ["L1", "W1"],
        "objects": [
          {"id": "W1", "kind": "connector", "points": [[0, 0], [134.62, 0], [134.62, 50]],
           "gaps": [[10, 0, 12.5, 0]], "layer": "WIRES"},
          {"id": "W2", "kind": "connector", "points": [[5, -5], [5, 5]], "gaps": [[5, -1, 5, 1]]},
          {"id": "L1", "kind": "line", "points": [[0, 10], [20, 10]]},
          {"id": "S1", "kind": "other", "points": [[1, 1], [2, 2], [3, 1]], "layer": "SYM"}]})");
    const Drawing straight = StraightIn(file);
    EXPECT_EQ(straight, ByWayOfADrawing(file));
    ASSERT_EQ(straight.objects.size(), 4u);
    // Compared exactly: millimetres must be divided by 1000, as multiplying by 0.001 can differ in
    // the last bit.
    EXPECT_EQ(straight.objects[0].points[1].x, 134.62 / 1000.0);
    EXPECT_EQ(straight.selection, (std::vector<std::string>{"L1", "W1"}));

    // The database's gaps replace the file's, an empty record included.
    const std::map<std::string, Gaps> recorded{{"W1", {}}, {"W2", {Gap{0.005, 0, 0.005, 0.001}}}};
    // Recorded gaps are in metres whatever the file's units: x = 0.005 lies on W2, which the file
    // draws at 5 mm.
    EXPECT_EQ(StraightIn(file, recorded), ByWayOfADrawing(file, recorded));
    EXPECT_TRUE(StraightIn(file, recorded).objects[0].gaps.empty());

    const std::string shared = MORVANE_SOURCE_DIR "/../shared/drawings/kicad_video_muxdata.json";
    EXPECT_EQ(StraightIn(shared), ByWayOfADrawing(shared));
}

// The three cases are an id used twice, a connector whose length overflows a double (1e308 to
// -1e308 spans 2e308), and a connector of no length.
TEST_F(StraightIntoTheEngine, RefusesWhatTheReaderRefusesInTheSameWords) {
    const std::string twice = R"({"id": "W1", "kind": "connector", "points": [[0, 0], [1, 0]]})";
    for (const std::string& objects : std::vector<std::string>{
             "[" + twice + ", " + twice + "]",
             R"([{"id": "W1", "kind": "connector", "points": [[1e308, 0], [-1e308, 0]]}])",
             R"([{"id": "W1", "kind": "connector", "points": [[0, 0], [0, 0]]}])"}) {
        SCOPED_TRACE(objects);
        const std::string file = Write("bad.json", R"({"format": "morvane-drawing", "version": 1,
            "units": "m", "objects": )" + objects + "}");
        std::string byDrawing;
        try {
            LoadDrawing(file);
        } catch (const DrawingFileError& error) {
            byDrawing = error.what();
        }
        // Without a message here the first reader accepted the file, and there would be nothing to
        // compare.
        ASSERT_FALSE(byDrawing.empty());
        EngineEntries entries;
        try {
            LoadDrawing(file, entries);
            ADD_FAILURE() << "accepted";
        } catch (const DrawingFileError& error) {
            EXPECT_EQ(error.what(), byDrawing);
        }
    }
}

}  // namespace
}  // namespace morvane::host
