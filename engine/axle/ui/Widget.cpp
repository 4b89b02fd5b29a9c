/*
 * Turns touches into highlight changes and callbacks, and hands a press over to an ancestor that
 * wants it as a drag. The listener forwards each touch phase; a start that passes acceptsTouchAt()
 * sets _pressed, and later phases act only while _pressed or _dragTakenBy is set. A hand-over
 * clears the first and sets the second. Targets also have a touch area that may reach past their
 * box, and a shared list lets overlapping ones settle which is nearest.
 */
#include "axle/ui/Widget.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "axle/core/Engine.h"
#include "axle/input/EventDispatcher.h"
#include "axle/input/EventListener.h"
#include "axle/input/Touch.h"
#include "axle/input/TouchArea.h"
#include "axle/ui/ClippingNode.h"

namespace axle {

namespace {

// Every live target that takes touches, to settle overlapping touch areas.
std::vector<Widget*>& targets() {
    // Holds plain pointers without owning them; the destructor takes each widget out again.
    static std::vector<Widget*> live;
    return live;
}

bool isAncestor(const Node* ancestor, const Node* node) {
    for (const Node* p = node->getParent(); p; p = p->getParent())
        if (p == ancestor) return true;
    return false;
}

}  // namespace

Widget* Widget::create() { return makeAutoreleased<Widget>(); }

bool Widget::init() { return Node::init(); }

Widget::~Widget() {
    if (_listener) _listener->release();
    auto& live = targets();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void Widget::setTouchEnabled(bool enabled) {
    _touchEnabled = enabled;
    // The listener is made once and stays registered when touch is turned off; acceptsTouchAt()
    // then refuses the touches. The entry in the target list stays too and is filtered by
    // takesTouchesAt().
    if (enabled && !_listener) registerListener();
    auto& live = targets();
    if (enabled && isTarget() && std::find(live.begin(), live.end(), this) == live.end()) live.push_back(this);
}

void Widget::setSwallowTouches(bool swallow) {
    _swallowTouches = swallow;
    if (_listener) _listener->setSwallowTouches(swallow);
}

void Widget::registerListener() {
    _listener = EventListenerTouchOneByOne::create();
    // The widget's own reference, given back in the destructor.
    _listener->retain();
    _listener->setSwallowTouches(_swallowTouches);
    // These call virtual methods, so a subclass's overrides receive the touches.
    _listener->onTouchBegan = [this](Touch* touch) { return onTouchBegan(touch); };
    _listener->onTouchMoved = [this](Touch* touch) { onTouchMoved(touch); };
    _listener->onTouchEnded = [this](Touch* touch) { onTouchEnded(touch); };
    _listener->onTouchCancelled = [this](Touch* touch) { onTouchCancelled(touch); };
    Engine::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(_listener, this);
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    const Size& size = getContentSize();
    // Tests in the node's own space, so the box is matched exactly even when the node is rotated
    // or scaled.
    return Rect(0, 0, size.width, size.height).containsPoint(convertToNodeSpace(worldPoint));
}

Rect Widget::getWorldRect() const {
    const Size& size = getContentSize();
    const Vec2 a = convertToWorldSpace(Vec2(0, 0));
    const Vec2 b = convertToWorldSpace(Vec2(size.width, size.height));
    // Under a negative scale the corners swap: x values of 100 and 60 give a left edge of 60 and a
    // width of 40.
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

Rect Widget::getTouchArea() const { return isTarget() ? touchArea(getWorldRect()) : getWorldRect(); }

// Leaves the area test to the caller. touchAreaContains() asks this of its rivals; asking
// acceptsTouchAt() instead would have two overlapping widgets query each other without end.
bool Widget::takesTouchesAt(const Vec2& worldPoint) const {
    return _enabled && _touchEnabled && isRunning() && isVisibleInTree() && isShownByClippingAncestors(worldPoint);
}

bool Widget::touchAreaContains(const Vec2& worldPoint) const {
    // A point in the widget's own box is accepted at once; neighbours are compared only for the
    // margin around it.
    if (hitTest(worldPoint)) return true;
    if (!isTarget() || !getTouchArea().containsPoint(worldPoint)) return false;
    const float mine = distanceToRect(getWorldRect(), worldPoint);
    for (const Widget* other : targets()) {
        // Nested widgets are not rivals, so only unrelated ones compete. A point 4 away from this
        // box and 3 from another's goes to the other; at 7 it stays here.
        if (other == this || isAncestor(other, this) || isAncestor(this, other)) continue;
        if (!other->takesTouchesAt(worldPoint) || !other->getTouchArea().containsPoint(worldPoint)) continue;
        const float theirs = distanceToRect(other->getWorldRect(), worldPoint);
        // On a tie the one drawn on top, which is asked first, keeps it.
        if (theirs < mine) return false;
    }
    return true;
}

bool Widget::isShownByClippingAncestors(const Vec2& worldPoint) const {
    // Starts at the parent, as a widget's own clipping concerns its children and not itself.
    for (const Node* p = getParent(); p; p = p->getParent()) {
        if (auto* widget = dynamic_cast<const Widget*>(p);
            widget && widget->clipsChildren() && !widget->hitTest(worldPoint))
            return false;
        if (auto* clipping = dynamic_cast<const ClippingNode*>(p); clipping && !clipping->showsPoint(worldPoint))
            return false;
    }
    return true;
}

bool Widget::acceptsTouchAt(const Vec2& worldPoint) const {
    return _enabled && _touchEnabled && isVisibleInTree() && touchAreaContains(worldPoint) &&
           isShownByClippingAncestors(worldPoint);
}

void Widget::dispatchTouchEvent(TouchEventType type) {
    if (!_touchCallback) return;
    // The handler may remove this widget or replace its own handler.
    RefPtr<Widget> keep(this);
    // The copy keeps the running function alive if the handler is replaced during the call.
    TouchCallback callback = _touchCallback;
    callback(this, type);
}

Widget* Widget::findDragContainerFor(const Vec2& start, const Vec2& now) const {
    // The nearest willing ancestor wins, so an inner container takes a drag before an outer one.
    for (Node* p = getParent(); p; p = p->getParent()) {
        auto* widget = dynamic_cast<Widget*>(p);
        if (widget && widget->wantsDrag(start, now)) return widget;
    }
    return nullptr;
}

// Finds the container among the current ancestors instead of trusting the stored pointer. If this
// widget has been moved out of it during the drag, the result is null and nothing is forwarded.
Widget* Widget::dragContainer() const {
    for (Node* p = getParent(); p; p = p->getParent())
        if (p == _dragTakenBy) return _dragTakenBy;
    return nullptr;
}

bool Widget::endTakenDrag(const Vec2& at) {
    if (!_dragTakenBy) return false;
    RefPtr<Widget> container = dragContainer();
    // Cleared before endDrag() so that the widget can take a new press whatever that call does.
    _dragTakenBy = nullptr;
    if (container) container->endDrag(at);
    // True even when the container is gone, so the caller does not treat the release as a tap.
    return true;
}

bool Widget::onTouchBegan(Touch* touch) {
    // One touch at a time: a second finger is refused while the first presses or drags.
    if (_pressed || _dragTakenBy || !acceptsTouchAt(touch->getLocation())) return false;
    _pressed = true;
    setHighlighted(true);
    dispatchTouchEvent(TouchEventType::Began);
    return true;
}

void Widget::onTouchMoved(Touch* touch) {
    RefPtr<Widget> keep(this);
    if (_dragTakenBy) {
        if (Widget* container = dragContainer()) container->continueDrag(touch->getLocation());
        return;
    }
    if (!_pressed) return;
    // The container starts from where the finger went down and then catches up to where it is now,
    // so the distance moved before the hand-over is not lost. The press state is cleared first,
    // and the handler sees Cancelled, not Ended.
    if (Widget* container = findDragContainerFor(touch->getStartLocation(), touch->getLocation())) {
        _dragTakenBy = container;
        _pressed = false;
        setHighlighted(false);
        container->beginDrag(touch->getStartLocation());
        container->continueDrag(touch->getLocation());
        dispatchTouchEvent(TouchEventType::Cancelled);
        return;
    }
    // Sliding off only removes the highlight; _pressed stays, so a finger that returns can still
    // complete the tap.
    setHighlighted(touchAreaContains(touch->getLocation()) && isShownByClippingAncestors(touch->getLocation()));
    dispatchTouchEvent(TouchEventType::Moved);
}

void Widget::onTouchEnded(Touch* touch) {
    RefPtr<Widget> keep(this);
    if (endTakenDrag(touch->getLocation()) || !_pressed) return;
    _pressed = false;
    setHighlighted(false);
    // Asked again because the widget may have been disabled, hidden or moved since the press
    // began. _touchEnabled is not asked, so switching touch off during a press does not cancel it.
    bool inside = _enabled && isVisibleInTree() && touchAreaContains(touch->getLocation()) &&
                  isShownByClippingAncestors(touch->getLocation());
    if (inside) {
        dispatchTouchEvent(TouchEventType::Ended);
        onReleasedInside();
    } else {
        dispatchTouchEvent(TouchEventType::Cancelled);
    }
}

void Widget::onTouchCancelled(Touch* touch) {
    RefPtr<Widget> keep(this);
    // A drag that was handed over is ended on its container, without a second Cancelled for this
    // widget's handler.
    if (endTakenDrag(touch->getLocation()) || !_pressed) return;
    _pressed = false;
    setHighlighted(false);
    dispatchTouchEvent(TouchEventType::Cancelled);
}

std::string Widget::describe() const { return "Widget(" + getName() + ")"; }

}  // namespace axle
