/*
 * Checks how points are reused by the factory's CreatePoint: a released point comes back at the
 * origin, a held one is not given to a second holder, and one released on another thread is handed
 * out again on the thread that took it. Points are told apart by address, so the raw pointers kept
 * after a release are only compared, not followed.
 */
#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include "Engine/GeometryFactory.h"
#include "Engine/PointPool.h"

namespace morvane::engine {
namespace {

using platform::Ref;

TEST(PointPool, APointLetGoIsHandedOutAgainAtTheOrigin) {
    GeometryFactory factory;
    const platform::IPoint* first = nullptr;
    {
        Ref<platform::IPoint> marker = factory.CreatePoint();
        marker->Set(3.0, -4.0);
        first = marker.get();
    }

    const Ref<platform::IPoint> again = factory.CreatePoint();

    EXPECT_EQ(again.get(), first);
    EXPECT_EQ(again->X(), 0.0);
    EXPECT_EQ(again->Y(), 0.0);
}

TEST(PointPool, APointStillHeldIsNeverHandedOutAgain) {
    GeometryFactory factory;
    std::vector<Ref<platform::IPoint>> held;
    std::set<const platform::IPoint*> distinct;
    // More than the pool keeps, so that points beyond it are made apart.
    for (std::size_t i = 0; i < 3 * PointPool::kKept; ++i) {
        held.push_back(factory.CreatePoint());
        held.back()->Set(static_cast<double>(i), 1.0);
        distinct.insert(held.back().get());
    }
    // Every other one let go, then as many taken again.
    for (std::size_t i = 0; i < held.size(); i += 2) {
        held[i].reset();
    }
    // The odd slots stay held while the even ones are refilled, so a point reused too early shows
    // as a shared address or a changed x.
    for (std::size_t i = 0; i < held.size(); i += 2) {
        held[i] = factory.CreatePoint();
    }

    // Counts the first round only, when all the points were held at once and so needed different
    // addresses.
    EXPECT_EQ(distinct.size(), held.size());
    for (std::size_t i = 1; i < held.size(); i += 2) {
        EXPECT_EQ(held[i]->X(), static_cast<double>(i));
        for (std::size_t j = 0; j < held.size(); j += 2) {
            ASSERT_NE(held[i].get(), held[j].get()) << i << " and " << j;
        }
    }
}

TEST(PointPool, APointLetGoOnAnotherThreadIsTakenAgainOnItsOwn) {
    GeometryFactory factory;
    Ref<platform::IPoint> marker = factory.CreatePoint();
    const platform::IPoint* taken = marker.get();
    // Moving the reference in makes the reset on the new thread drop the last one, and join
    // finishes that before the next point is asked for.
    std::thread([held = std::move(marker)]() mutable {
        held->Set(1.0, 2.0);
        held.reset();
    }).join();

    EXPECT_EQ(factory.CreatePoint().get(), taken);
}

}  // namespace
}  // namespace morvane::engine
