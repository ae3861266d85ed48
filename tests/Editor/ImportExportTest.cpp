/*
 * Drives the editor window through importing drawings, exporting them and opening a project with
 * two folios, and compares the connectors it ends up with against what host::ImportDrawing gives
 * for the same file. A box or chooser blocks the Import or Open that raised it, so a test queues a
 * zero-delay timer first; its callback runs in the dialog's own event loop, answers it and lets
 * the call return. A test that expects a refusal or a cancel opens a copy beforehand and checks
 * that this drawing is still the open one.
 */
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QInputDialog>
#include <QMessageBox>
#include <QStatusBar>
#include <QTimer>
#include <QXmlStreamReader>
#include <fstream>

#include "EditorFixture.h"
#include "Host/convert/DrawingImport.h"

namespace morvane::editor::testing {
namespace {

using ImportExport = EditorFixture;

const std::string kSchematic = MORVANE_DRAWINGS_DIR "/sources/interf_u.kicad_sch";
const std::string kProject = MORVANE_SOURCE_DIR "/tests/Host/convert/qet/two-folios.qet";

// Keeps the order of drawing.objects, so comparing two results checks the order and any duplicates
// as well as the ids.
std::vector<std::string> ConnectorIds(const host::Drawing& drawing) {
    std::vector<std::string> ids;
    for (const host::DrawingItem& item : drawing.objects) {
        if (item.kind == host::ObjectKind::Connector) {
            ids.push_back(item.id);
        }
    }
    return ids;
}

TEST_F(ImportExport, AnImportedSchematicOpensUnsavedWithItsConnectors) {
    ASSERT_TRUE(m_window->Import(QString::fromStdString(kSchematic)));
    EXPECT_EQ(m_window->Drawing()->StandardGap(), 0.0008) << "the gap that fits it";
    const auto expected = ConnectorIds(host::ImportDrawing(kSchematic, {}).drawing);
    // Two empty lists would compare equal, so without this the next check could pass on an import
    // that found nothing.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(ConnectorIds(m_window->Drawing()->Session().Engine().Current()), expected);
    // Nothing has been edited yet: the import alone must count as an unsaved change.
    EXPECT_TRUE(m_window->Drawing()->Modified());
    EXPECT_TRUE(m_window->isWindowModified());
}

TEST_F(ImportExport, ExportsWriteTheDrawingInTheFormatOfTheExtension) {
    OpenCopy(kCrossings, "crossings.json");
    for (const char* name : {"out.svg", "out.dxf"}) {
        SCOPED_TRACE(name);
        const auto file = m_folder / name;
        ASSERT_TRUE(m_window->Export(QString::fromStdString(file.string()), host::GapStyle::Arc));
        ASSERT_TRUE(std::filesystem::exists(file));
        EXPECT_GT(std::filesystem::file_size(file), 0u);
        EXPECT_EQ(m_window->statusBar()->currentMessage().toStdString(),
                  "Exported to " + std::filesystem::absolute(file).string());
    }
    QFile svg(QString::fromStdString((m_folder / "out.svg").string()));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&svg);
    ASSERT_TRUE(xml.readNextStartElement());
    EXPECT_EQ(xml.name().toString(), "svg");
    // A malformed document also ends this loop, because atEnd() turns true on an error; hasError()
    // afterwards tells the two endings apart.
    while (!xml.atEnd()) {
        xml.readNext();
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
}

TEST_F(ImportExport, AJunkImportIsRefusedInABoxAndTheOpenDrawingStays) {
    UseWindowForUser();
    const auto open = OpenCopy(kCrossings, "crossings.json");
    const auto junk = m_folder / "picture.png";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // Import reads it.
    std::ofstream(junk) << "no picture and no drawing";
    QString shown;
    QTimer::singleShot(0, [&shown] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shown = box->text();
        box->accept();
    });
    EXPECT_FALSE(m_window->Import(QString::fromStdString(junk.string())));
    EXPECT_TRUE(shown.contains("picture.png"));
    EXPECT_TRUE(shown.contains(host::kExpectedDrawing));
    ASSERT_NE(m_window->Drawing(), nullptr);
    EXPECT_EQ(m_window->Drawing()->File(), open);
}

TEST_F(ImportExport, AProjectOpensTheFolioChosenInTheChooserAsANewDrawingAndCancelKeepsTheOld) {
    UseWindowForUser();
    const auto open = OpenCopy(kCrossings, "crossings.json");
    QStringList listed;
    // Queues the answer for the next chooser, so it must be called before Open or Import; a
    // negative row cancels. The row is captured by value because this call has returned by the
    // time the timer fires. The entries are listed before the answer, so a cancelled chooser can
    // be checked too.
    const auto choose = [&listed](int row) {
        QTimer::singleShot(0, [&listed, row] {
            auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr) << "the folio chooser";
            auto* folios = dialog->findChild<QComboBox*>();
            ASSERT_NE(folios, nullptr);
            listed.clear();
            for (int i = 0; i < folios->count(); ++i) {
                listed << folios->itemText(i);
            }
            if (row < 0) {
                dialog->reject();
                return;
            }
            folios->setCurrentIndex(row);
            dialog->grab().save(QStringLiteral(MORVANE_TEST_OUTPUT_DIR "/folio-chooser.png"));
            dialog->accept();
        });
    };

    choose(-1);
    EXPECT_FALSE(m_window->Open(QString::fromStdString(kProject)));
    EXPECT_EQ(listed, (QStringList{"1. Power", "2. Control / spare"}));
    ASSERT_NE(m_window->Drawing(), nullptr);
    EXPECT_EQ(m_window->Drawing()->File(), open) << "a cancelled choice keeps the drawing open";

    choose(1);
    ASSERT_TRUE(m_window->Open(QString::fromStdString(kProject)));
    // The chooser's rows count from 0 and the folios given here from 1: row 1 is compared with
    // {2}, and row 0 further down with {1}.
    const auto expected = ConnectorIds(host::ImportDrawing(kProject, {}, {2}).drawing);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(ConnectorIds(m_window->Drawing()->Session().Engine().Current()), expected);
    EXPECT_TRUE(m_window->Drawing()->NeverSaved()) << "saved as a drawing, never to the project";
    EXPECT_EQ(m_window->Drawing()->Source(), kProject);

    ASSERT_TRUE(m_window->CloseDrawing(false));
    choose(0);
    ASSERT_TRUE(m_window->Import(QString::fromStdString(kProject)));
    EXPECT_EQ(ConnectorIds(m_window->Drawing()->Session().Engine().Current()),
              ConnectorIds(host::ImportDrawing(kProject, {}, {1}).drawing));
}

}  // namespace
}  // namespace morvane::editor::testing
