#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>

#include "Engine/ViewTable.h"

namespace morvane::engine {
namespace {

// Stand-ins for views: the table only keeps and compares their addresses.
DrawingObject* ViewAt(std::uintptr_t k) {
    return reinterpret_cast<DrawingObject*>(16 * (k + 1));
}

// Views made and let go in a random order, grown to many at once and back to none,
// against a map: an entry lost or left behind by a move after an erase shows here.
TEST(ViewTable, FindsWhatIsHeldThroughGrowingShrinkingAndErasing) {
    ViewTable table;
    std::map<std::uint32_t, DrawingObject*> held;
    std::mt19937 random(7);
    // Few positions, so runs collide; then many, so the table grows and shrinks.
    for (const std::uint32_t spread : {50u, 5000u, 1u << 31}) {
        for (int step = 0; step < 40000; ++step) {
            const bool growing = step < 20000;
            const std::uint32_t position = random() % spread;
            if (random() % 3 != 0 ? growing : !growing) {
                DrawingObject* view = ViewAt(random() % 1000);
                table.Set(position, view);
                held[position] = view;
            } else if (const auto found = held.find(position); found != held.end()) {
                table.Erase(position, ViewAt(1001));
                ASSERT_EQ(table.Find(position), found->second) << "erased for another view";
                table.Erase(position, found->second);
                held.erase(found);
            } else {
                table.Erase(position, ViewAt(0));
            }
            ASSERT_EQ(table.Size(), held.size());
            ASSERT_EQ(table.Find(position), held.contains(position) ? held[position] : nullptr);
        }
        for (const auto& [position, view] : held) {
            ASSERT_EQ(table.Find(position), view) << position;
        }
        for (auto it = held.begin(); it != held.end(); it = held.erase(it)) {
            table.Erase(it->first, it->second);
        }
        ASSERT_EQ(table.Size(), 0u);
    }
}

}  // namespace
}  // namespace morvane::engine
