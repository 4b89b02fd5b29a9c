/*
 * Keeps the registered listeners and delivers custom events and touches to them. A custom event or
 * a new touch first orders the matching listeners into a retained list: negative fixed priorities,
 * then node-bound ones from front to back, then positive priorities. Each listener is tested again
 * just before its call, since an earlier handler may have removed or paused it. Listeners claim a
 * touch in touchBegan(); its moves, end and cancel reach only the claimers, through finishTouch().
 * Registration holds one reference to a listener, dropped only after it has left every structure.
 */
#include "axle/input/EventDispatcher.h"

#include <algorithm>
#include <limits>
#include <map>
#include <unordered_map>
#include <vector>

#include "axle/core/Engine.h"
#include "axle/core/Node.h"
#include "axle/core/Scene.h"
#include "axle/input/Touch.h"
#include "axle/platform/Log.h"

namespace axle {
namespace {

// Stands for no cut-off: any serial below it passes the age test in dispatchable().
constexpr unsigned long kNoLimit = std::numeric_limits<unsigned long>::max();

// A running node is not enough: it must also hang under the engine's current running scene, so
// without an engine or such a scene nothing is on stage.
bool onStage(const Node* node) {
    if (!node->isRunning()) return false;
    Engine* engine = Engine::current();
    Scene* running = engine ? engine->getRunningScene() : nullptr;
    return running && node->getScene() == running;
}

// Children with negative z before the parent, the rest after: the drawing order.
void collectInDrawingOrder(Node* node, const std::unordered_map<const Node*, std::vector<EventListener*>>& wanted,
                           std::vector<Node*>& out) {
    const auto& children = node->getChildren();
    // Relies on the children being sorted by z: for -1, 0 and 2 the first loop takes -1 and stops,
    // the node itself follows, then 0 and 2.
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        collectInDrawingOrder(children[i], wanted, out);
    if (wanted.count(node)) out.push_back(node);
    for (; i < children.size(); ++i) collectInDrawingOrder(children[i], wanted, out);
}

}  // namespace

struct EventDispatcher::Impl {
    TouchObserver touchObserver;
    struct TouchState {
        RefPtr<Touch> touch;
        // Raw: a listener leaves every claim list when it is unregistered.
        std::vector<EventListener*> claimers;
        // Set once the touch has ended or been cancelled. Loops further up the stack still hold
        // this state by shared_ptr and stop when they see it.
        bool over = false;
    };
    enum class Phase { Moved, Ended, Cancelled };

    // Retained once each, in registration order.
    std::vector<EventListener*> listeners;
    // Finds a node's listeners without a scan; an entry is erased with its last listener, so no
    // key is left for a node that has none.
    std::unordered_map<const Node*, std::vector<EventListener*>> byNode;
    std::map<int, std::shared_ptr<TouchState>> touches;
    unsigned long nextSerial = 1;

    bool dispatchable(const EventListener* l, unsigned long limit) const {
        // The serial cut-off keeps out listeners added after a dispatch began: if nextSerial was 5
        // then, the next one added gets 5 and is skipped.
        if (!l->_registered || l->_serial >= limit || !l->_enabled || l->_paused) return false;
        return !l->_node || (!l->_node->isPaused() && onStage(l->_node));
    }

    // Scratch for ordered(), which calls no listener code and so is never re-entered.
    mutable std::vector<EventListener*> below, bound, above;

    template <class Pred>
    RefVector<EventListener> ordered(Pred matches) const {
        RefVector<EventListener> out;
        orderedInto(matches, out);
        return out;
    }

    // Appends the matching listeners to `out` in call order.
    template <class Pred>
    void orderedInto(Pred matches, RefVector<EventListener>& out) const {
        below.clear();
        bound.clear();
        above.clear();
        for (EventListener* l : listeners) {
            if (!matches(l)) continue;
            if (l->_node)
                bound.push_back(l);
            else
                (l->_fixedPriority < 0 ? below : above).push_back(l);
        }
        auto byPriority = [](const EventListener* a, const EventListener* b) {
            return a->_fixedPriority < b->_fixedPriority;
        };
        // Stable, so equal priorities stay in registration order. Priorities 3, -1, 1 and -5 are
        // called as -5, -1, the node-bound listeners, 1, 3.
        std::stable_sort(below.begin(), below.end(), byPriority);
        std::stable_sort(above.begin(), above.end(), byPriority);

        for (EventListener* l : below) out.pushBack(l);
        if (bound.size() == 1) {
            // One bound listener needs no ordering, so the tree walk is skipped; the stage test
            // stands in for it, as the walk would not reach a node outside the running scene.
            if (onStage(bound.front()->_node)) out.pushBack(bound.front());
        } else if (!bound.empty()) {
            appendFrontMostFirst(bound, out);
        }
        for (EventListener* l : above) out.pushBack(l);
    }

