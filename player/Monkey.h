#pragma once
// Random play, headless: taps, drags, holds, several fingers at once, fingers
// left down or lifted twice, points far off the screen, trips to the background
// and back. Touches go mostly to what the running scene offers: visible widgets
// that take a touch where they are, and the nodes of every other live touch
// listener. Works on any scene, since it looks for those anew before each event.
//
// Every event is a script line, run through the headless runner as the script
// would run it, so the record (when asked for) replays to the same event log with
// the same seed. The monkey's own chance is seeded from the seed too, apart from
// the game's. When the game crashes, aborts, hangs or leaves the child nothing to
// touch, the seed and the last events go to standard error.

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "axle/base/Geometry.h"

namespace vroomly::player {

class HeadlessRunner;
class Host;

class Monkey {
public:
    struct Setup {
        unsigned seed = 0;
        double epoch = 0;  // the clock's start, for the record's replay line
        long events = 0;
        std::string recordPath;          // "" for no record
        int width = 1136, height = 640;  // the frame size, for the replay line
        std::string prelude;             // the script run before the monkey: the record starts with it
        bool inLevel = false;            // Home and Next get one touch in kLeaveOdds
    };
    // In a level, one in this many touches aimed at what the scene offers may go to Home or Next.
    static constexpr int kLeaveOdds = 200;
    // Game seconds with nothing to touch (in the foreground) that count as a dead screen.
    static constexpr double kDeadScreenSeconds = 60;
    // Wall-clock seconds one event may take before the run counts as hung.
    static constexpr unsigned kHangSeconds = 120;
    static constexpr std::size_t kLastEvents = 24;

    Monkey(HeadlessRunner& runner, Host& host, Setup setup);
    ~Monkey();
    Monkey(const Monkey&) = delete;
    Monkey& operator=(const Monkey&) = delete;

    // Runs the events; returns the process exit code. False with `error` from open() when
    // the record cannot be written.
    bool open(std::string& error);
    int run();

private:
    struct Spot {
        axle::Rect box;  // world space; empty for a point
        axle::Vec2 point;
    };
    // What the scene offers to touch; in a level, Home and Next only now and then.
    std::vector<Spot> touchableSpots(bool forTouch = false);
    axle::Vec2 pick(const std::vector<Spot>& spots);
    axle::Vec2 anywhere();
    axle::Vec2 farOff();
    double seconds(double low, double high);
    int chance(int n);

    // Runs one script line; false (with the run's exit code in `code`) when it fails.
    bool step(const std::string& line, int& code);
    void gesture(std::vector<std::string>& lines);
    void remember(const std::string& line);
    int fail(const std::string& why) const;
    bool showsMoreThanOneColour() const;

    HeadlessRunner& _runner;
    Host& _host;
    Setup _setup;
    std::mt19937 _random;
    std::FILE* _record = nullptr;
    long _done = 0;
    double _nothingToTouch = 0;
    double _oneColour = 0;  // game seconds the screen has shown one colour
};

}  // namespace vroomly::player
