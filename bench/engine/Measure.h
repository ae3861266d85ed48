#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace morvane::engine::bench {

// Peak resident memory of this process so far, in MB.
double PeakResidentMB();
// Resident memory now, in MB.
double ResidentMB();

double Median(std::vector<double> values);

// Runs `body` once and answers the time it took, in microseconds.
template <class Body>
double MicrosecondsOf(Body&& body) {
    const auto start = std::chrono::steady_clock::now();
    body();
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::micro>(end - start).count();
}

// The counters every benchmark here reports beside its own.
void ReportComparison(benchmark::State& state, const char* what, const std::vector<double>& ours,
                      const std::vector<double>& brute);

}  // namespace morvane::engine::bench
