/*
 * Checks the optional "gap" of a drawing: converted to metres on reading, written back in the
 * file's unit, and refused unless it is a number above 0.
 */
#include <gtest/gtest.h>

#include "Host/drawing/DrawingFile.h"
#include "Host/drawing/DrawingWriter.h"

namespace morvane::host {
namespace {

// The gap is inserted as raw JSON, so a caller can also pass a quoted string or null.
std::string WithGap(const std::string& units, const std::string& gap) {
    return R"({"format": "morvane-drawing", "version": 1, "units": ")" + units + R"(", "gap": )" +
           gap + R"(, "objects": [{"id": "W1", "kind": "connector", "points": [[0, 0], [1, 0]]}]})";
}

TEST(DrawingGap, IsReadInTheDrawingsUnitsHeldInMetresAndWrittenBackAsItWas) {
    const Drawing drawing = ParseDrawing(WithGap("mm", "1.25"), "schematic.json");
    ASSERT_TRUE(drawing.gap);
    // 1.25 mm times 0.001 is 0.00125 m; the text written below must show 1.25 again.
    EXPECT_DOUBLE_EQ(*drawing.gap, 0.00125);
    const Drawing again = ParseDrawing(DrawingText(drawing), "again.json");
    EXPECT_EQ(again.gap, drawing.gap);
    EXPECT_NE(DrawingText(drawing).find(R"("gap":1.25)"), std::string::npos)
        << DrawingText(drawing);

    const Drawing without =
        ParseDrawing(R"({"format": "morvane-drawing", "version": 1, "units": "m", "objects": []})",
                     "plain.json");
    EXPECT_FALSE(without.gap);
    // An absent gap stays absent; no default is written into the file.
    EXPECT_EQ(DrawingText(without).find("gap"), std::string::npos);
}

TEST(DrawingGap, ThatIsNoPositiveNumberIsRefusedWithTheFieldNamed) {
    // A null is a gap that is present but wrong, so it is refused and not treated as left out.
    for (const char* gap : {"0", "-0.001", "\"wide\"", "null"}) {
        SCOPED_TRACE(gap);
        try {
            ParseDrawing(WithGap("m", gap), "bad.json");
            FAIL() << "accepted";
        } catch (const DrawingFileError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("bad.json"), std::string::npos) << message;
            EXPECT_NE(message.find("\"gap\""), std::string::npos) << message;
        }
    }
}

}  // namespace
}  // namespace morvane::host
