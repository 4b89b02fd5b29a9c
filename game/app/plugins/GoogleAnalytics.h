#pragma once
// Stand-in for the plug-in package's Google Analytics client. It sends nothing
// anywhere: every request becomes one ServiceCall that hosts and tests observe.

#include <string>

namespace plugin {

class GoogleAnalytics {
public:
    GoogleAnalytics() = delete;

    // "service" {name: "ga.init"}
    static void init();
    // "service" {name: "ga.session"}
    static void startSession();
    // "screen" {name}
    static void logScreen(const std::string& screen);
    // "event" {category, action, label, value}
    static void logEvent(const std::string& category, const std::string& action, const std::string& label, int value);
    // "timing" {category, ms, name, label}
    static void logTiming(const std::string& category, int milliseconds, const std::string& name,
                          const std::string& label);
    // "service" {name: "ga.dispatch"}: sends the queued hits now.
    static void dispatchHits();
};

}  // namespace plugin
