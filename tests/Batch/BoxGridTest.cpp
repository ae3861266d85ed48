#include <gtest/gtest.h>
#include <oneapi/tbb/task_arena.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "Batch/BoxGrid.h"

namespace morvane::batch {
namespace {

using engine::Box;
using engine::Point;

std::vector<std::uint32_t> Found(const BoxGrid& grid, const Box& query) {
    // What it held before is not kept.
    std::vector<std::uint32_t> found(3, 7);
    grid.FindMeeting(query, found);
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
// it all, and boxes touching edge to edge; `count` of them, as thick on the sheet
// whatever their number.
std::vector<Box> Mixed(unsigned seed, int count = 600) {
    std::mt19937 random(seed);
    const double spread = 5.0 * std::sqrt(count / 600.0);
    std::uniform_real_distribution<double> at(-spread, spread);
    std::uniform_real_distribution<double> size(0.0, 0.3);
    std::vector<Box> boxes;
    for (int i = 0; i < count; ++i) {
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
    boxes.push_back({boxes[3].max_corner(), {boxes[3].max_corner().x + 1, spread + 2.0}});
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

// A grid whose entries outgrow the caches is filled in another order than the boxes'
// (by bands of rows on one thread, by the cells the boxes start in on several).
TEST(BoxGrid, FindsTheSameInALargeGridOnOneThreadOrMany) {
    const std::vector<Box> boxes = Mixed(4, 60000);
    std::vector<Box> queries;
    for (std::size_t i = 0; i < boxes.size(); i += 97) {
        queries.push_back(boxes[i]);
    }
    queries.insert(queries.end(), boxes.end() - 3, boxes.end());
    for (const int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        tbb::task_arena(threads).execute([&] {
            const BoxGrid grid(boxes);
            for (const Box& query : queries) {
                ASSERT_EQ(Found(grid, query), Meeting(boxes, query));
            }
        });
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
