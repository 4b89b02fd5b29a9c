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

}  // namespace

int runPlayer(const Options& given) {
    Options options = given;
    if (options.content.empty()) options.content = defaultContentFolder();
    if (options.settings.empty()) options.settings = defaultSettingsPath();
    if (options.game.empty()) options.game = defaultGameLibrary();
    if (options.screenshots.empty()) options.screenshots = ".";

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

    Script script;
    std::string text;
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

    Host::configure(options);
    Resolver resolve = [](const std::string& path) {
        return axle::FileSystem::getInstance()->fullPathForFilename(path);
    };
    if (log) log->attach();

    std::string error;
    Host host;
    if (!host.load(options.game, error)) return complain(error, kExitFailed);
    int code = kExitOk;
    if (options.headless) {
        host.requestContextAttributes();
        if (!host.launch(options.width, options.height)) return complain("the game failed to launch", kExitFailed);
        HeadlessRunner runner(
            host, log.get(),
            {options.script, options.screenshots, options.width, options.height, resolve, options.physicsOutlines});
        if (options.monkey) {
            Monkey monkey(runner, host,
                          {*options.seed, *options.epoch, *options.monkey, options.record, options.width,
                           options.height, text, options.inLevel});
            if (!monkey.open(error)) return complain(error, kExitUsage);
            // The script takes the game where the monkey is to play: a level, say.
            if (!options.script.empty()) code = runner.run(script);
            if (code == kExitOk) code = monkey.run();
        } else if (options.child) {
            Child child(runner, {*options.seed, *options.epoch, *options.child, options.width, options.height,
                                 options.record, text, options.toddler});
            if (!child.open(error)) return complain(error, kExitUsage);
            code = runner.run(script);
            if (code == kExitOk) {
                code = child.run();
                std::cerr << child.report();
            }
        } else if (options.script.empty()) {
            runner.runSeconds(options.seconds.value_or(0));
        } else {
            code = runner.run(script);
        }
    } else {
        const Display* display = loadDisplay(error);
        if (!display) return complain(error, kExitFailed);
        code = display->playInWindow(options, host, log.get(), resolve, error);
        if (!error.empty()) return complain(error, code);
    }
    // The trail ends with the run: the scene leaving at shutdown is not part of it.
    if (log) log->detach();
    host.shutdown();
    // The mixer goes while SDL's audio is still up.
    axle::AudioEngine::reset();
    return code;
}

}  // namespace vroomly::player
