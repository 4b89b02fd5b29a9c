/*
 * A scene graph node: it is placed relative to its parent, passes opacity and colour down, and
 * takes its children and components on and off the stage. Moves raise a shared transform epoch,
 * and changes that may show raise a shared draw epoch. A child added to a running parent enters at
 * once; removal runs the exit, an optional cleanup and then the unlinking, with the object kept
 * until the pool drains. Actions, timers and listeners live in the engine's services, keyed by the
 * node. Handlers may change the tree during a stage walk, so those walks use retained copies and
 * recheck each child.
 */
#include "axle/core/Node.h"

#include <algorithm>
#include <cmath>

#include "axle/actions/ActionManager.h"
#include "axle/core/Component.h"
#include "axle/core/Engine.h"
#include "axle/core/Scene.h"
#include "axle/core/Scheduler.h"
#include "axle/input/EventDispatcher.h"
#include "axle/platform/Log.h"

namespace axle {
namespace {
// Shared by all nodes, and raised on each insertion and each z change, so a later arrival has the
// larger number.
std::uint64_t gArrivalCounter = 0;
}  // namespace

Node::Node() = default;

Node* Node::create() { return makeAutoreleased<Node>(); }

Node::~Node() {
    // Asks for the current engine rather than getInstance(), which would build a new one while the
    // old is being torn down. Each service may be null already, as the engine drops them one by
    // one.
    if (Engine* engine = Engine::current()) {
        if (Scheduler* scheduler = engine->getScheduler()) scheduler->unscheduleAllForTarget(this);
        if (EventDispatcher* dispatcher = engine->getEventDispatcher()) dispatcher->removeEventListenersForTarget(this);
        // Set by runActionHeldByNode; other nodes skip this lookup.
        if (_holdsActions)
            if (ActionManager* actions = engine->getActionManager()) actions->removeAllActionsFromTarget(this);
    }
    // Someone else may still retain a child or a component after this node is gone, so their back
    // pointers are cleared before the lists release them.
    for (Node* child : _children) child->_parent = nullptr;
    for (Component* c : _components) c->onRemove();
    if (_userObject) _userObject->release();
}

std::uint64_t Node::_transformEpoch = 0;
std::uint64_t Node::_drawEpoch = 0;
std::uint64_t Node::_drawEpochRead = 0;

std::uint64_t Node::getTransformEpoch() { return _transformEpoch; }
std::uint64_t Node::getDrawEpoch() {
    // Notes the value handed out: as long as the epoch equals it, nothing has changed since the
    // last read.
    _drawEpochRead = _drawEpoch;
    return _drawEpoch;
}
void Node::markDrawDirty() { ++_drawEpoch; }

// Raises the node's own version and the shared epoch. Descendants keep their versions though their
// world places move too, so a check of one node's version alone misses a moved ancestor.
void Node::markTransformDirty() {
    ++_transformVersion;
    ++_transformEpoch;
}

namespace {

// Whether something a subtree draws shows in `visible` (world points): true at the first box
// that reaches it, at anything not bounded by its box, or when the subtree is too large to walk
// each change.
bool showsIn(const Node* node, const AffineTransform& toWorld, const Rect& visible, int& budget) {
    if (!node->isVisible()) return false;
    // The budget is one count for the whole walk, passed by reference. Starting from 256, the
    // 257th visible node visited ends the walk with true, which costs at most a needless redraw.
    if (--budget < 0) return true;
    const Node::Draws draws = node->draws();
    if (draws != Node::Draws::kNothing && node->getDisplayedOpacity() > 0) {
        if (draws == Node::Draws::kAnywhere) return true;
        const Size& size = node->getContentSize();
        if (size.width > 0 && size.height > 0 &&
            toWorld.apply(Rect(0, 0, size.width, size.height)).intersectsRect(visible))
            return true;
    }
    // Children are tried even when this node draws nothing, is fully transparent or lies outside
    // the view: a child may reach beyond its parent's box, and opacity need not cascade.
    for (const Node* child : node->getChildren())
        if (showsIn(child, toWorld * child->getNodeToParentTransform(), visible, budget)) return true;
    return false;
}

}  // namespace

bool Node::canBeSeen() const { return _running && wouldBeSeen(); }

// Leaves out the running check, so that addChild can ask it about a child that has not entered
// yet.
bool Node::wouldBeSeen() const {
    const Node* root = this;
    for (const Node* n = this; n; n = n->_parent) {
        // One hidden ancestor hides the whole branch; the same loop finds the root compared below.
        if (!n->_visible) return false;
        root = n;
    }
    // Outside the running scene (a clipping node's stencil, or a node entering the stage) the
    // place on screen is not known here: it counts as seen.
    Engine* engine = Engine::getInstance();
    if (root != engine->getRunningScene()) return true;
    constexpr int kLargestWalk = 256;
    int budget = kLargestWalk;
    const Rect visible(engine->getVisibleOrigin(), engine->getVisibleSize());
    return showsIn(this, getNodeToWorldTransform(), visible, budget);
}

void Node::setPosition(const Vec2& position) {
    // A camera that sets the same place every frame must not count as a move: it would wake
    // every sleeping body below it.
    if (changeDrawn(_position, position)) markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    if (changeDrawn(_anchor, anchor)) markTransformDirty();
}

void Node::setContentSize(const Size& size) {
    if (changeDrawn(_contentSize, size)) markTransformDirty();
}

void Node::setScale(float sx, float sy) {
    if (sx == _scaleX && sy == _scaleY) return;
    // Visibility is asked before and after the change, since shrinking out of view must redraw
    // just as growing into view does. When a redraw is pending already, both tree walks are
    // skipped.
    const bool seen = !drawPending() && canBeSeen();
    _scaleX = sx;
    _scaleY = sy;
    markTransformDirty();
    if (seen || (!drawPending() && canBeSeen())) markDrawDirty();
}

void Node::setRotation(float degrees) {
    if (changeDrawn(_rotation, degrees)) markTransformDirty();
}

void Node::setSkewX(float degrees) {
    if (changeDrawn(_skewX, degrees)) markTransformDirty();
}

void Node::setSkewY(float degrees) {
    if (changeDrawn(_skewY, degrees)) markTransformDirty();
}

AffineTransform Node::getNodeToParentTransform() const {
    // Clockwise degrees in a y-up space: a positive angle turns +x towards -y.
    float rad = -degreesToRadians(_rotation);
    float c = std::cos(rad), s = std::sin(rad);
    float kx = std::tan(degreesToRadians(_skewX)), ky = std::tan(degreesToRadians(_skewY));
    AffineTransform rotate{c, s, -s, c, 0, 0};
    AffineTransform skew{1, ky, kx, 1, 0, 0};
    AffineTransform scale{_scaleX, 0, 0, _scaleY, 0, 0};
    AffineTransform anchor{1, 0, 0, 1, -_anchor.x * _contentSize.width, -_anchor.y * _contentSize.height};
    AffineTransform translate{1, 0, 0, 1, _position.x, _position.y};
    // Read from right to left: the anchor point moves to the origin, then scale, skew, rotation
    // and position apply around it. For a 100 by 50 node with anchor (0.5, 0.5), scale 2 and
    // position (10, 20), the corner (0, 0) goes to (-50, -25), then (-100, -50), then (-90, -30).
    return translate * rotate * skew * scale * anchor;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Multiplies each ancestor in on the left up to the root. Nothing is cached, so the cost grows
    // with depth; convert many points with one fetched transform.
    for (const Node* p = _parent; p; p = p->_parent) t = p->getNodeToParentTransform() * t;
    return t;
}

// A node flattened by a scale of 0 has no inverse and gets the identity, so converting a world
// point into its space returns that point unchanged.
AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverted(); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    // Points here are measured from the anchor. In a 100 by 50 node with anchor (0.5, 0.5), (0, 0)
    // means the node point (50, 25).
    return convertToWorldSpace(nodePoint + Vec2(_anchor.x * _contentSize.width, _anchor.y * _contentSize.height));
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - Vec2(_anchor.x * _contentSize.width, _anchor.y * _contentSize.height);
}

