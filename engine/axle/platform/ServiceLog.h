#pragma once
// Calls the game makes to outside services (analytics, ads), as records that a
// host or a test can observe. The game's stand-in service clients emit one call
// per request; the headless runner writes each to its event log. Emitting with
// no observer attached costs nothing beyond building the call.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace axle {

struct ServiceCall {
    // Integers are passed as std::int64_t so that no conversion is ambiguous.
    using Value = std::variant<std::string, std::int64_t, double>;
    // The kind of call ("screen", "event", ...): the event log's "type".
    std::string type;
    // Named arguments, in the order they are shown.
    std::vector<std::pair<std::string, Value>> fields;

    // The first field with that key, or null.
    const Value* find(const std::string& key) const;
};

class ServiceLog {
public:
    using Observer = std::function<void(const ServiceCall&)>;
    // Calls every observer in the order they were added; an observer may remove itself.
    static void emit(const ServiceCall& call);
    // Returns an id for removeObserver.
    static int addObserver(Observer observer);
    static void removeObserver(int id);
};

}  // namespace axle
