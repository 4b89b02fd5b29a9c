#pragma once
// Stand-in for the plug-in package's Chartboost ads client; see GoogleAnalytics.h.

#include <string>

namespace plugin {

class Chartboost {
public:
    Chartboost() = delete;

    // "service" {name: "chartboost.init"}
    static void init();
    // "chartboost" {location}: shows the ad placed at that location.
    static void show(const std::string& location);
};

}  // namespace plugin