Vec2 Node::convertFromNode(const Node* other, const Vec2& point) const {
    // Goes through world space, so the two nodes need a common root but no parent link between
    // them.
    return convertToNodeSpace(other->convertToWorldSpace(point));
}

Rect Node::getBoundingBox() const {
    // In the parent's space, and from this node's content size alone; children that reach beyond
    // it are not counted.
    return getNodeToParentTransform().apply(Rect(0, 0, _contentSize.width, _contentSize.height));
}

void Node::setOpacity(std::uint8_t opacity) {
    _opacity = opacity;
    std::uint8_t parentOpacity = 255;
    // A parent that does not cascade counts as fully opaque.
    if (_parent && _parent->_cascadeOpacity) parentOpacity = _parent->_displayedOpacity;
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(std::uint8_t parentOpacity) {
    // Integer product that rounds down: 128 under a parent at 128 shows as 128 * 128 / 255 = 64.
    changeDrawn(_displayedOpacity, static_cast<std::uint8_t>(_opacity * parentOpacity / 255));
    // Without cascading, the children's values do not depend on this node, so the walk ends here.
    if (!_cascadeOpacity) return;
    for (Node* child : _children) child->updateDisplayedOpacity(_displayedOpacity);
}

void Node::setColor(const Color3B& color) {
    _color = color;
    Color3B parentColor = Color3B::white();
    if (_parent && _parent->_cascadeColor) parentColor = _parent->_displayedColor;
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    // Each channel is scaled by the parent's and rounded down: 200 under 100 gives 78, and a white
    // parent changes nothing.
    changeDrawn(_displayedColor, Color3B{static_cast<std::uint8_t>(_color.r * parentColor.r / 255),
                                         static_cast<std::uint8_t>(_color.g * parentColor.g / 255),
                                         static_cast<std::uint8_t>(_color.b * parentColor.b / 255)});
    if (!_cascadeColor) return;
    for (Node* child : _children) child->updateDisplayedColor(_displayedColor);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    _cascadeOpacity = enabled;
    // Switching off recomputes the children as if under an opaque parent; otherwise they would
    // keep the value last passed down.
    std::uint8_t own = enabled ? _displayedOpacity : 255;
    for (Node* child : _children) child->updateDisplayedOpacity(own);
}

void Node::setCascadeColorEnabled(bool enabled) {
    _cascadeColor = enabled;
    // White is the neutral colour here, as 255 is for opacity.
    Color3B own = enabled ? _displayedColor : Color3B::white();
    for (Node* child : _children) child->updateDisplayedColor(own);
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->_parent) {
        if (!n->_visible) return false;
    }
    return true;
}