    static void appendFrontMostFirst(const std::vector<EventListener*>& bound, RefVector<EventListener>& out) {
        Engine* engine = Engine::current();
        Scene* scene = engine ? engine->getRunningScene() : nullptr;
        if (!scene) return;
        std::unordered_map<const Node*, std::vector<EventListener*>> wanted;
        for (EventListener* l : bound) wanted[l->_node].push_back(l);
        std::vector<Node*> nodes;
        collectInDrawingOrder(scene, wanted, nodes);
        // What is drawn last is in front, so the reversed drawing order asks front-most nodes
        // first. The stable sort then moves higher global z ahead and leaves equal ones as they
        // were: A, B, C drawn in that order with global z 1, 0, 0 become A, C, B.
        std::reverse(nodes.begin(), nodes.end());
        std::stable_sort(nodes.begin(), nodes.end(),
                         [](const Node* a, const Node* b) { return a->getGlobalZOrder() > b->getGlobalZOrder(); });
        for (Node* node : nodes) {
            const auto& own = wanted[node];
            // On one node, the listener registered last is called first.
            for (auto it = own.rbegin(); it != own.rend(); ++it) out.pushBack(*it);
        }
    }

    // Takes the listener out of every structure; the caller releases it afterwards, once the
    // dispatcher is consistent again (a release can destroy nodes that call back in here).
    void unregister(EventListener* l) {
        // The listener must be registered: find() has to succeed for this erase to be valid.
        listeners.erase(std::find(listeners.begin(), listeners.end(), l));
        if (l->_node) {
            // Must come before _node is cleared below, as _node is the key.
            auto it = byNode.find(l->_node);
            std::erase(it->second, l);
            if (it->second.empty()) byNode.erase(it);
        }
        for (auto& [id, state] : touches) std::erase(state->claimers, l);
        l->_registered = false;
        l->_paused = false;
        l->_node = nullptr;
        l->_fixedPriority = 0;
    }

    // Pass a copy, not the live listeners vector, which unregister() shrinks. By the first release
    // the whole batch is already unregistered, so a call back into the dispatcher finds none of
    // it, and the references still pending keep the rest of the batch alive.
    void unregisterAndRelease(const std::vector<EventListener*>& doomed) {
        for (EventListener* l : doomed) unregister(l);
        for (EventListener* l : doomed) l->release();
    }

    // Appends a node's own listeners before those of its descendants. Without recursion the node
    // is used only as a map key and is not read.
    void collectBound(const Node* node, bool recursive, std::vector<EventListener*>& out) const {
        if (auto it = byNode.find(node); it != byNode.end())
            out.insert(out.end(), it->second.begin(), it->second.end());
        if (!recursive) return;
        for (const Node* child : node->getChildren()) collectBound(child, true, out);
    }

    void setPaused(const Node* node, bool recursive, bool paused) {
        if (!node) return;
        std::vector<EventListener*> found;
        collectBound(node, recursive, found);
        // A plain flag, not a count: one resume undoes any number of pauses. Only listeners
        // registered now are touched; one added later starts unpaused, though dispatchable() still
        // checks whether its node is paused.
        for (EventListener* l : found) l->_paused = paused;
    }

    void add(EventListener* l, Node* node, int fixedPriority) {
        l->retain();
        l->_registered = true;
        l->_paused = false;
        l->_node = node;
        l->_fixedPriority = fixedPriority;
        // Every registration takes a new serial, so a listener removed and added again by a
        // handler counts as new and waits for the next dispatch.
        l->_serial = nextSerial++;
        listeners.push_back(l);
        if (node) byNode[node].push_back(l);
    }

