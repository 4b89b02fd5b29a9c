/*
 * Scrolls by moving one inner panel behind the view's clipping rectangle; content children belong
 * to that panel, not to the view. The panel is made at least as large as the view, and drags and
 * position changes go through clamped(), so it keeps covering the view. init() must have succeeded
 * before content is added or scrolled, since those methods use the panel unchecked.
 */
#include "axle/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "axle/input/Touch.h"

namespace axle {

ScrollView* ScrollView::create() { return makeAutoreleased<ScrollView>(); }

bool ScrollView::init() {
    if (!Layout::init()) return false;
    _inner = Layout::create();
    if (!_inner) return false;
    addChild(_inner);
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

void ScrollView::addContentChild(Node* child) { _inner->addChild(child); }

void ScrollView::addContentChild(Node* child, int localZOrder) { _inner->addChild(child, localZOrder); }

const RefVector<Node>& ScrollView::getContentChildren() const { return _inner->getChildren(); }

Node* ScrollView::getContentChildByName(const std::string& name) const { return _inner->getChildByName(name); }

Size ScrollView::getInnerContainerSize() const { return _inner->getContentSize(); }

void ScrollView::setInnerContainerSize(const Size& size) {
    // Keeps the size as asked, before it is raised to the view's, so a later resize starts from
    // the request. Asking for 100 x 500 in a 200 x 200 view gives a panel of 200 x 500.
    _requestedInnerSize = size;
    const Size& view = getContentSize();
    Size inner(std::max(size.width, view.width), std::max(size.height, view.height));
    _inner->setContentSize(inner);
    // Lines up the top edges: a 500 high panel in a 200 high view sits at y = -300, which shows
    // the start of the content.
    _inner->setPosition(Vec2(0, view.height - inner.height));
}

Vec2 ScrollView::getInnerContainerPosition() const { return _inner->getPosition(); }

void ScrollView::setInnerContainerPosition(const Vec2& position) { _inner->setPosition(clamped(position)); }

Vec2 ScrollView::clamped(const Vec2& position) const {
    const Size& view = getContentSize();
    const Size& inner = _inner->getContentSize();
    // A panel 500 wide in a view 200 wide may move from -300 to 0. The inner min keeps the lower
    // bound from rising above 0, as std::clamp requires.
    return Vec2(std::clamp(position.x, std::min(0.0f, view.width - inner.width), 0.0f),
                std::clamp(position.y, std::min(0.0f, view.height - inner.height), 0.0f));
}

void ScrollView::setContentSize(const Size& size) {
    Layout::setContentSize(size);
    // The size may be set before init() has made the panel. Afterwards, each call also scrolls
    // back to the top left.
    if (_inner) setInnerContainerSize(_requestedInnerSize);
}

// Unlike a resize, this keeps the scroll position and only brings it back into range.
void ScrollView::onLayout() { _inner->setPosition(clamped(_inner->getPosition())); }

bool ScrollView::wantsDrag(const Vec2& start, const Vec2& now) const {
    if (!isEnabled() || !isTouchEnabled()) return false;
    float dx = std::fabs(now.x - start.x), dy = std::fabs(now.y - start.y);
    switch (_direction) {
        case Direction::Vertical:
            return dy > kDragHandOverDistance;
        case Direction::Horizontal:
            return dx > kDragHandOverDistance;
        case Direction::Both:
            // Either axis alone must pass the distance; 5 across and 5 down count as 5, not as
            // their diagonal.
            return std::max(dx, dy) > kDragHandOverDistance;
    }
    return false;
}

void ScrollView::beginDrag(const Vec2& start) {
    _dragging = true;
    _dragStart = start;
    _dragStartPosition = _inner->getPosition();
}

void ScrollView::continueDrag(const Vec2& now) {
    if (!_dragging) return;
    // Measured from the drag's start, not the last move: a finger that went 50 points past the end
    // must come back 50 before the content moves again.
    Vec2 delta = now - _dragStart;
    if (_direction == Direction::Vertical) delta.x = 0;
    if (_direction == Direction::Horizontal) delta.y = 0;
    setInnerContainerPosition(_dragStartPosition + delta);
}

void ScrollView::endDrag(const Vec2& at) {
    continueDrag(at);
    _dragging = false;
}

bool ScrollView::onTouchBegan(Touch* touch) {
    if (!Layout::onTouchBegan(touch)) return false;
    // Only touches accepted here are followed by the touch handlers below; a drag handed in
    // through beginDrag() does not set this.
    _ownTouch = true;
    beginDrag(touch->getLocation());
    return true;
}

void ScrollView::onTouchMoved(Touch* touch) {
    if (!_ownTouch) return;
    continueDrag(touch->getLocation());
    dispatchTouchEvent(TouchEventType::Moved);
}

void ScrollView::onTouchEnded(Touch* touch) {
    if (!_ownTouch) return;
    _ownTouch = false;
    // Holds the view until the base call is done, in case touch handling releases it.
    RefPtr<ScrollView> keep(this);
    endDrag(touch->getLocation());
    Layout::onTouchEnded(touch);
}

void ScrollView::onTouchCancelled(Touch* touch) {
    if (!_ownTouch) return;
    _ownTouch = false;
    // The content stays where the last move left it; the cancelled touch's location is not
    // applied.
    _dragging = false;
    Layout::onTouchCancelled(touch);
}

std::string ScrollView::describe() const { return "ScrollView(" + getName() + ")"; }

}  // namespace axle
