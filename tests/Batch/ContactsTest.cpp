/*
 * Checks AppendContacts on pairs of paths whose meetings lie at the limits of its filtering: on a
 * corner or edge of a range, after a segment of length zero, or beyond segment 64. Each case lists
 * the expected contacts with their point, segment indices and kind, and one test runs through them
 * all.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Batch/Contacts.h"

namespace morvane::batch {
namespace {

// A zigzag along y = 0 with `segments` segments, each one unit long in x.
std::vector<Point> Zigzag(int segments) {
    std::vector<Point> path;
    // The loop includes the upper bound because n segments need n + 1 points.
    for (int i = 0; i <= segments; ++i) {
        path.push_back({double(i), i % 2 == 0 ? 0.0 : 0.5});
    }
    return path;
}

struct ContactCase {
    std::string name;
    std::vector<Point> a;
    std::vector<Point> b;
    std::vector<Contact> expected;
};

// Only the segment pairs whose boxes meet the other path's range are tested: each
// case puts the meeting where that filter could lose it.
std::vector<ContactCase> Cases() {
    // Segment 66 runs from (66, 0) to (67, 0.5), so an upright at x = 66.5 meets it halfway, at y
    // = 0.25. The path is used once as the second and once as the first, since the indices swap
    // with it.
    std::vector<Point> pastMarked = Zigzag(70);
    return {
        {"ranges touch at a corner only",
         {{0, 0}, {1, 0}, {1, 1}},
         {{1, 1}, {2, 2}, {3, 1}},
         {{{1, 1}, 1, 0, MeetingKind::SharedEnd}}},
        {"an end on the edge of the other's range",
         {{0, 0}, {4, 0}, {4, 3}},
         {{2, 0}, {2, -3}},
         {{{2, 0}, 0, 0, MeetingKind::TJoint}}},
        {"a crossing on the edge of a segment's box",
         {{0, 0}, {2, 0}, {2, 2}, {0, 2}},
         {{3, 1}, {1, 1}, {1, 3}},
         {{{2, 1}, 1, 0, MeetingKind::Crossing}, {{1, 2}, 2, 1, MeetingKind::Crossing}}},
        {"a segment of length zero before the crossing",
         {{0, 0}, {2, 0}},
         {{1, -1}, {1, -1}, {1, 1}},
         {{{1, 0}, 0, 1, MeetingKind::Crossing}}},
        {"a crossing past the first 64 segments of the other",
         {{66.5, -1}, {66.5, 1}},
         pastMarked,
         {{{66.5, 0.25}, 0, 66, MeetingKind::Crossing}}},
        {"a crossing past the first 64 segments of the first",
         pastMarked,
         {{66.5, -1}, {66.5, 1}},
         {{{66.5, 0.25}, 66, 0, MeetingKind::Crossing}}},
    };
}

TEST(AppendContacts, FindsMeetingsAtTheEdgesOfTheRanges) {
    for (const ContactCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        std::vector<Contact> found;
        AppendContacts(c.a, c.b, found);
        // Stops the test on a wrong count, since the loop indexes both lists by k.
        ASSERT_EQ(found.size(), c.expected.size());
        for (std::size_t k = 0; k < found.size(); ++k) {
            // Points are compared exactly and in order, so a new case needs coordinates that come
            // out exact in binary, such as 66.5 and 0.25.
            EXPECT_EQ(found[k].at, c.expected[k].at);
            EXPECT_EQ(found[k].segmentA, c.expected[k].segmentA);
            EXPECT_EQ(found[k].segmentB, c.expected[k].segmentB);
            EXPECT_EQ(found[k].kind, c.expected[k].kind);
        }
    }
}

}  // namespace
}  // namespace morvane::batch
