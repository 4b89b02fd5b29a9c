#include "FrameLoop.h"

#include <algorithm>

namespace vroomly::player {

FrameLoop::FrameLoop(Game game) : _game(std::move(game)) {}

void FrameLoop::start(double now) {
    _lastPass = now;
    _pending = 0;
    _owed = 0;
    _quiet = false;
}

double FrameLoop::beginPass(double now, bool live) {
    const double real = std::max(0.0, now - _lastPass);
    _lastPass = now;
    _pending += real;
    if (_quiet && live) {
        // Nothing could change during the wait: the game catches up on it before the input
        // that ended it, in steps that change nothing.
        _owed += _pending;
        _pending = 0;
        const double interval = _game.interval();
        while (_owed + 1e-9 >= interval && _game.secondsToNextChange() > interval) {
            _owed = std::max(0.0, _owed - interval);
            _game.step();
        }
    }
    _quiet = false;
    return real;
}

int FrameLoop::runSteps(bool live) {
    if (!live) {
        _owed = 0;
        _pending = 0;
        return 0;
    }
    _owed += _pending;
    _pending = 0;
    const double interval = _game.interval();
    int steps = 0;
    while (_owed + 1e-9 >= interval && steps < kMaxStepsPerPass) {
        _owed = std::max(0.0, _owed - interval);
        _game.step();
        ++steps;
    }
    // Behind by more than the steps allowed: that time is let go.
    if (steps == kMaxStepsPerPass && _owed >= interval) _owed = 0;
    return steps;
}

bool FrameLoop::needsDrawing() const { return _lost || _game.drawEpoch() != _drawnEpoch; }

void FrameLoop::drew() {
    _lost = false;
    _drawnEpoch = _game.drawEpoch();
    ++_drawn;
}

double FrameLoop::waitAfterPass() {
    const double interval = _game.interval();
    const double step = std::max(0.0, interval - _owed);
    // Input wakes the wait early; a scene that may change only later sleeps longer.
    const double change = _game.secondsToNextChange();
    const double wait = change > interval ? std::min(change - _owed, kLongestWait) : step;
    _quiet = wait > interval;
    return wait;
}

int FingerIds::idFor(std::int64_t key, bool mouse, bool claim) {
    for (const auto& [held, id] : _ids)
        if (held == key) return id;
    if (!claim) return -1;
    int id = mouse ? kMouse : 1;
    if (!mouse)
        while (std::any_of(_ids.begin(), _ids.end(), [id](const auto& entry) { return entry.second == id; })) ++id;
    _ids.emplace_back(key, id);
    return id;
}

void FingerIds::release(std::int64_t key) {
    _ids.erase(std::remove_if(_ids.begin(), _ids.end(), [key](const auto& entry) { return entry.first == key; }),
               _ids.end());
}

std::vector<int> FingerIds::down() const {
    std::vector<int> ids;
    for (const auto& entry : _ids) ids.push_back(entry.second);
    std::sort(ids.begin(), ids.end());
    return ids;
}

}  // namespace vroomly::player