    void finishTouch(int id, Vec2 location, Phase phase) {
        auto found = touches.find(id);
        // An unknown id is ignored, so a second end or cancel of the same touch has no effect.
        if (found == touches.end()) return;
        std::shared_ptr<TouchState> state = found->second;
        if (phase != Phase::Moved) {
            // Leaves the map before any handler runs: a handler that cancels this id finds
            // nothing, and one that begins it again gets a fresh state. The shared_ptr copy keeps
            // the old state alive until the loop is done.
            touches.erase(found);
            state->over = true;
        }
        RefPtr<Touch> touch = state->touch;
        touch->moveTo(location);
        // A retained copy, because a handler may remove listeners, which edits state->claimers and
        // can drop a listener's last other reference.
        RefVector<EventListener> claimers;
        for (EventListener* l : state->claimers) claimers.pushBack(l);
        unsigned long limit = nextSerial;
        for (EventListener* l : claimers) {
            // A move handler may cancel the finger; the cancel has told everyone.
            if (phase == Phase::Moved && state->over) break;
            if (!dispatchable(l, limit)) continue;
            // The cast holds because touchBegan() lets only TouchOneByOne listeners claim a touch.
            auto* t = static_cast<EventListenerTouchOneByOne*>(l);
            // A copy: the handler may replace itself.
            std::function<void(Touch*)> handler = phase == Phase::Moved   ? t->onTouchMoved
                                                  : phase == Phase::Ended ? t->onTouchEnded
                                                                          : t->onTouchCancelled;
            if (handler) handler(touch.get());
        }
    }
};

EventDispatcher::EventDispatcher() : _impl(std::make_unique<Impl>()) {}

EventDispatcher::~EventDispatcher() {
    std::vector<EventListener*> all = _impl->listeners;
    // Touches still down are dropped without calling their cancel handlers. The list was copied
    // above because unregistering empties the live one.
    _impl->touches.clear();
    _impl->unregisterAndRelease(all);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener) return;
    if (!node) {
        log::error("EventDispatcher: a scene-graph listener needs a node; use a fixed priority for a free listener");
        return;
    }
    if (listener->_registered) {
        log::error("EventDispatcher: listener is registered already; remove it before adding it again");
        return;
    }
    _impl->add(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    if (!listener) return;
    if (fixedPriority == 0) {
        log::error("EventDispatcher: fixed priority 0 is reserved for scene-graph listeners; use another value");
        return;
    }
    if (listener->_registered) {
        log::error("EventDispatcher: listener is registered already; remove it before adding it again");
        return;
    }
    _impl->add(listener, nullptr, fixedPriority);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             std::function<void(EventCustom*)> callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, std::move(callback));
    // Priority 1 places the listener behind all node-bound ones. The reference taken by
    // registration keeps the returned pointer valid until the listener is removed.
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    // The test meets unregister()'s precondition and turns a repeated removal into a no-op.
    if (listener && listener->_registered) _impl->unregisterAndRelease({listener});
}

void EventDispatcher::removeEventListenersForTarget(const Node* node, bool recursive) {
    if (!node) return;
    std::vector<EventListener*> doomed;
    _impl->collectBound(node, recursive, doomed);
    _impl->unregisterAndRelease(doomed);
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    // Collected first, as unregistering inside the loop would erase from the vector being walked.
    std::vector<EventListener*> doomed;
    for (EventListener* l : _impl->listeners) {
        if (l->_type == EventListener::Type::Custom &&
            static_cast<EventListenerCustom*>(l)->getEventName() == eventName)
            doomed.push_back(l);
    }
    _impl->unregisterAndRelease(doomed);
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<EventListener*> doomed = _impl->listeners;
    _impl->unregisterAndRelease(doomed);
}

void EventDispatcher::pauseEventListenersForTarget(const Node* node, bool recursive) {
    _impl->setPaused(node, recursive, true);
}

void EventDispatcher::resumeEventListenersForTarget(const Node* node, bool recursive) {
    _impl->setPaused(node, recursive, false);
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* data) {
    RefVector<EventListener> targets = _impl->ordered([&](const EventListener* l) {
        return l->_type == EventListener::Type::Custom &&
               static_cast<const EventListenerCustom*>(l)->getEventName() == eventName;
    });
    if (targets.empty()) return;
    // The event lives on this stack frame, so a handler must not keep the pointer after it
    // returns.
    EventCustom event(eventName, data);
    unsigned long limit = _impl->nextSerial;
    for (EventListener* l : targets) {
        if (_impl->dispatchable(l, limit)) static_cast<EventListenerCustom*>(l)->invoke(&event);
    }
}

