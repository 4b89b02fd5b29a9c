#pragma once
// What the stand-in clients share: the "service" record for calls that carry no data.

#include <string>

#include "axle/platform/ServiceLog.h"

namespace plugin {

inline void emitService(const std::string& name) { axle::ServiceLog::emit({"service", {{"name", name}}}); }

}  // namespace plugin
