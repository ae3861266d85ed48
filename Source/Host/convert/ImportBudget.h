#pragma once

#include <cstdint>
#include <string>

namespace morvane::host {

// What one import may make. A file of a few kilobytes can place blocks in arrays of blocks,
// or a symbol of thousands of shapes thousands of times, far past any memory: what it would
// make is counted first and refused past these, before any of it is made.
struct ImportBudget {
    // The points of every object placed, about 16 bytes each as they are read.
    static constexpr std::uint64_t kPoints = 10'000'000;
    // Copies of blocks and symbol instances placed.
    static constexpr std::uint64_t kPlacements = 1'000'000;
};

// Raises ConvertError naming `file` and what it would make when that is past the budget.
void CheckImportBudget(const std::string& file, double points, double placements);

}  // namespace morvane::host
