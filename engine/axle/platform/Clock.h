#pragma once
// The game's wall clock, read as "seconds since the epoch".
// Real mode follows the system clock (the desktop player). Simulated mode starts
// at the real time of the first read (or a set time) and advances only with
// frames, so headless runs and tests replay exactly.

#include <cstdint>

namespace axle {

class Clock {
public:
    enum class Mode { Real, Simulated };
    static void setMode(Mode mode);
    static Mode getMode();
    // Seconds since the epoch, with fractions.
    static double now();
    // The system's time, whatever the mode.
    static double systemNow();
    // Whole seconds since the epoch, as the system's time call gives them.
    static std::int64_t nowSeconds();
    // Simulated mode: jump to a time (tests, --epoch).
    static void set(double secondsSinceEpoch);
    // Simulated mode: called by the engine once per frame.
    static void advance(double seconds);
};

}  // namespace axle
