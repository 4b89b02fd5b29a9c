/*
 * Fans analytics calls out to the plug-in clients and the Java helper, so callers report a thing
 * once. Whole seconds become int milliseconds before a timing is passed on. Hits are dispatched
 * right after an event or a timing, but not after a screen.
 */
#include "app/AnalyticsHelper.h"

#include <algorithm>
#include <limits>

#include "app/AJniHelper.h"
#include "app/plugins/FlurryAnalytics.h"
#include "app/plugins/GoogleAnalytics.h"

namespace {

// Saturates instead of wrapping: a stay of weeks, or a clock set far back, must not turn into nonsense.
int toMilliseconds(std::int64_t seconds) {
    // Integer division gives 2147483, the largest count of seconds whose product with 1000 still
    // fits a 32-bit int; 2147484 already saturates to 2147483647.
    constexpr std::int64_t kMax = std::numeric_limits<int>::max() / 1000;
    constexpr std::int64_t kMin = std::numeric_limits<int>::min() / 1000;
    if (seconds > kMax) return std::numeric_limits<int>::max();
    if (seconds < kMin) return std::numeric_limits<int>::min();
    return static_cast<int>(seconds * 1000);
}

}  // namespace

void AnalyticsHelper::init() {
    plugin::GoogleAnalytics::init();
    plugin::GoogleAnalytics::startSession();
    plugin::FlurryAnalytics::init();
}

void AnalyticsHelper::logScreen(const std::string& screen) {
    plugin::GoogleAnalytics::logScreen(screen);
    AJniHelper::logScreen(screen);
}

void AnalyticsHelper::logEvent(const std::string& category, const std::string& action, const std::string& label,
                               int value) {
    AJniHelper::logEvent(category, action, label, value);
    plugin::GoogleAnalytics::logEvent(category, action, label, value);
    plugin::GoogleAnalytics::dispatchHits();
    // Flurry gets no value: "runScene", "Menu" and "restart" become "runScene Menu restart".
    plugin::FlurryAnalytics::logEvent(category + " " + action + " " + label);
}

void AnalyticsHelper::logTimer(const std::string& category, std::int64_t seconds, const std::string& name,
                               const std::string& label) {
    int milliseconds = toMilliseconds(seconds);
    AJniHelper::logTimer(category, milliseconds, name, label);
    plugin::GoogleAnalytics::logTiming(category, milliseconds, name, label);
    plugin::GoogleAnalytics::dispatchHits();
}
