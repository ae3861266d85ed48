/*
 * Stores every successful run's time in seconds under its full benchmark name, then compares the
 * pairs once all runs are in. Keeping seconds lets benchmarks reported in different units be
 * divided directly.
 */
#include "support/RatioReporter.h"

#include <cstdio>

namespace morvane::bench {

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.error_occurred) {
            continue;
        }
        const std::string& args = run.run_name.args;
        const std::string name = run.run_name.function_name + (args.empty() ? "" : "/" + args);
        // The adjusted time is in the run's own unit and the multiplier is units per second: 250
        // us / 1e6 = 0.00025 s.
        const double seconds =
            run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        // Repetitions overwrite one another here, so the last one stays.
        if (run.run_type == Run::RT_Iteration) {
            m_last[name] = seconds;
        } else if (run.aggregate_name == "median") {
            m_median[name] = seconds;
        }
    }
}

void RatioReporter::Finalize() {
    ConsoleReporter::Finalize();
    const auto seconds = [&](const std::string& name) {
        const auto median = m_median.find(name);
        if (median != m_median.end()) {
            return median->second;
        }
        const auto last = m_last.find(name);
        // Zero stands for a benchmark with no stored time; the check below then drops its pair.
        return last != m_last.end() ? last->second : 0.0;
    };
    for (const Pair& pair : m_pairs) {
        const double ours = seconds(pair.ours);
        const double baseline = seconds(pair.baseline);
        if (ours > 0.0 && baseline > 0.0) {
            std::printf("ratio %s / %s = %.1fx (%.2f us against %.2f us)\n", pair.baseline.c_str(),
                        pair.ours.c_str(), baseline / ours, baseline * 1e6, ours * 1e6);
        }
    }
    std::fflush(stdout);
}

}  // namespace morvane::bench
