#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "CanvasPictures.h"
#include "EditorFixture.h"
#include "Host/drawing/DrawingFile.h"
#include "Host/records/GapDatabase.h"
#include "canvas/DrawingCanvas.h"

namespace morvane::editor::testing {
namespace {

using DatabaseRecords = EditorFixture;

void BindW1AndGapAtL1(EditorFixture& f) {
    f.BindW1();
    f.GapW1At(0.1002);
}

// A right click away from every connector lets W1 go, which records it.
void LetGo(EditorFixture& f) {
    f.Click(2, 0.15, 0.13);
}

host::Gaps SavedGaps(const std::filesystem::path& file, const std::string& connector) {
    for (const auto& object : host::LoadDrawing(file).objects) {
        if (object.id == connector) {
            return object.gaps;
        }
    }
    return {};
}

// Another process's recording of the same SQLite file, holding its write lock while it
// lives.
struct SecondWriter {
    explicit SecondWriter(const std::filesystem::path& file) : database(file.string()) {}
    host::GapDatabase database;
    std::unique_ptr<host::GapDatabase::Recording> recording;
};

struct Fault {
    const char* name;
    // Where the database is, within the test's folder.
    const char* database;
    // Puts the fault in place once the drawing is open; what it answers clears it when
    // reset.
    std::function<std::shared_ptr<void>()> make;
};

TEST_F(DatabaseRecords, AConnectorLetGoInAFaultIsShownHeldBackSavedAndRecordedOnRetry) {
    const Fault faults[] = {
        {"folder missing", "away/gaps.sqlite",
         [this] {
             return std::shared_ptr<void>(nullptr, [this](void*) {
                 std::filesystem::create_directories(m_database.parent_path());
             });
         }},
        {"locked by another writer", "gaps.sqlite",
         [this] {
             auto writer = std::make_shared<SecondWriter>(m_database);
             writer->recording = writer->database.BeginRecording("another drawing");
             return std::shared_ptr<void>(writer);
         }},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        UseDatabase(m_folder / fault.name / fault.database);
        std::filesystem::create_directories(m_folder / fault.name);
        const auto file = OpenCopy(kCrossings, std::string(fault.name) + "/crossings.json");
        std::shared_ptr<void> held = fault.make();
        BindW1AndGapAtL1(*this);
        LetGo(*this);

        const auto* warning = m_window->findChild<QWidget*>(QStringLiteral("pendingRecords"));
        auto* retry = m_window->findChild<QPushButton*>(QStringLiteral("retryRecords"));
        ASSERT_NE(retry, nullptr);
        const auto& pending = m_window->Drawing()->Session().Database().Pending();
        ASSERT_EQ(pending.size(), 1u);
        EXPECT_EQ(pending.front().mine.connector, "W1");
        EXPECT_TRUE(warning->isVisible());
        EXPECT_EQ(m_window->findChild<QLabel*>(QStringLiteral("pendingRecordsText"))
                      ->text()
                      .toStdString(),
                  "1 connector is not recorded in the database yet");
        EXPECT_TRUE(retry->isEnabled());

        // Saving does not wait for the database: the file holds the gap.
        ASSERT_TRUE(m_window->Save());
        const host::Gaps mine = StoreGaps("W1");
        ASSERT_EQ(mine.size(), 1u);
        EXPECT_EQ(SavedGaps(file, "W1"), mine);
        // The warning stays up until the gap is recorded.
        EXPECT_TRUE(warning->isVisible());

        held.reset();
        QTest::mouseClick(retry, Qt::LeftButton);
        EXPECT_TRUE(pending.empty());
        EXPECT_FALSE(warning->isVisible());
        EXPECT_EQ(RecordedGaps("W1"), mine);
        ASSERT_TRUE(m_window->CloseDrawing(false));
    }
}

// Presses the button of that text in the next conflict question, once it is up.
class ConflictAnswer {
  public:
    explicit ConflictAnswer(QString button) : m_button(std::move(button)) {
        QObject::connect(&m_poll, &QTimer::timeout, [this] { Press(); });
        m_poll.start(10);
    }
    // The question asked, or empty while none has been.
    const QString& Asked() const { return m_asked; }

  private:
    void Press() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || box->objectName() != QStringLiteral("recordConflict")) {
            return;
        }
        m_poll.stop();
        m_asked = box->text();
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == m_button) {
                button->click();
            }
        }
    }

    QString m_button;
    QTimer m_poll;
    QString m_asked;
};

TEST_F(DatabaseRecords, AConflictIsAskedAboutAndTheAnswerDecidesStoreDatabaseAndCanvas) {
    // Someone else's gap on W1 where W3 crosses it.
    const host::Gaps theirs = {{0.137, 0.1, 0.143, 0.1}};
    struct Case {
        const char* answer;
        bool mineKept;
    };
    for (const Case& c : {Case{"Keep mine", true}, Case{"Take theirs", false}}) {
        SCOPED_TRACE(c.answer);
        UseDatabase(m_folder / (std::string(c.answer) + ".sqlite"));
        UseWindowForUser();
        OpenCopy(kCrossings, std::string(c.answer) + ".json");
        BindW1AndGapAtL1(*this);
        const host::Gaps mine = StoreGaps("W1");
        ASSERT_EQ(mine.size(), 1u);
        {
            SecondWriter other(m_database);
            other.recording =
                other.database.BeginRecording(m_window->Drawing()->Session().Database().Path());
            ASSERT_TRUE(other.recording->Write({"W1", theirs}, 0));
            other.recording->Commit();
        }

        m_window->Canvas().FinishPainting();
        const ConflictAnswer answer(QString::fromUtf8(c.answer));
        LetGo(*this);
        EXPECT_TRUE(answer.Asked().contains(QStringLiteral("W1"))) << answer.Asked().toStdString();

        const host::Gaps& kept = c.mineKept ? mine : theirs;
        EXPECT_EQ(StoreGaps("W1"), kept);
        EXPECT_EQ(RecordedGaps("W1"), kept);
        EXPECT_TRUE(m_window->Drawing()->Session().Database().Pending().empty());
        EXPECT_FALSE(m_window->findChild<QWidget*>(QStringLiteral("pendingRecords"))->isVisible());
        // The canvas shows the gaps kept at once.
        EXPECT_LE(TiledAgainstDirect(m_window->Canvas(), std::string("conflict-") + c.answer), 1);
        if (!c.mineKept) {
            // Taking theirs is a step of its own: undone, mine is recorded over theirs.
            Undo();
            EXPECT_EQ(StoreGaps("W1"), mine);
            EXPECT_EQ(RecordedGaps("W1"), mine);
            EXPECT_LE(TiledAgainstDirect(m_window->Canvas(), "conflict-undone"), 1);
        }
        ASSERT_TRUE(m_window->CloseDrawing(false));
    }
}

}  // namespace
}  // namespace morvane::editor::testing