void Node::setLocalZOrder(int z) {
    _localZOrder = z;
    // Setting the same z again still counts as a new arrival and moves the node behind its
    // siblings of equal z in the list.
    _orderOfArrival = ++gArrivalCounter;
    drawnChanged();
    if (_parent) _parent->resortChild(this);
}

void Node::insertChild(Node* child, int z) {
    child->_localZOrder = z;
    child->_orderOfArrival = ++gArrivalCounter;
    // Children stay sorted by z; a newcomer goes after every sibling of equal z.
    auto& raw = _children.raw();
    // With siblings at 0, 0 and 1, a new child at 0 gets index 2.
    auto pos =
        std::upper_bound(raw.begin(), raw.end(), z, [](int value, const Node* n) { return value < n->_localZOrder; });
    _children.insert(static_cast<std::size_t>(pos - raw.begin()), child);
}

void Node::resortChild(Node* child) {
    // Works on the raw list to leave the reference count alone: eraseObject would release the
    // child, perhaps for the last time, before it is put back.
    auto& raw = _children.mutableRaw();
    auto it = std::find(raw.begin(), raw.end(), child);
    if (it == raw.end()) return;
    // The child must come out before the search, because its new z may break the sorted order that
    // upper_bound needs.
    raw.erase(it);
    auto pos = std::upper_bound(raw.begin(), raw.end(), child->_localZOrder,
                                [](int value, const Node* n) { return value < n->_localZOrder; });
    raw.insert(pos, child);
}

void Node::addChild(Node* child) { addChild(child, child ? child->_localZOrder : 0); }

