#pragma once
// Timing two things in turn, frame by frame, so that both see the same machine state
// (caches, clock speed, other load): the honest way to put our cost next to the solver's.

#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

namespace bench {

struct Percentiles {
    double p50 = 0, p99 = 0;  // microseconds
};

Percentiles percentiles(std::vector<double> samples);

struct SideBySide {
    Percentiles ours, raw;
};

struct Samples {
    std::vector<double> ours, raw;  // microseconds, one a frame
};

// `frames` rounds of one `ours` then one `raw`, the order swapped every round.
Samples interleaveSamples(int frames, const std::function<void()>& ours, const std::function<void()>& raw);
SideBySide interleave(int frames, const std::function<void()>& ours, const std::function<void()>& raw);

// Microseconds that `work` took.
double timed(const std::function<void()>& work);

// Counters: ours and raw p50/p99 in microseconds, their ratios, and whether ours stays
// within 1.25x raw plus 0.1 ms at both.
void report(benchmark::State& state, const SideBySide& figures);
void report(benchmark::State& state, const char* name, const Percentiles& figures);

}  // namespace bench
