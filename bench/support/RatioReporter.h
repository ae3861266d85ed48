#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace morvane::bench {

// Reports to the console as usual and then, for each pair of benchmarks (named
// "function/arguments"), how many times longer the baseline took than ours: medians
// when the benchmarks are repeated, else their last run.
class RatioReporter final : public benchmark::ConsoleReporter {
  public:
    struct Pair {
        std::string ours;
        std::string baseline;
    };

    explicit RatioReporter(std::vector<Pair> pairs) : m_pairs(std::move(pairs)) {}

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

  private:
    std::vector<Pair> m_pairs;
    // Seconds per iteration by benchmark: of the last run, and the median of repetitions.
    std::map<std::string, double> m_last;
    std::map<std::string, double> m_median;
};

}  // namespace morvane::bench
