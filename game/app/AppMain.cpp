#include <string_view>

#include "app/GameApplication.h"
#include "axle/platform/Log.h"

// The entry a host calls once after loading the library, before the first frame.
// The application object lives for the process; the engine keeps it as its instance.
extern "C" __attribute__((visibility("default"))) void axle_app_main() {
    axle::log::write(axle::LogPriority::Debug, "main", __func__);
    new GameApplication();
}

static_assert(std::string_view(axle::Application::kEntrySymbol) == "axle_app_main",
              "hosts look the entry up by this name");
