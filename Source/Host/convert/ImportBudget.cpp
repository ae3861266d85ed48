/*
 * Refuses an import whose counted size is past the budget, placements first and then points; a
 * count equal to the limit passes. The counts come as doubles, so products of large repeats do not
 * wrap round as integers would.
 */
#include "Host/convert/ImportBudget.h"

#include <cstdio>

#include "Host/convert/ConvertError.h"

namespace morvane::host {

namespace {

// A count as a whole number, however far past any integer type it runs.
std::string Count(double count) {
    // Room for 63 digits; snprintf cuts a longer count short instead of overrunning.
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", count);
    return text;
}

}  // namespace

void CheckImportBudget(const std::string& file, double points, double placements) {
    if (placements > static_cast<double>(ImportBudget::kPlacements)) {
        throw ConvertError(file + ": would place " + Count(placements) +
                           " copies of blocks or symbols, more than the " +
                           Count(ImportBudget::kPlacements) + " an import may place");
    }
    if (points > static_cast<double>(ImportBudget::kPoints)) {
        throw ConvertError(file + ": would make " + Count(points) + " points, more than the " +
                           Count(ImportBudget::kPoints) + " an import may make");
    }
}

}  // namespace morvane::host
