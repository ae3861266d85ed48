/*
 * Gathers each benchmark's "median_us" counter as its runs are reported, then prints
 * baseline-over-ours ratios from the gathered values in Finalize.
 */
#include "MedianRatios.h"

#include <algorithm>
#include <cstdio>

namespace morvane::bench {

double MedianMicroseconds(std::vector<double> microseconds) {
    if (microseconds.empty()) {
        return 0.0;
    }
    std::sort(microseconds.begin(), microseconds.end());
    const std::size_t n = microseconds.size();
    // The sort above makes the middle meaningful: {1, 2, 9} gives 2, and {1, 2, 4, 9} gives (2 +
    // 4) / 2 = 3.
    return n % 2 == 1 ? microseconds[n / 2] : (microseconds[n / 2 - 1] + microseconds[n / 2]) / 2;
}

void MedianRatios::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        const auto median = run.counters.find("median_us");
        if (!run.error_occurred && median != run.counters.end()) {
            m_medians[run.run_name.function_name] = median->second.value;
        }
    }
}

void MedianRatios::Finalize() {
    for (const Pair& pair : m_pairs) {
        const auto ours = m_medians.find(pair.ours);
        const auto baseline = m_medians.find(pair.baseline);
        // A pair is left out when either benchmark stored no median, and a median of zero for
        // ours, as an empty sample gives, must not become the divisor.
        if (ours == m_medians.end() || baseline == m_medians.end() || ours->second <= 0.0) {
            continue;
        }
        std::printf("%s / %s, medians: %.1fx (%.3f us against %.3f us)\n", pair.baseline.c_str(),
                    pair.ours.c_str(), baseline->second / ours->second, baseline->second,
                    ours->second);
    }
    ConsoleReporter::Finalize();
}

}  // namespace morvane::bench
