/*
 * Reads the process's memory use from the system and turns two lists of timings into medians,
 * counters and one printed line.
 */
#include "Measure.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace morvane::engine::bench {

double PeakResidentMB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in kilobytes, so one division yields MB.
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

double ResidentMB() {
    // The second field is the resident page count; if the file can't be read it stays 0, and so
    // does the answer.
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) /
           (1024.0 * 1024.0);
}

// Takes a copy because nth_element reorders it. An even count gives the upper middle value: 4, 1,
// 3, 2 answers 3.
double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

void ReportComparison(benchmark::State& state, const char* what, const std::vector<double>& ours,
                      const std::vector<double>& brute) {
    const double median = Median(ours);
    const double bruteMedian = Median(brute);
    state.counters["median_us"] = median;
    state.counters["brute_median_us"] = bruteMedian;
    // How many times slower the brute force is: 200 us against 10 us gives 20. A zero median gives
    // 0 instead of a division by zero.
    state.counters["brute_ratio"] = median > 0.0 ? bruteMedian / median : 0.0;
    state.counters["peak_MB"] = PeakResidentMB();
    std::printf("%s: median %.3f us, brute force %.3f us, brute force / ours = %.1f\n", what,
                median, bruteMedian, median > 0.0 ? bruteMedian / median : 0.0);
}

}  // namespace morvane::engine::bench
