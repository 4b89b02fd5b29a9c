#pragma once
// Listeners receive events from the dispatcher. A listener bound to a node has
// scene-graph priority (front-most node first) and is skipped while the node is
// off the stage or paused, or while the listener is paused or disabled; one with a
// fixed priority is called in priority order (lower first) before (negative) or
// after (positive) the scene-graph listeners.

#include <functional>
#include <string>
#include <utility>

#include "axle/base/Ref.h"

namespace axle {

class Node;
class Touch;

class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, Custom, PhysicsContact };
    Type getType() const { return _type; }
    bool isEnabled() const { return _enabled; }
    void setEnabled(bool enabled) { _enabled = enabled; }
    // Paused through the dispatcher's pause/resume for the node it is bound to.
    bool isPaused() const { return _paused; }
    // The node it is bound to (scene-graph priority); null for fixed priority or once removed.
    Node* getNode() const { return _node; }
    int getFixedPriority() const { return _fixedPriority; }
    bool isRegistered() const { return _registered; }

protected:
    explicit EventListener(Type type) : _type(type) {}

private:
    friend class EventDispatcher;
    Type _type;
    bool _enabled = true;
    bool _registered = false;
    bool _paused = false;
    Node* _node = nullptr;
    int _fixedPriority = 0;
    // Registration stamp: orders ties and keeps a listener added mid-dispatch out of that dispatch.
    unsigned long _serial = 0;
};

// Touches delivered one at a time. onTouchBegan decides whether the listener
// claims the touch (no handler: never claims); only claimed touches reach the
// other callbacks. The Touch pointer stays valid while the finger is down.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    std::function<bool(Touch*)> onTouchBegan;
    std::function<void(Touch*)> onTouchMoved;
    std::function<void(Touch*)> onTouchEnded;
    std::function<void(Touch*)> onTouchCancelled;
    // A swallowing listener that claims a touch keeps it from every listener after it.
    void setSwallowTouches(bool swallow) { _swallow = swallow; }
    bool isSwallowTouches() const { return _swallow; }

protected:
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}
    bool _swallow = false;
};

// An event by name with an optional payload pointer (not owned).
class EventCustom {
public:
    explicit EventCustom(std::string name, void* data = nullptr) : _name(std::move(name)), _data(data) {}
    const std::string& getEventName() const { return _name; }
    void* getUserData() const { return _data; }

private:
    std::string _name;
    void* _data;
};

class EventListenerCustom : public EventListener {
public:
    static EventListenerCustom* create(const std::string& eventName, std::function<void(EventCustom*)> callback);
    const std::string& getEventName() const { return _eventName; }
    void invoke(EventCustom* event) const {
        if (_callback) _callback(event);
    }

protected:
    EventListenerCustom() : EventListener(Type::Custom) {}
    std::string _eventName;
    std::function<void(EventCustom*)> _callback;
};

}  // namespace axle
