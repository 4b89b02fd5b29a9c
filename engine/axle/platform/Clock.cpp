/*
 * Serves wall-clock time from one shared state: either the system clock or a simulated value that
 * starts lazily and grows through advance.
 */
#include "axle/platform/Clock.h"

#include <chrono>

namespace axle {
namespace {

struct ClockState {
    Clock::Mode mode = Clock::Mode::Simulated;
    bool started = false;
    double simulated = 0;
};

ClockState& state() {
    static ClockState s;
    return s;
}

}  // namespace

double Clock::systemNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

void Clock::setMode(Mode mode) { state().mode = mode; }
Clock::Mode Clock::getMode() { return state().mode; }

double Clock::now() {
    ClockState& s = state();
    if (s.mode == Mode::Real) return systemNow();
    if (!s.started) {
        s.simulated = systemNow();
        s.started = true;
    }
    return s.simulated;
}

// A sum of 99.9999999 gives 100 rather than 99; the cast drops the fraction.
std::int64_t Clock::nowSeconds() {
    // Small epsilon: frame sums of 1/60 s must reach whole seconds when they should.
    return static_cast<std::int64_t>(now() + 1e-6);
}

void Clock::set(double secondsSinceEpoch) {
    ClockState& s = state();
    s.simulated = secondsSinceEpoch;
    s.started = true;
}

void Clock::advance(double seconds) {
    ClockState& s = state();
    if (s.mode != Mode::Simulated) return;
    // Seeds the start time if nothing has read or set the clock yet; otherwise the first read
    // would overwrite this step.
    now();
    s.simulated += seconds;
}

}  // namespace axle
