#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace morvane::bench {

// Reports to the console as usual and then, for each pair of benchmarks, the medians
// of their repetitions and how many times longer the baseline took than ours.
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
    // Median seconds per iteration, by the benchmark's name without its repetitions.
    std::map<std::string, double> m_median;
};

}  // namespace morvane::bench
