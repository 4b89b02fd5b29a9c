#include "axle/platform/Log.h"

// The entry a host calls once after loading the library, before the first frame.
extern "C" __attribute__((visibility("default"))) void axle_app_main() {
    axle::log::write(axle::LogPriority::Debug, "main", __func__);
}
