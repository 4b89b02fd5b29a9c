#pragma once
// Runs the real player program on the test game, with a script, in a folder of its own.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace vroomly::testing {

// A whole file, "" when it cannot be read.
std::string slurp(const std::string& path);

struct PlayerRun {
    int exitCode = -1;
    long peakKiB = 0;  // the process's peak resident memory
    std::string out, err;
    std::vector<nlohmann::json> events;  // the event log, when one was asked for

    // The events of one type, in order.
    std::vector<nlohmann::json> ofType(const std::string& type) const;
    // The texts of "log" events with tag "test".
    std::vector<std::string> testLines() const;
};

class PlayerSandbox {
public:
    PlayerSandbox();
    ~PlayerSandbox();
    const std::string& dir() const { return _dir; }
    // A program the player runs under (xvfb-run), with its arguments; looked up on PATH.
    std::vector<std::string> launcher;
    std::string path(const std::string& name) const { return _dir + "/" + name; }
    void writeFile(const std::string& name, const std::string& text) const;

    // Runs the player headless on `script` (written to the sandbox), the event log to a file.
    PlayerRun runScript(const std::string& script, std::vector<std::string> extra = {}) const;
    // Runs the player with exactly these arguments (after the test game's) and extra environment.
    PlayerRun run(std::vector<std::string> args, const std::vector<std::string>& env = {},
                  const std::string& eventsFile = {}) const;

private:
    std::string _dir;
};

}  // namespace vroomly::testing
