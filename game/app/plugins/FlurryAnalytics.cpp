/*
 * Records Flurry start-up and events in ServiceLog, with a name as the only data.
 */
#include "app/plugins/FlurryAnalytics.h"

#include "app/plugins/ServiceCalls.h"

namespace plugin {

void FlurryAnalytics::init() { emitService("flurry.init"); }

void FlurryAnalytics::logEvent(const std::string& name) { axle::ServiceLog::emit({"flurry", {{"name", name}}}); }

}  // namespace plugin
