/*
 * Has Python scripts build small DXF drawings with ezdxf, opens them in the editor and checks the
 * gaps, ids, records and layers that come of it. Where a drawing is saved, a second script reads
 * the result back, so the file is judged by a reader other than the editor. Each test works on a
 * copy of the script's output in its own folder. Swapping in a fresh database before reopening
 * tells gaps kept in the file from gaps kept in the records.
 */
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <filesystem>
#include <string>
#include <vector>

#include "EditorFixture.h"
#include "Host/convert/Ezdxf.h"
#include "Host/records/DatabasePaths.h"
#include "Host/records/GapDatabase.h"
#include "properties/DxfOptionsDialog.h"

namespace morvane::editor::testing {
namespace {

using host::testing::EzdxfOut;
using host::testing::RunEzdxf;

using DxfInPlace = EditorFixture;

// A LINE along y = 50 crossed by one up x = 50, beside a text and a block the file keeps.
const char* const kPlan = R"(
doc = ezdxf.new('R2018', setup=True)
doc.header['$INSUNITS'] = 4
msp = doc.modelspace()
msp.add_line((0, 50), (100, 50), dxfattribs={'layer': 'WIRES', 'color': 1})
msp.add_line((50, 0), (50, 100), dxfattribs={'layer': 'WIRES'})
msp.add_text('PUMP 1', dxfattribs={'layer': 'NOTES'}).set_placement((10, 10))
block = doc.blocks.new('PUMP')
block.add_circle((0, 0), 5)
msp.add_blockref('PUMP', (80, 80))
doc.saveas(out)
)";

TEST_F(DxfInPlace, ADxfOpenedGappedAndSavedInPlaceReopensWithItsGaps) {
    ASSERT_EQ(RunEzdxf(m_folder, kPlan), 0);
    const auto plan = m_folder / "plan.dxf";
    std::filesystem::copy_file(EzdxfOut(m_folder), plan);
    ASSERT_TRUE(Open(plan));
    EXPECT_TRUE(m_window->Drawing()->InPlace());
    // Named by their handles.
    const std::vector<host::DrawingItem> objects =
        m_window->Drawing()->Session().Engine().Current().objects;
    // Only the two lines become objects; the text and the block reference are not among them.
    ASSERT_EQ(objects.size(), 2u);
    const std::string across = objects[0].id, up = objects[1].id;
    // rfind from position 0 can match only at the very start, so a result of 0 means the id begins
    // with "W-".
    EXPECT_EQ(across.rfind("W-", 0), 0u) << across;
    m_window->Actions().gapAll->trigger();
    ASSERT_EQ(StoreGaps(across).size(), 1u);
    ASSERT_TRUE(m_window->Save());
    EXPECT_EQ(m_window->Drawing()->File(), plan);
    EXPECT_FALSE(m_window->Drawing()->Modified());
    m_window->grab().save(QString::fromStdString(
        (std::filesystem::path(MORVANE_TEST_OUTPUT_DIR) / "dxf-in-place.png").string()));

    // The header's 4 means millimetres, so the standard gap of 0.003 m is 3 units and the line
    // from 0 to 100 is cut at 47 and 53 around the crossing at 50. Colour 1 picks out that line,
    // as the other has no colour of its own. Both pieces carry an id made from the first piece's
    // handle. A failed assert ends Python with a non-zero code, which fails the comparison with 0.
    EXPECT_EQ(RunEzdxf(m_folder, "doc = ezdxf.readfile('" + plan.string() + R"(')
assert not doc.audit().errors
msp = doc.modelspace()
pieces = sorted(msp.query('LINE[color==1]'), key=lambda e: e.dxf.start.x)
spans = [(round(e.dxf.start.x, 9), round(e.dxf.end.x, 9)) for e in pieces]
assert spans == [(0, 47), (53, 100)], spans
assert all(e.get_xdata('MORVANE')[0] == (1000, 'W-' + pieces[0].dxf.handle) for e in pieces)
assert [e.dxf.text for e in msp.query('TEXT')] == ['PUMP 1']
assert len(msp.query('INSERT')) == 1
)"),
              0);

    // A database that never saw the drawing: the gaps come from the file.
    UseDatabase(m_folder / "fresh.sqlite");
    ASSERT_TRUE(Open(plan));
    EXPECT_EQ(StoreGaps(across).size(), 1u);
    // Of two crossing lines only one is gapped; the other stays whole.
    EXPECT_TRUE(StoreGaps(up).empty());
}

// Records an earlier version kept under the file's path, its connectors numbered in the
// order of the file: the editor finds them under the file's id and handles.
TEST_F(DxfInPlace, RecordsKeptUnderThePathByNumberAreTakenOverOnOpen) {
    ASSERT_EQ(RunEzdxf(m_folder, kPlan), 0);
    const auto plan = m_folder / "plan.dxf";
    std::filesystem::copy_file(EzdxfOut(m_folder), plan);
    // In metres: the stretch from 47 to 53 mm of the line along y = 50 mm.
    const host::Gap gap{0.047, 0.05, 0.053, 0.05};
    {
        // The block ends before the drawing is opened, so this database object and its recording
        // are gone by then.
        host::GapDatabase old(m_database.string());
        auto recording = old.BeginRecording(host::DocumentPath(plan));
        // W1 is the first connector in file order, the line along y = 50, and so has to turn up
        // under objects[0].
        recording->Write({"W1", {gap}}, 0);
        recording->Commit();
    }
    ASSERT_TRUE(Open(plan));
    const std::string across = m_window->Drawing()->Session().Engine().Current().objects[0].id;
    EXPECT_EQ(across.rfind("W-", 0), 0u) << across;
    EXPECT_EQ(StoreGaps(across), host::Gaps{gap});
    EXPECT_EQ(RecordedGaps(across), host::Gaps{gap});
    // The records are moved, not copied: with nothing left under the path, a later open has
    // nothing to take over again.
    EXPECT_TRUE(host::GapDatabase(m_database.string()).Recorded(host::DocumentPath(plan)).empty());
}

// Saved as another file, as a CAD tool's Save As saves it: the copy is a drawing of its own.
TEST_F(DxfInPlace, SavedAsAnotherFileTheCopyGetsAFingerprintOfItsOwn) {
    ASSERT_EQ(RunEzdxf(m_folder, kPlan), 0);
    const auto plan = m_folder / "plan.dxf";
    std::filesystem::copy_file(EzdxfOut(m_folder), plan);
    ASSERT_TRUE(Open(plan));
    m_window->Actions().gapAll->trigger();
    const std::string across = m_window->Drawing()->Session().Engine().Current().objects[0].id;
    const auto copy = m_folder / "copy.dxf";
    EXPECT_TRUE(m_window->Drawing()->Save(copy).empty());
    // A GUID has 36 characters, and its two braces make 38. Two lines of colour 1 in the copy show
    // that the gap was saved there, as the script drew only one.
    EXPECT_EQ(RunEzdxf(m_folder, "plan = ezdxf.readfile('" + plan.string() +
                                     "')\ncopy = ezdxf.readfile('" + copy.string() + R"(')
assert not copy.audit().errors
assert copy.header['$FINGERPRINTGUID'] != plan.header['$FINGERPRINTGUID']
assert len(copy.header['$FINGERPRINTGUID']) == 38, copy.header['$FINGERPRINTGUID']
assert len(copy.modelspace().query('LINE[color==1]')) == 2
)"),
              0);
    // The fresh database holds no records of either file, so the gap has to come from the copy
    // itself. The id taken from the plan still finds it.
    UseDatabase(m_folder / "fresh.sqlite");
    ASSERT_TRUE(Open(copy));
    EXPECT_EQ(StoreGaps(across).size(), 1u) << "the copy's pieces keep their handles";
}

// Tells connectors from the other objects. The layers named in the dialog decide which lines
// count, so this shows whether the answer was applied.
std::size_t Connectors(const host::Drawing& drawing) {
    return static_cast<std::size_t>(
        std::count_if(drawing.objects.begin(), drawing.objects.end(),
                      [](const auto& item) { return item.kind == host::ObjectKind::Connector; }));
}

TEST_F(DxfInPlace, TheFirstOpenAsksWhichLayersHoldConnectorsAndTheAnswerIsKept) {
    ASSERT_EQ(RunEzdxf(m_folder, R"(
doc = ezdxf.new('R2018')
doc.layers.add('cables')
doc.layers.add('frame')
msp = doc.modelspace()
msp.add_line((0, 50), (100, 50), dxfattribs={'layer': 'cables'})
msp.add_line((50, 0), (50, 100), dxfattribs={'layer': 'cables'})
doc.saveas(out)
)"),
              0);
    const auto plan = m_folder / "plan.dxf";
    std::filesystem::copy_file(EzdxfOut(m_folder), plan);
    // The fixture's first window plays without asking questions, so the layer dialog needs a
    // window as a user has it.
    UseWindowForUser();
    int asked = 0;
    QString layers;
    // Used for both opens, so the count and the layer text live outside it and outlast the dialog.
    const auto answer = [&asked, &layers] {
        auto* dialog = qobject_cast<DxfOptionsDialog*>(QApplication::activeModalWidget());
        // Without a layer dialog the count stays as it is, which is the expected course of the
        // second open.
        if (dialog == nullptr) {
            return;
        }
        ++asked;
        layers = dialog->findChild<QLabel*>(QStringLiteral("fileLayers"))->text();
        dialog->findChild<QLineEdit*>(QStringLiteral("connectorLayers"))->setText("cables");
        dialog->grab().save(QString::fromStdString(
            (std::filesystem::path(MORVANE_TEST_OUTPUT_DIR) / "dxf-options.png").string()));
        // Ends the dialog's loop, so that Open can go on with the layers given.
        dialog->accept();
    };
    QTimer::singleShot(0, answer);
    ASSERT_TRUE(Open(plan));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(layers.contains("cables") && layers.contains("frame")) << layers.toStdString();
    EXPECT_EQ(Connectors(m_window->Drawing()->Session().Engine().Current()), 2u);

    // Queued again although no dialog is expected: one shown by mistake is then answered and
    // counted, where otherwise it would leave Open waiting. Two connectors show that the first
    // answer still applies.
    QTimer::singleShot(0, answer);
    ASSERT_TRUE(Open(plan));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Connectors(m_window->Drawing()->Session().Engine().Current()), 2u);
}

}  // namespace
}  // namespace morvane::editor::testing
