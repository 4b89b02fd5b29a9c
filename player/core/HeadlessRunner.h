#pragma once
// Plays the game without a window or an audio device: frames at 1/60 s of game
// time, as fast as the machine goes, input from a script. While the app is in
// the background no frames run, but game time and the clock go on.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Display.h"
#include "Script.h"
#include "axle/base/Geometry.h"

namespace vroomly::player {

class EventLog;
class Host;

class HeadlessRunner {
public:
    struct Setup {
        std::string scriptName;      // for messages
        std::string screenshotsDir;  // where "screenshot FILE" writes
        int width = 1136, height = 640;
        Resolver resolve;
        bool physicsOutlines = false;
    };
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    // `log` may be null (no event log).
    HeadlessRunner(Host& host, EventLog* log, Setup setup);
    ~HeadlessRunner();

    // Runs the script to its end; returns the process exit code.
    int run(const Script& script);
    // Runs that many seconds of frames.
    void runSeconds(double seconds);
    std::uint64_t getFrames() const { return _frames; }
    // Called after every frame (null: none).
    void setFrameObserver(std::function<void()> observer) { _frameObserver = std::move(observer); }

private:
    enum class Phase { Began, Moved, Ended };
    struct PendingTouch {
        Phase phase;
        int id;
        axle::Vec2 point;
    };

    int execute(const Command& command);
    // One frame of `seconds` (the standard frame when 0); game time goes on in the background too.
    void frame(double seconds = 0);
    double gameSeconds() const;
    void runFrames(long count);
    void touchFrame(Phase phase, int id, axle::Vec2 point);
    void dispatchTouches();
    // Prints "script:line: message" and returns `code`.
    int fail(const Command& command, const std::string& message, int code) const;
    void read(const Target& target, axle::Vec2 point);
    bool screenshot(const std::string& file, std::string& error);

    Host& _host;
    EventLog* _log;
    Setup _setup;
    std::uint64_t _frames = 0;
    std::uint64_t _standardFrames = 0;
    double _otherFrameSeconds = 0;  // the sum of frames of another length
    std::vector<PendingTouch> _pending;
    std::unique_ptr<Screenshots> _screenshots;
    std::function<void()> _frameObserver;
};

long framesFor(double seconds);

}  // namespace vroomly::player
