#include <QAction>
#include <QStatusBar>
#include <QUndoStack>
#include <fstream>

#include "EditorFixture.h"

namespace morvane::editor::testing {
namespace {

class BatchTools : public EditorFixture {
  protected:
    QUndoStack& History() { return m_window->Drawing()->History(); }
    std::string Told() const { return m_window->statusBar()->currentMessage().toStdString(); }
};

TEST_F(BatchTools, GapAllCrossingsIsOneStepThatIsRecordedUndoneAndRedone) {
    OpenCopy(kCrossings, "crossings.json");
    m_window->Actions().gapAll->trigger();

    const host::Gaps gapped = StoreGaps("W1");
    ASSERT_EQ(gapped.size(), 4u) << "W2, L1, W4 and W3 cross W1, the most horizontal";
    ExpectGapAlongW1(gapped[1], 0.097, 0.103);
    EXPECT_EQ(RecordedGaps("W1"), gapped);
    EXPECT_FALSE(StoreGaps("W4").empty());
    EXPECT_EQ(History().count(), 1);
    EXPECT_NE(Told().find("gaps placed"), std::string::npos) << Told();

    Undo();
    EXPECT_TRUE(StoreGaps("W1").empty());
    EXPECT_TRUE(RecordedGaps("W1").empty());
    EXPECT_TRUE(StoreGaps("W4").empty());
    Redo();
    EXPECT_EQ(StoreGaps("W1"), gapped);
    EXPECT_EQ(RecordedGaps("W1"), gapped);
}

TEST_F(BatchTools, RemoveOrphanGapsIsOneStepThatUndoes) {
    const auto file = m_folder / "orphans.json";
    std::ofstream(file, std::ios::binary)
        << R"({"format": "morvane-drawing", "version": 1, "units": "m", "objects": [
              {"id": "W1", "kind": "connector", "points": [[0, 0], [1, 0]],
               "gaps": [[0.497, 0, 0.503, 0], [0.197, 0, 0.203, 0]]},
              {"id": "W2", "kind": "connector", "points": [[0.5, -0.5], [0.5, 0.5]]}]})";
    ASSERT_TRUE(Open(file));
    const host::Gaps both = StoreGaps("W1");
    m_window->Actions().removeOrphans->trigger();

    EXPECT_EQ(StoreGaps("W1"), (host::Gaps{both[0]}));
    EXPECT_EQ(RecordedGaps("W1"), (host::Gaps{both[0]}));
    EXPECT_EQ(History().count(), 1);
    Undo();
    EXPECT_EQ(StoreGaps("W1"), both);
    EXPECT_EQ(RecordedGaps("W1"), both);
}

TEST_F(BatchTools, FlipGapMovesTheGapUnderThePointerAndRefusesALine) {
    OpenCopy(kCrossings, "crossings.json");
    m_window->Actions().gapAll->trigger();
    const host::Gaps gapped = StoreGaps("W1");

    m_window->FlipGapAt({0.0502, 0.1001});
    EXPECT_EQ(StoreGaps("W1").size(), gapped.size() - 1);
    ASSERT_EQ(StoreGaps("W2").size(), 1u) << Told();
    EXPECT_EQ(RecordedGaps("W2"), StoreGaps("W2"));
    EXPECT_EQ(History().count(), 2);

    m_window->FlipGapAt({0.1, 0.1001});
    EXPECT_NE(Told().find("L1, which cannot take a gap"), std::string::npos) << Told();
    EXPECT_EQ(History().count(), 2);

    Undo();
    EXPECT_EQ(StoreGaps("W1"), gapped);
    EXPECT_TRUE(StoreGaps("W2").empty());
    EXPECT_TRUE(RecordedGaps("W2").empty());
}

}  // namespace
}  // namespace morvane::editor::testing
