#pragma once
// A day's play time, set by a grown-up behind the sum gate. Off by default. Time counts while the
// menu or a level is in the foreground and no gate is open; once the day's minutes are used up the
// level being played plays on to its end and the goodnight scene comes instead of the next one.
//
// Kept with the settings, on the device only: the minutes a day, the local date the use belongs
// to (yyyymmdd), the seconds used that day and the minutes a grown-up added that day. A later
// local date starts afresh; an earlier one (a clock set back past midnight) keeps the stored day,
// so a clock set back never gives time back. The count goes by frames, not by the clock, so a
// clock moved within the day changes nothing. Static only; main thread.

#include <string>

class PlayTime {
public:
    PlayTime() = delete;

    static constexpr const char* kMinutesKey = "playTimeMinutes";
    static constexpr const char* kDayKey = "playTimeDay";
    static constexpr const char* kUsedKey = "playTimeUsed";
    static constexpr const char* kAddedKey = "playTimeAdded";
    // What a grown-up may pick, in minutes a day (0: off).
    static constexpr int kChoices[] = {0, 10, 15, 20, 30, 45, 60};
    // Counted time is stored every so many seconds, on the way to the background and when it runs out.
    static constexpr int kStoreEverySeconds = 5;
    // A level that has not ended this long after the time ran out gives way to the goodnight
    // scene all the same (the building site never ends).
    static constexpr double kGraceSeconds = 300;

    // 0 when off.
    static int getMinutesADay();
    // One of kChoices; anything else is ignored.
    static void setMinutesADay(int minutes);
    // More minutes for today only (the goodnight scene's gate).
    static void addMinutesToday(int minutes);
    static bool isOn() { return getMinutesADay() > 0; }
    // On, and today's minutes (with any added) are used.
    static bool isUsedUp();
    // Seconds used today, the part not stored yet included.
    static double getSecondsUsed();
    // Seconds since the time ran out while the current scene played; 0 while time is left.
    static double getSecondsOver() { return _over; }

    // Counts `seconds` of play in the foreground (nothing while off, or while a gate or the
    // grown-up's choice shows).
    static void count(double seconds);
    // Writes the part not stored yet (the app goes to the background).
    static void store();
    // A scene begins: its overtime starts at 0.
    static void sceneStarted() { _over = 0; }
    // The local date as yyyymmdd, from the game's clock.
    static int today();
    // Forgets the part not stored yet (tests that swap the settings file).
    static void resetForTesting();

private:
    // Starts a later local date afresh.
    static void rollOver();

    static inline double _unstored = 0;
    static inline double _over = 0;
};
