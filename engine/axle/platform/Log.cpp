/*
 * Formats log lines, prints them to stderr and passes them to the attached recorders. The
 * printf-style helpers expand one macro that builds the text and hands it to write, where the echo
 * switch and the priority floor apply to stderr alone. These settings, the recorders and the id
 * counter share one function-local state, created on first use and used without a lock.
 */
#include "axle/platform/Log.h"

#include <cstdarg>
#include <cstdio>
#include <map>

namespace axle::log {
namespace {

struct State {
    std::map<int, Recorder> recorders;
    int nextId = 1;
    bool echo = true;
    LogPriority lowest = LogPriority::Verbose;
};

State& state() {
    static State s;
    return s;
}

char priorityLetter(LogPriority p) {
    switch (p) {
        case LogPriority::Verbose:
            return 'V';
        case LogPriority::Debug:
            return 'D';
        case LogPriority::Info:
            return 'I';
        case LogPriority::Warn:
            return 'W';
        case LogPriority::Error:
            return 'E';
    }
    return '?';
}

// Measures with a null buffer, then prints for real. The first pass walks a copy, since a va_list
// cannot be walked twice. "%d ms" with 25 gives n = 5, and the size of 6 in the second call makes
// room for the terminator.
std::string vformat(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0) return {};
    std::string out(static_cast<std::size_t>(n), '\0');
    std::vsnprintf(out.data(), out.size() + 1, format, args);
    return out;
}

}  // namespace

void write(LogPriority priority, const std::string& tag, const std::string& text) {
    State& s = state();
    if (s.echo && priority >= s.lowest)
        std::fprintf(stderr, "%c/%s: %s\n", priorityLetter(priority), tag.c_str(), text.c_str());
    LogLine line{priority, tag, text};
    // Copy so a recorder may detach itself while being called.
    auto recorders = s.recorders;
    // The map is ordered by id, so recorders run in the order they were added.
    for (auto& [id, recorder] : recorders) recorder(line);
}

#define AXLE_LOG_FORMATTED(priority)          \
    va_list args;                             \
    va_start(args, format);                   \
    std::string text = vformat(format, args); \
    va_end(args);                             \
    write(priority, kDefaultTag, text)

void debug(const char* format, ...) { AXLE_LOG_FORMATTED(LogPriority::Debug); }
void info(const char* format, ...) { AXLE_LOG_FORMATTED(LogPriority::Info); }
void error(const char* format, ...) { AXLE_LOG_FORMATTED(LogPriority::Error); }

int addRecorder(Recorder recorder) {
    State& s = state();
    int id = s.nextId++;
    s.recorders.emplace(id, std::move(recorder));
    return id;
}

void removeRecorder(int id) { state().recorders.erase(id); }

void setEchoToStderr(bool echo) { state().echo = echo; }

// Also turns echo back on, undoing an earlier setEchoToStderr(false).
void setEchoFrom(LogPriority lowest) {
    state().echo = true;
    state().lowest = lowest;
}

}  // namespace axle::log
