/*
 * Tests the ordered list of gaps behind one drawing object, and the holder that hands such a list
 * out. Gaps are addressed by position from one, and a removal moves the later ones down. Bad
 * positions and unsuitable objects are refused with an AutomationError, whose number tells the
 * cases apart. Attaching ties a store to a graphic, which then answers that very store.
 */
#include <gtest/gtest.h>

#include "Host/records/GapStore.h"
#include "Host/session/StoreHolder.h"
#include "HostFakes.h"
#include "platform/AutomationError.h"

namespace morvane::host {
namespace {

using platform::AutomationError;

// Gathers the four output arguments into a Gap, so that a test can compare it in one step.
Gap GetGap(GapStore& store, std::int32_t index) {
    Gap gap;
    store.GetGap(index, gap.x1, gap.y1, gap.x2, gap.y2);
    return gap;
}

TEST(GapStore, KeepsGapsInOrderFromOneAndRenumbersAfterARemoval) {
    GapStore store;
    store.AddGap(1, 2, 3, 4);
    store.AddGap(5, 6, 7, 8);
    store.AddGap(9, 10, 11, 12);
    ASSERT_EQ(store.Count(), 3);
    EXPECT_EQ(GetGap(store, 1), (Gap{1, 2, 3, 4}));
    EXPECT_EQ(GetGap(store, 3), (Gap{9, 10, 11, 12}));

    store.RemoveGap(2);
    ASSERT_EQ(store.Count(), 2);
    EXPECT_EQ(GetGap(store, 2), (Gap{9, 10, 11, 12}));

    store.RemoveAll();
    EXPECT_EQ(store.Count(), 0);
}

TEST(GapStore, RefusesAnIndexOutsideTheStoreAndChangesNothing) {
    GapStore store(Gaps{{1, 2, 3, 4}, {5, 6, 7, 8}});
    // With two gaps stored, 3 is the first position past the end, and 0 is refused because
    // counting starts at one.
    for (std::int32_t index : {0, -1, 3}) {
        SCOPED_TRACE(index);
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        try {
            store.GetGap(index, x1, y1, x2, y2);
            FAIL() << "GetGap accepted " << index;
        } catch (const AutomationError& error) {
            EXPECT_EQ(error.Number(), 9);
            EXPECT_NE(error.Description().find("Gap " + std::to_string(index)), std::string::npos)
                << error.Description();
        }
        EXPECT_THROW(store.RemoveGap(index), AutomationError);
        EXPECT_EQ(store.Count(), 2);
    }
}

TEST(GapStore, AttachMakesItTheStoreOfThatDrawingObject) {
    auto holder = std::make_shared<StoreHolder>();
    // The holder answers a more general type, so the cast is needed to reach Count and Attach.
    auto store = std::dynamic_pointer_cast<GapStore>(holder->Store());
    ASSERT_TRUE(store);
    EXPECT_EQ(store->Count(), 0);
    auto graphic = std::make_shared<testing::FakeGraphic>();

    store->Attach(graphic);

    EXPECT_TRUE(platform::SameObject(graphic->Gaps(), store));
}

TEST(GapStore, AttachRefusesWhatIsNoDrawingObject) {
    auto store = std::make_shared<GapStore>();
    try {
        store->Attach(std::make_shared<testing::FakeDocument>());
        FAIL();
    } catch (const AutomationError& error) {
        EXPECT_EQ(error.Number(), 13);
    }
    // Null is told apart from an object of the wrong kind: 91 here, 13 above.
    try {
        store->Attach(nullptr);
        FAIL();
    } catch (const AutomationError& error) {
        EXPECT_EQ(error.Number(), 91);
    }
}

TEST(StoreHolder, EachHolderHoldsANewStore) {
    StoreHolder first;
    StoreHolder second;
    EXPECT_FALSE(platform::SameObject(first.Store(), second.Store()));
    // Asking one holder twice must give the same store, or gaps added through one answer would be
    // missing from the next.
    EXPECT_TRUE(platform::SameObject(first.Store(), first.Store()));
}

}  // namespace
}  // namespace morvane::host
