#pragma once
// Android-style log lines: a priority, a tag and a text. Every line goes to stderr
// and to each attached recorder (tests and the headless runner's event log).

#include <functional>
#include <string>

namespace axle {

enum class LogPriority { Verbose = 2, Debug = 3, Info = 4, Warn = 5, Error = 6 };

struct LogLine {
    LogPriority priority;
    std::string tag;
    std::string text;
};

namespace log {

void write(LogPriority priority, const std::string& tag, const std::string& text);
// printf-style helpers with the engine's default tag.
void debug(const char* format, ...) __attribute__((format(printf, 1, 2)));
void info(const char* format, ...) __attribute__((format(printf, 1, 2)));
void error(const char* format, ...) __attribute__((format(printf, 1, 2)));

using Recorder = std::function<void(const LogLine&)>;
// Returns an id for removeRecorder.
int addRecorder(Recorder recorder);
void removeRecorder(int id);
// Stops echoing to stderr (quiet test runs); recorders still receive every line.
void setEchoToStderr(bool echo);
// Echoes to stderr only the lines of this priority and above (and echo on).
void setEchoFrom(LogPriority lowest);

constexpr const char* kDefaultTag = "axle";

}  // namespace log
}  // namespace axle
