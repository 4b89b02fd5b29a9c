/*
 * Turns engine events (scene entries, log lines, audio calls, setting changes, opened URLs,
 * service calls) into JSON objects, one per line, in a file or on standard output. open hands back
 * an object that owns its FILE; attach then registers callbacks that hold this and end in write,
 * which stamps each line with _time. Audio calls pass through writeAudio first, which remembers
 * the file behind each effect id so that later calls can be logged with it. The destructor calls
 * detach before closing the file, so the removed callbacks can't write to a closed stream.
 */
#include "EventLog.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "axle/audio/AudioEngine.h"
#include "axle/core/Engine.h"
#include "axle/core/Scene.h"
#include "axle/platform/Log.h"
#include "axle/platform/Platform.h"
#include "axle/platform/ServiceLog.h"
#include "axle/platform/Settings.h"

namespace vroomly::player {
namespace {

using nlohmann::ordered_json;

ordered_json toJson(const axle::ServiceCall::Value& value) {
    return std::visit([](const auto& v) { return ordered_json(v); }, value);
}

// Settings report values as text: booleans and integers are shown as JSON values.
ordered_json settingValue(const std::string& text) {
    if (text == "true") return true;
    if (text == "false") return false;
    // With exceptions off, text that isn't JSON gives a discarded value, which is no integer and
    // so stays text. "12" becomes 12, while "0.5" stays the string "0.5".
    ordered_json number = ordered_json::parse(text, nullptr, false);
    return number.is_number_integer() ? number : ordered_json(text);
}

// Volumes are floats; three decimals keep the log readable and stable.
double rounded(float value) { return std::round(static_cast<double>(value) * 1000.0) / 1000.0; }

}  // namespace

std::unique_ptr<EventLog> EventLog::open(const std::string& path, std::string& error) {
    std::FILE* file = nullptr;
    if (path == "-") {
        // Text already buffered must go out before descriptor 1 is redirected, or it would end up
        // on standard error.
        std::fflush(stdout);
        // The log keeps its own copy of standard output, then descriptor 1 is pointed at standard
        // error. Ordinary prints can't mix with the JSON lines after that.
        int fd = dup(STDOUT_FILENO);
        if (fd >= 0) file = fdopen(fd, "w");
        if (!file || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
            error = std::string("cannot write the event log to standard output: ") + std::strerror(errno);
            if (file) std::fclose(file);
            return nullptr;
        }
    } else {
        file = std::fopen(path.c_str(), "w");
        if (!file) {
            error = "cannot write the event log '" + path + "': " + std::strerror(errno);
            return nullptr;
        }
    }
    return std::unique_ptr<EventLog>(new EventLog(file));
}

EventLog::~EventLog() {
    detach();
    std::fclose(_file);
}

void EventLog::write(const std::string& type, const ordered_json& fields) {
    ordered_json line = {{"type", type}};
    for (const auto& [key, value] : fields.items()) line[key] = value;
    // Invalid UTF-8 is replaced; the default handler would throw.
    std::string body = line.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
    // Skips the body's opening brace to put the time first: {"type":"url"} at _time 1.5 becomes
    // {"t":1.500,"type":"url"}. The type field is always there, so the comma is valid.
    std::fprintf(_file, "{\"t\":%.3f,%s\n", _time, body.c_str() + 1);
}

void EventLog::flush() { std::fflush(_file); }

void EventLog::writeAudio(const axle::AudioCall& call) {
    if (call.kind == axle::AudioCall::Kind::Music) {
        float volume = axle::AudioEngine::getInstance()->getBackgroundMusicVolume();
        write("music", {{"action", call.action}, {"file", call.file}, {"volume", rounded(volume)}});
        return;
    }
    if (call.action == "play" && call.id != 0) {
        auto [it, added] = _effectFiles.insert_or_assign(call.id, Started{call.file, call.loop});
        (void)it;
        // An id already in the map isn't counted again.
        if (added && !call.loop) ++_shortEffects;
        forgetOldShortEffects();
    }
    if (call.action == "play" || call.action == "stop" || call.action == "pause" || call.action == "resume") {
        auto known = _effectFiles.find(call.id);
        write("sound", {{"action", call.action},
                        {"file", known != _effectFiles.end() ? known->second.file : call.file},
                        {"id", call.id}});
        // Erased only after the write above, which reads the file name from this entry.
        if (call.action == "stop" && known != _effectFiles.end()) {
            if (!known->second.loop) --_shortEffects;
            _effectFiles.erase(known);
        }
    } else if (call.action == "pauseAll" || call.action == "resumeAll" || call.action == "stopAll") {
        if (call.action == "stopAll") {
            _effectFiles.clear();
            _shortEffects = 0;
        }
        // Every effect at once: no file and no id.
        write("sound", {{"action", call.action.substr(0, call.action.size() - 3)}, {"file", nullptr}, {"id", nullptr}});
    }
}

// Drops non-looping entries from the front of the map until the count is within the limit. Loops
// are kept until stopped. A later call for a dropped id falls back to the file named in the call
// itself.
void EventLog::forgetOldShortEffects() {
    for (auto it = _effectFiles.begin(); _shortEffects > kTrackedShortEffects && it != _effectFiles.end();) {
        if (it->second.loop) {
            ++it;
            continue;
        }
        it = _effectFiles.erase(it);
        --_shortEffects;
    }
}

void EventLog::listenToLog() {
    // Lets attach follow an earlier direct call without recording each log line twice.
    if (_logRecorder) return;
    _logRecorder = axle::log::addRecorder([this](const axle::LogLine& line) {
        write("log", {{"tag", line.tag}, {"text", line.text}});
    });
}

void EventLog::attach() {
    if (_attached) return;
    _attached = true;
    axle::Engine::getInstance()->setSceneEnterHook([this](axle::Scene* scene) {
        write("scene", {{"name", scene->getName()}});
    });
    listenToLog();
    _audioObserver =
        axle::AudioEngine::getInstance()->addObserver([this](const axle::AudioCall& call) { writeAudio(call); });
    _settingsObserver =
        axle::Settings::getInstance()->addObserver([this](const std::string& key, const std::string& value) {
            write("setting", {{"key", key}, {"value", settingValue(value)}});
        });
    _urlObserver = axle::Platform::addURLObserver([this](const std::string& url) { write("url", {{"url", url}}); });
    _serviceObserver = axle::ServiceLog::addObserver([this](const axle::ServiceCall& call) {
        ordered_json fields = ordered_json::object();
        for (const auto& [key, value] : call.fields) fields[key] = toJson(value);
        write(call.type, fields);
    });
}

void EventLog::detach() {
    // Done before the _attached check, since listenToLog may have run without attach.
    if (_logRecorder) axle::log::removeRecorder(_logRecorder);
    _logRecorder = 0;
    if (!_attached) return;
    _attached = false;
    if (axle::Engine* engine = axle::Engine::current()) engine->setSceneEnterHook(nullptr);
    axle::AudioEngine::getInstance()->removeObserver(_audioObserver);
    axle::Settings::getInstance()->removeObserver(_settingsObserver);
    axle::Platform::removeURLObserver(_urlObserver);
    axle::ServiceLog::removeObserver(_serviceObserver);
}

}  // namespace vroomly::player
