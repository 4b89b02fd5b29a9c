#include "Player.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>

#include "Child.h"
#include "Display.h"
#include "EventLog.h"
#include "ExitCode.h"
#include "HeadlessRunner.h"
#include "Host.h"
#include "Monkey.h"
#include "Script.h"
#include "axle/audio/AudioEngine.h"
#include "axle/platform/Clock.h"
#include "axle/platform/FileSystem.h"
#include "axle/platform/Log.h"
#include "axle/platform/Settings.h"

namespace vroomly::player {
namespace {

// The event log once open: every complaint from then on reaches it as well as stderr.
EventLog* gLog = nullptr;

int complain(const std::string& message, int code) {
    std::cerr << "vroomly: " << message << "\n";
    if (gLog) {
        gLog->write("log", {{"tag", "vroomly"}, {"text", message}});
        gLog->flush();
    }
    return code;
}

// What stands at `path` instead of what was wanted, in a few words: "not found", "permission
// denied", "a loop of symbolic links", "a folder", "not a folder".
std::string whyNot(const std::string& path, bool wantFolder) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return "not found";
        if (errno == EACCES) return "permission denied";
        if (errno == ELOOP) return "a loop of symbolic links";
        return std::strerror(errno);
    }
    if (wantFolder) return S_ISDIR(st.st_mode) ? "permission denied" : "not a folder";
    if (S_ISDIR(st.st_mode)) return "a folder";
    if (!S_ISREG(st.st_mode)) return "not a regular file";
    return ::access(path.c_str(), R_OK) == 0 ? "unreadable" : "permission denied";
}

bool readFile(const std::string& path, std::string& text) {
    // A folder opens as a stream and reads as empty; a pipe (a script made on the fly) is read.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream out;
    out << in.rdbuf();
    text = out.str();
    return !in.bad();
}

// The defaults filled in, and the seed and start time a repeatable run is told to use.
Options resolveOptions(const Options& given) {
    Options options = given;
    if (options.content.empty()) options.content = defaultContentFolder();
    if (options.settings.empty()) options.settings = defaultSettingsPath();
    if (options.game.empty()) options.game = defaultGameLibrary();
    if (options.screenshots.empty()) options.screenshots = std::string(1, '.');
    if (!options.headless && !options.record.empty()) {
        // A recorded session replays with the seed and start time it names.
        if (!options.seed) options.seed = std::random_device{}();
        options.epoch = std::floor(axle::Clock::systemNow());
    }
    if (options.monkey || options.child) {
        // A run that finds a fault must be repeatable: seed and start time are chosen here and told.
        if (!options.seed) options.seed = std::random_device{}();
        if (!options.epoch) options.epoch = std::floor(axle::Clock::systemNow());
        std::cerr << "vroomly: " << (options.monkey ? "monkey" : "child") << " seed " << *options.seed << ", epoch "
                  << std::fixed << std::setprecision(0) << *options.epoch << "\n";
    }
    return options;
}

// The folders and files the run needs, and the script read; an exit code when one is wrong.
std::optional<int> checkPaths(Options& options, Script& script, std::string& text) {
    std::error_code ec;
    if (!std::filesystem::is_directory(options.content, ec))
        return complain("content folder '" + options.content + "': " + whyNot(options.content, true), kExitUsage);
    // Readers get back paths the resource root already prefixed; a relative root would be prefixed twice.
    options.content = std::filesystem::absolute(options.content, ec).lexically_normal().string();
    if (!std::filesystem::is_regular_file(options.game, ec))
        return complain("game library '" + options.game + "': " + whyNot(options.game, false), kExitUsage);
    // Only a file holds settings: a device, FIFO or socket is refused before anything opens it.
    std::string why;
    if (!axle::Settings::isUsablePath(options.settings, why))
        return complain("cannot use settings '" + options.settings + "': " + why, kExitUsage);
    if (!options.script.empty()) {
        if (!readFile(options.script, text))
            return complain("cannot read script '" + options.script + "': " + whyNot(options.script, false),
                            kExitUsage);
        Script::Parsed parsed = Script::parse(text);
        if (parsed.error)
            return complain(options.script + ":" + std::to_string(parsed.error->line) + ": " + parsed.error->message,
                            kExitUsage);
        script = std::move(parsed.script);
    }
    std::filesystem::create_directories(options.screenshots, ec);
    if (!std::filesystem::is_directory(options.screenshots, ec))
        return complain("cannot make screenshot folder '" + options.screenshots + "'", kExitUsage);
    std::filesystem::path settingsDir = std::filesystem::path(options.settings).parent_path();
    if (!settingsDir.empty()) std::filesystem::create_directories(settingsDir, ec);
    return std::nullopt;
}

