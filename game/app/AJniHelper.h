#pragma once
// Static calls into the app's Java part. Each looks the method up by class path,
// name and signature, passes text as Java strings and releases every local
// reference it made. Without a Java VM (or a JDK at build time), or when the
// lookup fails, a call does nothing. Runs on the calling thread.

#include <string>

class AJniHelper {
public:
    AJniHelper() = delete;

    static constexpr const char* kActivityClass = "com/vroomly/game/AppActivity";
    static constexpr const char* kAnalyticsClass = "com/vroomly/game/AnalyticsHelper";

    // showFullScreenAd()V on the main activity.
    static void showVideoBanner();
    // sendScreen(String)V.
    static void logScreen(const std::string& screen);
    // sendEvent(String, String, String, long)V; the value is widened with its sign.
    static void logEvent(const std::string& category, const std::string& action, const std::string& label, int value);
    // sendTimer(String category, String name, String label, long ms)V: the number goes last.
    static void logTimer(const std::string& category, int milliseconds, const std::string& name,
                         const std::string& label);
};
