#include "axle/input/EventDispatcher.h"

namespace axle {

struct EventDispatcher::Impl {};

EventDispatcher::~EventDispatcher() { delete _impl; }
EventDispatcher::Impl* EventDispatcher::impl() { return _impl ? _impl : (_impl = new Impl()); }
void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener*, Node*) {}
void EventDispatcher::addEventListenerWithFixedPriority(EventListener*, int) {}
EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string&, std::function<void(EventCustom*)>) {
    return nullptr;
}
void EventDispatcher::removeEventListener(EventListener*) {}
void EventDispatcher::removeEventListenersForTarget(const Node*, bool) {}
void EventDispatcher::removeCustomEventListeners(const std::string&) {}
void EventDispatcher::removeAllEventListeners() {}
void EventDispatcher::pauseEventListenersForTarget(const Node*, bool) {}
void EventDispatcher::resumeEventListenersForTarget(const Node*, bool) {}
void EventDispatcher::dispatchCustomEvent(const std::string&, void*) {}
void EventDispatcher::touchBegan(int, Vec2) {}
void EventDispatcher::touchMoved(int, Vec2) {}
void EventDispatcher::touchEnded(int, Vec2) {}
void EventDispatcher::touchCancelled(int, Vec2) {}
void EventDispatcher::cancelAllTouches() {}
std::vector<EventListener*> EventDispatcher::listenersInDispatchOrder(EventListener::Type) const { return {}; }

}  // namespace axle
