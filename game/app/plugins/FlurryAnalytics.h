#pragma once
// Stand-in for the plug-in package's Flurry Analytics client; see GoogleAnalytics.h.

#include <string>

namespace plugin {

class FlurryAnalytics {
public:
    FlurryAnalytics() = delete;

    // "service" {name: "flurry.init"}
    static void init();
    // "flurry" {name}: an event without parameters.
    static void logEvent(const std::string& name);
};

}  // namespace plugin
