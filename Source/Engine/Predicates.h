#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

#include "Engine/Point.h"

namespace morvane::engine {

namespace detail {

// The sign of the determinant in exact rational arithmetic: the rare close cases.
int ExactOrientation(Point a, Point b, Point c);

inline int Sign(double value) {
    return (value > 0.0) - (value < 0.0);
}

}  // namespace detail

// Where c lies from the directed line through a and b: 1 to the left, -1 to the
// right, 0 exactly on it. Exact for all finite inputs: a floating-point filter
// decides the clear cases, exact rational arithmetic the close ones. The filter is
// here, so that the callers in tight loops do not pay a call for it.
[[gnu::always_inline]] inline int Orientation(Point a, Point b, Point c) {
    // A difference of two doubles is zero only when they are equal, so a product
    // with such a factor is exactly zero and the other product decides alone.
    const double acx = a.x - c.x;
    const double acy = a.y - c.y;
    const double bcx = b.x - c.x;
    const double bcy = b.y - c.y;
    const bool leftZero = acx == 0.0 || bcy == 0.0;
    const bool rightZero = acy == 0.0 || bcx == 0.0;
    if (leftZero && rightZero) {
        return 0;
    }
    if (leftZero) {
        return -detail::Sign(acy) * detail::Sign(bcx);
    }
    if (rightZero) {
        return detail::Sign(acx) * detail::Sign(bcy);
    }
    const double left = acx * bcy;
    const double right = acy * bcx;
    const double det = left - right;
    // The error bound of the plain determinant (Shewchuk's first filter).
    constexpr double epsilon = std::numeric_limits<double>::epsilon() / 2.0;
    constexpr double bound = (3.0 + 16.0 * epsilon) * epsilon;
    const double tolerance = bound * (std::fabs(left) + std::fabs(right));
    // Near underflow the bound no longer holds.
    if (!(tolerance >= std::numeric_limits<double>::min())) {
        return detail::ExactOrientation(a, b, c);
    }
    if (det > tolerance) {
        return 1;
    }
    if (-det > tolerance) {
        return -1;
    }
    return detail::ExactOrientation(a, b, c);
}

// Whether p lies on the closed segment from a to b (a == b: whether p == a). Exact.
inline bool OnSegment(Point a, Point b, Point p) {
    if (p.x < std::min(a.x, b.x) || p.x > std::max(a.x, b.x) || p.y < std::min(a.y, b.y) ||
        p.y > std::max(a.y, b.y)) {
        return false;
    }
    return Orientation(a, b, p) == 0;
}

}  // namespace morvane::engine
