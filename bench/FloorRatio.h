// Ratios against honest floors: what a player feels, measured in the same process as the least
// work that must be done for it, interleaved sample by sample so that a noisy machine slows
// both alike. Each ratio is the median of several rounds; `make bench` prints one line per
// ratio ("run frame / kinematic floor: 1.21x (goal <= 1.3x)") after the benchmark tables.
#pragma once

#include <benchmark/benchmark.h>  // benchmark::Initialize, RunSpecifiedBenchmarks

#include <algorithm>  // std::sort
#include <chrono>     // std::chrono::steady_clock
#include <cstdio>     // std::printf
#include <string>     // std::string
#include <vector>     // std::vector

namespace floor_ratio {

using Clock = std::chrono::steady_clock;

/// Nanoseconds that `work` takes.
template <class Work>
double timed(Work&& work) {
    const Clock::time_point start = Clock::now();
    work();
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

/// One ratio measured in rounds: each round adds up both sides over its samples.
class Rounds {
public:
    void add(double measuredNs, double floorNs) {
        measured_ += measuredNs;
        floor_ += floorNs;
    }
    /// Closes the current round (ignored when it has no floor time).
    void endRound() {
        if (floor_ > 0.0) ratios_.push_back(measured_ / floor_);
        measured_ = floor_ = 0.0;
    }
    double median() const {
        if (ratios_.empty()) return 0.0;
        std::vector<double> sorted = ratios_;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }
    size_t rounds() const { return ratios_.size(); }

private:
    double measured_ = 0.0, floor_ = 0.0;
    std::vector<double> ratios_;
};

struct Line {
    std::string name;
    double ratio;
    double goal;
    std::string unit = "x";  ///< printed after the value and the goal
    int decimals = 2;        ///< of the value
};
inline std::vector<Line>& lines() {
    static std::vector<Line> all;
    return all;
}

/// Records the line printed after the benchmarks; a later report of the same name replaces it.
/// `unit` follows the value ("x" for a ratio, " MiB per hour", "" for a count), which is
/// printed with `decimals` decimals.
inline void report(const std::string& name, double ratio, double goal, const std::string& unit = "x",
                   int decimals = 2) {
    for (Line& line : lines()) {
        if (line.name == name) {
            line = {name, ratio, goal, unit, decimals};
            return;
        }
    }
    lines().push_back({name, ratio, goal, unit, decimals});
}

inline void printLines() {
    for (const Line& line : lines()) {
        std::printf("%s: %.*f%s (goal <= %.3g%s)%s\n", line.name.c_str(), line.decimals, line.ratio, line.unit.c_str(),
                    line.goal, line.unit.c_str(), line.ratio <= line.goal ? "" : "  ABOVE GOAL");
    }
    std::fflush(stdout);
}

}  // namespace floor_ratio

/// main() of a benchmark program that reports floor ratios.
#define FLOOR_RATIO_BENCHMARK_MAIN()                                   \
    int main(int argc, char** argv) {                                  \
        benchmark::Initialize(&argc, argv);                            \
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1; \
        benchmark::RunSpecifiedBenchmarks();                           \
        benchmark::Shutdown();                                         \
        floor_ratio::printLines();                                     \
        return 0;                                                      \
    }
