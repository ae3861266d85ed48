#include <sys/wait.h>

#include <QImage>
#include <QStatusBar>
#include <QTest>
#include <cstdlib>
#include <filesystem>

#include "CanvasPictures.h"
#include "EditorFixture.h"
#include "Host/records/GapDatabase.h"
#include "canvas/DrawingCanvas.h"
#include "document/LiveRecords.h"

namespace morvane::editor::testing {
namespace {

// A gap of W2, which runs along x = 0.05, and two of W1, along y = 0.1.
const host::Gap kOnW2{0.05, 0.157, 0.05, 0.163};
const host::Gap kOnW1{0.097, 0.1, 0.103, 0.1};
const host::Gap kOtherOnW1{0.137, 0.1, 0.143, 0.1};

// Where both editors record: the fixture's SQLite file, or the test server's PostgreSQL.
enum class Shared { SqliteFile, Postgres };

class FollowingOthers : public EditorFixture, public ::testing::WithParamInterface<Shared> {
  protected:
    void SetUp() override {
        if (GetParam() == Shared::Postgres) {
            const char* server = std::getenv("MORVANE_TEST_POSTGRES_URL");
            if (server == nullptr || *server == '\0') {
                GTEST_SKIP() << "MORVANE_TEST_POSTGRES_URL is not set: no PostgreSQL server";
            }
            m_database = server;
        }
        UseWindowForUser();
        OpenCopy(kCrossings, "plant.json");
    }

    // Another user records the connector over whatever it holds now.
    void RecordElsewhere(const std::string& connector, const host::Gaps& gaps) {
        host::GapDatabase other(m_database.string());
        other.SetUser("ben");
        auto recording = other.BeginRecording(m_window->Drawing()->Session().Database().Path());
        const std::int64_t base = recording->Current(connector).revision;
        ASSERT_TRUE(recording->Write({connector, gaps}, base));
        recording->Commit();
    }

    QPoint PixelOf(double x, double y) {
        double px = 0;
        double py = 0;
        m_window->Drawing()->Session().Engine().Window()->ModelToPixel(x, y, px, py);
        return QPoint(static_cast<int>(px), static_cast<int>(py));
    }

