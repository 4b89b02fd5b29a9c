/*
 * Forwards the request for a full-screen ad to the Java helper.
 */
#include "app/NativeInterface.h"

#include "app/AJniHelper.h"
#include "axle/platform/Log.h"

void NativeInterface::showVideoBanner() {
    axle::log::debug("admob enabled");
    AJniHelper::showVideoBanner();
}
