#include "Engine/Predicates.h"

#include <algorithm>
#include <boost/multiprecision/cpp_int.hpp>
#include <cmath>
#include <limits>

namespace morvane::engine {

namespace {

int Sign(double value) {
    return (value > 0.0) - (value < 0.0);
}

int ExactOrientation(Point a, Point b, Point c) {
    using boost::multiprecision::cpp_rational;
    const cpp_rational acx = cpp_rational(a.x) - cpp_rational(c.x);
    const cpp_rational acy = cpp_rational(a.y) - cpp_rational(c.y);
    const cpp_rational bcx = cpp_rational(b.x) - cpp_rational(c.x);
    const cpp_rational bcy = cpp_rational(b.y) - cpp_rational(c.y);
    const cpp_rational det = acx * bcy - acy * bcx;
    return det.sign();
}

}  // namespace

int Orientation(Point a, Point b, Point c) {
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
        return -Sign(acy) * Sign(bcx);
    }
    if (rightZero) {
        return Sign(acx) * Sign(bcy);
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
        return ExactOrientation(a, b, c);
    }
    if (det > tolerance) {
        return 1;
    }
    if (-det > tolerance) {
        return -1;
    }
    return ExactOrientation(a, b, c);
}

bool OnSegment(Point a, Point b, Point p) {
    if (p.x < std::min(a.x, b.x) || p.x > std::max(a.x, b.x) || p.y < std::min(a.y, b.y) ||
        p.y > std::max(a.y, b.y)) {
        return false;
    }
    return Orientation(a, b, p) == 0;
}

}  // namespace morvane::engine
