#include <QApplication>
#include <QFile>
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
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(ConnectorIds(m_window->Drawing()->Session().Engine().Current()), expected);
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
    while (!xml.atEnd()) {
        xml.readNext();
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
}

TEST_F(ImportExport, AJunkImportIsRefusedInABoxAndTheOpenDrawingStays) {
    UseWindowForUser();
    const auto open = OpenCopy(kCrossings, "crossings.json");
    const auto junk = m_folder / "picture.png";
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

}  // namespace
}  // namespace morvane::editor::testing
