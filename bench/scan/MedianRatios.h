#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace morvane::bench {

// The median of per-item times, in microseconds.
double MedianMicroseconds(std::vector<double> microseconds);

// Reports to the console as usual and then, for each pair of benchmarks, how many
// times the baseline's "median_us" counter is ours.
class MedianRatios final : public benchmark::ConsoleReporter {
  public:
    struct Pair {
        std::string ours;
        std::string baseline;
    };

    explicit MedianRatios(std::vector<Pair> pairs) : m_pairs(std::move(pairs)) {}

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

  private:
    std::vector<Pair> m_pairs;
    std::map<std::string, double> m_medians;
};

}  // namespace morvane::bench
