#pragma once
// Writes what a child does in the window as a script the headless runner replays
// to the same event log: every touch phase with its finger id and design point,
// the trips to the background and back, and the frames in between (idle runs of
// standard 1/60 s frames as waits, other lengths frame by frame). The first line
// names the seed, start time and frame size to replay with.
//
// While recording, the game's clock and the event log's time follow the frames
// (and the time spent away, in whole frames) instead of the wall clock, so that
// the replay reads the same times.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "axle/base/Geometry.h"

namespace vroomly::player {

class EventLog;
class Host;

class SessionRecorder {
public:
    struct Setup {
        std::string path;
        unsigned seed = 0;
        double epoch = 0;
        int width = 0, height = 0;  // the frame in pixels
    };
    // Null with `error` set when the file cannot be written. Starts the game's clock at the epoch.
    static std::unique_ptr<SessionRecorder> open(const Setup& setup, std::string& error);
    ~SessionRecorder();
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    // Listens to the engine's touches and the host's trips away until destroyed; keeps the
    // event log's time (when there is a log) on the game time.
    void attach(Host& host, EventLog* log);
    // After the window ran a frame of that many seconds.
    void frameRan(double seconds);
    // Seconds of game time since the start, as the replay counts them.
    double gameSeconds() const;

private:
    SessionRecorder() = default;
    void touch(const char* phase, int id, axle::Vec2 point);
    void lifecycle(bool background);
    void writeIdleFrames();
    void writeWait(long frames);
    void line(const std::string& text);

    std::FILE* _file = nullptr;
    Host* _host = nullptr;
    EventLog* _log = nullptr;
    std::uint64_t _standardFrames = 0;
    double _otherFrameSeconds = 0;
    long _idleFrames = 0;    // standard frames not yet written
    bool _touched = false;   // touches written since the last frame
    double _awaySince = -1;  // wall-clock time of the last trip away
};

}  // namespace vroomly::player
