#pragma once
// The headless runner's input script: one command per line, '#' starts a
// comment, times in seconds of game time. A whole script is parsed before
// anything runs, so a malformed line stops the run before its first frame.
//
// Arguments are separated by blanks; a double-quoted argument may hold blanks
// (node names with spaces).

#include <optional>
#include <string>
#include <vector>

#include "Target.h"

namespace vroomly::player {

struct Command {
    enum class Kind {
        Wait,
        WaitScene,
        Tap,
        Down,
        Move,
        Up,
        Drag,
        Hold,
        Background,
        Foreground,
        Screenshot,
        Read,
        Touch,  // one phase dispatched at once, no frame (recorded sessions)
        Frame   // one frame of `seconds`, 0 for the standard 1/60 s
    };
    Kind kind = Kind::Wait;
    int line = 0;
    double seconds = 0;  // wait, wait-scene (time-out), drag, hold, frame
    int finger = 0;      // down, move, up, touch
    std::string text;    // wait-scene: the scene name; screenshot: the file; touch: down, move or up
    std::vector<Target> targets;
};

struct Script {
    std::vector<Command> commands;

    struct Error {
        int line = 0;
        std::string message;
    };
    struct Parsed;
    static Parsed parse(const std::string& text);
};

struct Script::Parsed {
    Script script;
    std::optional<Error> error;
};

// Arguments in the fewest digits that read back as the very same value (scripts a program writes).
std::string pointArgument(axle::Vec2 point);
std::string secondsArgument(double seconds);

constexpr double kDefaultSceneTimeout = 60.0;
// The longest time one command (or --seconds) may take: a day of game time.
constexpr double kMaxCommandSeconds = 86400.0;

// Reads a number of seconds from 0 to kMaxCommandSeconds (the whole text, nothing else).
bool parseSeconds(const std::string& text, double& out);

}  // namespace vroomly::player
