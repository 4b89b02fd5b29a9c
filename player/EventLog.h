#pragma once
// The event log: one JSON object per line, each starting with "t" (game seconds
// since launch, three decimals) and "type". attach() subscribes it to what the
// engine and the game report: scenes entering, service calls, sounds, music,
// stored settings, opened addresses and log lines.

#include <cstdio>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace axle {
struct AudioCall;
}

namespace vroomly::player {

class EventLog {
public:
    // "-" is standard output: the log keeps the real stdout on a descriptor of its own
    // and stdout is pointed at stderr, so libraries that print can never land in the log.
    // Null with `error` set when the file cannot be opened.
    static std::unique_ptr<EventLog> open(const std::string& path, std::string& error);
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // The time stamped on the lines written from now on.
    void setTime(double seconds) { _time = seconds; }
    double getTime() const { return _time; }
    // `fields` is an object; its keys follow "t" and "type" in order.
    void write(const std::string& type, const nlohmann::ordered_json& fields = nlohmann::ordered_json::object());
    void flush();

    // Subscribes to log lines alone, from the first line of start-up (attach() takes the rest).
    void listenToLog();
    // Subscribes to the engine's reports until detach() or destruction.
    void attach();
    void detach();

private:
    explicit EventLog(std::FILE* file) : _file(file) {}
    void writeAudio(const axle::AudioCall& call);

    std::FILE* _file;
    double _time = 0;
    // Stops and pauses name the effect by id: the log shows the file it was started with.
    // Effects that end by themselves are never stopped: beyond kTrackedShortEffects the
    // oldest non-looping ones are forgotten, so a long run stays small.
    struct Started {
        std::string file;
        bool loop;
    };
    static constexpr std::size_t kTrackedShortEffects = 1024;
    void forgetOldShortEffects();
    std::map<unsigned, Started> _effectFiles;
    std::size_t _shortEffects = 0;
    int _logRecorder = 0, _audioObserver = 0, _settingsObserver = 0, _urlObserver = 0, _serviceObserver = 0;
    bool _attached = false;
};

}  // namespace vroomly::player
