/*
 * Turns each Chartboost request into one ServiceLog record; init carries only a name, show only
 * the location.
 */
#include "app/plugins/Chartboost.h"

#include "app/plugins/ServiceCalls.h"

namespace plugin {

void Chartboost::init() { emitService("chartboost.init"); }

void Chartboost::show(const std::string& location) { axle::ServiceLog::emit({"chartboost", {{"location", location}}}); }

}  // namespace plugin
