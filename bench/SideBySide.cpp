/*
 * Times two pieces of work against each other and writes their median and 99th percentile as
 * benchmark counters. Samples are taken in pairs, one of each side per frame, then reduced to
 * percentiles and reported with their ratios. Times are in microseconds throughout.
 */
#include "SideBySide.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

namespace bench {

Percentiles percentiles(std::vector<double> samples) {
    if (samples.empty()) return {};
    std::sort(samples.begin(), samples.end());
    auto at = [&](double q) {
        // Nearest rank, turned into an index: for 10 samples p50 is ceil(5) - 1 = 4 and p99 is
        // ceil(9.9) - 1 = 9.
        auto i = static_cast<std::size_t>(std::ceil(q * static_cast<double>(samples.size()))) - 1;
        return samples[std::min(i, samples.size() - 1)];
    };
    return {at(0.50), at(0.99)};
}

double timed(const std::function<void()>& work) {
    // The steady clock never jumps back, so a time cannot come out negative.
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

Samples interleaveSamples(int frames, const std::function<void()>& ours, const std::function<void()>& raw) {
    Samples samples;
    samples.ours.reserve(static_cast<std::size_t>(frames));
    samples.raw.reserve(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        // The side that goes first alternates, so neither one always runs right after the other
        // has filled the caches.
        if (i % 2 == 0) {
            samples.ours.push_back(timed(ours));
            samples.raw.push_back(timed(raw));
        } else {
            samples.raw.push_back(timed(raw));
            samples.ours.push_back(timed(ours));
        }
    }
    return samples;
}

SideBySide interleave(int frames, const std::function<void()>& ours, const std::function<void()>& raw) {
    Samples samples = interleaveSamples(frames, ours, raw);
    return {percentiles(std::move(samples.ours)), percentiles(std::move(samples.raw))};
}

void report(benchmark::State& state, const char* name, const Percentiles& figures) {
    state.counters[std::string(name) + "_p50_us"] = figures.p50;
    state.counters[std::string(name) + "_p99_us"] = figures.p99;
}

void report(benchmark::State& state, const SideBySide& figures) {
    report(state, "ours", figures.ours);
    report(state, "raw", figures.raw);
    state.counters["ratio_p50"] = figures.raw.p50 > 0 ? figures.ours.p50 / figures.raw.p50 : 0;
    state.counters["ratio_p99"] = figures.raw.p99 > 0 ? figures.ours.p99 / figures.raw.p99 : 0;
    // The goal allows a quarter more than the solver plus 100 microseconds: a raw time of 400
    // permits 600. Both percentiles must meet it.
    auto within = [](double ours, double raw) { return ours <= 1.25 * raw + 100; };
    state.counters["within_goal"] =
        within(figures.ours.p50, figures.raw.p50) && within(figures.ours.p99, figures.raw.p99);
}

}  // namespace bench
