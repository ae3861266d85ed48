/*
 * Drives the drawing properties dialog through its widgets and checks what a gap typed there does
 * to the drawing, its undo history, the saved JSON and a running gapping command. EditGap queues a
 * callback and then triggers the menu action, so the callback runs while the dialog is open, fills
 * a DialogOutcome and sees to it that the dialog closes. The tests compare that outcome with two
 * views of the gap: the drawing's own, which may be unset, and the one the engine's document works
 * with, in metres even when the file is in mm.
 */
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUndoStack>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

#include "EditorFixture.h"
#include "Host/session/HostedGapBar.h"
#include "properties/DrawingPropertiesDialog.h"

namespace morvane::editor::testing {
namespace {

// What the dialog showed, and what became of what was typed into it.
struct DialogOutcome {
    // Read before anything is typed or pressed; empty when the drawing sets no gap of its own.
    QString gap;
    QString placeholder;
    QString units;
    QString identity;
    // Taken from the dialog's visibility right after OK: a refused value leaves it on screen.
    bool accepted = false;
    // Stays empty when the dialog closes, and also when it stays open without showing a reason.
    QString problem;
    // Whether a dialog left open has room for all it shows.
    bool roomy = false;
};

// W1 along y = 100 mm from x = 20 to 180, crossed by L1 at x = 100, with a gap of
// 1.25 mm either side of its own.
constexpr const char* kMillimetres =
    R"({"format": "morvane-drawing", "version": 1, "units": "mm", "gap": 1.25, "objects": [
        {"id": "W1", "kind": "connector", "points": [[20, 100], [180, 100]]},
        {"id": "L1", "kind": "line", "points": [[100, 20], [100, 180]]}]})";

class DrawingProperties : public EditorFixture {
  protected:
    // Opens File > Drawing Properties, types `typed` in place of the gap (or presses
    // Use Standard first when `useStandard`) and presses OK; a dialog still open after
    // is cancelled.
    DialogOutcome EditGap(const std::optional<QString>& typed, bool useStandard = false) {
        DialogOutcome outcome;
        // trigger() below returns only once the dialog has closed, so the work is queued
        // beforehand and runs inside the dialog's event loop. The locals captured by reference are
        // still alive then.
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            auto* dialog = qobject_cast<DrawingPropertiesDialog*>(modal);
            if (dialog == nullptr) {
                ADD_FAILURE() << "no drawing properties dialog";
                if (modal != nullptr) {
                    // An unexpected modal window would keep trigger() waiting for good, so it is
                    // closed before giving up.
                    modal->close();
                }
                return;
            }
            auto* gap = dialog->findChild<QLineEdit*>(QStringLiteral("standardGap"));
            outcome.gap = gap->text();
            outcome.placeholder = gap->placeholderText();
            outcome.units = dialog->findChild<QLabel*>(QStringLiteral("units"))->text();
            outcome.identity = dialog->findChild<QLabel*>(QStringLiteral("identity"))->text();
            dialog->grab().save(QStringLiteral(MORVANE_TEST_OUTPUT_DIR "/drawing-properties.png"));
            if (useStandard) {
                QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("useStandard")),
                                  Qt::LeftButton);
            }
            if (typed) {
                // Key clicks add to the text already there, so the old value goes first. They pass
                // through the field's own input handling, as a user's typing does.
                gap->clear();
                QTest::keyClicks(gap, *typed);
            }
            auto* buttons = dialog->findChild<QDialogButtonBox*>();
            QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
            outcome.accepted = !dialog->isVisible();
            if (!outcome.accepted) {
                const auto* problem = dialog->findChild<QLabel*>(QStringLiteral("problem"));
                // A hidden label may still hold text, so only a visible one counts as a reason
                // given.
                outcome.problem = problem->isVisible() ? problem->text() : QString();
                // As the user sees it, once the dialog has made room for the reason.
                QApplication::processEvents();
                // The size hint covers the reason just shown, so a dialog lower than its hint
                // would cut something off.
                outcome.roomy = dialog->height() >= dialog->sizeHint().height();
                dialog->grab().save(
                    QStringLiteral(MORVANE_TEST_OUTPUT_DIR "/drawing-properties-refused.png"));
                // Nobody else closes a refused dialog, and trigger() would never return.
                dialog->reject();
            }
        });
        m_window->Actions().drawingProperties->trigger();
        return outcome;
    }

    // BindW1 returns nothing, so what it bound is asserted here. A failed ASSERT leaves only this
    // helper; the calling test goes on.
    void BindW1AndCheck() {
        BindW1();
        ASSERT_EQ(m_window->Drawing()->Session().BoundId(), "W1");
    }

    // The size of the preview circle on the canvas, or 0 without one.
    double PreviewCircle() {
        // The first circle in display order decides. The tests expect twice the gap, 0.002 for a
        // gap of 0.001, as the gap reaches that far to either side of the crossing.
        for (const auto& item :
             m_window->Drawing()->Session().Engine().Application()->EngineDisplay()->Items()) {
            if (const auto* shape = std::get_if<engine::ShapeItem>(&item)) {
                if (const auto* circle = std::get_if<engine::CircleShape>(&shape->shape)) {
                    return circle->a;
                }
            }
        }
        return 0.0;
    }

    // The size in effect: 0.003 when the drawing sets none, where Drawing()->StandardGap() is
    // nullopt.
    double DocumentGap() {
        return m_window->Drawing()->Session().Engine().Document()->StandardGap();
    }
    QUndoStack& History() { return m_window->Drawing()->History(); }
};

