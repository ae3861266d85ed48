/*
 * Runs the built host program as a separate process and checks its convert verb from outside: exit
 * status, standard output, standard error and the files left behind. Each test gets its own
 * temporary folder, fills it with inputs written as text or produced by ezdxf, then passes the
 * paths on a command line. Successful output is loaded back with LoadDrawing or ParseDrawing, and
 * in two tests handed on to the run or gap-all verb. Refusals must end with status 2, name the
 * file and leave no drawing behind.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Ezdxf.h"
#include "Host/drawing/DrawingFile.h"
#include "HostProgramRun.h"
#include "support/AddressSpace.h"

namespace morvane::host {
namespace {

using testing::EzdxfOut;
using testing::Outcome;
using testing::RunEzdxf;
using testing::RunHost;

const std::string kMuxdata = MORVANE_DRAWINGS_DIR "/sources/muxdata.kicad_sch";
const std::string kProject = MORVANE_SOURCE_DIR "/tests/Host/convert/qet/two-folios.qet";
// Lies outside the source tree, so the test that uses it skips when the path does not exist.
const std::string kExampleProject = "/usr/share/qelectrotech/examples/741.qet";

// Each search resumes one character after the last hit, so overlapping hits count separately: "aa"
// is found twice in "aaa".
std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

class ConvertProgram : public ::testing::Test {
  protected:
    Outcome Run(const std::vector<std::string>& arguments) { return RunHost(arguments, m_folder); }

    // A DXF made by ezdxf with the given header units and body.
    std::string Dxf(const std::string& name, const std::string& body) {
        // EXPECT rather than ASSERT, since the fatal form can't be used in a function that returns
        // a value. The body is pasted between Python lines, so it must start unindented and,
        // unless empty, end with a newline.
        EXPECT_EQ(RunEzdxf(m_folder,
                           "doc = ezdxf.new('R2010', setup=False)\n"
                           "msp = doc.modelspace()\n" +
                               body + "doc.saveas(out)\n"),
                  0);
        // Every script saves to the same output path, so the result is renamed before another call
        // can write over it. If the script failed and left no file, the rename throws and ends the
        // test there.
        const auto file = m_folder / name;
        std::filesystem::rename(EzdxfOut(m_folder), file);
        std::filesystem::remove(m_folder / "ezdxf_script.py");
        return file.string();
    }

    std::string File(const std::string& name, const std::string& text) {
        test::WriteFile(m_folder / name, text);
        return (m_folder / name).string();
    }

    // Googletest builds a new fixture for every test, so two tests can both write a coils.qet
    // without meeting.
    test::TempFolder m_folder;
};

TEST_F(ConvertProgram, AKicadSchematicBecomesADrawingThatRunsAndGoesToStandardOutput) {
    const auto drawing = m_folder / "muxdata.json";
    Outcome converted = Run({"convert", kMuxdata, drawing.string()});
    ASSERT_EQ(converted.status, 0) << converted.err;
    // A clean conversion prints no warnings either, not just no errors.
    EXPECT_EQ(converted.err, "");
    const Drawing loaded = LoadDrawing(drawing);
    EXPECT_EQ(loaded.units, "m");
    EXPECT_EQ(
        std::count_if(loaded.objects.begin(), loaded.objects.end(),
                      [](const DrawingItem& item) { return item.kind == ObjectKind::Connector; }),
        140);

    // Its wires, bundled 1.27 mm apart on short runs, take the least gap that can be seen.
    EXPECT_EQ(loaded.gap, 0.0005);

    // An OUT of "-" sends the drawing to standard output. Comparing whole drawings shows that both
    // routes give the same result and that nothing else is mixed into the output.
    Outcome piped = Run({"convert", kMuxdata, "-"});
    ASSERT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(ParseDrawing(piped.out, "stdout"), loaded);

    // The converted file must also be usable as input: the shortest script, start then terminate,
    // makes the run verb load it.
    const auto script = m_folder / "s.jsonl";
    test::WriteFile(script, "{\"do\": \"start\"}\n{\"do\": \"terminate\"}\n");
    Outcome ran = Run({"run", drawing.string(), "--script", script.string(), "--db",
                       (m_folder / "gaps.sqlite").string()});
    EXPECT_EQ(ran.status, 0) << ran.err;
}

// A few kilobytes that would place more than any memory holds are refused naming the file
// before the memory is taken, within an address space of 3 GB.
TEST_F(ConvertProgram, AnAmplifyingFileIsRefusedNamingItWithinABoundedAddressSpace) {
    // Nested 2 by 2 arrays of a block of circles: 5 million circles, but each of 65 points.
    const std::string nested = Dxf("nested.dxf", R"(inner = doc.blocks.new('B0')
for k in range(20):
    inner.add_circle((k, 0), 0.4, dxfattribs={'layer': 'WIRES'})
for level in range(1, 10):
    ref = doc.blocks.new('B%d' % level).add_blockref('B%d' % (level - 1), (0, 0))
    ref.dxf.row_count = ref.dxf.column_count = 2
    ref.dxf.row_spacing = ref.dxf.column_spacing = 30
msp.add_blockref('B9', (0, 0))
)");
    // 2,000 placings of a symbol of 2,000 circles.
    std::string rings = "(kicad_sch (version 20211123)\n(lib_symbols (symbol \"x:Rings\"\n";
    // The 2,000 circles are written once, in the library symbol; the placings below refer to it by
    // its lib_id.
    rings += "(symbol \"Rings_0_1\"\n";
    for (int k = 0; k < 2000; ++k) {
        rings += "(circle (center " + std::to_string(k) + " 0) (radius 0.4))\n";
    }
    rings += ")))\n";
    // The file grows with the sum of circles and placings, the drawing with their product: 2,000 x
    // 2,000 = 4,000,000 circles, which at 25 points each make the 100,000,000 expected below.
    for (int k = 0; k < 2000; ++k) {
        rings += "(symbol (lib_id \"x:Rings\") (at 0 " + std::to_string(k) + " 0))\n";
    }
    const std::string symbols = File("rings.kicad_sch", rings + ")\n");
    // 2,000 placings of an element of 2,000 circles, each of 33 points.
    std::string coils = "<project title=\"Coils\"><diagram title=\"One\" order=\"1\"><elements>\n";
    // The placings come before the collection that defines their element. The path in type leads
    // to it: category "import", then element "coil.elmt".
    for (int k = 0; k < 2000; ++k) {
        coils += "<element type=\"embed://import/coil.elmt\" uuid=\"{c" + std::to_string(k) +
                 "}\" x=\"0\" y=\"" + std::to_string(k) + "\" orientation=\"0\"/>\n";
    }
    coils +=
        "</elements></diagram><collection><category name=\"import\">"
        "<element name=\"coil.elmt\"><definition type=\"element\"><description>\n";
    for (int k = 0; k < 2000; ++k) {
        coils += "<circle x=\"" + std::to_string(k) + "\" y=\"0\" diameter=\"8\"/>\n";
    }
    const std::string elements =
        File("coils.qet", coils +
                              "</description></definition></element></category>"
                              "</collection></project>\n");
    // The totals are exact, so they change if a circle is drawn with another number of points. For
    // the nested blocks, nine levels of 2 by 2 give 4^9 = 262,144 copies of 20 circles, or
    // 5,242,880 circles, and 65 points each make 340,787,200.
    const std::pair<std::string, const char*> cases[] = {
        {nested, "would make 340787200 points, more than the 10000000 an import may make"},
        {symbols, "would make 100000000 points, more than the 10000000 an import may make"},
        {elements, "would make 132000000 points, more than the 10000000 an import may make"},
    };
    for (const auto& [file, says] : cases) {
        SCOPED_TRACE(file);
        const auto err = m_folder / "err.txt";
        // The command is quoted twice because two shells read it: the one std::system starts, then
        // the bash that applies the limit and runs the program. The redirection stands outside the
        // bash command, so the file also catches what bash itself prints.
        const std::string command =
            "bash -c " +
            testing::Quoted(test::BoundedAddressSpace() + testing::Quoted(MORVANE_HOST_PROGRAM) +
                            " convert " + testing::Quoted(file) + " " +
                            testing::Quoted((m_folder / "out.json").string())) +
            " 2>" + testing::Quoted(err.string());
        const int status = std::system(command.c_str());
        const std::string said = test::ReadFile(err);
        // std::system returns a wait status, not an exit code. Asking for a normal exit with 2
        // tells a deliberate refusal from a process that died when memory ran out.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << said;
        EXPECT_NE(said.find(file + ": " + says), std::string::npos) << said;
        EXPECT_FALSE(std::filesystem::exists(m_folder / "out.json"));
    }
}

// Ten folios, each placing an element of 1,000 circles 31 times: 1,023,000 points a folio,
// well within the budget one at a time, over it together.
TEST_F(ConvertProgram, AllFoliosOfAProjectCountAgainstOneBudget) {
    // Nine folios make 9,207,000 points and still fit; the tenth brings the sum to 10,230,000 and
    // breaks the budget.
    std::string project = "<project title=\"Coils\">\n";
    for (int folio = 1; folio <= 10; ++folio) {
        project += "<diagram title=\"F" + std::to_string(folio) + "\" order=\"" +
                   std::to_string(folio) + "\"><elements>\n";
        for (int k = 0; k < 31; ++k) {
            project += "<element type=\"embed://import/coil.elmt\" uuid=\"{c" + std::to_string(k) +
                       "}\" x=\"0\" y=\"" + std::to_string(10 * k) + "\" orientation=\"0\"/>\n";
        }
        project += "</elements></diagram>\n";
    }
    project +=
        "<collection><category name=\"import\"><element name=\"coil.elmt\">"
        "<definition type=\"element\"><description>\n";
    for (int k = 0; k < 1000; ++k) {
        project += "<circle x=\"" + std::to_string(k) + "\" y=\"0\" diameter=\"8\"/>\n";
    }
    const std::string file = File("coils.qet", project +
                                                   "</description></definition></element>"
                                                   "</category></collection></project>\n");
    // Converting one folio first shows that the file itself is valid, so the refusal below can
    // only come from the sum.
    const Outcome one = Run({"convert", file, (m_folder / "one.json").string(), "--folio", "1"});
    EXPECT_EQ(one.status, 0) << one.err;

    const auto folder = m_folder / "folios";
    std::filesystem::create_directory(folder);
    const Outcome all = Run({"convert", file, folder.string(), "--all-folios"});
    EXPECT_EQ(all.status, 2);
    EXPECT_NE(
        all.err.find(file + ": would make 10230000 points, more than the 10000000 an import may "
                            "make"),
        std::string::npos)
        << all.err;
    // The first nine folios fit the budget, so an empty folder shows that the total is settled
    // before any folio is written.
    EXPECT_TRUE(std::filesystem::is_empty(folder)) << "no folio written";
}

TEST_F(ConvertProgram, AFileThatIsNoDrawingIsRefusedInOneLineAndNothingIsWritten) {
    struct Case {
        std::string verb;
        std::string file;
        // A part of the expected message, searched for anywhere in standard error.
        std::string says;
    };
    // Half of a valid DXF, so that the missing end is what gets reported.
    std::string truncated = test::ReadFile(Dxf("whole.dxf", "msp.add_line((0, 0), (1, 0))\n"));
    truncated.resize(truncated.size() / 2);
    const std::vector<Case> cases = {
        {"convert", File("picture.png", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"), "a PNG image; expected"},
        {"convert", File("picture.svg", "<?xml version=\"1.0\"?>\n<svg></svg>\n"),
         "an SVG picture; expected"},
        {"convert", File("empty.dxf", ""), "an empty file; expected"},
        {"convert", File("cut.dxf", truncated), "ends before its closing EOF"},
        {"convert", Dxf("miles.dxf", "doc.header['$INSUNITS'] = 3\nmsp.add_line((0, 0), (1, 0))\n"),
         "$INSUNITS 3 is not a unit"},
        {"convert", Dxf("blank.dxf", ""), "holds no entity to convert"},
        {"convert",
         File("feet.json",
              R"({"format": "morvane-drawing", "version": 1, "units": "ft", "objects": []})"),
         "field \"units\""},
        {"convert", File("notes.txt", "just some words\n"), "not a drawing; expected"},
        {"convert", (m_folder / "missing.dxf").string(), "cannot be opened: No such file"},
        {"run", File("picture.png", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"),
         "a PNG image; expected a morvane-drawing JSON file, or a DXF, KiCad schematic or "
         "QElectroTech project to convert"},
        {"run", kProject, "holds 2 folios; say which one (--folio N"},
        {"convert", File("drawing.qet", "<?xml version=\"1.0\"?>\n<svg></svg>\n"),
         "XML, but not a QElectroTech project"},
        {"convert", kProject, "holds 2 folios; say which one (--folio N"},
    };
    // Taken after the case list is built, because building it writes the input files. Only what
    // the program adds can then make a difference.
    const auto before = m_folder.Names();
    for (const Case& refused : cases) {
        SCOPED_TRACE(refused.verb + " " + refused.file);
        const auto out = m_folder / "out.json";
        // For run, the refused file also serves as the script. The single message expected is
        // about the drawing, so the drawing has to be refused before the script is complained of.
        Outcome outcome = refused.verb == "convert"
                              ? Run({"convert", refused.file, out.string()})
                              : Run({"run", refused.file, "--script", refused.file, "--trace",
                                     (m_folder / "trace.jsonl").string()});
        EXPECT_EQ(outcome.status, 2);
        // The program's name starts each report, so one occurrence means one report.
        EXPECT_EQ(Count(outcome.err, "morvane-host: "), 1u) << outcome.err;
        EXPECT_NE(outcome.err.find(refused.file), std::string::npos) << outcome.err;
        EXPECT_NE(outcome.err.find(refused.says), std::string::npos) << outcome.err;
        // Comparing all names catches out.json and trace.jsonl as well as any leftover under an
        // unexpected name.
        EXPECT_EQ(m_folder.Names(), before) << "nothing written";
    }
}

TEST_F(ConvertProgram, AProjectsFoliosAreListedAndConvertedOneByOneOrAllIntoAFolder) {
    Outcome listed = Run({"convert", kProject, "--list-folios"});
    ASSERT_EQ(listed.status, 0) << listed.err;
    EXPECT_EQ(listed.out, "1\tPower\n2\tControl / spare\n");

    const auto one = m_folder / "control.json";
    Outcome converted = Run({"convert", kProject, one.string(), "--folio", "2"});
    ASSERT_EQ(converted.status, 0) << converted.err;
    // A missing element definition is only a warning: the folio still converts with status 0, and
    // the warning appears once.
    EXPECT_EQ(Count(converted.err, kProject + ": element \"embed://import/parts/gone.elmt\" (line "
                                              "65) has no definition in the project's collection"),
              1u)
        << converted.err;
    // This refused call names the same OUT as the conversion above. It must leave that file alone,
    // since the file is compared with the --all-folios result below.
    EXPECT_EQ(Run({"convert", kProject, one.string(), "--folio", "3"}).err,
              "morvane-host: " + kProject + ": no folio 3: the project holds 2 (folios 1 to 2)\n");

    const auto folder = m_folder / "folios";
    std::filesystem::create_directory(folder);
    Outcome all = Run({"convert", kProject, folder.string(), "--all-folios"});
    ASSERT_EQ(all.status, 0) << all.err;
    // File names join the folio's number, padded to two digits, and its title, where " / " becomes
    // a single underscore.
    const auto power = folder / "01-Power.json";
    const auto control = folder / "02-Control_spare.json";
    EXPECT_EQ(all.out, power.string() + "\n" + control.string() + "\n");
    EXPECT_EQ(LoadDrawing(control), LoadDrawing(one)) << "the same folio, by either way";

    // Replaces the folio's drawing with a marker text, so that any writing over it would show.
    test::WriteFile(power, "kept");
    Outcome again = Run({"convert", kProject, folder.string(), "--all-folios"});
    EXPECT_EQ(again.status, 2);
    EXPECT_NE(again.err.find(power.string() + ": is there already; --force writes over it"),
              std::string::npos)
        << again.err;
    EXPECT_EQ(test::ReadFile(power), "kept") << "nothing written over";
    Outcome forced = Run({"convert", kProject, folder.string(), "--all-folios", "--force"});
    ASSERT_EQ(forced.status, 0) << forced.err;
    // The marker text is no drawing, so loading one with objects proves that --force replaced it.
    EXPECT_EQ(LoadDrawing(power).objects.empty(), false);

    // Listing and choosing a folio exclude each other.
    EXPECT_EQ(Run({"convert", kProject, "--list-folios", "--folio", "1"}).status, 2);
    EXPECT_EQ(Run({"convert", kProject}).status, 2) << "OUT is needed";
    Outcome notAProject = Run({"convert", kMuxdata, one.string(), "--folio", "1"});
    EXPECT_EQ(notAProject.status, 2);
    EXPECT_NE(notAProject.err.find("the folio options are for QElectroTech projects"),
              std::string::npos)
        << notAProject.err;
}

// The distance from a point to a segment.
double Distance(const Point& p, const Point& a, const Point& b) {
    // Projects p onto the line through a and b, then clamps to the segment's ends. For a = (0, 0)
    // and b = (2, 0), the point (3, 0) gives 1.5, clamped to 1, and so a distance of 1 rather than
    // 0. The points a and b must differ, as the squared length is the divisor.
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double along =
        std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(p.x - a.x - along * dx, p.y - a.y - along * dy);
}

TEST_F(ConvertProgram, GapAllOnAConvertedFolioGapsCrossingsOfConductorsAndNeverWhereTheyMeet) {
    if (!std::filesystem::exists(kExampleProject)) {
        GTEST_SKIP() << "qelectrotech-examples is not installed";
    }
    const auto converted = m_folder / "741.json";
    const auto gapped = m_folder / "741-gapped.json";
    ASSERT_EQ(Run({"convert", kExampleProject, converted.string()}).status, 0);
    // A millimetre either side: the folio's grid is 2.6 mm.
    Outcome run = Run({"gap-all", converted.string(), "--gap", "0.001", "--db",
                       (m_folder / "gaps.sqlite").string(), "--save", gapped.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const Drawing drawing = LoadDrawing(gapped);
    // The first and last point of every connector: the places where conductors meet, and where no
    // gap may lie.
    std::vector<Point> ends;
    for (const DrawingItem& item : drawing.objects) {
        if (item.kind == ObjectKind::Connector) {
            ends.push_back(item.points.front());
            ends.push_back(item.points.back());
        }
    }
    std::size_t gaps = 0;
    for (const DrawingItem& item : drawing.objects) {
        for (const Gap& gap : item.gaps) {
            ++gaps;
            // A gap reaches equally far to both sides of its crossing, so its middle is the
            // crossing point.
            const Point middle{(gap.x1 + gap.x2) / 2, (gap.y1 + gap.y2) / 2};
            for (const Point& end : ends) {
                // The limit is the half gap given to gap-all. A gap placed on a meeting point
                // would have its middle at distance 0.
                EXPECT_GT(std::hypot(middle.x - end.x, middle.y - end.y), 0.001)
                    << item.id << ": a gap at a terminal";
            }
            // Another connector runs through the gap's middle.
            const bool crossed = std::any_of(
                drawing.objects.begin(), drawing.objects.end(), [&](const DrawingItem& other) {
                    // A connector passes through the middle of its own gap, so it has to be left
                    // out or the check would succeed for every gap. Items are told apart by
                    // address, which works because both loops go over the same vector.
                    if (&other == &item || other.kind != ObjectKind::Connector) {
                        return false;
                    }
                    for (std::size_t i = 1; i < other.points.size(); ++i) {
                        // A nanometre of tolerance absorbs the rounding in the averaged middle.
                        if (Distance(middle, other.points[i - 1], other.points[i]) < 1e-9) {
                            return true;
                        }
                    }
                    return false;
                });
            EXPECT_TRUE(crossed) << item.id << ": a gap where no conductor crosses";
        }
    }
    // Without this count the test would also pass on a drawing with no gaps, since the checks
    // above run once per gap.
    EXPECT_EQ(gaps, 8u) << "the folio's eight crossings, counted on its picture";
}

}  // namespace
}  // namespace morvane::host
