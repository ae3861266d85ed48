/*
 * Runs the host program's export on whole drawings and checks the files it writes by reading them
 * with other tools. ExportProgram uses a stored drawing to which Gapped adds gaps, and the counts
 * that Gapped keeps are what the pictures are measured against. HopExport uses a small drawing
 * whose hops can be worked out by hand, and FarthestExport one at the limit of the coordinates.
 * SVG is read as elements, PDF through pdftotext and pdfinfo, PNG through QImage, and DXF through
 * ezdxf and the program's own convert.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "Host/drawing/BrokenConnector.h"
#include "Host/drawing/DrawingFile.h"
#include "HostProgramRun.h"
#include "SvgElements.h"
#include "convert/Ezdxf.h"

namespace morvane::host {
namespace {

using testing::Outcome;
using testing::RunHost;

// In metres: a gap is 6 mm long, 3 mm to either side of the crossing.
constexpr double kHalfGap = 0.003;

// Where the segment a-b is crossed by c-d, as a share of a-b; none when they do not cross
// inside both.
std::optional<double> Crossing(Point a, Point b, Point c, Point d) {
    // The cross product of the two directions, which is zero for parallel segments and for one
    // without length.
    const double denominator = (b.x - a.x) * (d.y - c.y) - (b.y - a.y) * (d.x - c.x);
    if (denominator == 0.0) {
        return std::nullopt;
    }
    // For a-b from (0, 0) to (4, 0) and c-d from (1, -1) to (1, 1) the denominator is 8, t is 2 /
    // 8 = 0.25 and u is 4 / 8 = 0.5, so the crossing lies a quarter of the way along a-b.
    const double t = ((c.x - a.x) * (d.y - c.y) - (c.y - a.y) * (d.x - c.x)) / denominator;
    const double u = ((c.x - a.x) * (b.y - a.y) - (c.y - a.y) * (b.x - a.x)) / denominator;
    // Both comparisons are strict, so a segment that merely touches the other with its end is no
    // crossing.
    return t > 0 && t < 1 && u > 0 && u < 1 ? std::optional<double>(t) : std::nullopt;
}

// A real drawing with a standard gap on the first crossing of each connector that lies
// clear of the connector's ends, and one gap where nothing crosses; how many of each.
struct GappedDrawing {
    Drawing drawing;
    std::size_t connectors = 0;
    std::size_t crossed = 0;
    std::size_t orphans = 0;
};

// Gives a connector at most one gap, at the first crossing found in the order of the objects, not
// the one nearest its start. The gaps of the other object are not looked at, so two connectors may
// both be gapped where they cross. Objects of other kinds get no gap but do count as crossing.
GappedDrawing Gapped() {
    GappedDrawing gapped{LoadDrawing(MORVANE_DRAWINGS_DIR "/kicad_video_muxdata.json")};
    std::vector<DrawingItem>& objects = gapped.drawing.objects;
    for (DrawingItem& item : objects) {
        if (item.kind != ObjectKind::Connector) {
            continue;
        }
        ++gapped.connectors;
        for (std::size_t i = 1; i < item.points.size() && item.gaps.empty(); ++i) {
            const Point a = item.points[i - 1];
            const Point b = item.points[i];
            const double length = std::hypot(b.x - a.x, b.y - a.y);
            for (const DrawingItem& other : objects) {
                // Compared by address, so a connector's own segments never count as crossing it.
                for (std::size_t j = 1; j < other.points.size() && &other != &item; ++j) {
                    const auto t = Crossing(a, b, other.points[j - 1], other.points[j]);
                    // The crossing must be more than 6 mm from both ends of its segment, which
                    // leaves over 3 mm of wire beyond each end of the gap. The test for no gap is
                    // repeated because the two inner loops run on after one is added.
                    if (t && *t * length > 2 * kHalfGap && (1 - *t) * length > 2 * kHalfGap &&
                        item.gaps.empty()) {
                        // The unit vector along the segment, so that the gap has the same length
                        // whatever the segment's direction.
                        const double ux = (b.x - a.x) / length, uy = (b.y - a.y) / length;
                        const double x = a.x + *t * (b.x - a.x), y = a.y + *t * (b.y - a.y);
                        item.gaps.push_back({x - ux * kHalfGap, y - uy * kHalfGap,
                                             x + ux * kHalfGap, y + uy * kHalfGap});
                        ++gapped.crossed;
                    }
                }
            }
        }
    }
    // An orphan: a gap in the middle of a long connector that nothing crosses.
    for (DrawingItem& item : objects) {
        const Point a = item.points.front();
        const Point b = item.points.back();
        // A connector still without a gap is one for which the loop above found no crossing far
        // enough from the ends.
        if (item.kind == ObjectKind::Connector && item.gaps.empty() && item.points.size() == 2 &&
            std::hypot(b.x - a.x, b.y - a.y) > 0.01) {
            const Point m{(a.x + b.x) / 2, (a.y + b.y) / 2};
            // A tenth of the length to either side of the middle: a 20 mm connector gets a 4 mm
            // gap.
            item.gaps.push_back({m.x - (b.x - a.x) / 10, m.y - (b.y - a.y) / 10,
                                 m.x + (b.x - a.x) / 10, m.y + (b.y - a.y) / 10});
            ++gapped.orphans;
            // One orphan is enough, and SetUp insists on exactly one.
            break;
        }
    }
    return gapped;
}

class ExportProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        m_gapped = Gapped();
        // A failed assertion here skips the test's body, so the tests can rely on gaps of both
        // sorts being present.
        ASSERT_GT(m_gapped.crossed, 3u);
        ASSERT_EQ(m_gapped.orphans, 1u);
        m_drawing = (m_folder / "gapped.json").string();
        SaveDrawing(m_gapped.drawing, m_drawing);
        std::filesystem::create_directories(MORVANE_PICTURES_DIR);
    }

    // The drawing goes in front, so the first of the arguments is the output.
    Outcome Export(const std::vector<std::string>& arguments) {
        std::vector<std::string> all{"export", m_drawing};
        all.insert(all.end(), arguments.begin(), arguments.end());
        return RunHost(all, m_folder);
    }

    static std::string Picture(const std::string& name) {
        return (std::filesystem::path(MORVANE_PICTURES_DIR) / name).string();
    }

    test::TempFolder m_folder;
    GappedDrawing m_gapped;
    std::string m_drawing;
};

TEST_F(ExportProgram, EachStyleShowsOneInterruptionPerGapAndAHopOnlyOverACrossing) {
    for (const std::string style : {"gap", "arc", "square"}) {
        SCOPED_TRACE(style);
        const std::string svg = Picture("muxdata-" + style + ".svg");
        Outcome outcome = Export({svg, "--style=" + style, "--labels"});
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        const auto elements = testing::SvgElements(test::ReadFile(svg));
        // Each gap turns one line into two, and a connector has at most one gap here, so the
        // polylines number the connectors plus the gaps of both sorts.
        EXPECT_EQ(testing::CountOf(elements, "polyline", testing::kConnectorStroke),
                  m_gapped.connectors + m_gapped.crossed + m_gapped.orphans)
            << "each connector in one piece more than it has gaps";
        std::size_t hops = 0;
        for (const testing::SvgElement& element : elements) {
            if (element.tag == "path" && element.stroke == testing::kConnectorStroke) {
                ++hops;
                // C is the SVG command for a cubic curve: hops in arcs contain it, while square
                // ones are made of straight lines.
                EXPECT_EQ(element.Attribute("d").find('C') != std::string::npos, style == "arc")
                    << element.Attribute("d");
            }
        }
        // A hop needs something to pass over, so the orphan gap stays open in each style.
        EXPECT_EQ(hops, style == "gap" ? 0 : m_gapped.crossed) << "no hop over the orphan gap";
        EXPECT_EQ(std::count_if(elements.begin(), elements.end(),
                                [](const testing::SvgElement& e) { return e.tag == "text"; }),
                  static_cast<long>(m_gapped.connectors))
            << "one label a connector";
    }
}

TEST_F(ExportProgram, APdfOnItsSheetAndAPngAtItsDpi) {
    const std::string pdf = Picture("muxdata-arc.pdf");
    ASSERT_EQ(Export({pdf, "--style", "arc", "--labels"}).status, 0);
    const auto text = m_folder / "pdf.txt";
    ASSERT_EQ(std::system(("pdftotext '" + pdf + "' '" + text.string() + "'").c_str()), 0);
    const std::string words = test::ReadFile(text);
    EXPECT_NE(words.find("W1\n"), std::string::npos) << words.substr(0, 200);
    const auto info = m_folder / "pdf-info.txt";
    ASSERT_EQ(std::system(("pdfinfo '" + pdf + "' > '" + info.string() + "'").c_str()), 0);
    EXPECT_NE(test::ReadFile(info).find("(A4)"), std::string::npos)
        << "the 0.33 m wide drawing fits an A4 sheet at 1:1\n"
        << test::ReadFile(info);

    // Starting from the infinities lets the first point set all four limits.
    double xlo = INFINITY, ylo = INFINITY, xhi = -INFINITY, yhi = -INFINITY;
    for (const DrawingItem& item : m_gapped.drawing.objects) {
        for (const Point& p : item.points) {
            xlo = std::min(xlo, p.x), ylo = std::min(ylo, p.y);
            xhi = std::max(xhi, p.x), yhi = std::max(yhi, p.y);
        }
    }
    for (const double dpi : {72.0, 150.0}) {
        SCOPED_TRACE(dpi);
        const std::string png = Picture("muxdata-square-" + std::to_string(int(dpi)) + ".png");
        ASSERT_EQ(Export({png, "--style=square", "--dpi=" + std::to_string(int(dpi))}).status, 0);
        const QImage image(QString::fromStdString(png));
        ASSERT_FALSE(image.isNull());
        // An inch is 0.0254 m.
        const double pixelsPerMetre = dpi / 0.0254;
        // The picture is the drawing's extent plus 20 mm in each direction, with a part of a pixel
        // rounded up. An extent of 0.1 m at 72 dpi would give 0.12 * 2834.65 = 340.2, so 341
        // pixels.
        EXPECT_EQ(image.width(), std::ceil((xhi - xlo + 0.02) * pixelsPerMetre));
        EXPECT_EQ(image.height(), std::ceil((yhi - ylo + 0.02) * pixelsPerMetre));
    }
}

TEST_F(ExportProgram, ADxfConvertsBackToThePiecesAndReadsInEzdxf) {
    // The drawing saved by SetUp is replaced, so that the DXF is written in millimetres.
    m_gapped.drawing.units = "mm";
    SaveDrawing(m_gapped.drawing, m_drawing);
    const auto dxf = m_folder / "muxdata.dxf";
    ASSERT_EQ(Export({dxf.string()}).status, 0);
    const auto back = m_folder / "back.json";
    // A DXF polyline carries no object kind, so the layers are named here to tell connectors and
    // lines from the rest.
    Outcome converted = RunHost({"convert", dxf.string(), back.string(),
                                 "--connector-layers=connectors", "--line-layers=lines"},
                                m_folder);
    ASSERT_EQ(converted.status, 0) << converted.err;

    // Each connector comes back as its pieces, the rest as it was.
    std::vector<std::pair<ObjectKind, Polyline>> expected;
    // The pieces are listed in the order of the drawing, since the objects read back are compared
    // with them one by one. A connector with one gap gives two entries.
    for (const DrawingItem& item : m_gapped.drawing.objects) {
        for (const Polyline& piece : item.kind == ObjectKind::Connector
                                         ? BreakAtGaps(item.points, item.gaps)
                                         : std::vector<Polyline>{item.points}) {
            expected.emplace_back(item.kind, piece);
        }
    }
    const Drawing again = LoadDrawing(back);
    // Has to stop the test when it fails, as the loop below indexes both lists with the same
    // number.
    ASSERT_EQ(again.objects.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const DrawingItem& item = again.objects[i];
        EXPECT_EQ(item.kind, expected[i].first) << item.id;
        ASSERT_EQ(item.points.size(), expected[i].second.size()) << item.id;
        for (std::size_t k = 0; k < item.points.size(); ++k) {
            // Going to millimetres and back may round the last digits, hence a tolerance and no
            // exact comparison.
            EXPECT_NEAR(item.points[k].x, expected[i].second[k].x, 1e-12) << item.id;
            EXPECT_NEAR(item.points[k].y, expected[i].second[k].y, 1e-12) << item.id;
        }
    }

    test::TempFolder python;
    // The script uses ezdxf and out without defining them: RunEzdxf has to provide both. It writes
    // the unit code and the number of polylines on each layer.
    ASSERT_EQ(testing::RunEzdxf(python,
                                "doc = ezdxf.readfile('" + dxf.string() +
                                    "')\n"
                                    "msp = doc.modelspace()\n"
                                    "with open(out, 'w') as f:\n"
                                    "    f.write('%d %d %d %d' % (doc.header['$INSUNITS'],\n"
                                    "        len(msp.query('LWPOLYLINE[layer==\"CONNECTORS\"]')),\n"
                                    "        len(msp.query('LWPOLYLINE[layer==\"LINES\"]')),\n"
                                    "        len(msp.query('LWPOLYLINE[layer==\"OTHER\"]'))))\n"),
              0);
    const auto count = [&](ObjectKind kind) {
        return std::count_if(expected.begin(), expected.end(),
                             [kind](const auto& piece) { return piece.first == kind; });
    };
    // In $INSUNITS 4 stands for millimetres. The counts are of pieces, not of whole objects.
    EXPECT_EQ(test::ReadFile(testing::EzdxfOut(python)),
              "4 " + std::to_string(count(ObjectKind::Connector)) + " " +
                  std::to_string(count(ObjectKind::Line)) + " " +
                  std::to_string(count(ObjectKind::Other)));
}

// The farthest coordinates a drawing may hold are written as every format can hold them: a
// DXF's numbers read back in ezdxf as they were, a picture of 2e9 m drawn smaller.
TEST(FarthestExport, TheCoordinateBoundIsWrittenAndReadBack) {
    // W1 and W2 are the diagonals of a square 2e9 m wide, and the gap lies at the origin, where
    // they cross.
    test::TempFolder folder;
    const auto drawing = folder / "far.json";
    test::WriteFile(drawing, R"({"format": "morvane-drawing", "version": 1, "units": "m",
      "objects": [
      {"id": "W1", "kind": "connector", "points": [[-1e9, -1e9], [1e9, 1e9]],
       "gaps": [[-1, -1, 1, 1]]},
      {"id": "W2", "kind": "connector", "points": [[-1e9, 1e9], [1e9, -1e9]]}]})");
    for (const char* out : {"far.dxf", "far.svg", "far.pdf"}) {
        SCOPED_TRACE(out);
        const Outcome outcome =
            RunHost({"export", drawing.string(), (folder / out).string()}, folder);
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        // The status alone is not enough: a complaint about numbers that are not finite must not
        // appear either.
        EXPECT_EQ(outcome.err.find("finite"), std::string::npos) << outcome.err;
    }
    EXPECT_EQ(test::ReadFile(folder / "far.svg").find("inf"), std::string::npos);
    test::TempFolder python;
    // Seventeen significant digits are enough to give back the same double.
    ASSERT_EQ(
        testing::RunEzdxf(python, "doc = ezdxf.readfile('" + (folder / "far.dxf").string() +
                                      "')\n"
                                      "with open(out, 'w') as f:\n"
                                      "    for line in doc.modelspace().query('LWPOLYLINE'):\n"
                                      "        for x, y in line.vertices():\n"
                                      "            f.write('%.17g %.17g\\n' % (x, y))\n"),
        0);
    // The gap's ends, a metre from the origin on a line 2.8e9 m long, as near as doubles
    // hold them there.
    const double expected[] = {-1e9, -1e9, -1, -1, 1, 1, 1e9, 1e9, -1e9, 1e9, 1e9, -1e9};
    std::istringstream read(test::ReadFile(testing::EzdxfOut(python)));
    for (const double coordinate : expected) {
        double value = 0;
        ASSERT_TRUE(read >> value);
        // Near 1e9 neighbouring doubles are about 1.2e-7 apart, so the tolerance is only a few
        // such steps.
        EXPECT_NEAR(value, coordinate, 1e-6);
    }
    // True only if something other than blanks follows the twelfth number, so a further vertex
    // fails the test.
    EXPECT_FALSE(read >> std::ws && !read.eof());
}

// A level connector whose one gap holds three crossings, and an upright one gapped where
// a line crosses it: four hops, up over the level one and left of the upright one.
class HopExport : public ::testing::Test {
  protected:
    // The gap of H runs from 8 to 12 with crossings 1 mm apart, while that of V reaches 1 mm to
    // either side of L. The different spacing gives hops of two sizes.
    void SetUp() override {
        test::WriteFile(m_drawing, R"({"format": "morvane-drawing", "version": 1, "units": "mm",
          "objects": [
          {"id": "H", "kind": "connector", "points": [[0, 0], [20, 0]],
           "gaps": [[8, 0, 12, 0]]},
          {"id": "A", "kind": "connector", "points": [[9, -5], [9, 5]]},
          {"id": "B", "kind": "connector", "points": [[10, -5], [10, 5]]},
          {"id": "C", "kind": "connector", "points": [[11, -5], [11, 5]]},
          {"id": "V", "kind": "connector", "points": [[30, 10], [30, -10]],
           "gaps": [[30, 1, 30, -1]]},
          {"id": "L", "kind": "line", "points": [[25, 0], [35, 0]]}]})");
    }

    Outcome Export(const std::string& out, const std::string& style) {
        return RunHost({"export", m_drawing.string(), out, "--style", style}, m_folder);
    }

    test::TempFolder m_folder;
    // Built from m_folder, which must therefore stay declared before it.
    std::filesystem::path m_drawing = m_folder / "hops.json";
};

// The numbers of an SVG path or point list, as x, y pairs.
std::vector<std::pair<double, double>> PointsOf(const std::string& data) {
    std::vector<double> numbers;
    const std::regex number(R"(-?[0-9]*\.?[0-9]+(e-?[0-9]+)?)");
    for (auto it = std::sregex_iterator(data.begin(), data.end(), number);
         it != std::sregex_iterator(); ++it) {
        numbers.push_back(std::stod(it->str()));
    }
    std::vector<std::pair<double, double>> points;
    for (std::size_t i = 0; i + 1 < numbers.size(); i += 2) {
        points.emplace_back(numbers[i], numbers[i + 1]);
    }
    return points;
}

TEST_F(HopExport, AnSvgInArcsHasOneHalfCircleACrossingAllOnTheRuleSide) {
    const auto svg = m_folder / "hops.svg";
    ASSERT_EQ(Export(svg.string(), "arc").status, 0);
    const auto elements = testing::SvgElements(test::ReadFile(svg));
    std::vector<std::string> hops;
    for (const testing::SvgElement& element : elements) {
        if (element.stroke == testing::kConnectorStroke && element.tag == "path") {
            hops.push_back(element.Attribute("d"));
        }
    }
    // One path for each gap, in the order of the drawing: H first, then V.
    ASSERT_EQ(hops.size(), 2u);
    // Two cubic curves a half circle.
    EXPECT_EQ(std::count(hops[0].begin(), hops[0].end(), 'C'), 6) << hops[0];
    EXPECT_EQ(std::count(hops[1].begin(), hops[1].end(), 'C'), 2) << hops[1];
    // A hop starts on its wire; the picture's y grows down: up is less.
    const double wireY = PointsOf(hops[0]).front().second;
    const double wireX = PointsOf(hops[1]).front().first;
    // The points include the control points of the curves. A cubic curve stays within the hull of
    // its four points, so if none of them lies below the wire, no part of the hop does.
    for (const auto& [x, y] : PointsOf(hops[0])) {
        EXPECT_LE(y, wireY + 1e-6) << hops[0];
    }
    for (const auto& [x, y] : PointsOf(hops[1])) {
        EXPECT_LE(x, wireX + 1e-6) << hops[1];
    }
}

TEST_F(HopExport, ADxfHoldsTheHopsAsBulgesAndRectanglesThatEzdxfReads) {
    for (const std::string style : {"arc", "square"}) {
        SCOPED_TRACE(style);
        const auto dxf = m_folder / ("hops-" + style + ".dxf");
        ASSERT_EQ(Export(dxf.string(), style).status, 0);
        test::TempFolder python;
        // Each bulge's arc, by ezdxf's reading: the middle of the arc, and the polyline's
        // count of vertices.
        ASSERT_EQ(
            testing::RunEzdxf(python,
                              "import math\n"
                              "from ezdxf.math import bulge_to_arc\n"
                              "doc = ezdxf.readfile('" +
                                  dxf.string() +
                                  "')\n"
                                  "lines = []\n"
                                  "for e in doc.modelspace().query('LWPOLYLINE'):\n"
                                  "    p = e.get_points('xyb')\n"
                                  "    lines.append('polyline %d' % len(p))\n"
                                  "    for a, b in zip(p, p[1:]):\n"
                                  "        if a[2] != 0:\n"
                                  "            c, s, t, r = bulge_to_arc(a[:2], b[:2], a[2])\n"
                                  "            m = s + ((t - s) % (2 * math.pi)) / 2\n"
                                  "            lines.append('arc %.3f %.3f' % (c[0] + r * "
                                  "math.cos(m), c[1] + r * math.sin(m)))\n"
                                  "with open(out, 'w') as f:\n"
                                  "    f.write('\\n'.join(lines))\n"),
            0);
        const std::string read = test::ReadFile(testing::EzdxfOut(python));
        if (style == "arc") {
            // Over H at 9, 10 and 11, each of radius 0.5; left of V at y = 0, radius 1.
            for (const char* arc :
                 {"arc 9.000 0.500", "arc 10.000 0.500", "arc 11.000 0.500", "arc 29.000 0.000"}) {
                EXPECT_NE(read.find(arc), std::string::npos) << arc << " in\n" << read;
            }
            // Each line for an arc holds a single letter a and "polyline" none, so this counts the
            // arcs.
            EXPECT_EQ(std::count(read.begin(), read.end(), 'a'), 4) << read;
        } else {
            EXPECT_EQ(read.find("arc"), std::string::npos) << read;
            // The two pieces of each connector and a rectangle of four vertices over each gap.
            EXPECT_EQ(std::count(read.begin(), read.end(), '4'), 2) << read;
        }
    }
}

TEST_F(ExportProgram, AnOutputThatCannotBeWrittenIsNamedAndLeavesNothing) {
    // Nothing creates the folder "missing", so the output has no place to go.
    const auto folder = m_folder / "missing" / "out.svg";
    Outcome outcome = Export({folder.string()});
    EXPECT_EQ(outcome.status, 2);
    EXPECT_NE(outcome.err.find(folder.string() + ": the folder"), std::string::npos) << outcome.err;
    // The output is the input itself. The comparison below shows that the drawing still reads back
    // unchanged.
    Outcome over = Export({m_drawing});
    EXPECT_EQ(over.status, 2) << "the drawing is not written over";
    EXPECT_EQ(LoadDrawing(m_drawing), m_gapped.drawing);
    // An ending that names no known format is refused, with a hint at the option that would settle
    // it.
    Outcome unknown = Export({(m_folder / "out.bmp").string()});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("give --format"), std::string::npos) << unknown.err;
    // A dash sends the picture to standard output. It has no ending to tell the format, so the
    // option does, and the XML must come first with no message before it.
    Outcome piped = Export({"-", "--format=svg"});
    EXPECT_EQ(piped.status, 0);
    EXPECT_TRUE(piped.out.starts_with("<?xml")) << piped.out.substr(0, 80);
}

}  // namespace
}  // namespace morvane::host
