/*
 * Checks the editor's window as a user sees it: when the bar is docked and what the prompt says,
 * how the canvas fits and zooms, how a preview looks on a real drawing, and what message boxes
 * show and answer. The window tests build on EditorFixture, while the message tests call ShowModal
 * directly with no parent. Where a modal box is expected, a zero timer is set first and its
 * callback closes the box from inside the box's own event loop. The preview test also leaves
 * screenshots in the output folder.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QUndoStack>

#include "EditorFixture.h"
#include "canvas/DrawingCanvas.h"
#include "document/ModalMessageBox.h"

namespace morvane::editor::testing {
namespace {

using EditorWindowUse = EditorFixture;

// W10 of this real drawing runs along y = -0.18288; W165 crosses it at x = 0.06477.
const std::string kRealDrawing = MORVANE_DRAWINGS_DIR "/kicad_interf_u.json";

TEST_F(EditorWindowUse, TheBarIsDockedAndThePromptShownWhileTheCommandRuns) {
    OpenCopy(kCrossings, "crossings.json");
    EXPECT_FALSE(BarDocked());
    // Start() would trigger the action itself; the key press covers the shortcut too. That needs
    // an active window, which OpenCopy leaves behind.
    QTest::keyClick(&m_window->Canvas(), Qt::Key_G);
    EXPECT_TRUE(BarDocked());
    EXPECT_EQ(Prompt(), "Left click to select a connection or Right click to exit");

    Move(0.03, 0.1005);
    Click(1, 0.03, 0.1005);
    EXPECT_EQ(m_window->Drawing()->Session().BoundId(), "W1");
    // Escape is the right button: W1 is let go and the command ends.
    QTest::keyClick(&m_window->Canvas(), Qt::Key_Escape);
    const auto& recorded = m_window->Drawing()->Session().Database().Recorded();
    // No gap was cut, yet W1 has a record: letting a connector go is what writes it.
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded.front().connector, "W1");
    EXPECT_FALSE(m_window->Drawing()->Session().CommandRunning());
    EXPECT_FALSE(BarDocked());
    EXPECT_EQ(Prompt(), "");
}

// The ribbon shows the bar as high as it asks to be, so its inert style row stays out of view.
TEST_F(EditorWindowUse, TheDockShowsTheBarAtItsPreferredHeight) {
    OpenCopy(kCrossings, "crossings.json");
    Start();
    const auto* dock = m_window->findChild<QDockWidget*>(QStringLiteral("gapBarDock"));
    ASSERT_TRUE(dock != nullptr && dock->widget() != nullptr);
    const QWidget& bar = *dock->widget();
    EXPECT_EQ(bar.height(), m_window->Drawing()->Session().Bar()->PreferredHeight());
    const auto* style = bar.findChild<QComboBox*>(QStringLiteral("icboStyle"));
    ASSERT_NE(style, nullptr);
    // The style row lies below the visible part: its centre falls beneath the bar's lower edge,
    // and the dock stays lower than the full height the bar's layout asks for.
    EXPECT_GT(style->geometry().center().y(), bar.height());
    EXPECT_LT(dock->height(), bar.sizeHint().height());
}

TEST_F(EditorWindowUse, OpeningAnotherDrawingEndsTheCommandFirst) {
    OpenCopy(kCrossings, "crossings.json");
    BindW1();
    GapW1At(0.1002);
    // The command is still running with W1 bound at this point, so opening has to end it before
    // the drawing is replaced.
    OpenCopy(kCrossings, "second.json");
    EXPECT_FALSE(BarDocked());
    // The first drawing's W1 was let go, and so recorded, as the command ended.
    ASSERT_TRUE(Open(m_folder / "crossings.json"));
    // The test never saves the first drawing, so the gap found on reopening comes from the record
    // made when W1 was let go.
    EXPECT_EQ(StoreGaps("W1").size(), 1u);
}

TEST_F(EditorWindowUse, OpenFitsTheDrawingToTheWindow) {
    UseWindowForUser();
    // Resized and exposed before the drawing is opened, so the fit has to work with the canvas
    // size this wide, low window gives.
    m_window->resize(1400, 500);
    m_window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    OpenCopy(kRealDrawing, "interf_u.json");
    const DrawingCanvas& canvas = m_window->Canvas();
    // In the canvas's own pixels, counted from its top left corner, as PixelOf gives them.
    const QRectF shown(QPointF(0, 0), QSizeF(canvas.size()));
    for (const auto& object : m_window->Drawing()->Session().Engine().Sheet()->AllObjects()) {
        const engine::Box range = object->Range();
        // Two opposite corners are enough for a box whose sides stay parallel to the canvas's
        // edges.
        for (const engine::Point corner : {range.min_corner(), range.max_corner()}) {
            EXPECT_TRUE(shown.contains(canvas.PixelOf(corner))) << object->Id();
        }
    }
}

TEST_F(EditorWindowUse, WheelZoomKeepsThePointUnderThePointer) {
    OpenCopy(kCrossings, "crossings.json");
    DrawingCanvas& canvas = m_window->Canvas();
    const QPointF pixel = canvas.PixelOf({0.1, 0.1});
    // The pixels between the fixed point and W1's end at x = 0.18, which a zoom by 4 has to make
    // four times as many.
    const double before = canvas.PixelOf({0.18, 0.1}).x() - pixel.x();
    canvas.ZoomAbout(pixel, 4.0);
    const QPointF after = canvas.PixelOf({0.1, 0.1});
    EXPECT_NEAR(after.x(), pixel.x(), 1e-6);
    EXPECT_NEAR(after.y(), pixel.y(), 1e-6);
    EXPECT_NEAR(canvas.PixelOf({0.18, 0.1}).x() - after.x(), 4.0 * before, 1e-6);
    m_window->Actions().fit->trigger();
    // Opening fitted the drawing too, so fitting again brings the point back to where it was,
    // within a pixel.
    EXPECT_NEAR(canvas.PixelOf({0.1, 0.1}).x(), pixel.x(), 1.0);
}

TEST_F(EditorWindowUse, AStandardGapPreviewOnARealDrawingLooksRight) {
    OpenCopy(kRealDrawing, "interf_u.json");
    // Zoomed in next to the crossing with W165, so that a gap of a few millimetres covers enough
    // pixels to be counted below.
    m_window->Canvas().ZoomAbout(m_window->Canvas().PixelOf({0.064, -0.184}), 6.0);
    Start();
    Move(0.055, -0.18289);
    Click(1, 0.055, -0.18289);
    ClickGapSwitchUntil(true);
    Move(0.06478, -0.18290);
    // The prompt proves that the pointer has found the crossing. Without this, a missing preview
    // could not be told from a missed hover.
    ASSERT_EQ(Prompt(), kGapPrompt);
    const QImage shot = m_window->grab().toImage();
    const QString file = QStringLiteral(MORVANE_TEST_OUTPUT_DIR "/editor-standard-gap.png");
    EXPECT_TRUE(shot.save(file));
    // The preview is drawn in its own colour somewhere on the canvas.
    const QImage canvas = m_window->Canvas().grab().toImage();
    // The cursor picture beside the pointer, four times as large, for a closer look.
    const QPoint pointer = m_window->Canvas().PixelOf({0.06478, -0.18290}).toPoint();
    EXPECT_TRUE(canvas.copy(QRect(pointer - QPoint(60, 60), QSize(120, 120)))
                    .scaled(480, 480)
                    .save(QStringLiteral(MORVANE_TEST_OUTPUT_DIR "/editor-standard-gap-near.png")));
    int preview = 0;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const QColor c = canvas.pixelColor(x, y);
            // Each comparison adds 0 or 1, so this counts clearly red pixels. Counting above a
            // threshold leaves room for smoothed edges, where a comparison with a stored picture
            // would not.
            preview += c.red() > 180 && c.green() < 90 && c.blue() < 90;
        }
    }
    EXPECT_GT(preview, 20) << file.toStdString();
    // The cursor picture, right of and below the pointer, shows its navy marks.
    int navy = 0;
    // Searches a square of 40 by 40 pixels from the pointer to the right and down. The limits
    // accept a dark blue such as (0, 0, 128) and leave out a full blue of 255.
    for (int y = pointer.y(); y < pointer.y() + 40; ++y) {
        for (int x = pointer.x(); x < pointer.x() + 40; ++x) {
            const QColor c = canvas.pixelColor(x, y);
            navy += c.red() < 40 && c.green() < 40 && c.blue() > 100 && c.blue() < 160;
        }
    }
    EXPECT_GT(navy, 4) << file.toStdString();
}

TEST_F(EditorWindowUse, AboutNamesTheVersionAndTheDatabaseInUse) {
    OpenCopy(kCrossings, "crossings.json");
    QString text;
    QTimer::singleShot(0, [&text] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // Copied out before the box is accepted, as the checks run after it has closed. A failed
        // ASSERT above leaves only the callback, not the test.
        text = box->text();
        box->accept();
    });
    m_window->Actions().about->trigger();
    EXPECT_TRUE(text.contains(QStringLiteral("Morvane " MORVANE_VERSION))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromStdString(m_database.string()))) << text.toStdString();
}

// One message style with the icon it has to show and the two answers it has to give. `name`
// becomes part of the test's name, so it may hold only letters, digits and underscores.
struct MessageCase {
    const char* name;
    std::int32_t style;
    QMessageBox::Icon icon;
    // The answer of the button pressed first, and of the default one.
    QMessageBox::StandardButton press;
    std::int32_t pressed;
    std::int32_t byDefault;
};

class CommandMessage : public ::testing::TestWithParam<MessageCase> {};

TEST_P(CommandMessage, IsAModalBoxWithTheTitleTextIconAndButtonsAsked) {
    const MessageCase& c = GetParam();
    // Only the style differs between cases; title and text are fixed, so the callback can compare
    // them with literals.
    const host::ShownMessage message{"Gapping", "No intersections found", c.style};
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), "Gapping");
        EXPECT_EQ(box->text(), "No intersections found");
        EXPECT_EQ(box->icon(), c.icon);
        box->button(c.press)->click();
    });
    // The box blocks here until the queued callback has clicked the button, whose number then
    // comes back as the answer.
    EXPECT_EQ(ShowModal(nullptr, message, false), c.pressed);
    // No timer is set for this call, so it has to answer with the default by itself: nothing would
    // close a box.
    EXPECT_EQ(ShowModal(nullptr, message, true), c.byDefault);
}

// Each case presses one button and expects its number, then the default's. With
// YesNoSecondDefault, Yes gives 6 while the default, the second button, gives 7. With
// OkCancelCritical, Cancel gives 2 and the default gives 1, as for OK.
INSTANTIATE_TEST_SUITE_P(
    Styles, CommandMessage,
    ::testing::Values(MessageCase{"Exclamation", 48, QMessageBox::Warning, QMessageBox::Ok, 1, 1},
                      MessageCase{"YesNoSecondDefault", 4 + 32 + 256, QMessageBox::Question,
                                  QMessageBox::Yes, 6, 7},
                      MessageCase{"OkCancelCritical", 1 + 16, QMessageBox::Critical,
                                  QMessageBox::Cancel, 2, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace morvane::editor::testing
