/*
 * These tests run the host program on DXF files made by ezdxf or by hand, save the gaps back into
 * a DXF, and then judge the result from outside. Check and RunEzdxf hand it to Python, where a
 * failed assert gives a non-zero status, while OpenDxf shows how the project itself reads it
 * again. DxfInPlace repeats its tests on one plan in several DXF versions and keeps an untouched
 * copy to compare with; DxfInPlaceCases writes a small drawing for each special case. Within a
 * test the order of runs matters, because the drawing and the database in the temporary folder
 * carry state from one run to the next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Ezdxf.h"
#include "Host/convert/DxfInPlace.h"
#include "Host/convert/FileFormat.h"
#include "Host/drawing/Drawing.h"
#include "HostProgramRun.h"

namespace morvane::host {
namespace {

using testing::EzdxfOut;
using testing::RunEzdxf;
using testing::RunHost;

// A wiring diagram in millimetres with what a draftsman puts beside the wires: texts,
// a block inserted twice, a dimension, a second layout, xdata, layers and colours. W2
// runs up x = 100 and crosses W1 (y = 50), the LWPOLYLINE W3 (y = 70, with xdata and a
// bulge after the crossing) and the POLYLINE W4 (y = 20), which each take a gap; the ARC
// touches W1 at its ends. The standard gap is 3 mm either side.
const char* const kPlan = R"(
doc = ezdxf.new(VERSION, setup=True)
doc.header['$INSUNITS'] = 4
doc.layers.add('WIRES', color=3)
doc.layers.add('NOTES', color=2)
msp = doc.modelspace()
# R12 has no LWPOLYLINE: its POLYLINE instead.
polyline = msp.add_polyline2d if VERSION == 'R12' else msp.add_lwpolyline
msp.add_line((0, 50), (200, 50), dxfattribs={'layer': 'WIRES', 'color': 1, 'linetype': 'DASHED'})
polyline([(100, 0), (100, 100), (150, 100)], dxfattribs={'layer': 'WIRES'})
w3 = polyline([(0, 70, 0), (120, 70, 0.4), (130, 80, 0)], format='xyb',
                        dxfattribs={'layer': 'WIRES'})
w3.set_xdata('ACAD', [(1000, 'kept')])
msp.add_polyline2d([(0, 20), (200, 20)], dxfattribs={'layer': 'WIRES', 'color': 5})
msp.add_arc((150, 50), 30, 0, 180, dxfattribs={'layer': 'WIRES'})
msp.add_text('PUMP 1', dxfattribs={'layer': 'NOTES'}).set_placement((10, 10))
if VERSION != 'R12':
    msp.add_mtext('feeds the tank', dxfattribs={'layer': 'NOTES'})
block = doc.blocks.new('PUMP')
block.add_circle((0, 0), 5)
block.add_line((-5, 0), (5, 0))
msp.add_blockref('PUMP', (30, 80))
msp.add_blockref('PUMP', (170, 80), dxfattribs={'layer': 'NOTES'})
msp.add_linear_dim(base=(0, 120), p1=(0, 100), p2=(200, 100)).render()
sheet = doc.layouts.new('Sheet2')
sheet.add_line((0, 0), (10, 10), dxfattribs={'layer': 'NOTES'})
doc.saveas(out)
)";

// Python that reads a DXF as its list of groups, split into entities by section, with
// no DXF library: what an in-place save must keep is checked at that level.
const char* const kGroups = R"(
def groups(name):
    lines = open(name, newline='').read().splitlines()
    return [(int(lines[i]), lines[i + 1]) for i in range(0, len(lines) - 1, 2)]

# A POLYLINE's VERTEX and SEQEND entities belong to it.
def entities(name):
    found, section, current = [], None, None
    pairs = groups(name)
    for i, (code, value) in enumerate(pairs):
        if code == 0 and not (value in ('VERTEX', 'SEQEND') and current):
            if value == 'SECTION':
                section = pairs[i + 1][1]
            current = [section, []]
            found.append(current)
        current[1].append((code, value))
    return found

def handle(entity):
    if entity[0] == 'HEADER':
        return None
    for code, value in entity[1]:
        if code in (5, 105):
            return value
    return None

def marked(entity):
    return any(code == 1001 and value == 'MORVANE' for code, value in entity[1])
)";

// The parameter is a version name as ezdxf spells it. GoogleTest builds a new fixture, and so a
// new folder, for each test and version, so a plan or database never meets one left by another
// test.
class DxfInPlace : public ::testing::TestWithParam<const char*> {
  protected:
    // Writes the plan in the version of the test's parameter, and a copy of it.
    std::string Plan() {
        // VERSION has to be defined ahead of the plan's own text, which reads it to choose between
        // LWPOLYLINE and POLYLINE and to leave out the MTEXT in R12.
        const std::string script = std::string("VERSION = '") + GetParam() + "'\n" + kPlan;
        // EXPECT rather than ASSERT, since a fatal assertion may only stand in a function that
        // returns void. If the script wrote nothing, the copy below throws and ends the test.
        EXPECT_EQ(RunEzdxf(m_folder, script), 0);
        const auto plan = m_folder / "plan.dxf";
        std::filesystem::copy_file(EzdxfOut(m_folder), plan);
        // The tests save over plan.dxf, so this second copy is what remains of the input.
        // copy_file without options throws when the target exists, which means Plan can be called
        // once in a test.
        std::filesystem::copy_file(EzdxfOut(m_folder), m_folder / "original.dxf");
        return plan.string();
    }

    // Only names the database; the host program makes the file. Runs that are given this same path
    // share what it records.
    std::string Db() const { return (m_folder / "gaps.sqlite").string(); }

    // Runs Python checks with the group reader, ezdxf and the file names given.
    int Check(const std::string& script) {
        // The order is fixed: the group reader first, then the names `original` and `plan`, then
        // the checks that use them. RunEzdxf puts the import of ezdxf before all of it.
        return RunEzdxf(m_folder, std::string(kGroups) + "original = '" +
                                      (m_folder / "original.dxf").string() + "'\nplan = '" +
                                      (m_folder / "plan.dxf").string() + "'\n" + script);
    }

    test::TempFolder m_folder;
};

// Compares the saved file with its input at two levels. The raw groups show that what was not cut
// is unchanged, apart from the handle seed and counts in the APPID table; ezdxf then shows that
// the file is valid and the pieces lie where they should. With the crossing at x = 100 and 3 mm
// either side, a wire from 0 to 200 becomes 0 to 97 and 103 to 200.
TEST_P(DxfInPlace, GapAllSavedInPlaceKeepsEveryOtherGroupAndCutsTheConnectors) {
    const std::string plan = Plan();
    // Input and output are the same path, so the program has to finish with the old contents
    // before it replaces them.
    const testing::Outcome run = RunHost({"gap-all", plan, "--db", Db(), "--save", plan}, m_folder);
    // Fatal, because after a failed run the checks below would only compare the plan with itself
    // and report misleading differences.
    ASSERT_EQ(run.status, 0) << run.err;
    // `cut` holds the handles found both on a marked entity and in the input, which gives three:
    // one piece of W1, W3 and W4 each keeps the old handle. The other pieces need new handles, so
    // $HANDSEED must end above the highest in use and no handle may occur twice. Pieces of one
    // connector are sorted by the second value of their MORVANE xdata, and the first value names
    // the connector they came from.
    EXPECT_EQ(Check(R"(
before, after = entities(original), entities(plan)
cut = {handle(e) for e in after if marked(e)} & {handle(e) for e in before}
assert len(cut) == 3, cut

def counterpart(e):
    return [a for a in after if a[1][:2] == e[1][:2]][0]

def differences(e):
    other = counterpart(e)
    assert len(other[1]) == len(e[1]), e[1][:2]
    return [i for i, (x, y) in enumerate(zip(e[1], other[1])) if x != y]

for e in before:
    if handle(e) in cut:
        continue
    if e[1][:2] == [(0, 'SECTION'), (2, 'HEADER')]:
        changed = differences(e)
        assert len(changed) == 1 and e[1][changed[0] - 1] == (9, '$HANDSEED'), changed
    elif e[1][:2] == [(0, 'TABLE'), (2, 'APPID')]:
        assert all(e[1][i][0] == 70 for i in differences(e))
    else:
        assert e in after, e[1][:8]

doc = ezdxf.readfile(plan)
auditor = doc.audit()
assert not auditor.errors, [str(x) for x in auditor.errors]
assert 'MORVANE' in doc.appids
seed = int(doc.header['$HANDSEED'], 16)
# R12 names a dimension style's arrow block with code 5 too.
handles = [int(v, 16) for e in after if e[0] != 'HEADER' for c, v in e[1]
           if c in (5, 105) and v and (e[1][0] != (0, 'DIMSTYLE') or c == 105)]
assert max(handles) < seed, 'seed not raised'
assert len(handles) == len(set(handles)), 'a handle twice'

msp = doc.modelspace()
lines = sorted((e for e in msp.query('LINE[layer=="WIRES"]')), key=lambda e: e.dxf.start.x)
spans = [(round(e.dxf.start.x, 9), round(e.dxf.end.x, 9)) for e in lines]
assert spans == [(0, 97), (103, 200)], spans
original_line = [e for e in ezdxf.readfile(original).modelspace().query('LINE[layer=="WIRES"]')][0]
assert lines[0].dxf.handle == original_line.dxf.handle
for e in lines:
    assert (e.dxf.color, e.dxf.linetype, e.dxf.layer) == (1, 'DASHED', 'WIRES')
    assert e.get_xdata('MORVANE')[0] == (1000, 'W-' + original_line.dxf.handle)

if doc.dxfversion > 'AC1009':
    pieces = sorted((e for e in msp.query('LWPOLYLINE') if e.has_xdata('MORVANE')),
                    key=lambda e: e.get_xdata('MORVANE')[1][1])
    assert [e.get_xdata('ACAD') for e in pieces] == [[(1000, 'kept')]] * 2
    points = [[tuple(round(n, 9) for n in p) for p in e.get_points('xyb')] for e in pieces]
else:
    pieces = sorted((e for e in msp.query('POLYLINE') if e.has_xdata('MORVANE') and
                     e.vertices[-1].dxf.location.y > 60), key=lambda e: e.get_xdata('MORVANE')[1][1])
    points = [[(round(v.dxf.location.x, 9), round(v.dxf.location.y, 9), round(v.dxf.bulge, 9))
               for v in e.vertices] for e in pieces]
assert points == [[(0, 70, 0), (97, 70, 0)], [(103, 70, 0), (120, 70, 0.4), (130, 80, 0)]], points
polys = sorted(msp.query('POLYLINE[color==5]'), key=lambda e: e.vertices[0].dxf.location.x)
spans = [(round(p.vertices[0].dxf.location.x, 9), round(p.vertices[-1].dxf.location.x, 9)) for p in polys]
assert spans == [(0, 97), (103, 200)], spans
assert all(p.dxf.color == 5 for p in polys)
)"),
              0);
}

// The gaps have to be readable from the DXF alone. Two pieces with their marks must come back as
// one connector with one gap, under the same id and at the same place in the list as before the
// cut.
TEST_P(DxfInPlace, ASavedFileReopensWithTheSameConnectorsAndGaps) {
    const std::string plan = Plan();
    ASSERT_EQ(RunHost({"gap-all", plan, "--db", Db(), "--save", plan}, m_folder).status, 0);
    // A database that has not seen the plan, so the gaps found in the next run can only come from
    // the file.
    const auto fresh = (m_folder / "fresh.sqlite").string();
    const testing::Outcome again =
        RunHost({"gap-all", plan, "--db", fresh, "--dry-run", "--json"}, m_folder);
    ASSERT_EQ(again.status, 0) << again.err;
    // An empty list of placed gaps means that the second run met no crossing still in need of one.
    // Reading the pieces as separate wires would not be enough, since the ids are compared below.
    EXPECT_NE(again.out.find("\"placed\":[]"), std::string::npos) << again.out;

    DxfFile opened = OpenDxf(ReadWhole(plan), plan, {});
    const DxfFile before = OpenDxf(ReadWhole(m_folder / "original.dxf"), "original.dxf", {});
    // Fatal, as the loop indexes both lists by the length of one. An unjoined piece would show
    // here as an extra object.
    ASSERT_EQ(opened.import.drawing.objects.size(), before.import.drawing.objects.size());
    for (std::size_t i = 0; i < before.import.drawing.objects.size(); ++i) {
        EXPECT_EQ(opened.import.drawing.objects[i].id, before.import.drawing.objects[i].id);
    }
    // The LINE along y = 50, the first entity, named by its handle.
    const std::string first = before.import.drawing.objects[0].id;
    // rfind with position 0 can match only at the start of the string, so this is a test for the
    // prefix.
    EXPECT_EQ(first.rfind("W-", 0), 0u) << first;
    const auto w1 =
        std::find_if(opened.import.drawing.objects.begin(), opened.import.drawing.objects.end(),
                     [&](const DrawingItem& item) { return item.id == first; });
    // Must stop the test here, because the next check dereferences the iterator.
    ASSERT_NE(w1, opened.import.drawing.objects.end());
    // W1 is crossed once, at x = 100. The ARC ends on it at x = 120 and x = 180, and these touches
    // must not count as gaps.
    EXPECT_EQ(w1->gaps.size(), 1u);
    // Notes report pieces that could not be joined again, as in the test of moved pieces further
    // down; for a file just saved there are none.
    EXPECT_TRUE(opened.notes.empty());
}

// Takes the way back: a file with cut connectors is opened, its gaps are dropped, and the splice
// must join each pair of pieces into the entity it was cut from, with the marks gone.
TEST_P(DxfInPlace, HealedAndSavedGivesTheInputGeometryBack) {
    const std::string plan = Plan();
    ASSERT_EQ(RunHost({"gap-all", plan, "--db", Db(), "--save", plan}, m_folder).status, 0);
    const DxfFile opened = OpenDxf(ReadWhole(plan), plan, {});
    // A copy, because SpliceDxf needs both sides: the file as opened, with its pieces, and the
    // drawing as it should become.
    Drawing healed = opened.import.drawing;
    for (DrawingItem& item : healed.objects) {
        item.gaps.clear();
    }
    std::vector<std::string> notes;
    // Replaces the cut plan, so that Check finds the healed one under the name `plan`.
    test::WriteFile(m_folder / "plan.dxf", SpliceDxf(opened, healed, notes));
    EXPECT_TRUE(notes.empty());
    // The lists are compared in order and with handles, so an entity that moved within model space
    // or got a new handle fails too. Coordinates are rounded to nine decimals, as joining may
    // change their last digits.
    EXPECT_EQ(Check(R"(
def shapes(name):
    found = []
    for e in ezdxf.readfile(name).modelspace():
        if e.dxftype() == 'LWPOLYLINE':
            found.append((e.dxf.handle, [tuple(round(n, 9) for n in p) for p in e.get_points('xyb')]))
        elif e.dxftype() == 'LINE':
            found.append((e.dxf.handle, [tuple(round(n, 9) for n in e.dxf.start), tuple(round(n, 9) for n in e.dxf.end)]))
        elif e.dxftype() == 'POLYLINE':
            found.append((e.dxf.handle, [tuple(round(n, 9) for n in v.dxf.location) for v in e.vertices]))
        elif e.dxftype() == 'ARC':
            found.append((e.dxf.handle, [round(e.dxf.radius, 9), round(e.dxf.start_angle, 9), round(e.dxf.end_angle, 9)]))
        else:
            found.append((e.dxf.handle, e.dxftype()))
    return found
assert shapes(plan) == shapes(original), (shapes(plan), shapes(original))
assert not [e for e in entities(plan) if marked(e)]
assert not ezdxf.readfile(plan).audit().errors
)"),
              0);
}

// R12 covers the POLYLINE branch of the plan, the two later versions the LWPOLYLINE one.
INSTANTIATE_TEST_SUITE_P(Versions, DxfInPlace, ::testing::Values("R12", "R2000", "R2018"));

// For cases that need a drawing of their own and one version only. It keeps no copy of the input,
// so a test that compares bytes reads the file before the run.
class DxfInPlaceCases : public ::testing::Test {
  protected:
    std::string Write(const std::string& script) {
        EXPECT_EQ(RunEzdxf(m_folder, script), 0) << script;
        const auto plan = m_folder / "plan.dxf";
        // Overwriting lets a test call Write again for a second drawing under the same name.
        std::filesystem::copy_file(EzdxfOut(m_folder), plan,
                                   std::filesystem::copy_options::overwrite_existing);
        return plan.string();
    }
    std::string Db() const { return (m_folder / "gaps.sqlite").string(); }

    test::TempFolder m_folder;
};

// Inserted at (50, 50), the block's line runs from (30, 50) to (70, 50) and is crossed at x = 50.
// Cutting it would change the block definition and with it each insertion, so the program names
// the connector and carries on with status 0.
TEST_F(DxfInPlaceCases, AConnectorInsideABlockIsListedAndLeft) {
    const std::string plan = Write(R"(
doc = ezdxf.new('R2018')
block = doc.blocks.new('PUMP')
block.add_line((-20, 0), (20, 0), dxfattribs={'layer': 'WIRES'})
msp = doc.modelspace()
msp.add_blockref('PUMP', (50, 50))
msp.add_line((50, 0), (50, 100), dxfattribs={'layer': 'WIRES'})
doc.saveas(out)
)");
    const std::string before = ReadWhole(plan);
    const testing::Outcome run = RunHost(
        {"gap-all", plan, "--db", Db(), "--save", (m_folder / "saved.dxf").string()}, m_folder);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.err.find("W2 lies inside block PUMP; explode the block to gap it"),
              std::string::npos)
        << run.err;
    // With no gap to write, the saved file has to equal the input byte for byte, not just in
    // meaning.
    EXPECT_EQ(ReadWhole(m_folder / "saved.dxf"), before);
}

// Marked pieces are joined only while they still lie where the gaps put them. The line is cut at
// 47 and 53; once an editor has moved one piece, joining them would undo that edit, so each piece
// becomes a connector and a note says why.
TEST_F(DxfInPlaceCases, PiecesMovedSinceTheyWereCutReadAsConnectorsOfTheirOwn) {
    const std::string plan = Write(R"(
doc = ezdxf.new('R2018')
msp = doc.modelspace()
msp.add_line((0, 50), (100, 50), dxfattribs={'layer': 'WIRES'})
msp.add_line((50, 0), (50, 100), dxfattribs={'layer': 'CONN'})
doc.saveas(out)
)");
    ASSERT_EQ(RunHost({"gap-all", plan, "--db", Db(), "--save", plan}, m_folder).status, 0);
    const DxfFile cut = OpenDxf(ReadWhole(plan), plan, {});
    // The crossing line and the cut one, whose two pieces count as a single object.
    EXPECT_EQ(cut.import.drawing.objects.size(), 2u);
    EXPECT_TRUE(cut.notes.empty());

    // Picks the piece that starts at 53 and moves that end to (60, 55). ezdxf writes the xdata
    // back with it, so both pieces still carry their marks and only the geometry disagrees.
    ASSERT_EQ(RunEzdxf(m_folder, "doc = ezdxf.readfile('" + plan + R"(')
piece = [e for e in doc.modelspace().query('LINE') if e.dxf.start.x > 50][0]
piece.dxf.start = (60, 55)
doc.saveas(out)
)"),
              0);
    const DxfFile edited = OpenDxf(ReadWhole(EzdxfOut(m_folder)), "edited.dxf", {});
    // The crossing line and the two pieces, now apart.
    EXPECT_EQ(edited.import.drawing.objects.size(), 3u);
    ASSERT_EQ(edited.notes.size(), 1u);
    EXPECT_NE(edited.notes[0].find("pieces no longer lie where its gaps cut it"),
              std::string::npos);
}

// An R12 file as the oldest writers leave it: no handles and no tables at all.
TEST_F(DxfInPlaceCases, AFileWithoutHandlesGetsPiecesWithoutHandles) {
    const auto plan = m_folder / "bare.dxf";
    // Spelt out by hand so that the file has just a HEADER and an ENTITIES section. The lines
    // cross at (50, 50), which gives pieces from 0 to 47 and from 53 to 100.
    test::WriteFile(
        plan,
        "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n9\n$INSUNITS\n70\n4\n0\nENDSEC\n"
        "0\nSECTION\n2\nENTITIES\n"
        "0\nLINE\n8\nWIRES\n10\n0\n20\n50\n30\n0\n11\n100\n21\n50\n31\n0\n"
        "0\nLINE\n8\nCONN\n10\n50\n20\n0\n30\n0\n11\n50\n21\n100\n31\n0\n"
        "0\nENDSEC\n0\nEOF\n");
    const auto saved = (m_folder / "saved.dxf").string();
    const testing::Outcome run =
        RunHost({"gap-all", plan.string(), "--db", Db(), "--save", saved}, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    // Besides the spans, this looks for a group code 5 in either spelling, bare or padded. The
    // search is on plain text, which works because no value in this small file is a 5 alone on its
    // line.
    EXPECT_EQ(RunEzdxf(m_folder, "doc = ezdxf.readfile('" + saved + R"(')
lines = sorted(doc.modelspace().query('LINE[layer=="WIRES"]'), key=lambda e: e.dxf.start.x)
spans = [(round(e.dxf.start.x, 9), round(e.dxf.end.x, 9)) for e in lines]
assert spans == [(0, 47), (53, 100)], spans
assert 'MORVANE' in doc.appids
text = open(')" + saved + R"(').read()
assert '\n5\n' not in text and '\n  5\n' not in text, 'a handle was written'
)"),
              0);
    // Without handles the pieces must still find each other, so that two objects and one gap come
    // back.
    const DxfFile reopened = OpenDxf(ReadWhole(saved), saved, {});
    ASSERT_EQ(reopened.import.drawing.objects.size(), 2u);
    EXPECT_EQ(reopened.import.drawing.objects[0].gaps.size(), 1u);
}

TEST_F(DxfInPlaceCases, RunAndExportTakeADxfOrASchematicDirectly) {
    const std::string plan = Write(std::string("VERSION = 'R2018'\n") + kPlan);
    const auto script = m_folder / "gap.jsonl";
    // Binds the LINE (y = 50 mm) and gaps it where the polyline up x = 100 mm crosses it.
    test::WriteFile(script,
                    "{\"do\": \"start\"}\n"
                    "{\"do\": \"move\", \"x\": 0.02, \"y\": 0.05}\n"
                    "{\"do\": \"click\", \"button\": 1, \"x\": 0.02, \"y\": 0.05}\n"
                    "{\"do\": \"bar\", \"gap\": true}\n"
                    "{\"do\": \"move\", \"x\": 0.1, \"y\": 0.05}\n"
                    "{\"do\": \"click\", \"button\": 1, \"x\": 0.1, \"y\": 0.05}\n"
                    "{\"do\": \"terminate\"}\n");
    const testing::Outcome run =
        RunHost({"run", plan, "--script", script.string(), "--db", Db()}, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    // gap-all reads the gap that run recorded for the same file.
    const testing::Outcome again = RunHost({"gap-all", plan, "--db", Db(), "--dry-run"}, m_folder);
    // The reference binds to a member of the temporary DxfFile, which keeps the whole object alive
    // until the end of the test.
    const std::vector<DrawingItem>& objects =
        OpenDxf(ReadWhole(plan), plan, {}).import.drawing.objects;
    ASSERT_GE(objects.size(), 2u);
    // The run saved no DXF, so the plan has no gap of its own and "already gapped" can only come
    // from the database that both commands were given.
    EXPECT_NE(again.out.find("skipped " + objects[0].id + " x " + objects[1].id +
                             " at (0.1, 0.05): already gapped"),
              std::string::npos)
        << again.out;

    for (const std::string& drawing :
         {plan, std::string(MORVANE_DRAWINGS_DIR "/sources/muxdata.kicad_sch")}) {
        const auto svg = (m_folder / "out.svg").string();
        const testing::Outcome exported = RunHost({"export", drawing, svg}, m_folder);
        EXPECT_EQ(exported.status, 0) << exported.err;
        // A polyline in the SVG shows that connectors were drawn, which a zero status alone would
        // not.
        EXPECT_NE(test::ReadFile(svg).find("<polyline"), std::string::npos) << drawing;
    }
}

TEST_F(DxfInPlaceCases, TheLayersADxfWasReadWithAreKeptForTheVerbsThatGiveNone) {
    const std::string plan = Write(R"(
doc = ezdxf.new('R2018')
msp = doc.modelspace()
msp.add_line((0, 50), (100, 50), dxfattribs={'layer': 'cables'})
msp.add_line((50, 0), (50, 100), dxfattribs={'layer': 'cables'})
doc.saveas(out)
)");
    // Runs gap-all with further arguments and answers the first clause of its output, up to the
    // semicolon. Without a semicolon find gives npos, and substr then returns the whole text,
    // which shows up in the failed comparison.
    const auto found = [&](const std::vector<std::string>& more, const std::string& db) {
        std::vector<std::string> arguments{"gap-all", plan, "--db", db, "--dry-run"};
        arguments.insert(arguments.end(), more.begin(), more.end());
        const testing::Outcome run = RunHost(arguments, m_folder);
        EXPECT_EQ(run.status, 0) << run.err;
        return run.out.substr(0, run.out.find(';'));
    };
    // The order of these calls is the test. "cables" is not a layer read by default, so nothing is
    // found; naming it once finds the crossing; the third call finds it again without the option,
    // since the database has kept the layers even though the run was a dry one.
    EXPECT_EQ(found({}, Db()), "0 crossings found");
    EXPECT_EQ(found({"--connector-layers=cables"}, Db()), "1 crossing found");
    EXPECT_EQ(found({}, Db()), "1 crossing found");
    // Another database knows nothing of the file.
    EXPECT_EQ(found({}, (m_folder / "other.sqlite").string()), "0 crossings found");
}

TEST_F(DxfInPlaceCases, ADxfIsSavedInPlaceFromADxfOnlyAndRefusedBeforeAnythingRuns) {
    const auto saved = m_folder / "crossings.dxf";
    const testing::Outcome run =
        RunHost({"gap-all", testing::kCrossings, "--db", Db(), "--save", saved.string()}, m_folder);
    // Status 2 together with the two missing files below shows that the request is refused before
    // the database is opened or any output begun.
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("a DXF is written back in place from a DXF only"), std::string::npos)
        << run.err;
    EXPECT_FALSE(std::filesystem::exists(saved));
    EXPECT_FALSE(std::filesystem::exists(Db()));
}

TEST_F(DxfInPlaceCases, LibreCadPrintsASavedFile) {
    const std::string plan = Write(std::string("VERSION = 'R2018'\n") + kPlan);
    ASSERT_EQ(RunHost({"gap-all", plan, "--db", Db(), "--save", plan}, m_folder).status, 0);
    // The steps are joined by &&, so a failure in any of them reaches std::system. The offscreen
    // platform lets LibreCAD run without a display, and the cd makes the short file names and the
    // page picture land in the test's folder.
    const std::string command = "cd '" + m_folder.Path().string() +
                                "' && QT_QPA_PLATFORM=offscreen librecad dxf2pdf -a plan.dxf "
                                ">/dev/null 2>&1 && pdftoppm -gray -r 30 plan.pdf page";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // Something is drawn: a page of a PGM picture with dark pixels.
    const std::string page = test::ReadFile(m_folder / "page-1.pgm");
    // A PGM header ends with the highest grey value, here 255, and a line end; the pixels follow,
    // one byte each. Hence the step of 4 characters past the place found.
    const std::size_t header = page.find("255\n");
    ASSERT_NE(header, std::string::npos);
    // The cast is needed where char is signed: white, 255, would otherwise read as -1 and count as
    // dark.
    EXPECT_GT(std::count_if(page.begin() + static_cast<long>(header) + 4, page.end(),
                            [](char c) { return static_cast<unsigned char>(c) < 128; }),
              50);
}

}  // namespace
}  // namespace morvane::host