// Reads the file from disk each time, so a test sees what was written and not what the window
// holds. Malformed JSON throws and so fails the test.
nlohmann::json Saved(const std::filesystem::path& file) {
    return nlohmann::json::parse(test::ReadFile(file));
}

TEST_F(DrawingProperties, SetTheGapIsOneStepThatUndoesRedoesAndIsSavedOrLeftOut) {
    const auto file = OpenCopy(kCrossings, "crossings.json");
    const DialogOutcome first = EditGap(QStringLiteral("0.001"));
    // This drawing sets no gap, so the field is empty and the placeholder tells the size that
    // applies.
    EXPECT_EQ(first.gap, "");
    EXPECT_EQ(first.placeholder, "standard (0.003 m)");
    EXPECT_EQ(first.units, "m");
    EXPECT_EQ(first.identity, "given when first saved");
    ASSERT_TRUE(first.accepted);
    EXPECT_EQ(m_window->Drawing()->StandardGap(), 0.001);
    EXPECT_EQ(DocumentGap(), 0.001);
    EXPECT_TRUE(m_window->isWindowModified());
    EXPECT_EQ(History().count(), 1);

    Undo();
    EXPECT_EQ(m_window->Drawing()->StandardGap(), std::nullopt);
    EXPECT_EQ(DocumentGap(), 0.003);
    // Undoing the only step brings back the drawing as it was opened, so the modified mark goes as
    // well.
    EXPECT_FALSE(m_window->isWindowModified());
    Redo();
    EXPECT_EQ(DocumentGap(), 0.001);
    ASSERT_TRUE(m_window->Save());
    EXPECT_EQ(Saved(file).at("gap"), 0.001);
    EXPECT_FALSE(m_window->isWindowModified());

    const DialogOutcome cleared = EditGap(std::nullopt, true);
    EXPECT_EQ(cleared.gap, "0.001");
    // The save above gave the drawing its identity, so the text for a drawing not yet saved is
    // gone.
    EXPECT_NE(cleared.identity, "given when first saved");
    ASSERT_TRUE(cleared.accepted);
    EXPECT_EQ(DocumentGap(), 0.003);
    EXPECT_TRUE(m_window->isWindowModified());
    ASSERT_TRUE(m_window->Save());
    // Going back to the standard size removes the key. Writing 0.003 instead would turn the
    // standard into a gap of the drawing's own.
    EXPECT_FALSE(Saved(file).contains("gap")) << Saved(file).dump();

    // Saving does not end the history: the clearing can be undone though the file on disk already
    // lacks the gap.
    Undo();
    EXPECT_EQ(m_window->Drawing()->StandardGap(), 0.001);
}

TEST_F(DrawingProperties, ADrawingsOwnGapIsShownInItsUnitsAndKeptWhenLeftAsItIs) {
    const auto file = m_folder / "schematic.json";
    // More digits than are shown: left as shown, the gap is kept as it was.
    std::ofstream(file, std::ios::binary)
        << R"({"format": "morvane-drawing", "version": 1, "units": "mm", "gap": 1.234567890123456,
              "objects": [{"id": "W1", "kind": "connector", "points": [[0, 0], [100, 0]]}]})";
    ASSERT_TRUE(Open(file));
    const std::optional<double> read = m_window->Drawing()->StandardGap();
    const DialogOutcome shown = EditGap(std::nullopt);
    // Twelve significant digits are shown. Reading them back would give a slightly different
    // number, so the exact comparison with `read` below fails if untouched text is taken as a new
    // value.
    EXPECT_EQ(shown.gap, "1.23456789012");
    EXPECT_EQ(shown.units, "mm");
    ASSERT_TRUE(shown.accepted);
    EXPECT_EQ(m_window->Drawing()->StandardGap(), read);
    EXPECT_EQ(History().count(), 0);
    EXPECT_FALSE(m_window->isWindowModified());

    ASSERT_TRUE(EditGap(QStringLiteral("0.5")).accepted);
    // 0.5 typed in a drawing in mm is 0.0005 m in the engine and 0.5 again in the file. The value
    // is scaled on the way, so it is compared within rounding.
    EXPECT_DOUBLE_EQ(DocumentGap(), 0.0005);
    ASSERT_TRUE(m_window->Save());
    EXPECT_DOUBLE_EQ(Saved(file).at("gap").get<double>(), 0.5);
    EXPECT_EQ(Saved(file).at("units"), "mm");
}