void Node::addChild(Node* child, int localZOrder) {
    if (!child) return;
    if (child->_parent) {
        log::error("addChild: %s already has a parent; remove it from there first", child->describe().c_str());
        return;
    }
    // Starts at this node, so adding a node to itself is refused too. A cycle would make the walks
    // up the parent chain endless.
    for (const Node* n = this; n; n = n->_parent) {
        if (n == child) {
            log::error("addChild: %s would become its own descendant; add it to a node outside its subtree",
                       child->describe().c_str());
            return;
        }
    }
    insertChild(child, localZOrder);
    child->_parent = this;
    child->markTransformDirty();
    // The child takes on the inherited opacity and colour before it enters, so its enter code sees
    // the displayed values.
    child->updateDisplayedOpacity(_cascadeOpacity ? _displayedOpacity : 255);
    child->updateDisplayedColor(_cascadeColor ? _displayedColor : Color3B::white());
    onChildAdded(child);
    if (_running) {
        // Uses wouldBeSeen because the child is not running yet and canBeSeen would be false.
        if (!drawPending() && child->wouldBeSeen()) markDrawDirty();
        // Enter code may remove the child again, so its parent and running state are checked once
        // more before the transition call. The pool keeps a removed child valid for that check.
        child->onEnter();
        // Added while this node is still entering: its own walk finishes the child's transition.
        if (_transitionFinished && child->_parent == this && child->_running) child->onEnterTransitionDidFinish();
    }
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (child) child->setTag(tag);
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child) child->setName(name);
    addChild(child, localZOrder);
}

Node* Node::getChildByName(const std::string& name) const {
    // Looks at direct children only; among equal names the first in z order wins.
    for (Node* child : _children) {
        if (child->_name == name) return child;
    }
    return nullptr;
}

Node* Node::getChildByTag(int tag) const {
    // The invalid tag marks a child without one, so asking for it finds nothing.
    if (tag == kInvalidTag) return nullptr;
    for (Node* child : _children) {
        if (child->_tag == tag) return child;
    }
    return nullptr;
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) _parent->removeChild(this, cleanup);
}

void Node::detachChild(Node* child, bool cleanup) {
    // A removed node stays valid until the frame ends: handlers often touch a node
    // right after removing it (a call-back that removes its own node).
    child->retain();
    child->autorelease();
    // Must be asked first: once the child has left the stage, canBeSeen is false and the redraw
    // would be missed.
    const bool seen = !drawPending() && child->canBeSeen();
    // Exit and cleanup run with the parent still set, so their code can reach it.
    if (child->_running) child->onExit();
    if (cleanup) child->cleanup();
    child->_parent = nullptr;
    // The hook sees the child without a parent but still in the list, as the erase comes after it.
    onChildRemoved(child);
    _children.eraseObject(child);
    if (seen) markDrawDirty();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    // Makes a second removal harmless, including one made by the child's own exit code after the
    // first has finished.
    if (child->_parent != this) return;
    detachChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) { removeChild(getChildByName(name), cleanup); }

void Node::removeChildByTag(int tag, bool cleanup) { removeChild(getChildByTag(tag), cleanup); }

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Removal edits the list, so the loop runs over a copy. A child that another child's exit code
    // took out stays valid until the pool drains, and removeChild skips it because its parent no
    // longer matches.
    std::vector<Node*> children = _children.raw();
    for (Node* child : children) removeChild(child, cleanup);
}

