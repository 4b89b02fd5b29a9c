#pragma once
// Analytics for the whole game: Google Analytics, Flurry and the app's Java helper,
// each told in a fixed order. Static only; nothing is checked or reported back.

#include <cstdint>
#include <string>

class AnalyticsHelper {
public:
    AnalyticsHelper() = delete;

    // Google Analytics (initialise, start a session), then Flurry.
    static void init();
    // Google Analytics, then the Java helper.
    static void logScreen(const std::string& screen);
    // The Java helper, Google Analytics (then dispatch), and Flurry as one name
    // "category action label".
    static void logEvent(const std::string& category, const std::string& action, const std::string& label, int value);
    // The Java helper and Google Analytics (then dispatch) get the time in milliseconds,
    // held to the 32-bit range. Flurry is not told.
    static void logTimer(const std::string& category, std::int64_t seconds, const std::string& name,
                         const std::string& label);
};
