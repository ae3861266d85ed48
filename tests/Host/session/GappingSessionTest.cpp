/*
 * Runs the host program as a separate process on a scripted user session and checks what it leaves
 * behind: a JSON trace with one line per script line, and an SVG of the drawing. Run writes the
 * script, starts the program and parses the trace, which the tests then index by Step. Preview and
 * Kinds reduce a trace line's display to what is drawn for the pointer, and the Expect helpers
 * check gaps and ticks by coordinates. The steps build on each other, so changing one shifts what
 * later ones see.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "HostProgramRun.h"
#include "export/SvgElements.h"

namespace morvane::host {
namespace {

using testing::kCrossings;
using testing::Quoted;
using testing::ReadFile;

using nlohmann::json;

// W1 runs along y = 0.1 from x = 0.02 to 0.18; W2 crosses it at x = 0.05, L1 at 0.1.
const std::string kGapText = "Left click to gap or Right click to change connection";
const std::string kHealText = "Left click to heal or Right click to change connection";

// A user's whole session on W1: bind it, hover over L1's crossing, zoom and hover
// again, gap it, see the ticks, remove the gap, place a manual gap, heal, leave.
const std::vector<std::string> kSession{
    R"({"do": "start"})",
    R"({"do": "click", "button": 1, "x": 0.03, "y": 0.1005})",
    R"({"do": "bar", "gap": true})",
    R"({"do": "move", "x": 0.1002, "y": 0.1008})",
    R"({"do": "zoom", "factor": 2})",
    R"({"do": "move", "x": 0.1002, "y": 0.1008})",
    R"({"do": "click", "button": 1, "x": 0.1002, "y": 0.1008})",
    R"({"do": "move", "x": 0.1002, "y": 0.1008})",
    R"({"do": "click", "button": 1, "x": 0.1002, "y": 0.1008})",
    R"({"do": "bar", "size": "Manual"})",
    R"({"do": "move", "x": 0.07, "y": 0.1012})",
    R"({"do": "click", "button": 1, "x": 0.07, "y": 0.1012})",
    R"({"do": "move", "x": 0.085, "y": 0.099})",
    R"({"do": "click", "button": 1, "x": 0.085, "y": 0.099})",
    R"({"do": "move", "x": 0.0775, "y": 0.1003})",
    R"({"do": "bar", "heal": true})",
    R"({"do": "click", "button": 2, "x": 0.15, "y": 0.12})",
};
// Script line numbers of the steps above.
enum Step {
    // Counts from 1 to match the trace numbering and must follow kSession entry for entry: a step
    // added there needs its enumerator at the same place. A step also serves as a line count, so
    // Run(kHoverGapped) plays the first 8 lines and stops after that hover.
    kStart = 1,
    kBind,
    kGapOn,
    kHoverCrossing,
    kZoom,
    kHoverZoomed,
    kGapIt,
    kHoverGapped,
    kRemoveIt,
    kManual,
    kHoverManual,
    kFirstPoint,
    kHoverSecond,
    kSecondPoint,
    kHoverManualGap,
    kHeal,
    kRightClick,
};

// The script, trace, SVG, database and error text share one temporary folder. GoogleTest builds a
// new fixture for each test, so no gaps recorded by one test reach another.
class GappingSession : public ::testing::Test {
  protected:
    // Runs the first `lines` lines of the session; the trace lines by their number.
    std::vector<json> Run(std::size_t lines, const std::vector<std::string>& options = {}) {
        std::ofstream script(m_folder / "session.jsonl", std::ios::binary | std::ios::trunc);
        for (std::size_t i = 0; i < lines; ++i) {
            script << kSession[i] << '\n';
        }
        // Flushes the script to disk before the program is started; lines still in the buffer
        // would be missing from the session.
        script.close();
        std::string command = Quoted(MORVANE_HOST_PROGRAM) + " run " + Quoted(kCrossings) +
                              " --script " + Quoted((m_folder / "session.jsonl").string()) +
                              " --trace " + Quoted((m_folder / "trace.jsonl").string()) +
                              " --svg " + Quoted((m_folder / "out.svg").string()) + " --db " +
                              Quoted((m_folder / "gaps.sqlite").string());
        // Options go into the shell command as they are, so one with spaces or special characters
        // must come already quoted.
        for (const std::string& option : options) {
            command += " " + option;
        }
        command += " 2>" + Quoted((m_folder / "err.txt").string());
        const int status = std::system(command.c_str());
        // std::system returns a wait status, so the exit code has to be unpacked. An ASSERT cannot
        // be used in a function that returns a value, so after a failure the trace is still read,
        // as far as it goes.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << ReadFile(m_folder / "err.txt");

        // Starts with one null element, so that trace[n] is the line numbered n and the result is
        // one longer than the script.
        std::vector<json> trace(1);
        std::istringstream text(ReadFile(m_folder / "trace.jsonl"));
        for (std::string line; std::getline(text, line);) {
            trace.push_back(json::parse(line));
            // The new line is already in the vector, so its index is size() - 1: the first line
            // parsed must carry n = 1.
            EXPECT_EQ(trace.back()["n"], trace.size() - 1);
        }
        return trace;
    }

    std::string Svg() const { return ReadFile(m_folder / "out.svg"); }

    testing::TempFolder m_folder;
};

// What the display holds after W1's two vertex markers.
std::vector<json> Preview(const json& line) {
    // Needs a step at which W1 is bound, because the first two display items are checked as its
    // markers.
    const json& display = line.at("display");
    EXPECT_GE(display.size(), 2u);
    for (std::size_t i = 0; i < 2 && i < display.size(); ++i) {
        EXPECT_EQ(display[i]["item"], "point");
        EXPECT_EQ(display[i]["mode"], 2);
    }
    // With fewer than two items, begin() + 2 would run past the end, so the answer is empty and
    // the EXPECT above reports the failure.
    return display.size() < 2 ? std::vector<json>{}
                              : std::vector<json>(display.begin() + 2, display.end());
}

std::vector<std::string> Kinds(const std::vector<json>& items) {
    std::vector<std::string> kinds;
    for (const json& item : items) {
        // A picture's number is joined to its kind, giving "picture 2" for the gap picture and
        // "picture 1" for the heal picture, while a circle stays "circle". One list then checks
        // kinds, order and pictures together.
        kinds.push_back(item["item"].get<std::string>() +
                        (item.contains("picture") ? " " + item["picture"].dump() : ""));
    }
    return kinds;
}

void ExpectGap(const json& gap, double x1, double y1, double x2, double y2) {
    // A failed ASSERT leaves just this helper, not the calling test; here it keeps the indexing
    // below within the array.
    ASSERT_EQ(gap.size(), 4u);
    EXPECT_NEAR(gap[0].get<double>(), x1, 1e-12);
    EXPECT_NEAR(gap[1].get<double>(), y1, 1e-12);
    EXPECT_NEAR(gap[2].get<double>(), x2, 1e-12);
    EXPECT_NEAR(gap[3].get<double>(), y2, 1e-12);
}

// Four lines from `first` on: two from (x1, y), two from (x2, y), each 0.003 long,
// standing across W1 and pointing opposite ways.
void ExpectTicksAcrossW1(const std::vector<json>& items, std::size_t first, double x1, double x2) {
    ASSERT_GE(items.size(), first + 4);
    for (std::size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const json& tick = items[first + k];
        EXPECT_EQ(tick["item"], "line");
        EXPECT_EQ(tick["style"], 3);
        EXPECT_EQ(tick["mode"], 0);
        // The first pair of ticks starts at x1 and the second at x2, so the order of the items
        // matters.
        EXPECT_NEAR(tick["x1"].get<double>(), k < 2 ? x1 : x2, 1e-12);
        EXPECT_NEAR(tick["y1"].get<double>(), 0.1, 1e-12);
        const double dx = tick["x2"].get<double>() - tick["x1"].get<double>();
        const double dy = tick["y2"].get<double>() - tick["y1"].get<double>();
        EXPECT_NEAR(std::hypot(dx, dy), 0.003, 1e-12);
        EXPECT_NEAR(dx, 0.0, 1e-9) << "across the wire";
    }
    for (std::size_t end : {first, first + 2}) {
        // The offsets from the wire must have opposite signs: tick ends at 0.103 and 0.097 give
        // 0.003 * -0.003, which is below zero. Two ticks on the same side would give a positive
        // product.
        EXPECT_LT(
            (items[end]["y2"].get<double>() - 0.1) * (items[end + 1]["y2"].get<double>() - 0.1),
            0.0)
            << "the two halves at one end point opposite ways";
    }
}

TEST_F(GappingSession, AWholeSessionIsTracedStepByStep) {
    const std::vector<json> trace = Run(kSession.size());
    // 17 script lines give 18 elements with the null one. A shorter trace stops the test here,
    // before the steps below index past its end.
    ASSERT_EQ(trace.size(), kSession.size() + 1) << ReadFile(m_folder / "err.txt");
    for (std::size_t n = 1; n < trace.size(); ++n) {
        EXPECT_TRUE(trace[n]["errors"].empty()) << trace[n].dump();
        if (trace[n]["do"] == "move") {
            // A pointer move redraws the preview once: one clear and one refresh. More would mean
            // repeated drawing, none would leave the old preview standing.
            EXPECT_EQ(trace[n]["clears"], 1) << n;
            EXPECT_EQ(trace[n]["refreshes"], 1) << n;
        }
    }

    EXPECT_EQ(trace[kStart]["prompt"], "Left click to select a connection or Right click to exit");
    EXPECT_EQ(trace[kBind]["bound"], "W1");
    EXPECT_EQ(trace[kBind]["prompt"],
              "Left click to place a Gap or Right click to change connection");

    // Over a crossing without a gap: the gap picture and a circle on the crossing.
    const std::vector<json> hover = Preview(trace[kHoverCrossing]);
    EXPECT_EQ(trace[kHoverCrossing]["prompt"], kGapText);
    ASSERT_THAT(Kinds(hover), ::testing::ElementsAre("picture 2", "circle"));
    // The circle is centred on the crossing itself, not on the pointer at (0.1002, 0.1008).
    EXPECT_EQ(hover[1]["x"], 0.1);
    EXPECT_EQ(hover[1]["y"], 0.1);
    EXPECT_EQ(hover[1]["a"], 0.006);
    EXPECT_EQ(hover[1]["b"], 0.006);
    EXPECT_EQ(hover[1]["style"], 3);
    EXPECT_EQ(hover[1]["mode"], 0);

    // The picture sits right of and below the pointer by the same pixels at any zoom.
    const std::vector<json> zoomed = Preview(trace[kHoverZoomed]);
    ASSERT_THAT(Kinds(zoomed), ::testing::ElementsAre("picture 2", "circle"));
    const double dx = hover[0]["x"].get<double>() - 0.1002;
    const double dy = hover[0]["y"].get<double>() - 0.1008;
    EXPECT_GT(dx, 0.0);
    EXPECT_LT(dy, 0.0);
    // The offset is fixed in pixels, and zooming by 2 halves the drawing length of a pixel, so the
    // same offset measures dx / 2 and dy / 2. The pointer is at the same place in both steps.
    EXPECT_NEAR(zoomed[0]["x"].get<double>() - 0.1002, dx / 2, 1e-12);
    EXPECT_NEAR(zoomed[0]["y"].get<double>() - 0.1008, dy / 2, 1e-12);

    ASSERT_EQ(trace[kGapIt]["gaps"]["W1"].size(), 1u);
    // The gap reaches 0.003 to either side of the crossing at x = 0.1, from 0.097 to 0.103. Its
    // full width of 0.006 equals the circle's "a" and "b" in the preview.
    ExpectGap(trace[kGapIt]["gaps"]["W1"][0], 0.097, 0.1, 0.103, 0.1);

    // Over the gapped crossing: the heal picture and ticks at both ends of the gap.
    const std::vector<json> gapped = Preview(trace[kHoverGapped]);
    EXPECT_EQ(trace[kHoverGapped]["prompt"], kHealText);
    ASSERT_THAT(Kinds(gapped), ::testing::ElementsAre("picture 1", "line", "line", "line", "line"));
    ExpectTicksAcrossW1(gapped, 1, 0.097, 0.103);

    // The same click at the same place now removes the gap, because the crossing is already
    // gapped.
    EXPECT_TRUE(trace[kRemoveIt]["gaps"]["W1"].empty());

    // Manual: the nearest point marked, then the outline and ticks from the first point.
    const std::vector<json> manual = Preview(trace[kHoverManual]);
    EXPECT_EQ(trace[kHoverManual]["prompt"],
              "Left click to begin manual gap or Right click to change connection");
    ASSERT_THAT(Kinds(manual), ::testing::ElementsAre("picture 2", "point"));
    // The pointer at (0.07, 0.1012) is off the wire; its nearest point on W1 keeps x and takes y =
    // 0.1.
    EXPECT_NEAR(manual[1]["x"].get<double>(), 0.07, 1e-12);
    EXPECT_NEAR(manual[1]["y"].get<double>(), 0.1, 1e-12);
    EXPECT_EQ(manual[1]["style"], 3);
    EXPECT_TRUE(trace[kFirstPoint]["gaps"]["W1"].empty()) << "nothing stored after one point";

    const std::vector<json> second = Preview(trace[kHoverSecond]);
    EXPECT_EQ(trace[kHoverSecond]["prompt"],
              "Left click to complete manual gap or Right click to change connection");
    // The outline comes first, then the four ticks, then the picture, which is why the tick check
    // below starts at index 1.
    ASSERT_THAT(Kinds(second),
                ::testing::ElementsAre("line", "line", "line", "line", "line", "picture 2"));
    EXPECT_EQ(second[0]["style"], std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(second[0]["mode"], 1);
    EXPECT_NEAR(second[0]["x1"].get<double>(), 0.07, 1e-12);
    EXPECT_NEAR(second[0]["x2"].get<double>(), 0.085, 1e-12);
    ExpectTicksAcrossW1(second, 1, 0.07, 0.085);

    ASSERT_EQ(trace[kSecondPoint]["gaps"]["W1"].size(), 1u);
    // The second click at (0.085, 0.099) lies on the other side of the wire from the first, yet
    // both ends are stored on W1 at y = 0.1.
    ExpectGap(trace[kSecondPoint]["gaps"]["W1"][0], 0.07, 0.1, 0.085, 0.1);
    // The pointer at x = 0.0775 is midway between the ends 0.07 and 0.085, so healing is offered
    // although no crossing lies there.
    EXPECT_EQ(trace[kHoverManualGap]["prompt"], kHealText);
    EXPECT_THAT(Kinds(Preview(trace[kHoverManualGap])),
                ::testing::ElementsAre("picture 1", "point"));

    // The bar's heal command alone removes the gap under the last hover, with no click in between.
    EXPECT_TRUE(trace[kHeal]["gaps"]["W1"].empty());

    const json& last = trace[kRightClick];
    EXPECT_TRUE(last["ended"].get<bool>());
    EXPECT_TRUE(last["bound"].is_null());
    // The prompt is cleared with a single space, not with an empty string.
    EXPECT_EQ(last["prompt"], " ");
    EXPECT_TRUE(last["display"].empty());
    // Letting W1 go records it once, even though its gaps are gone: the record holds an empty
    // list.
    ASSERT_EQ(last["records"].size(), 1u);
    EXPECT_EQ(last["records"][0]["connector"], "W1");
    EXPECT_TRUE(last["records"][0]["gaps"].empty());

    // The healed wire is drawn whole with the other three, and no preview is left.
    const auto svg = testing::SvgElements(Svg());
    EXPECT_EQ(testing::CountOf(svg, "polyline", testing::kConnectorStroke), 4u);
    EXPECT_EQ(testing::CountOf(svg, "image", testing::kPreviewStroke), 0u);
}

TEST_F(GappingSession, TheSvgShowsTheBrokenWireTheTicksAndTheHealPicture) {
    // Stops while the pointer is still over the gapped crossing, so the preview is there to be
    // exported; --preview is passed to have it in the SVG.
    Run(kHoverGapped, {"--preview"});
    const auto svg = testing::SvgElements(Svg());
    // One gap splits W1 into two polylines, so four connectors give 3 + 2 = 5.
    EXPECT_EQ(testing::CountOf(svg, "polyline", testing::kConnectorStroke), 5u)
        << "four connectors, W1 broken at its one gap";
    EXPECT_EQ(testing::CountOf(svg, "polyline", testing::kPreviewStroke), 4u) << "the four ticks";
    // Counts images by tag alone, whatever their stroke.
    EXPECT_EQ(
        std::count_if(svg.begin(), svg.end(),
                      [](const testing::SvgElement& element) { return element.tag == "image"; }),
        1)
        << "the heal picture";
}

}  // namespace
}  // namespace morvane::host
