#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Engine/Path.h"

namespace morvane::engine {
namespace {

// A path that runs out along y = 0 and comes back down across it at x = 1 more than
// kIndexedAbove segments later, so that its nearest points are found through the index.
std::vector<Point> LongPathPassingTwice() {
    std::vector<Point> vertices{{0, 0}, {4, 0}};
    for (int i = 1; i <= 40; ++i) {
        vertices.push_back({4.0 - 0.1 * i, 1.0 + (i % 2)});
    }
    vertices.insert(vertices.end(), {{1, 1}, {1, -1}});
    return vertices;
}

struct FoundCase {
    std::string name;
    std::vector<Point> vertices;
    // Where the point was found.
    Point at;
    std::size_t segment;
    // The first segment holding it (nearest to it, when it lies just off the path), and
    // its distance from the start, to rounding.
    std::size_t first;
    double along;
};

class NearestOfAFoundPoint : public testing::TestWithParam<FoundCase> {};

// The segment a point was found on need not be the first that holds it: the answer is
// the one a walk over the whole path gives.
TEST_P(NearestOfAFoundPoint, IsTheFirstSegmentHoldingIt) {
    const FoundCase& c = GetParam();
    PathIndexSlot slot;
    const Path path(c.vertices, &slot);
    const PathStations stations(path);
    const Station walked = stations.Nearest(c.at);
    const Station found = stations.Nearest(c.at, c.segment, stations.At(c.segment, c.at));
    EXPECT_EQ(walked.segment, c.first);
    EXPECT_NEAR(walked.along, c.along, 1e-15);
    EXPECT_EQ(found.segment, walked.segment);
    EXPECT_EQ(found.along, walked.along);
}

INSTANTIATE_TEST_SUITE_P(
    Points, NearestOfAFoundPoint,
    testing::Values(
        FoundCase{"InsideItsSegment", {{0, 0}, {2, 0}, {2, 2}}, {2, 1}, 1, 1, 3.0},
        FoundCase{"AtTheStartOfItsSegment", {{0, 0}, {2, 0}, {2, 2}}, {2, 0}, 1, 0, 2.0},
        FoundCase{"WhereThePathPassesAgain",
                  {{0, 0}, {2, 0}, {2, 2}, {1, 2}, {1, -1}},
                  {1, 0},
                  3,
                  0,
                  1.0},
        FoundCase{"OnASegmentOfLengthZero", {{0, 0}, {1, 0}, {1, 0}, {1, 1}}, {1, 0}, 1, 0, 1.0},
        FoundCase{"OffItsSegmentByRounding",
                  {{0, 0}, {3, 1}, {3, 2}},
                  {1, 1.0 / 3},
                  0,
                  0,
                  std::hypot(1.0, 1.0 / 3)},
        FoundCase{"WhereALongPathPassesAgain", LongPathPassingTwice(), {1, 0}, 42, 0, 1.0}),
    [](const testing::TestParamInfo<FoundCase>& info) { return info.param.name; });

// The segment a search starts from changes where it looks, never what it finds: at the
// vertices, on segments of length zero and past the ends included.
TEST(PathStationsPointAt, IsTheSameFromEverySegment) {
    const std::vector<Point> vertices{{0, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 2},
                                      {3, 2}, {3, 2}, {3, 5}, {0, 5}};
    PathIndexSlot slot;
    const Path path(vertices, &slot);
    const PathStations stations(path);
    std::vector<double> distances{-1.0, 0.0, stations.Length(), stations.Length() + 1.0};
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const double at = stations.At(i < path.SegmentCount() ? i : i - 1, vertices[i]);
        distances.insert(distances.end(), {at, at - 0.25, at + 0.25, at + 1e-12});
    }
    for (const double d : distances) {
        const Point expected = stations.PointAt(d, 0);
        for (std::size_t near = 0; near < path.SegmentCount() + 2; ++near) {
            const Point point = stations.PointAt(d, near);
            EXPECT_EQ(point.x, expected.x) << d << " from segment " << near;
            EXPECT_EQ(point.y, expected.y) << d << " from segment " << near;
        }
    }
}

}  // namespace
}  // namespace morvane::engine
