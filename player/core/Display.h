#pragma once
// The player's parts that draw, open windows and play sound live in a library of
// their own (libvroomly-display.so, next to the program), loaded the first time a run
// needs one of them: a headless run without screenshots starts without loading SDL
// and the libraries it brings.

#include <functional>
#include <memory>
#include <string>

#include "Options.h"

namespace axle {
class Scene;
}

namespace vroomly::player {

class EventLog;
class Host;

// Maps a path asked for by the game to a file on disk (or "" when there is none).
using Resolver = std::function<std::string(const std::string&)>;

// Frames drawn in memory and saved as PNG files (the headless runner's screenshots).
class Screenshots {
public:
    virtual ~Screenshots() = default;
    // Draws `scene` and saves the frame; false with `error` set on failure.
    virtual bool save(axle::Scene* scene, const std::string& path, std::string& error) = 0;
};

struct Display {
    // The window part of a run, the game loaded but not launched: opens the window (and the
    // recorder and sound when asked for), launches the game in it and runs until it closes.
    // Returns the exit code; `error` holds the message of a failure.
    int (*playInWindow)(const Options& options, Host& host, EventLog* log, const Resolver& resolve, std::string& error);
    // A canvas of that size in pixels, with physics shapes outlined when asked; null with
    // `error` set on failure.
    std::unique_ptr<Screenshots> (*openScreenshots)(int width, int height, const Resolver& resolve,
                                                    bool physicsOutlines, std::string& error);
};

// The display library's entry, a function returning its Display.
inline constexpr const char* kDisplayEntry = "vroomly_display";

// The display library next to the program, loaded on the first call; null with `error` set
// when it cannot be loaded.
const Display* loadDisplay(std::string& error);

}  // namespace vroomly::player
