/*
 * Checks the fakes themselves, so that tests built on them can rely on their behaviour. The
 * fixture gives one connector three gaps and tries the store's indexing, removal and adding.
 * Free-standing tests then follow a store from the sheet's CreateComponent through its holder to
 * the graphic, and check that the error reporter keeps what it was given.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/AutomationError.h"
#include "platform/HostServices.h"
#include "platform/Reference.h"
#include "support/World.h"

namespace morvane::fake {
namespace {

using ::testing::ElementsAre;

Gap Get(GapStore& store, std::int32_t index) {
    Gap gap;
    store.GetGap(index, gap.x1, gap.y1, gap.x2, gap.y2);
    return gap;
}

// Gives the automation error's number, or 0 when the call returns normally. Other exception types
// pass through and fail the test.
std::int32_t ErrorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const platform::AutomationError& error) {
        return error.Number();
    }
    return 0;
}

class GapStoreTest : public ::testing::Test {
  protected:
    // Declared first because members are initialised in order and both w1 and store are built from
    // it.
    World world;
    ConnectorParts w1 = world.MakeConnector("W1", {0, 0, 10, 0});
    platform::Ref<GapStore> store = world.GiveGaps(w1, {{1, 0, 2, 0}, {3, 0, 4, 0}, {5, 0, 6, 0}});
};

TEST_F(GapStoreTest, RemovingAGapMovesTheLaterOnesDownOneIndex) {
    // Indexes start at 1, so this takes out {3, 0, 4, 0}, and the third gap becomes the second.
    store->RemoveGap(2);

    EXPECT_EQ(store->Count(), 2);
    EXPECT_EQ(Get(*store, 1), (Gap{1, 0, 2, 0}));
    EXPECT_EQ(Get(*store, 2), (Gap{5, 0, 6, 0}));
}

TEST_F(GapStoreTest, AnIndexOutsideOneToCountRaisesNineAndChangesNothing) {
    // With three gaps, 0 and -1 lie below the range and 4 is the first index past its end.
    for (std::int32_t index : {0, -1, 4}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(ErrorOf([&] { Get(*store, index); }), 9);
        EXPECT_EQ(ErrorOf([&] { store->RemoveGap(index); }), 9);
    }
    // Reads the vector itself, so the check does not depend on Count().
    EXPECT_EQ(store->gaps.size(), 3u);
}

TEST_F(GapStoreTest, AddedGapsComeLastAndRemoveAllEmptiesTheStore) {
    store->AddGap(7, 0, 8, 0);
    EXPECT_EQ(Get(*store, 4), (Gap{7, 0, 8, 0}));

    store->RemoveAll();
    EXPECT_EQ(store->Count(), 0);
    // An empty store has no valid index, so even 1 raises.
    EXPECT_EQ(ErrorOf([&] { Get(*store, 1); }), 9);
}

TEST(GapStoreCreation, TheSheetMakesAHolderWhoseStoreAttachesToTheGraphic) {
    World world;
    ConnectorParts w1 = world.MakeConnector("W1", {0, 0, 1, 0});
    auto holder = platform::As<platform::IStoreHolder>(
        world.sheet->CreateComponent(platform::kGapStoreClassId));
    auto store = platform::As<platform::IGapStore>(holder->Store());
    store->Attach(w1.graphic);

    // An ASSERT, since the next check reads element 0 and must not run on an empty vector.
    ASSERT_EQ(world.sheet->createdStores.size(), 1u);
    EXPECT_TRUE(platform::SameObject(store, world.sheet->createdStores[0]));
    EXPECT_TRUE(platform::SameObject(w1.graphic->gaps, store));
    // Attach is journalled before the call it makes on the graphic; the graphic then holds the
    // very store that the holder handed out.
    EXPECT_TRUE(
        world.journal.InOrder({"GapStore.Attach(W1)", "DrawingObject.SetGaps(GapStore#1)"}));
    EXPECT_EQ(
        ErrorOf([&] { world.sheet->CreateComponent("{00000000-0000-0000-0000-000000000000}"); }),
        5);
}

TEST(ErrorReporterFake, KeepsAllNineArgumentsOfEachReport) {
    World world;
    std::string helpFile = "help.chm";
    std::int32_t helpContext = 12;
    std::int32_t number = 91;
    std::string procedure = "igCommand1_Initialize";
    world.reporter->ReportError("Morvane", "Object variable not set", helpFile, helpContext, number,
                                procedure, 48, 0, 0);

    EXPECT_THAT(world.reporter->reports,
                ElementsAre(Report{"Morvane", "Object variable not set", "help.chm", 12, 91,
                                   "igCommand1_Initialize", 48, 0, 0}));
    EXPECT_THAT(world.reporter->Procedures(), ElementsAre("igCommand1_Initialize"));
}

}  // namespace
}  // namespace morvane::fake
