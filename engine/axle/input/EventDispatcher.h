#pragma once
// Delivers touches and custom events to listeners. The dispatcher retains its
// listeners. Adding or removing listeners from inside a callback is safe: a
// listener added during a dispatch is not called for that event.

#include <string>
#include <vector>

#include "axle/base/Geometry.h"
#include "axle/input/EventListener.h"

namespace axle {

class EventDispatcher {
public:
    ~EventDispatcher();

    // Binds the listener to `node` with scene-graph priority. A listener is registered once.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Fixed priority: lower values are called first; 0 is reserved for scene-graph listeners.
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // Custom listener with fixed priority 1, the usual form for named events.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                std::function<void(EventCustom*)> callback);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(const Node* node, bool recursive = false);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();

    // Pausing a node's listeners skips them until resumed (recursive covers descendants).
    void pauseEventListenersForTarget(const Node* node, bool recursive = false);
    void resumeEventListenersForTarget(const Node* node, bool recursive = false);

    void dispatchCustomEvent(const std::string& eventName, void* data = nullptr);

    // Touch entry points (hosts and tests). Each call is one phase of one finger.
    void touchBegan(int id, Vec2 location);
    void touchMoved(int id, Vec2 location);
    void touchEnded(int id, Vec2 location);
    void touchCancelled(int id, Vec2 location);
    // Cancels every finger still down (the app going to the background).
    void cancelAllTouches();

    // Listeners of one type, in the order they would be called now (tests, physics).
    std::vector<EventListener*> listenersInDispatchOrder(EventListener::Type type) const;

    // Implementation details live in the .cpp.
    struct Impl;

private:
    Impl* impl();
    Impl* _impl = nullptr;
};

}  // namespace axle
