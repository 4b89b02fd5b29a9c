/*
 * Factories for the touch and custom-event listeners: each makes its listener with plain new and
 * autoreleases it, so a caller that wants it to last must retain or register it.
 */
#include "axle/input/EventListener.h"

#include <utility>

namespace axle {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* listener = new EventListenerTouchOneByOne();
    listener->autorelease();
    return listener;
}

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 std::function<void(EventCustom*)> callback) {
    auto* listener = new EventListenerCustom();
    listener->_eventName = eventName;
    listener->_callback = std::move(callback);
    listener->autorelease();
    return listener;
}

}  // namespace axle
