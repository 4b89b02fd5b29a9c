#pragma once
// Hears the contacts of the physics world of the running scene. Register it with the
// event dispatcher (usually with scene-graph priority on a node); listeners are called in
// dispatch order, from inside the physics step.

#include <functional>
#include <new>

#include "axle/input/EventListener.h"
#include "axle/physics/PhysicsContact.h"

namespace axle {

class EventListenerPhysicsContact : public EventListener {
public:
    static EventListenerPhysicsContact* create() {
        auto* listener = new (std::nothrow) EventListenerPhysicsContact();
        if (listener) listener->autorelease();
        return listener;
    }

    // When a reportable pair starts touching. Every listener is asked; if any answers false
    // the pair passes through until it separates. True never makes a pair collide that the
    // masks keep apart.
    std::function<bool(PhysicsContact&)> onContactBegin;
    // After every solver step in which a reported pair touches and collides.
    std::function<void(PhysicsContact&)> onContactPostSolve;

protected:
    EventListenerPhysicsContact() : EventListener(Type::PhysicsContact) {}
};

}  // namespace axle
