/*
 * Starts the player as a child process in a temporary folder, waits for its end and gathers what
 * it left: exit code, peak memory, both output streams and the event log. The sandbox's folder
 * holds the script, settings, content, screenshots and captured output, and goes away with the
 * sandbox. Files there must therefore be read while the sandbox lives, whereas a PlayerRun holds
 * copies and may outlive it.
 */
#include "PlayerRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace vroomly::testing {
namespace {

// One JSON value per line; a line that does not parse throws, which fails the test that asked for
// the log.
std::vector<nlohmann::json> parseLines(const std::string& text) {
    std::vector<nlohmann::json> events;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) events.push_back(nlohmann::json::parse(line));
    return events;
}

}  // namespace

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::vector<nlohmann::json> PlayerRun::ofType(const std::string& type) const {
    std::vector<nlohmann::json> found;
    for (const auto& e : events)
        if (e["type"] == type) found.push_back(e);
    return found;
}

std::vector<std::string> PlayerRun::testLines() const {
    std::vector<std::string> texts;
    for (const auto& e : ofType("log"))
        if (e["tag"] == "test") texts.push_back(e["text"]);
    return texts;
}

PlayerSandbox::PlayerSandbox() {
    // mkdtemp writes the name it chose over the X's, so this has to be a writable array.
    char pattern[] = "/tmp/vroomly-player-XXXXXX";
    _dir = mkdtemp(pattern);
    std::filesystem::create_directories(_dir + "/content");
}

PlayerSandbox::~PlayerSandbox() {
    // With an error code remove_all reports failure instead of throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(_dir, ec);
}

void PlayerSandbox::writeFile(const std::string& name, const std::string& text) const {
    std::ofstream(path(name), std::ios::binary) << text;
}

PlayerRun PlayerSandbox::runScript(const std::string& script, std::vector<std::string> extra) const {
    writeFile("input.script", script);
    std::vector<std::string> args = {"--headless", "--script", path("input.script"), "--events", path("events.jsonl")};
    // Extra options come last, so a test can name --game or --content again after the sandbox's
    // own.
    args.insert(args.end(), extra.begin(), extra.end());
    return run(args, {}, path("events.jsonl"));
}

PlayerRun PlayerSandbox::run(std::vector<std::string> args, const std::vector<std::string>& env,
                             const std::string& eventsFile) const {
    std::vector<std::string> argv = launcher;
    const std::vector<std::string> player = {VROOMLY_PLAYER_EXE,    "--game",        VROOMLY_TEST_GAME,
                                             "--content",           path("content"), "--settings",
                                             path("settings.json"), "--screenshots", path("shots")};
    argv.insert(argv.end(), player.begin(), player.end());
    argv.insert(argv.end(), args.begin(), args.end());
    // These point into the strings of argv, which must not grow or change from here on.
    std::vector<char*> cargv;
    for (std::string& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);

    // The test's variables stand ahead of the inherited ones, so a lookup that stops at the first
    // match finds them.
    std::vector<std::string> environment = env;
    for (char** e = environ; *e; ++e) environment.emplace_back(*e);
    std::vector<char*> cenv;
    for (std::string& e : environment) cenv.push_back(e.data());
    cenv.push_back(nullptr);

    std::string outFile = path("stdout.txt"), errFile = path("stderr.txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    PlayerRun result;
    // A name without a slash is looked up on PATH; if the spawn fails, exitCode stays -1.
    if (posix_spawnp(&pid, cargv[0], &actions, nullptr, cargv.data(), cenv.data()) == 0) {
        int status = 0;
        struct rusage usage {};
        // wait4 also gives this one child's resource use, whose ru_maxrss is in KiB on Linux.
        wait4(pid, &status, 0, &usage);
        result.peakKiB = usage.ru_maxrss;
        // Death by a signal reads as in a shell: SIGSEGV, 11, gives 139.
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    result.out = slurp(outFile);
    result.err = slurp(errFile);
    if (!eventsFile.empty()) result.events = parseLines(slurp(eventsFile));
    return result;
}

}  // namespace vroomly::testing
