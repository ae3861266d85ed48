#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "Engine/Predicates.h"
#include "Oracle.h"

namespace morvane::engine {
namespace {

// Points a few units in the last place from the line through (12, 12) and
// (24, 24), where the plain floating-point determinant gets signs wrong.
TEST(Orientation, AgreesWithExactArithmeticNearALine) {
    const Point b{12.0, 12.0};
    const Point c{24.0, 24.0};
    for (int i = 0; i < 64; ++i) {
        for (int j = 0; j < 64; ++j) {
            const Point a{0.5 + i * std::ldexp(1.0, -53), 0.5 + j * std::ldexp(1.0, -53)};
            ASSERT_EQ(Orientation(a, b, c), oracle::ExactOrientation(a, b, c))
                << "at " << i << ", " << j;
        }
    }
}

TEST(Orientation, IsAntisymmetricAndAgreesWithTheOracleOnRandomPoints) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> real(-1e3, 1e3);
    for (int k = 0; k < 2000; ++k) {
        const Point a{real(random), real(random)};
        const Point b{real(random), real(random)};
        // c near the line through a and b, so that close calls are frequent.
        const double t = real(random) / 1e3;
        const Point c{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
        const int o = Orientation(a, b, c);
        ASSERT_EQ(o, oracle::ExactOrientation(a, b, c));
        ASSERT_EQ(Orientation(b, a, c), -o);
        ASSERT_EQ(Orientation(b, c, a), o);
    }
}

TEST(Orientation, AxisAlignedAndTinyValues) {
    EXPECT_EQ(Orientation({0, 0}, {1, 0}, {5, 0}), 0);
    EXPECT_EQ(Orientation({0, 0}, {1, 0}, {5, 1e-300}), 1);
    EXPECT_EQ(Orientation({0, 0}, {0, 1}, {1e-300, 5}), -1);
    // Products that underflow: only exact arithmetic sees the sign.
    const Point a{1e-170, 3e-170};
    const Point b{2e-170, 1e-170};
    const Point c{3e-170, 2e-170};
    EXPECT_EQ(Orientation(a, b, c), oracle::ExactOrientation(a, b, c));
}

TEST(OnSegment, EndsAndInnerPointsButNotBeyond) {
    EXPECT_TRUE(OnSegment({0, 0}, {2, 2}, {0, 0}));
    EXPECT_TRUE(OnSegment({0, 0}, {2, 2}, {1, 1}));
    EXPECT_FALSE(OnSegment({0, 0}, {2, 2}, {3, 3}));
    EXPECT_TRUE(OnSegment({1, 1}, {1, 1}, {1, 1}));
    EXPECT_FALSE(OnSegment({1, 1}, {1, 1}, {1, 2}));
}

}  // namespace
}  // namespace morvane::engine