// What every headless mode shares: the options, the script and its text, the log.
struct HeadlessRun {
    const Options& options;
    const Script& script;
    const std::string& text;
    HeadlessRunner& runner;
    Host& host;
};

int runMonkey(const HeadlessRun& run) {
    const Options& o = run.options;
    Monkey monkey(run.runner, run.host,
                  {.seed = *o.seed,
                   .epoch = *o.epoch,
                   .events = *o.monkey,
                   .recordPath = o.record,
                   .width = o.width,
                   .height = o.height,
                   .prelude = run.text,
                   .inLevel = o.inLevel});
    std::string error;
    if (!monkey.open(error)) return complain(error, kExitUsage);
    // The script takes the game where the monkey is to play: a level, say.
    int code = o.script.empty() ? kExitOk : run.runner.run(run.script);
    return code == kExitOk ? monkey.run() : code;
}

int runChild(const HeadlessRun& run) {
    const Options& o = run.options;
    Child child(run.runner, {.seed = *o.seed,
                             .epoch = *o.epoch,
                             .seconds = *o.child,
                             .width = o.width,
                             .height = o.height,
                             .recordPath = o.record,
                             .startScript = run.text,
                             .toddler = o.toddler});
    std::string error;
    if (!child.open(error)) return complain(error, kExitUsage);
    int code = run.runner.run(run.script);
    if (code != kExitOk) return code;
    code = child.run();
    std::cerr << child.report();
    return code;
}

int runHeadless(const Options& options, const Script& script, const std::string& text, Host& host, EventLog* log,
                const Resolver& resolve) {
    host.requestContextAttributes();
    if (!host.launch(options.width, options.height)) return complain("the game failed to launch", kExitFailed);
    HeadlessRunner runner(host, log,
                          {.scriptName = options.script,
                           .screenshotsDir = options.screenshots,
                           .width = options.width,
                           .height = options.height,
                           .resolve = resolve,
                           .physicsOutlines = options.physicsOutlines});
    const HeadlessRun run{options, script, text, runner, host};
    if (options.monkey) return runMonkey(run);
    if (options.child) return runChild(run);
    if (!options.script.empty()) return runner.run(script);
    runner.runSeconds(options.seconds.value_or(0));
    return kExitOk;
}

int runWindow(const Options& options, Host& host, EventLog* log, const Resolver& resolve) {
    std::string error;
    const Display* display = loadDisplay(error);
    if (!display) return complain(error, kExitFailed);
    const int code = display->playInWindow(options, host, log, resolve, error);
    if (!error.empty()) return complain(error, code);
    return code;
}

}  // namespace

int runPlayer(const Options& given) {
    Options options = resolveOptions(given);
    // The log first: whatever prints to stdout from here on cannot reach it, and every message
    // of the start-up reaches it.
    std::unique_ptr<EventLog> log;
    if (!options.events.empty()) {
        std::string error;
        log = EventLog::open(options.events, error);
        if (!log) return complain(error, kExitUsage);
        log->listenToLog();
        // Log lines are in the event log; echoing them all too would bury the trail. Warnings
        // and errors still reach stderr.
        if (options.headless) axle::log::setEchoFrom(axle::LogPriority::Warn);
    }
    gLog = log.get();
    struct Forget {
        ~Forget() { gLog = nullptr; }
    } forget;

    Script script;
    std::string text;
    if (std::optional<int> wrong = checkPaths(options, script, text)) return *wrong;

    Host::configure(options);
    Resolver resolve = [](const std::string& path) {
        return axle::FileSystem::getInstance()->fullPathForFilename(path);
    };
    if (log) log->attach();

    std::string error;
    Host host;
    if (!host.load(options.game, error)) return complain(error, kExitFailed);
    const int code = options.headless ? runHeadless(options, script, text, host, log.get(), resolve)
                                      : runWindow(options, host, log.get(), resolve);
    // The trail ends with the run: the scene leaving at shutdown is not part of it.
    if (log) log->detach();
    host.shutdown();
    // The mixer goes while SDL's audio is still up.
    axle::AudioEngine::reset();
    return code;
}

}  // namespace vroomly::player