class RefusedGap : public DrawingProperties, public ::testing::WithParamInterface<const char*> {};

TEST_P(RefusedGap, IsToldInTheDialogWhichStaysOpenAndNothingChanges) {
    OpenCopy(kCrossings, "crossings.json");
    const QString typed = QString::fromUtf8(GetParam());
    const DialogOutcome outcome = EditGap(typed);
    EXPECT_FALSE(outcome.accepted);
    EXPECT_TRUE(outcome.roomy);
    // The reason has to quote the text exactly as typed and name the drawing's unit, here metres.
    EXPECT_TRUE(outcome.problem.contains(QStringLiteral("\"%1\"").arg(typed)))
        << outcome.problem.toStdString();
    EXPECT_TRUE(outcome.problem.contains(QStringLiteral("positive number of m")))
        << outcome.problem.toStdString();
    EXPECT_EQ(History().count(), 0);
    EXPECT_EQ(m_window->Drawing()->StandardGap(), std::nullopt);
    EXPECT_FALSE(m_window->isWindowModified());
}

// Zero, a negative number, a word, a number with its unit, and texts that number parsers may
// accept: "inf", "nan" and "1e999", which is beyond the largest double of about 1.8e308.
INSTANTIATE_TEST_SUITE_P(Typed, RefusedGap,
                         ::testing::Values("0", "-0.002", "wide", "0.002 m", "inf", "nan",
                                           "1e999"));

TEST_F(DrawingProperties, ARunningCommandGapsAndPreviewsWithTheSizeSetAndTheSizeUndone) {
    OpenCopy(kCrossings, "crossings.json");
    BindW1AndCheck();
    // The size is changed while W1 is bound, and the command has to survive the dialog and take up
    // the new size.
    ASSERT_TRUE(EditGap(QStringLiteral("0.001")).accepted);
    ASSERT_TRUE(m_window->Drawing()->Session().CommandRunning());

    Move(0.1002, 0.1008);
    ASSERT_EQ(Prompt(), kGapPrompt);
    EXPECT_NEAR(PreviewCircle(), 0.002, 1e-12);
    Click(1, 0.1002, 0.1008);
    ASSERT_EQ(StoreGaps("W1").size(), 1u);
    // L1 crosses at 0.1, so a gap of 0.001 on either side runs from 0.099 to 0.101.
    ExpectGapAlongW1(StoreGaps("W1")[0], 0.099, 0.101);

    // Undone in reverse order: first the gap on W1, then the size set in the dialog.
    Undo();
    Undo();
    EXPECT_TRUE(StoreGaps("W1").empty());
    EXPECT_EQ(m_window->Drawing()->StandardGap(), std::nullopt);
    GapW1At(0.1202);
    EXPECT_NEAR(PreviewCircle(), 0.006, 1e-12);
    ASSERT_EQ(StoreGaps("W1").size(), 1u);
    // W4 crosses at 0.12, and the standard 0.003 applies again: 0.117 to 0.123.
    ExpectGapAlongW1(StoreGaps("W1")[0], 0.117, 0.123);
}

TEST_F(DrawingProperties, TheBarsStandardSizeIsTheDrawingsOwn) {
    const auto file = m_folder / "schematic.json";
    std::ofstream(file, std::ios::binary) << kMillimetres;
    ASSERT_TRUE(Open(file));
    BindW1AndCheck();
    auto* sizes = m_window->Drawing()->Session().Bar()->Control().Widget()->findChild<QComboBox*>(
        QStringLiteral("cboSize"));
    ASSERT_NE(sizes, nullptr);
    EXPECT_EQ(sizes->itemText(0), "Standard");
    EXPECT_TRUE(sizes->itemData(0, Qt::ToolTipRole).toString().contains(QStringLiteral("1.25 mm")))
        << sizes->itemData(0, Qt::ToolTipRole).toString().toStdString();

    Move(0.1002, 0.1008);
    // 1.25 mm is 0.00125 m, so the circle measures 0.0025 and the gap around 0.1 runs from 0.09875
    // to 0.10125.
    EXPECT_NEAR(PreviewCircle(), 0.0025, 1e-12);
    Click(1, 0.1002, 0.1008);
    ASSERT_EQ(StoreGaps("W1").size(), 1u);
    ExpectGapAlongW1(StoreGaps("W1")[0], 0.09875, 0.10125);

    ASSERT_TRUE(EditGap(std::nullopt, true).accepted);
    // This is the list found before the edit, so its entry has to follow the new size without the
    // bar being built anew.
    EXPECT_TRUE(sizes->itemData(0, Qt::ToolTipRole).toString().contains(QStringLiteral("0.003 m")))
        << sizes->itemData(0, Qt::ToolTipRole).toString().toStdString();
}

}  // namespace
}  // namespace morvane::editor::testing
