/*
 * Checks the dock that lists a connector's recorded revisions and restores one of them. Two rounds
 * of binding W1, gapping it and letting it go with a right click record two revisions; the test
 * then selects the older one and restores it.
 */
#include <QPushButton>
#include <QTreeWidget>

#include "EditorFixture.h"

namespace morvane::editor::testing {
namespace {

using ConnectorHistory = EditorFixture;

TEST_F(ConnectorHistory, TheDockListsTheBoundConnectorsRevisionsAndRestoresOneAsAStep) {
    OpenCopy(kCrossings, "plant.json");
    m_window->Actions().connectorHistory->trigger();
    auto* revisions = m_window->findChild<QTreeWidget*>(QStringLiteral("revisions"));
    auto* restore = m_window->findChild<QPushButton*>(QStringLiteral("restoreRevision"));
    ASSERT_NE(revisions, nullptr);
    ASSERT_TRUE(revisions->isVisible());

    BindW1();
    GapW1At(0.1002);
    Click(2, 0.15, 0.13);
    const host::Gaps first = RecordedGaps("W1");
    ASSERT_EQ(first.size(), 1u);
    BindW1();
    GapW1At(0.1402);
    Click(2, 0.15, 0.13);
    const host::Gaps second = RecordedGaps("W1");
    ASSERT_EQ(second.size(), 2u);

    // W1 was let go after each round, so it is bound again for the dock to list it. The newest
    // revision comes first.
    BindW1();
    ASSERT_EQ(revisions->topLevelItemCount(), 2);
    EXPECT_EQ(revisions->topLevelItem(0)->text(0), "2");
    EXPECT_EQ(revisions->topLevelItem(0)->text(3), "2 gaps");
    EXPECT_EQ(revisions->topLevelItem(1)->text(3), "1 gap");
    EXPECT_FALSE(revisions->topLevelItem(1)->text(2).isEmpty());
    // No revision is selected yet, so there is nothing to restore.
    EXPECT_FALSE(restore->isEnabled());

    revisions->setCurrentItem(revisions->topLevelItem(1));
    ASSERT_TRUE(restore->isEnabled());
    restore->click();
    EXPECT_EQ(StoreGaps("W1"), first);
    EXPECT_EQ(RecordedGaps("W1"), first);
    // Restoring adds a third revision holding the first one's gaps; the two before it stay.
    EXPECT_EQ(revisions->topLevelItemCount(), 3);

    Undo();
    EXPECT_EQ(StoreGaps("W1"), second);
}

}  // namespace
}  // namespace morvane::editor::testing
