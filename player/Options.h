#pragma once
// The player's command line. Parsing checks forms and ranges only; files are
// opened (and their errors reported) by the code that uses them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vroomly::player {

// The latest --epoch: the last second of the year 9999, as far as a device's clock may be set.
constexpr double kMaxEpoch = 253402300799.0;

constexpr long kMaxMonkeyEvents = 1'000'000'000;

struct Options {
    bool help = false;
    bool headless = false;
    bool kiosk = false;    // the child lock: full screen, no way out but a grown-up's gesture and gate
    std::string game;      // the game library; empty: the one built next to the player
    std::string content;   // empty: the bundled content
    std::string settings;  // empty: the user's data folder
    std::string lang;      // "en" or "ru"; empty: from the environment
    std::optional<unsigned> seed;
    int width = 1136;
    int height = 640;
    std::string script;
    std::string events;  // "-" is standard output
    std::string screenshots;
    std::optional<double> seconds;
    std::optional<double> epoch;
    std::optional<int> fps;
    std::optional<long> monkey;  // random events to play (headless), after the script when there is one
    bool toddler = false;        // the child is a clumsy toddler
    bool inLevel = false;        // the monkey keeps to the level: its Home and Next buttons seldom get a touch
    std::string record;          // where the window, the monkey or the child writes what was played, as a script

    std::optional<double> child;   // seconds of a small child's play (headless), after the script if any
    bool physicsOutlines = false;  // physics shapes outlined over any level (a debugging aid)
};

struct ParsedOptions {
    Options options;
    std::string error;  // empty when the command line is good
};

ParsedOptions parseOptions(const std::vector<std::string>& args);
std::string usage(const std::string& program);

// $XDG_DATA_HOME/vroomly/settings.json, or ~/.local/share/vroomly/settings.json.
std::string defaultSettingsPath();

}  // namespace vroomly::player
