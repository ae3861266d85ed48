/*
 * Picks the medians out of the results on their way to the console and prints the ratios once the
 * run is over. ReportRuns fills `m_median`, and Finalize looks both names of each pair up in it.
 */
#include "RatioReporter.h"

#include <cstdio>

namespace morvane::bench {

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        // Single repetitions, other aggregates and failed runs are passed over.
        if (!run.error_occurred && run.run_type == Run::RT_Aggregate &&
            run.aggregate_name == "median") {
            const std::string& args = run.run_name.args;
            // The time comes in the run's own unit: 250 us / 1e6 is stored as 0.00025 s.
            m_median[run.run_name.function_name + (args.empty() ? "" : "/" + args)] =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
    }
}

void RatioReporter::Finalize() {
    ConsoleReporter::Finalize();
    for (const Pair& pair : m_pairs) {
        const auto ours = m_median.find(pair.ours);
        const auto baseline = m_median.find(pair.baseline);
        // A benchmark that was filtered out or failed has no entry.
        if (ours == m_median.end() || baseline == m_median.end()) {
            std::printf("ratio %s / %s: no medians (run with repetitions)\n", pair.baseline.c_str(),
                        pair.ours.c_str());
            continue;
        }
        std::printf("ratio %s / %s = %.1fx (median %.1f us against %.1f us)\n",
                    pair.baseline.c_str(), pair.ours.c_str(), baseline->second / ours->second,
                    baseline->second * 1e6, ours->second * 1e6);
    }
    std::fflush(stdout);
}

}  // namespace morvane::bench