Scene* Node::getScene() const {
    const Node* n = this;
    while (n->_parent) n = n->_parent;
    // Null when the topmost node is not a scene, as in a subtree that is not attached yet.
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

void Node::setUserObject(Ref* object) {
    // Retained before the old one is released, so that setting the same object again cannot
    // destroy it.
    if (object) object->retain();
    if (_userObject) _userObject->release();
    _userObject = object;
}

bool Node::addComponent(Component* component) {
    // The name is the key for lookup and removal, so a second component with the same name is
    // refused.
    if (!component || getComponent(component->getName())) return false;
    if (component->getOwner()) {
        log::error("addComponent: %s is on %s already; remove it there first", component->getName().c_str(),
                   component->getOwner()->describe().c_str());
        return false;
    }
    _components.pushBack(component);
    // The owner is set before the component enters, so its enter code can use getOwner().
    component->onAdd(this);
    if (_running) component->onEnter();
    return true;
}

Component* Node::getComponent(const std::string& name) const {
    for (Component* c : _components) {
        if (c->getName() == name) return c;
    }
    return nullptr;
}

bool Node::removeComponent(const std::string& name) {
    Component* c = getComponent(name);
    if (!c) return false;
    // Holds the component through its own exit and removal calls, and past the erase that drops
    // the node's reference.
    RefPtr<Component> keep(c);
    if (_running) c->onExit();
    c->onRemove();
    _components.eraseObject(c);
    return true;
}

void Node::onEnter() {
    // Set before the walks: a child added by enter code then enters through addChild, and the loop
    // below skips children that are running already.
    _running = true;
    _transitionFinished = false;
    // A copy: a component may add or remove components as it enters.
    RefVector<Component> components = _components;
    for (Component* c : components) {
        // An earlier component may have removed this one, which leaves the copy holding it with no
        // owner.
        if (c->getOwner() == this) c->onEnter();
    }
    // A copy: an entering child may add or remove siblings, or take this node off the stage.
    RefVector<Node> children = _children;
    for (Node* child : children) {
        if (!_running) break;
        if (child->_parent == this && !child->_running) child->onEnter();
    }
}

void Node::onEnterTransitionDidFinish() {
    // Set before the walk, so a child added during it gets its call from addChild. The copy does
    // not hold that child, so it is not called twice.
    _transitionFinished = true;
    RefVector<Node> children = _children;
    for (Node* child : children) {
        if (!_running) break;
        if (child->_parent == this && child->_running) child->onEnterTransitionDidFinish();
    }
}

void Node::onExit() {
    // Cleared first, so a child added by exit code does not enter a node that is leaving. Children
    // leave before components, the reverse of entering.
    _running = false;
    _transitionFinished = false;
    RefVector<Node> children = _children;
    for (Node* child : children) {
        if (child->_parent == this && child->_running) child->onExit();
    }
    RefVector<Component> components = _components;
    for (Component* c : components) {
        if (c->getOwner() == this) c->onExit();
    }
}

// Drops the actions and callbacks of the whole subtree but keeps the tree itself. Removing a child
// without cleanup skips this, for a node that will be added again with its actions intact.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    RefVector<Node> children = _children;
    for (Node* child : children) child->cleanup();
}

void Node::pause() {
    _paused = true;
    // Passes on this node alone; there is no walk over the children here.
    Engine::getInstance()->getEventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
    _paused = false;
    Engine::getInstance()->getEventDispatcher()->resumeEventListenersForTarget(this);
}

Action* Node::runAction(Action* action) {
    Engine::getInstance()->getActionManager()->addAction(action, this);
    return action;
}

Action* Node::runActionHeldByNode(Action* action) {
    // The flag makes the destructor take these actions out of the manager, which would otherwise
    // be left with a target that is gone.
    _holdsActions = true;
    Engine::getInstance()->getActionManager()->addActionHeldByTarget(action, this);
    return action;
}

void Node::stopAction(Action* action) { Engine::getInstance()->getActionManager()->removeAction(action); }

void Node::stopActionByTag(int tag) { Engine::getInstance()->getActionManager()->removeActionByTag(tag, this); }

void Node::stopAllActionsByTag(int tag) { Engine::getInstance()->getActionManager()->removeAllActionsByTag(tag, this); }

void Node::stopAllActions() { Engine::getInstance()->getActionManager()->removeAllActionsFromTarget(this); }

Action* Node::getActionByTag(int tag) const {
    return Engine::getInstance()->getActionManager()->getActionByTag(tag, this);
}

std::size_t Node::getNumberOfRunningActions() const {
    return Engine::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(this);
}

void Node::scheduleUpdate() { Engine::getInstance()->getScheduler()->scheduleUpdate(this); }

void Node::unscheduleUpdate() { Engine::getInstance()->getScheduler()->unscheduleUpdate(this); }

void Node::schedule(const std::function<void(float)>& callback, float interval, const std::string& key) {
    // The key and this node together identify the callback, which is what unschedule and
    // isScheduled look it up by.
    Engine::getInstance()->getScheduler()->schedule(callback, this, interval, Scheduler::kRepeatForever, 0.0f, key);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key) {
    // Zero repeats and no interval: the whole wait is in the delay.
    Engine::getInstance()->getScheduler()->schedule(callback, this, 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) { Engine::getInstance()->getScheduler()->unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const {
    return Engine::getInstance()->getScheduler()->isScheduled(key, this);
}

// Reached through cleanup(); the destructor makes the same scheduler call itself, through
// Engine::current().
void Node::unscheduleAllCallbacks() { Engine::getInstance()->getScheduler()->unscheduleAllForTarget(this); }

std::string Node::describe() const { return "Node(" + _name + ")"; }

}  // namespace axle