    bool ShowsWithinASecond(const std::string& connector, const host::Gaps& gaps) {
        return QTest::qWaitFor([&] { return StoreGaps(connector) == gaps; }, 1000);
    }
};

TEST_P(FollowingOthers, AnotherUsersGapsAppearWithoutAClickAndAreNoStepOfTheUndoHistory) {
    m_window->Canvas().FinishPainting();
    RecordElsewhere("W2", {kOnW2});
    EXPECT_TRUE(ShowsWithinASecond("W2", {kOnW2}));
    // Painted into the tiles at once.
    EXPECT_LE(TiledAgainstDirect(m_window->Canvas(), "followed"), 1);
    EXPECT_EQ(m_window->Drawing()->History().count(), 0);
    EXPECT_FALSE(m_window->Drawing()->Modified());
    // The gap's tooltip says who placed it; nowhere near a gap, there is none.
    EXPECT_TRUE(m_window->Canvas()
                    .GapToolTipAt(PixelOf(0.05, 0.16))
                    .startsWith("Gap of W2, placed by ben at 20"))
        << m_window->Canvas().GapToolTipAt(PixelOf(0.05, 0.16)).toStdString();
    EXPECT_TRUE(m_window->Canvas().GapToolTipAt(PixelOf(0.12, 0.13)).isEmpty());

    // Bound and unchanged here: bound afresh with their gaps, which the command then
    // heals like any other.
    BindW1();
    RecordElsewhere("W1", {kOnW1});
    EXPECT_TRUE(ShowsWithinASecond("W1", {kOnW1}));
    EXPECT_EQ(m_window->Drawing()->History().count(), 0);
    EXPECT_TRUE(HealEnabled());
}

TEST_P(FollowingOthers, AConnectorChangedHereKeepsItsGapsAndIsNotRecordedOverTheirs) {
    BindW1();
    GapW1At(0.1002);
    const host::Gaps mine = StoreGaps("W1");
    ASSERT_EQ(mine.size(), 1u);
    RecordElsewhere("W1", {kOtherOnW1});
    QTest::qWait(2 * LiveRecords::kLookMilliseconds + 500);
    EXPECT_EQ(StoreGaps("W1"), mine);
    EXPECT_EQ(RecordedGaps("W1"), host::Gaps{kOtherOnW1});
    // Undone, W1 holds what was read of it, and letting it go records nothing over theirs.
    Undo();
    Click(2, 0.15, 0.13);
    EXPECT_EQ(RecordedGaps("W1"), host::Gaps{kOtherOnW1});
    EXPECT_TRUE(m_window->Drawing()->Session().Database().Pending().empty());
}

// Whether the canvas shows the other side's colour within a few pixels of the model point.
bool TheirColourNear(EditorWindow& window, double x, double y) {
    const QImage picture = window.Canvas().grab().toImage();
    double px = 0;
    double py = 0;
    window.Drawing()->Session().Engine().Window()->ModelToPixel(x, y, px, py);
    for (int dx = -3; dx <= 3; ++dx) {
        for (int dy = -3; dy <= 3; ++dy) {
            const QColor seen =
                picture.pixelColor(static_cast<int>(px) + dx, static_cast<int>(py) + dy);
            if (seen.red() > 150 && seen.blue() > 150 && seen.green() < 80) {
                return true;
            }
        }
    }
    return false;
}

TEST_F(EditorFixture, AConflictShowsTheirGapsBesideMineUntilItIsDecided) {
    OpenCopy(kCrossings, "plant.json");
    BindW1();
    GapW1At(0.1002);
    {
        host::GapDatabase other(m_database.string());
        auto recording = other.BeginRecording(m_window->Drawing()->Session().Database().Path());
        ASSERT_TRUE(recording->Write({"W1", {kOtherOnW1}}, 0));
        recording->Commit();
    }
    EXPECT_FALSE(TheirColourNear(*m_window, 0.14, 0.1));
    // Let go, W1 is a conflict, which a playing window does not ask about.
    Click(2, 0.15, 0.13);
    ASSERT_EQ(m_window->Drawing()->Conflicting(), "W1");
    m_window->Canvas().grab().save(QStringLiteral(MORVANE_TEST_OUTPUT_DIR "/conflict.png"));
    EXPECT_TRUE(TheirColourNear(*m_window, 0.14, 0.1));
    EXPECT_FALSE(TheirColourNear(*m_window, 0.1, 0.1));

    m_window->Drawing()->Decide("W1", ConflictDecision::TakeTheirs);
    m_window->Settle();
    EXPECT_FALSE(TheirColourNear(*m_window, 0.14, 0.1));
}

// A PostgreSQL server of the test's own, which it stops and starts again.
class OwnServer {
  public:
    explicit OwnServer(const std::filesystem::path& folder) : m_folder(folder) {
        m_status = Run("init");
    }
    ~OwnServer() {
        if (m_status == 0) {
            Run("stop");
        }
    }
    // 77: no PostgreSQL server is installed.
    int Status() const { return m_status; }
    std::string Url() const {
        return "postgresql://morvane@/morvane_test?host=" + m_folder.string();
    }
    int Run(const std::string& verb) const {
        const int status =
            std::system((std::string(MORVANE_SOURCE_DIR "/scripts/postgres-server ") + verb + " '" +
                         m_folder.string() + "'")
                            .c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

  private:
    std::filesystem::path m_folder;
    int m_status;
};

TEST_F(EditorFixture, AServerThatGoesAwayAndComesBackLosesNothingAndIsCaughtUpWith) {
    const auto serverFolder = m_folder / "server";
    std::filesystem::create_directories(serverFolder);
    const OwnServer server(serverFolder);
    if (server.Status() == 77) {
        GTEST_SKIP() << "no PostgreSQL server installed";
    }
    ASSERT_EQ(server.Status(), 0);
    m_database = server.Url();
    UseWindowForUser();
    OpenCopy(kCrossings, "plant.json");
    const auto pending = [this] {
        return m_window->Drawing()->Session().Database().Pending().size();
    };

    ASSERT_EQ(server.Run("stop"), 0);
    EXPECT_TRUE(QTest::qWaitFor(
        [this] { return m_window->statusBar()->currentMessage().contains("cannot be reached"); },
        3000))
        << m_window->statusBar()->currentMessage().toStdString();
    // Gapped while the server is away: held back, not lost.
    BindW1();
    GapW1At(0.1002);
    Click(2, 0.15, 0.13);
    const host::Gaps mine = StoreGaps("W1");
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(pending(), 1u);

    ASSERT_EQ(server.Run("start"), 0);
    // Back, what was held back is recorded, and what others record is followed again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pending() == 0; }, 5000));
    EXPECT_EQ(RecordedGaps("W1"), mine);
    {
        host::GapDatabase other(m_database.string());
        other.SetUser("ben");
        auto recording = other.BeginRecording(m_window->Drawing()->Session().Database().Path());
        ASSERT_TRUE(recording->Write({"W2", {kOnW2}}, 0));
        recording->Commit();
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return StoreGaps("W2") == host::Gaps{kOnW2}; }, 3000));
}

INSTANTIATE_TEST_SUITE_P(Databases, FollowingOthers,
                         ::testing::Values(Shared::SqliteFile, Shared::Postgres),
                         [](const auto& info) {
                             return info.param == Shared::SqliteFile ? "SQLite" : "PostgreSQL";
                         });

}  // namespace
}  // namespace morvane::editor::testing
