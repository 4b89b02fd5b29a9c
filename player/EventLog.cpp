#include "EventLog.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "axle/audio/AudioEngine.h"
#include "axle/core/Engine.h"
#include "axle/core/Scene.h"
#include "axle/platform/Log.h"
#include "axle/platform/ServiceLog.h"

namespace vroomly::player {
namespace {

using nlohmann::ordered_json;

ordered_json toJson(const axle::ServiceCall::Value& value) {
    return std::visit([](const auto& v) { return ordered_json(v); }, value);
}

// Volumes are floats; three decimals keep the log readable and stable.
double rounded(float value) { return std::round(static_cast<double>(value) * 1000.0) / 1000.0; }

void writeAudio(EventLog& log, const axle::AudioCall& call) {
    if (call.kind == axle::AudioCall::Kind::Music) {
        log.write("music", {{"action", call.action}, {"file", call.file}, {"volume", rounded(call.volume)}});
        return;
    }
    if (call.action == "play" || call.action == "stop" || call.action == "pause" || call.action == "resume")
        log.write("sound", {{"action", call.action}, {"file", call.file}, {"id", call.id}});
}

}  // namespace

std::unique_ptr<EventLog> EventLog::open(const std::string& path, std::string& error) {
    std::FILE* file = nullptr;
    if (path == "-") {
        std::fflush(stdout);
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
    std::string body = line.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
    std::fprintf(_file, "{\"t\":%.3f,%s\n", _time, body.c_str() + 1);
}

void EventLog::flush() { std::fflush(_file); }

void EventLog::attach() {
    if (_attached) return;
    _attached = true;
    axle::Engine::getInstance()->setSceneEnterHook([this](axle::Scene* scene) {
        write("scene", {{"name", scene->getName()}});
    });
    _logRecorders.push_back(axle::log::addRecorder([this](const axle::LogLine& line) {
        write("log", {{"tag", line.tag}, {"text", line.text}});
    }));
    _audioObservers.push_back(axle::AudioEngine::getInstance()->addObserver(
        [this](const axle::AudioCall& call) { writeAudio(*this, call); }));
    _serviceObservers.push_back(axle::ServiceLog::addObserver([this](const axle::ServiceCall& call) {
        ordered_json fields = ordered_json::object();
        for (const auto& [key, value] : call.fields) fields[key] = toJson(value);
        write(call.type, fields);
    }));
}

void EventLog::detach() {
    if (!_attached) return;
    _attached = false;
    if (axle::Engine* engine = axle::Engine::current()) engine->setSceneEnterHook(nullptr);
    for (int id : _logRecorders) axle::log::removeRecorder(id);
    for (int id : _audioObservers) axle::AudioEngine::getInstance()->removeObserver(id);
    for (int id : _serviceObservers) axle::ServiceLog::removeObserver(id);
    _logRecorders.clear();
    _audioObservers.clear();
    _serviceObservers.clear();
}

}  // namespace vroomly::player
