/*
 * Fixes the exact text CoordinateText gives for a length held in metres and shown in metres,
 * millimetres or inches, comparing strings so that a stray zero or sign fails.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "Host/drawing/DrawingUnits.h"

namespace morvane::host {
namespace {

TEST(CoordinateText, ShowsANumberToTheMicrometreOfItsUnitWithoutTrailingZeros) {
    const Unit metres = *DrawingUnit("m");
    const Unit millimetres = *DrawingUnit("mm");
    const Unit inches = *DrawingUnit("in");
    // The decimals kept depend on the unit: 0.00001 m is 0.0003937 in and shows as 0.00039. Sums
    // such as 0.1 + 0.2 must lose their binary remainder, and -0.0000004 m must round to a plain 0
    // without a minus sign.
    const struct {
        double metres;
        const Unit& unit;
        const char* shown;
    } cases[] = {
        {0.05 + 0.03, metres, "0.08"},
        {0.06477, metres, "0.06477"},
        {0.1 + 0.2, metres, "0.3"},
        {-0.18288, metres, "-0.18288"},
        {0.0030000004, metres, "0.003"},
        {0.0000004, metres, "0"},
        {-0.0000004, metres, "0"},
        {0.0000006, metres, "0.000001"},
        {2.0, metres, "2"},
        {1e9, metres, "1000000000"},
        {0.13462, millimetres, "134.62"},
        {0.0005, millimetres, "0.5"},
        {0.00127 + 0.00127, millimetres, "2.54"},
        {0.0000001234, millimetres, "0"},
        {0.0254, inches, "1"},
        {0.0254 * 0.1 + 0.0254 * 0.2, inches, "0.3"},
        {0.00001, inches, "0.00039"},
        {-0.0254 * 12.5, inches, "-12.5"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.shown);
        EXPECT_EQ(CoordinateText(each.metres, each.unit), each.shown);
    }
    // Infinity has no decimals to round or trim, yet must still give a word.
    EXPECT_EQ(CoordinateText(std::numeric_limits<double>::infinity(), metres), "inf");
}

}  // namespace
}  // namespace morvane::host
