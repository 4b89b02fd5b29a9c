/*
 * Creates a plain node whose init adds a debug line once Node's succeeds.
 */
#include "levels/taxi/Suitcase.h"

#include "axle/base/Ref.h"
#include "axle/platform/Log.h"

Suitcase* Suitcase::create() { return axle::makeAutoreleased<Suitcase>(); }

bool Suitcase::init() {
    if (!Node::init()) return false;
    axle::log::debug("IT'S A Suitcase BABY!");
    return true;
}
