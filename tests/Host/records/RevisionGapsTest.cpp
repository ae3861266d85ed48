#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Host/records/RevisionGaps.h"

namespace morvane::host {
namespace {

// The revisions table's text holds each number so that it reads back as the same double,
// and the same numbers as the JSON that history --json writes.
TEST(RevisionGaps, TextReadsBackAsTheSameDoubles) {
    const Gaps gaps{{0.1, 1.0, -0.0, 0.1 + 0.2},
                    {1e-7, 123456789.123, 5e-324, 1e300},
                    {-2.5e-5, 7.0, 0.30000000000000004, 4503599627370497.0}};
    const std::string text = RevisionGapsText(gaps);
    const Gaps read = RevisionGapsFromText(text);
    ASSERT_EQ(read.size(), gaps.size());
    for (std::size_t k = 0; k < gaps.size(); ++k) {
        for (const auto end : {&Gap::x1, &Gap::y1, &Gap::x2, &Gap::y2}) {
            EXPECT_EQ(std::signbit(read[k].*end), std::signbit(gaps[k].*end)) << text;
            EXPECT_EQ(read[k].*end, gaps[k].*end) << text;
        }
    }
    EXPECT_EQ(nlohmann::json::parse(text), RevisionGapsJson(gaps));
    EXPECT_EQ(RevisionGapsText({}), "[]");
}

TEST(RevisionGaps, ANumberThatIsNotFiniteIsNoGapWhenReadBack) {
    const std::string text = RevisionGapsText({{0, 0, std::numeric_limits<double>::infinity(), 0}});
    EXPECT_THROW(RevisionGapsFromText(text), std::runtime_error);
}

}  // namespace
}  // namespace morvane::host
