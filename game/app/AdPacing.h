#pragma once
// The pacing of full-screen ads, kept in the stored setting "timeFromLastAds" as a
// 32-bit number of seconds. Times are compared by their difference modulo 2^32, so
// the pacing holds past 2^31 s (2038) and for any clock value a device may report.
// Static only.

#include <cstdint>

class AdPacing {
public:
    AdPacing() = delete;

    // An ad comes only when strictly more than this many seconds have passed since the last.
    static constexpr int kPause = 60;
    // Start-up counts the last ad as this long ago, so the first one comes 31 s after launch.
    static constexpr int kLaunchHeadStart = 30;

    // The stored form of a time: its low 32 bits, read as a signed integer.
    static int stamp(std::int64_t seconds);
    // Seconds from `stamp` to `now`, wrap-aware; negative when the clock is behind the stamp.
    static int secondsSince(int stamp, std::int64_t now);

    // Start-up: stores the launch time minus kLaunchHeadStart.
    static void startClock();
    // Home and next: shows the ad and stores the time when more than kPause seconds have
    // passed. A clock found behind the stored time (set back by hand) restarts the pause
    // from now, so it neither lets an ad through early nor holds ads back for ever.
    static void showAdWhenDue();
};
