#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "Batch/BoxGrid.h"

namespace morvane::batch {
namespace {

using engine::Box;
using engine::Point;

std::vector<std::uint32_t> Found(const BoxGrid& grid, const Box& query) {
    std::vector<std::uint32_t> found;
    grid.ForEachMeeting(query, [&](std::uint32_t i) { found.push_back(i); });
    std::sort(found.begin(), found.end());
    return found;
}

std::vector<std::uint32_t> Meeting(const std::vector<Box>& boxes, const Box& query) {
    std::vector<std::uint32_t> meeting;
    for (std::uint32_t i = 0; i < boxes.size(); ++i) {
        const Box& b = boxes[i];
        if (b.min_corner().x <= query.max_corner().x && query.min_corner().x <= b.max_corner().x &&
            b.min_corner().y <= query.max_corner().y && query.min_corner().y <= b.max_corner().y) {
            meeting.push_back(i);
        }
    }
    return meeting;
}

// Boxes of every sort a drawing holds: short and long wires, points, a few that span
// it all, and boxes touching edge to edge.
std::vector<Box> Mixed(unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> at(-5.0, 5.0);
    std::uniform_real_distribution<double> size(0.0, 0.3);
    std::vector<Box> boxes;
    for (int i = 0; i < 600; ++i) {
        const Point lo{at(random), at(random)};
        switch (i % 6) {
            case 0:
                boxes.push_back({lo, {lo.x + size(random), lo.y}});
                break;
            case 1:
                boxes.push_back({lo, {lo.x, lo.y + 10 * size(random)}});
                break;
            case 2:
                boxes.push_back({lo, lo});
                break;
            default:
                boxes.push_back({lo, {lo.x + size(random), lo.y + size(random)}});
        }
    }
    boxes.push_back({{-5.0, -5.0}, {5.0, 5.0}});
    boxes.push_back({{-6.0, 0.0}, {6.0, 0.0}});
    // Edge to edge with the box before it.
    boxes.push_back({boxes[3].max_corner(), {boxes[3].max_corner().x + 1, 7.0}});
    return boxes;
}

TEST(BoxGrid, FindsEveryBoxMeetingAQueryOnce) {
    for (const unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        const std::vector<Box> boxes = Mixed(seed);
        const BoxGrid grid(boxes);
        std::vector<Box> queries = boxes;
        queries.push_back({{-20.0, -20.0}, {-10.0, -10.0}});
        queries.push_back({{-20.0, -20.0}, {20.0, 20.0}});
        queries.push_back({{4.9, 4.9}, {30.0, 30.0}});
        for (const Box& query : queries) {
            // Sorted, so a box found twice shows as a difference.
            ASSERT_EQ(Found(grid, query), Meeting(boxes, query));
        }
    }
}

TEST(BoxGrid, DegenerateSetsOfBoxes) {
    const std::vector<std::vector<Box>> sets = {
        {},
        {{{1.0, 1.0}, {1.0, 1.0}}},
        {{{1.0, 1.0}, {1.0, 1.0}}, {{1.0, 1.0}, {1.0, 1.0}}},
        {{{0.0, 2.0}, {1.0, 2.0}}, {{1.0, 2.0}, {3.0, 2.0}}, {{4.0, 2.0}, {5.0, 2.0}}},
        {{{1e9, -1e9}, {1e9 + 1, -1e9}}, {{-1e9, 1e9}, {-1e9, 1e9 + 1}}},
    };
    for (const std::vector<Box>& boxes : sets) {
        SCOPED_TRACE(boxes.size());
        const BoxGrid grid(boxes);
        for (const Box& query : boxes) {
            EXPECT_EQ(Found(grid, query), Meeting(boxes, query));
        }
        const Box everything{{-2e9, -2e9}, {2e9, 2e9}};
        EXPECT_EQ(Found(grid, everything), Meeting(boxes, everything));
    }
}

}  // namespace
}  // namespace morvane::batch
