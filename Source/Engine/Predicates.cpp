/*
 * Settles the sign of the orientation determinant without rounding, for inputs too close for the
 * floating-point filter.
 */
#include "Engine/Predicates.h"

#include <boost/multiprecision/cpp_int.hpp>

namespace morvane::engine::detail {

int ExactOrientation(Point a, Point b, Point c) {
    using boost::multiprecision::cpp_rational;
    // Converted before subtracting: a finite double becomes a rational exactly, a double
    // difference may round.
    const cpp_rational acx = cpp_rational(a.x) - cpp_rational(c.x);
    const cpp_rational acy = cpp_rational(a.y) - cpp_rational(c.y);
    const cpp_rational bcx = cpp_rational(b.x) - cpp_rational(c.x);
    const cpp_rational bcy = cpp_rational(b.y) - cpp_rational(c.y);
    const cpp_rational det = acx * bcy - acy * bcx;
    return det.sign();
}

}  // namespace morvane::engine::detail
