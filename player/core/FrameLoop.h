#pragma once
// The pacing both hosts run, the desktop window and the web page alike: the game steps by fixed
// intervals, as many as the real time that passed asks and at most kMaxStepsPerPass a pass (a
// stall, such as a debugger or a swapped-out process, lets the rest go instead of bursting); a
// frame is drawn only when the draw epoch moved or the host lost what it showed; and a scene
// that cannot change by itself lets the host wait until input or its next timer, then catch up
// on that time in steps that change nothing before the input that ended the wait.
//
// The host owns the clock, the events and the drawing; a pass is:
//   loop.beginPass(now, live); ...handle input...; loop.runSteps(live); if (loop.needsDrawing()) draw, drew();
//   wait loop.waitAfterPass().

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace vroomly::player {

class FrameLoop {
public:
    static constexpr int kMaxStepsPerPass = 4;
    // The longest wait for a scene that may change only later, so that a slow clock or a missed
    // source of change never stalls it for long.
    static constexpr double kLongestWait = 0.25;

    struct Game {
        std::function<double()> interval;             // seconds a step covers
        std::function<void()> step;                   // one step of that length
        std::function<double()> secondsToNextChange;  // until the scene may change by itself
        std::function<std::uint64_t()> drawEpoch;     // moves whenever what is shown changed
    };

    explicit FrameLoop(Game game);

    // Game time starts here: whatever came before (loading, a time away) is not stepped.
    void start(double now);
    // Takes the real time since the last pass. When the wait before it was for a scene that
    // could not change, the game catches up on it now, before the input that ended it. `live`:
    // the game is running (not away, not stopped). Returns the real seconds since the last pass.
    double beginPass(double now, bool live);
    // Runs the steps owed, at most kMaxStepsPerPass; behind by more, the rest is let go. Not live:
    // nothing is owed. Returns the steps run.
    int runSteps(bool live);

    // The draw gate: the epoch moved since the last frame drawn, or the host lost its contents.
    bool needsDrawing() const;
    void drew();
    // The host's picture is gone (shown again, resized, uncovered, a new context).
    void contentsLost() { _lost = true; }

    // Real seconds until the next pass has work: a step due, or the scene's next change. A wait
    // longer than a step marks the next pass as ending a quiet wait.
    double waitAfterPass();

    std::uint64_t framesDrawn() const { return _drawn; }
    double owed() const { return _owed; }

private:
    Game _game;
    double _lastPass = 0;
    double _pending = 0;  // real time taken by beginPass, not yet owed
    double _owed = 0;     // real time not yet stepped
    bool _quiet = false;  // the last wait was for a scene that could not change meanwhile
    bool _lost = true;
    std::uint64_t _drawnEpoch = 0, _drawn = 0;
};

// The game's ids for the fingers down: the mouse is finger 0, and each finger of a touch screen
// takes the lowest free id from 1 while it is down.
class FingerIds {
public:
    static constexpr int kMouse = 0;
    // The id of the finger a host knows by `key`; a finger not down yet gets one when `claim`
    // is set, else -1.
    int idFor(std::int64_t key, bool mouse, bool claim);
    void release(std::int64_t key);
    void clear() { _ids.clear(); }
    bool empty() const { return _ids.empty(); }
    // The ids down, lowest first.
    std::vector<int> down() const;

private:
    std::vector<std::pair<std::int64_t, int>> _ids;
};

}  // namespace vroomly::player
