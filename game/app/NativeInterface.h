#pragma once
// The full-screen ad as game code asks for it. Static only.

class NativeInterface {
public:
    NativeInterface() = delete;

    // Stored setting: whole seconds since the epoch of the last full-screen ad. Start-up
    // writes launch time - 30; whoever shows an ad rewrites it.
    static constexpr const char* kLastAdTimeKey = "timeFromLastAds";

    // Logs "admob enabled", then asks the main activity for the ad. Pacing is the caller's.
    static void showVideoBanner();
};
