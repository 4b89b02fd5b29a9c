/*
 * Translates each analytics request into one ServiceLog record. Start-up, session start and
 * dispatch share the "service" kind and differ only in name, while screens, events and timings
 * have kinds of their own with their data as fields. Nothing is queued here, so a dispatch is just
 * one more record.
 */
#include "app/plugins/GoogleAnalytics.h"

#include <cstdint>

#include "app/plugins/ServiceCalls.h"

namespace plugin {

void GoogleAnalytics::init() { emitService("ga.init"); }

void GoogleAnalytics::startSession() { emitService("ga.session"); }

void GoogleAnalytics::logScreen(const std::string& screen) { axle::ServiceLog::emit({"screen", {{"name", screen}}}); }

void GoogleAnalytics::logEvent(const std::string& category, const std::string& action, const std::string& label,
                               int value) {
    axle::ServiceLog::emit(
        {"event", {{"category", category}, {"action", action}, {"label", label}, {"value", std::int64_t{value}}}});
}

void GoogleAnalytics::logTiming(const std::string& category, int milliseconds, const std::string& name,
                                const std::string& label) {
    axle::ServiceLog::emit(
        {"timing", {{"category", category}, {"ms", std::int64_t{milliseconds}}, {"name", name}, {"label", label}}});
}

void GoogleAnalytics::dispatchHits() { emitService("ga.dispatch"); }

}  // namespace plugin
