// A program of its own: it replaces the global operator new to count what reaches the
// general allocator.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <variant>

#include "Engine/DynamicDisplay.h"
#include "Engine/GeometryFactory.h"
#include "Engine/PointGeometry.h"

namespace {

std::atomic<std::size_t> allocations{0};

// Out of line: inlined into operator delete, GCC takes the block for one from operator
// new and warns of a mismatched free.
[[gnu::noinline]] void Release(void* block) {
    std::free(block);
}

}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(size == 0 ? 1 : size)) {
        return block;
    }
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept {
    Release(block);
}

void operator delete(void* block, std::size_t) noexcept {
    Release(block);
}

namespace morvane::engine {
namespace {

using platform::Ref;

constexpr std::int32_t kMarkers = 10000;

// One pointer move's markers, made through the automation interfaces as the command
// makes them: a point per vertex, set, handed to the display and let go.
void ShowMarkers(platform::IGeometryFactory& factory, platform::IDynamicDisplay& display,
                 double shift) {
    display.Clear();
    std::int32_t style = 5;
    for (std::int32_t i = 0; i < kMarkers; ++i) {
        Ref<platform::IPoint> point = factory.CreatePoint();
        point->Set(i, shift);
        const Ref<platform::Object> marker = std::move(point);
        display.Add(marker, style, 2, 0);
    }
    display.Refresh();
}

TEST(MarkerAllocation, MovesAfterTheFirstLeaveTheGeneralAllocatorAlone) {
    GeometryFactory factory;
    DynamicDisplay display;
    ShowMarkers(factory, display, 0.0);

    const std::size_t before = allocations.load();
    ShowMarkers(factory, display, 1.0);
    ShowMarkers(factory, display, 2.0);
    const std::size_t during = allocations.load() - before;

    EXPECT_EQ(during, 0u);
    ASSERT_EQ(display.Items().size(), static_cast<std::size_t>(kMarkers));
    for (const std::int32_t i : {0, kMarkers / 2, kMarkers - 1}) {
        const auto& item = std::get<ShapeItem>(display.Items()[static_cast<std::size_t>(i)]);
        EXPECT_EQ(std::get<PointShape>(item.shape).at, (Point{static_cast<double>(i), 2.0}));
        EXPECT_EQ(item.style, 5);
        EXPECT_EQ(item.mode, 2);
    }
}

// The count itself is seen: a point made apart from the pool reaches operator new.
TEST(MarkerAllocation, APointMadeApartIsCounted) {
    const std::size_t before = allocations.load();
    const auto point = std::make_shared<PointGeometry>();
    EXPECT_GT(allocations.load(), before);
}

}  // namespace
}  // namespace morvane::engine
