/*
 * Checks that a connector read from a DXF file keeps the same id from one reading to the next, so
 * that the gaps recorded for it in the database are found again. Ids come from entity handles and
 * the drawing's id from the header's fingerprint; where the file has none, numbers and the file's
 * path take their place. Each test has ezdxf write a small plan with two crossing connectors, runs
 * the host program on it, then looks at the file, the messages and the gap database. The database
 * is shared between these runs through one path, so the order of the steps matters.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Ezdxf.h"
#include "Host/convert/DxfInPlace.h"
#include "Host/convert/DxfOptionsText.h"
#include "Host/convert/FileFormat.h"
#include "Host/records/DatabasePaths.h"
#include "Host/records/GapDatabase.h"
#include "HostProgramRun.h"

namespace morvane::host {
namespace {

using testing::EzdxfOut;
using testing::RunEzdxf;
using testing::RunHost;

// Two connectors crossing at (50, 50) mm, on the layer `LAYER`, the first across, the
// second up, with a text between them; `out.ids` gets the header's fingerprint and the two
// LINEs' handles as ezdxf reads them. HANDLES = False takes every handle out of the text,
// as the oldest R12 writers leave a file.
const char* const kPlan = R"(
doc = ezdxf.new(VERSION)
doc.header['$INSUNITS'] = 4
msp = doc.modelspace()
msp.add_text('PUMP 1').set_placement((10, 10))
across = msp.add_line((0, 50), (100, 50), dxfattribs={'layer': LAYER})
up = msp.add_line((50, 0), (50, 100), dxfattribs={'layer': LAYER})
doc.saveas(out)
guid = doc.header.get('$FINGERPRINTGUID', '') if VERSION != 'R12' else ''
open(out + '.ids', 'w').write('\n'.join([guid, across.dxf.handle, up.dxf.handle]) + '\n')
if not HANDLES:
    lines = open(out).read().split('\n')
    pairs = [(lines[i], lines[i + 1]) for i in range(0, len(lines) - 1, 2)]
    kept = [p for p in pairs if p[0].strip() != '5']
    open(out, 'w').write(''.join(c + '\n' + v + '\n' for c, v in kept))
)";

// What a test needs to know about a plan: where its own copy lies, the fingerprint (empty for
// R12), and the handles of the line across and the line up, in that order.
struct Written {
    std::string plan;
    std::string fingerprint;
    std::vector<std::string> handles;
};

class DxfIdentity : public ::testing::Test {
  protected:
    // Writes the plan for one DXF version and gives back its path and the names ezdxf saw. The
    // three settings are put before the script because its first line already uses them. The
    // checks are the non-fatal kind, since gtest's fatal ones cannot be used in a function that
    // returns a value.
    Written Write(const std::string& version, bool handles, const std::string& layer = "WIRES") {
        const std::string script = "VERSION = '" + version + "'\nLAYER = '" + layer +
                                   "'\nHANDLES = " + (handles ? "True" : "False") + "\n" + kPlan;
        EXPECT_EQ(RunEzdxf(m_folder, script), 0);
        Written written;
        written.plan = (m_folder / ("plan-" + version + ".dxf")).string();
        // The copy is named by version only, so R12 with and without handles share one path, and
        // the second has to overwrite the first.
        std::filesystem::copy_file(EzdxfOut(m_folder), written.plan,
                                   std::filesystem::copy_options::overwrite_existing);
        const std::string ids = test::ReadFile(EzdxfOut(m_folder).string() + ".ids");
        std::vector<std::string> lines;
        // Cuts at each newline and keeps empty lines. For R12 the first line is empty, and
        // dropping it would shift the handles into the fingerprint's place.
        for (std::size_t at = 0, end; (end = ids.find('\n', at)) != std::string::npos;
             at = end + 1) {
            lines.push_back(ids.substr(at, end - at));
        }
        EXPECT_EQ(lines.size(), 3u);
        written.fingerprint = lines.at(0);
        written.handles = {lines.at(1), lines.at(2)};
        return written;
    }

    // The file need not exist: the tests open it by this name or let the host program do so.
    std::string Db() const { return (m_folder / "gaps.sqlite").string(); }

    // Keeps the order of the objects in the drawing, so the line across is compared first and the
    // line up second.
    static std::vector<std::string> Ids(const DxfFile& file) {
        std::vector<std::string> ids;
        for (const DrawingItem& item : file.import.drawing.objects) {
            ids.push_back(item.id);
        }
        return ids;
    }

    test::TempFolder m_folder;
};

TEST_F(DxfIdentity, IdsComeFromTheFingerprintAndTheHandlesAndLastThroughASaveInPlace) {
    struct Case {
        const char* version;
        bool handles;
    };
    // A new database is used for every case, while the two R12 cases also reuse the plan's path.
    for (const Case& each :
         {Case{"R2000", true}, Case{"R2018", true}, Case{"R12", true}, Case{"R12", false}}) {
        SCOPED_TRACE(std::string(each.version) + (each.handles ? "" : " without handles"));
        const Written written = Write(each.version, each.handles);
        const DxfFile before = OpenDxf(ReadWhole(written.plan), written.plan, {});
        // With handles, an id is "W-" and the handle; without them, connectors are numbered from 1
        // in drawing order. The text in the plan is an annotation and takes no number.
        const std::vector<std::string> expected =
            each.handles
                ? std::vector<std::string>{"W-" + written.handles[0], "W-" + written.handles[1]}
                : std::vector<std::string>{"W1", "W2"};
        EXPECT_EQ(Ids(before), expected);
        EXPECT_EQ(before.import.drawing.id, written.fingerprint);
        EXPECT_EQ(written.fingerprint.empty(), std::string(each.version) == "R12");

        // Saves over the file it read. The line across is cut in two at the crossing, and the
        // reading after it has to join the pieces into one connector with one gap under the old
        // id.
        const testing::Outcome run =
            RunHost({"gap-all", written.plan, "--db", Db(), "--save", written.plan}, m_folder);
        ASSERT_EQ(run.status, 0) << run.err;
        const DxfFile after = OpenDxf(ReadWhole(written.plan), written.plan, {});
        EXPECT_EQ(Ids(after), expected) << "the pieces read as the connector they were cut from";
        EXPECT_EQ(after.import.drawing.id, written.fingerprint);
        ASSERT_EQ(after.import.drawing.objects.size(), 2u);
        EXPECT_EQ(after.import.drawing.objects[0].gaps.size(), 1u);

        // The database knows the gap under the same names, and a fresh one finds it in the file.
        for (const std::string& db : {Db(), (m_folder / "fresh.sqlite").string()}) {
            // The first turn uses the database that recorded the gap, the second an empty one.
            // Nothing newly placed in either shows that the gap is known from the records and also
            // from the cuts in the file itself.
            const testing::Outcome again =
                RunHost({"gap-all", written.plan, "--db", db, "--json"}, m_folder);
            ASSERT_EQ(again.status, 0) << again.err;
            EXPECT_NE(again.out.find("\"placed\":[]"), std::string::npos) << again.out;
            std::filesystem::remove(m_folder / "fresh.sqlite");
        }
        // The name the records go by: the fingerprint where there is one, otherwise the path, as
        // for R12.
        const std::string key =
            written.fingerprint.empty() ? DocumentPath(written.plan) : written.fingerprint;
        EXPECT_EQ(GapDatabase(Db()).Recorded(key).at(expected[0]).size(), 1u);
        // Without this the second R12 case, which has the same path as its key, would meet the
        // records of the first.
        std::filesystem::remove(Db());
    }
}

// The records an earlier program kept under the file's path with its connectors numbered,
// and the layers it read them from, are taken over and found again.
TEST_F(DxfIdentity, RecordsKeptUnderThePathByNumberAreTakenOverByTheIdAndTheHandles) {
    // The layer is one that has to be named in the options. None of the host runs below names it,
    // so the connectors can be found only through the options kept in the database.
    const Written written = Write("R2018", true, "cables");
    DxfImportOptions cables;
    cables.connectorLayers = {"cables"};
    // A gap 6 mm long in the line across, centred on the crossing at (50, 50) mm, written in
    // metres.
    const Gap gap{0.047, 0.05, 0.053, 0.05};
    {
        // The inner scope closes this connection before the host program opens the same file.
        GapDatabase old(Db());
        old.KeepImportOptions(DocumentPath(written.plan), DxfOptionsText(cables));
        auto recording = old.BeginRecording(DocumentPath(written.plan));
        recording->Write({"W1", {gap}}, 0);
        recording->Commit();
    }
    // Reading the history is enough to set off the move from the path to the id, told on standard
    // error. The old W1 is the first connector, so its record must turn up under the handle of the
    // line across.
    const testing::Outcome history = RunHost({"history", written.plan, "--db", Db()}, m_folder);
    ASSERT_EQ(history.status, 0) << history.err;
    EXPECT_NE(history.err.find("the records of 1 connector kept under its path now go by its id " +
                               written.fingerprint),
              std::string::npos)
        << history.err;
    const std::string across = "W-" + written.handles[0];
    EXPECT_NE(history.out.find(across + " revision 1"), std::string::npos) << history.out;

    // The plan was not saved with a gap, so an empty list of placed gaps here comes from the moved
    // record covering the crossing.
    const testing::Outcome run =
        RunHost({"gap-all", written.plan, "--db", Db(), "--json"}, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\"placed\":[]"), std::string::npos) << run.out;
    EXPECT_EQ(run.err.find("now go by"), std::string::npos) << "told once: " << run.err;
    GapDatabase database(Db());
    // The whole map is compared: one connector, with the very gap that was recorded, and nothing
    // under the path any more.
    EXPECT_EQ(database.Recorded(written.fingerprint),
              (std::map<std::string, Gaps>{{across, {gap}}}));
    EXPECT_TRUE(database.Recorded(DocumentPath(written.plan)).empty());
}

// A copy of the drawing shares its fingerprint: where the id has records of its own, the
// copy's path keeps its own, and the user is told.
TEST_F(DxfIdentity, ACopyWhoseIdHasRecordsLeavesThoseOfItsPathAndSaysSo) {
    const Written written = Write("R2018", true);
    // Gives the fingerprint records of its own first. That is the one difference from the takeover
    // above, and it decides that nothing is moved.
    ASSERT_EQ(RunHost({"gap-all", written.plan, "--db", Db()}, m_folder).status, 0);
    const std::string copy = (m_folder / "copy.dxf").string();
    std::filesystem::copy_file(written.plan, copy);
    {
        GapDatabase old(Db());
        auto recording = old.BeginRecording(DocumentPath(copy));
        // A record with no gaps in it still counts as a record of the path, as the last check
        // shows by finding it there.
        recording->Write({"W1", {}}, 0);
        recording->Commit();
    }
    // Even a dry run has to say that the path's records were passed over, as the user would
    // otherwise not know why they are not used.
    const testing::Outcome run = RunHost({"gap-all", copy, "--db", Db(), "--dry-run"}, m_folder);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(
        run.err.find("the records kept for it under its path " + DocumentPath(copy) +
                     " are left there: its id " + written.fingerprint + " has records of its own"),
        std::string::npos)
        << run.err;
    EXPECT_EQ(GapDatabase(Db()).Recorded(DocumentPath(copy)).size(), 1u);
}

}  // namespace
}  // namespace morvane::host
