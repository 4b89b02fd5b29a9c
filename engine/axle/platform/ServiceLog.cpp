/*
 * Passes each service call record to the observers registered in one function-local table, in
 * ascending id order.
 */
#include "axle/platform/ServiceLog.h"

#include <map>

namespace axle {
namespace {

struct Observers {
    std::map<int, ServiceLog::Observer> byId;
    int nextId = 1;
};

Observers& observers() {
    static Observers o;
    return o;
}

}  // namespace

// A linear scan, so the first of two equal keys wins. The pointer leads into fields and holds only
// while that vector is unchanged.
const ServiceCall::Value* ServiceCall::find(const std::string& key) const {
    for (const auto& [name, value] : fields)
        if (name == key) return &value;
    return nullptr;
}

void ServiceLog::emit(const ServiceCall& call) {
    // Copy so an observer may detach itself while being called.
    auto current = observers().byId;
    for (auto& [id, observer] : current) observer(call);
}

int ServiceLog::addObserver(Observer observer) {
    Observers& o = observers();
    int id = o.nextId++;
    o.byId.emplace(id, std::move(observer));
    return id;
}

void ServiceLog::removeObserver(int id) { observers().byId.erase(id); }

}  // namespace axle
