/*
 * Writes a window session to a script file while the game runs on a simulated clock. open comes
 * first, then attach, which hooks the touch and lifecycle callbacks, and frameRan follows every
 * frame. Standard frames without touches are only counted, and the count is written as a wait
 * before the next touch, trip away or odd-length frame, which keeps the lines in the order things
 * happened.
 */
#include "SessionRecorder.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "EventLog.h"
#include "HeadlessRunner.h"
#include "Host.h"
#include "Script.h"
#include "axle/core/Engine.h"
#include "axle/input/EventDispatcher.h"
#include "axle/platform/Clock.h"

namespace vroomly::player {

std::unique_ptr<SessionRecorder> SessionRecorder::open(const Setup& setup, std::string& error) {
    std::FILE* file = std::fopen(setup.path.c_str(), "w");
    if (!file) {
        error = "cannot write the record '" + setup.path + "': " + std::strerror(errno);
        return nullptr;
    }
    // The constructor is private, which rules out std::make_unique. The clock is switched only
    // after the file has opened, so a failed open leaves it alone.
    std::unique_ptr<SessionRecorder> recorder(new SessionRecorder());
    recorder->_file = file;
    std::fprintf(
        file, "# Recorded in the window: vroomly --headless --seed %u --epoch %.0f --size %dx%d --script THIS_FILE\n",
        setup.seed, setup.epoch, setup.width, setup.height);
    std::fflush(file);
    axle::Clock::setMode(axle::Clock::Mode::Simulated);
    axle::Clock::set(setup.epoch);
    return recorder;
}

// Both observers capture `this` and have to go before the object does. The host is used here too,
// so it must outlive the recorder. Idle frames still pending are written before the file closes.
SessionRecorder::~SessionRecorder() {
    if (axle::Engine* engine = axle::Engine::current()) engine->getEventDispatcher()->setTouchObserver(nullptr);
    if (_host) _host->setLifecycleObserver(nullptr);
    writeIdleFrames();
    std::fclose(_file);
}

void SessionRecorder::attach(Host& host, EventLog* log) {
    _host = &host;
    _log = log;
    host.setLifecycleObserver([this](bool background) { lifecycle(background); });
    axle::Engine::getInstance()->getEventDispatcher()->setTouchObserver(
        [this](axle::EventDispatcher::TouchCall call, int id, axle::Vec2 point) {
            using Call = axle::EventDispatcher::TouchCall;
            // Any call other than Began or Moved is recorded as "up".
            touch(call == Call::Began ? "down" : call == Call::Moved ? "move" : "up", id, point);
        });
}

// Multiplying a frame count rounds once, where adding up thousands of frame lengths would drift.
double SessionRecorder::gameSeconds() const {
    return static_cast<double>(_standardFrames) * HeadlessRunner::kFrameSeconds + _otherFrameSeconds;
}

void SessionRecorder::line(const std::string& text) {
    std::fprintf(_file, "%s\n", text.c_str());
    // A session that ends in a crash is the one worth having.
    std::fflush(_file);
}

// At 60 frames a second the limit is 5184000 frames, so 6000000 frames become "wait 86400" and
// "wait 13600". Zero frames write nothing.
void SessionRecorder::writeWait(long frames) {
    // A script's wait takes a day at most.
    const long most = std::lround(kMaxCommandSeconds / HeadlessRunner::kFrameSeconds);
    for (; frames > 0; frames -= most)
        line("wait " + secondsArgument(static_cast<double>(std::min(frames, most)) * HeadlessRunner::kFrameSeconds));
}

void SessionRecorder::writeIdleFrames() {
    writeWait(_idleFrames);
    _idleFrames = 0;
}

void SessionRecorder::touch(const char* phase, int id, axle::Vec2 point) {
    writeIdleFrames();
    line(std::string("touch ") + phase + " " + std::to_string(id) + " " + pointArgument(point));
    _touched = true;
}

void SessionRecorder::frameRan(double seconds) {
    // The window steps with a float; the replay reads the same float back.
    const float stepped = static_cast<float>(seconds);
    // Compared as floats, because 1/60 as a double differs from the same number rounded to float.
    const bool standard = stepped == static_cast<float>(HeadlessRunner::kFrameSeconds);
    if (standard) {
        ++_standardFrames;
        if (_touched) {
            // No idle frames can be pending here, since touch() has just written them out.
            line("frame");
        } else {
            ++_idleFrames;
        }
    } else {
        writeIdleFrames();
        line("frame " + secondsArgument(static_cast<double>(stepped)));
        _otherFrameSeconds += static_cast<double>(stepped);
    }
    _touched = false;
}

void SessionRecorder::lifecycle(bool background) {
    writeIdleFrames();
    if (background) {
        line("background");
        // Taken from the system clock because the simulated one stands still while no frames run.
        _awaySince = axle::Clock::systemNow();
        return;
    }
    // The time away in whole standard frames: the replay waits them out in the background.
    long frames =
        _awaySince < 0 ? 0 : std::lround((axle::Clock::systemNow() - _awaySince) / HeadlessRunner::kFrameSeconds);
    for (long i = 0; i < frames; ++i) axle::Clock::advance(HeadlessRunner::kFrameSeconds);
    _standardFrames += static_cast<std::uint64_t>(frames);
    writeWait(frames);
    // The log's time is moved past the time away before the return to the foreground is recorded.
    if (_log) _log->setTime(gameSeconds());
    line("foreground");
    _awaySince = -1;
}

}  // namespace vroomly::player