void EventDispatcher::setTouchObserver(TouchObserver observer) { _impl->touchObserver = std::move(observer); }

void EventDispatcher::touchBegan(int id, Vec2 location) {
    if (_impl->touchObserver) _impl->touchObserver(TouchCall::Began, id, location);
    // An id that is still down is cancelled first, at its last location, so the old claimers are
    // told before the new state takes its place.
    if (auto it = _impl->touches.find(id); it != _impl->touches.end())
        touchCancelled(id, it->second->touch->getLocation());
    auto state = std::make_shared<Impl::TouchState>();
    state->touch = RefPtr<Touch>(new Touch(id, location));
    state->touch->release();  // the RefPtr holds the only reference
    // Stored before any handler runs, so that a cancel made from inside one can find this touch
    // and set over.
    _impl->touches[id] = state;

    RefVector<EventListener> targets =
        _impl->ordered([](const EventListener* l) { return l->_type == EventListener::Type::TouchOneByOne; });
    unsigned long limit = _impl->nextSerial;
    RefPtr<Touch> touch = state->touch;
    for (EventListener* l : targets) {
        if (state->over) break;
        if (!_impl->dispatchable(l, limit)) continue;
        auto* t = static_cast<EventListenerTouchOneByOne*>(l);
        std::function<bool(Touch*)> began = t->onTouchBegan;
        // A listener with no handler, or whose handler returns false, makes no claim and hears
        // nothing more of this touch.
        if (!began || !began(touch.get())) continue;
        // Removed or cancelled from inside its own handler: the claim no longer stands.
        if (!l->_registered || state->over) continue;
        state->claimers.push_back(l);
        // Without swallowing, the listeners further back are asked too, so one touch can have
        // several claimers.
        if (t->isSwallowTouches()) break;
    }
}

void EventDispatcher::touchMoved(int id, Vec2 location) {
    // The observer is told before the id is looked up, so it also hears of moves for ids that are
    // not being tracked.
    if (_impl->touchObserver) _impl->touchObserver(TouchCall::Moved, id, location);
    _impl->finishTouch(id, location, Impl::Phase::Moved);
}

void EventDispatcher::touchEnded(int id, Vec2 location) {
    if (_impl->touchObserver) _impl->touchObserver(TouchCall::Ended, id, location);
    _impl->finishTouch(id, location, Impl::Phase::Ended);
}

void EventDispatcher::touchCancelled(int id, Vec2 location) {
    // Goes straight to the claimers, without a call to the touch observer.
    _impl->finishTouch(id, location, Impl::Phase::Cancelled);
}

void EventDispatcher::cancelAllTouches() {
    // The ids are copied because each cancel erases from the map, and each is looked up again
    // because a handler may already have cancelled it.
    std::vector<int> ids;
    for (const auto& [id, state] : _impl->touches) ids.push_back(id);
    for (int id : ids) {
        auto it = _impl->touches.find(id);
        if (it != _impl->touches.end()) touchCancelled(id, it->second->touch->getLocation());
    }
}

std::size_t EventDispatcher::getTouchCount() const { return _impl->touches.size(); }

RefVector<EventListener> EventDispatcher::listenersInDispatchOrder(EventListener::Type type) const {
    RefVector<EventListener> callable;
    listenersInDispatchOrder(type, callable);
    return callable;
}

void EventDispatcher::listenersInDispatchOrder(EventListener::Type type, RefVector<EventListener>& out) const {
    // The old contents are replaced, not added to; a caller that passes the same vector each time
    // reuses its storage.
    out.clearKeepingCapacity();
    // Leaving out the ones not callable before ordering keeps the order of the rest.
    _impl->orderedInto(
        [this, type](const EventListener* l) { return l->_type == type && _impl->dispatchable(l, kNoLimit); }, out);
}

bool EventDispatcher::isDispatchable(const EventListener* listener) const {
    // Null gives false. There is no cut-off here, so a listener added during a running dispatch
    // can already count as dispatchable.
    return listener && _impl->dispatchable(listener, kNoLimit);
}

}  // namespace axle
