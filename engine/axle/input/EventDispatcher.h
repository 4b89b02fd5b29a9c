#pragma once
// Delivers touches and custom events to listeners. The dispatcher retains its
// listeners until they are removed. Adding or removing listeners (even the one
// being called, or its node) from inside a callback is safe: every dispatch walks
// a retained snapshot, a listener added during a dispatch is not called for that
// event, and a removed one is no longer called and is released after the walk.
//
// Call order: fixed priorities below 0 (lower first), then listeners bound to
// nodes, front-most drawn node first (higher global z-order first, then the
// reverse of drawing order; several listeners on one node: the later registered
// first), then fixed priorities above 0 (lower first; ties: earlier registered
// first). A listener bound to a node is skipped while the node is off the stage
// or paused, or while the listener is paused or disabled. Visibility is not
// checked here: handlers decide that themselves.
//
// Each dispatch to node-bound listeners walks the running scene once (cost in
// proportion to the node count); with at most one such listener of the kind
// dispatched, the walk is skipped.

#include <functional>
#include <memory>
#include <string>

#include "axle/base/Geometry.h"
#include "axle/base/Ref.h"
#include "axle/input/EventListener.h"

namespace axle {

class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // Binds the listener to `node` with scene-graph priority. A listener is registered
    // once; a second registration, or a null node, is refused with a log line.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Fixed priority: lower values are called first; 0 is reserved for scene-graph listeners.
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // Custom listener with fixed priority 1, the usual form for named events.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                std::function<void(EventCustom*)> callback);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(const Node* node, bool recursive = false);
    // Every custom listener of that name, whoever registered it.
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();

    // Pausing a node's listeners skips them until resumed (recursive covers descendants).
    // Only listeners registered at the time are affected.
    void pauseEventListenersForTarget(const Node* node, bool recursive = false);
    void resumeEventListenersForTarget(const Node* node, bool recursive = false);

    // The payload pointer is passed through untouched and only valid during the call.
    void dispatchCustomEvent(const std::string& eventName, void* data = nullptr);

    // Touch entry points (hosts and tests), dispatched at once. Each call is one phase of
    // one finger. Moves, ends and cancels reach the claimers of that finger in the order
    // they claimed it; a finger that begins again while down is cancelled first, and
    // phases for a finger that is not down are ignored.
    void touchBegan(int id, Vec2 location);
    void touchMoved(int id, Vec2 location);
    void touchEnded(int id, Vec2 location);
    void touchCancelled(int id, Vec2 location);
    // Cancels every finger still down (the app going to the background).
    void cancelAllTouches();
    // Sees each call of touchBegan, touchMoved and touchEnded before it is dispatched (a
    // session recorder); one observer at a time, null for none.
    enum class TouchCall { Began, Moved, Ended };
    using TouchObserver = std::function<void(TouchCall call, int id, Vec2 location)>;
    void setTouchObserver(TouchObserver observer);
    std::size_t getTouchCount() const;

    // Listeners of one type that would be called now, in call order (tests, physics).
    // The vector retains them; a caller that runs callbacks should check
    // isDispatchable before each one, since a callback may remove or pause others.
    RefVector<EventListener> listenersInDispatchOrder(EventListener::Type type) const;
    // The same into `out`, whose storage is reused: no allocation once it has grown (a
    // list taken every physics step). At most one node-bound listener of the type keeps
    // the walk of the scene, and its allocations, away.
    void listenersInDispatchOrder(EventListener::Type type, RefVector<EventListener>& out) const;
    // Whether the listener is registered and not skipped by the rules above.
    bool isDispatchable(const EventListener* listener) const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace axle
