/*
 * Lays the pages side by side and slides them by one shared offset: 0 on page 0, one page width
 * less for each later page. Drags set that offset from the finger, turns ease it in update(), and
 * placePages() turns it into node positions. A drag and a turn exclude each other, so starting one
 * ends the other. _current changes when a turn starts, not when it lands.
 */
#include "axle/ui/PageView.h"

#include <algorithm>
#include <cmath>

#include "axle/input/Touch.h"

namespace axle {

PageView* PageView::create() { return makeAutoreleased<PageView>(); }

bool PageView::init() {
    if (!Layout::init()) return false;
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

void PageView::addPage(Node* page) { insertPage(page, _pages.size()); }

void PageView::insertPage(Node* page, std::size_t index) {
    if (!page || page->getParent() || _pages.contains(page)) return;
    // An index past the end appends.
    _pages.insert(std::min(index, _pages.size()), page);
    page->setContentSize(getContentSize());
    addChild(page);
    placePages();
}

void PageView::removePage(Node* page) {
    // _pages is updated in onChildRemoved(), not here.
    if (_pages.contains(page)) removeChild(page, true);
}

void PageView::removeAllPages() {
    // Walks a copy, because each removal erases from _pages.
    std::vector<Node*> pages = _pages.raw();
    for (Node* page : pages) removePage(page);
}

void PageView::onChildRemoved(Node* child) {
    std::ptrdiff_t index = _pages.indexOf(child);
    if (index < 0) return;
    _pages.erase(static_cast<std::size_t>(index));
    // Stays at 0 for an emptied view. With three pages and the last one current, removing it moves
    // _current from 2 to 1.
    int last = std::max(0, static_cast<int>(_pages.size()) - 1);
    if (_current > last) _current = last;
    if (!_turning && !_dragging) _offset = offsetOfPage(_current);
    placePages();
}

void PageView::setCurrentPageIndex(int index) {
    if (_pages.empty()) return;
    _current = std::clamp(index, 0, static_cast<int>(_pages.size()) - 1);
    // Drops a running turn or drag without passing through finishTurn(), which would send the
    // event.
    _turning = false;
    _dragging = false;
    unscheduleUpdate();
    _offset = offsetOfPage(_current);
    placePages();
}

void PageView::scrollToPage(int index) {
    if (_pages.empty()) return;
    _current = std::clamp(index, 0, static_cast<int>(_pages.size()) - 1);
    startTurn(offsetOfPage(_current));
}

void PageView::setContentSize(const Size& size) {
    Layout::setContentSize(size);
    for (Node* page : _pages) page->setContentSize(size);
    // Offsets depend on the width: going from 300 to 400 wide moves page 2's offset from -600 to
    // -800.
    if (!_turning && !_dragging) _offset = offsetOfPage(_current);
    placePages();
}

void PageView::onLayout() { placePages(); }

void PageView::placePages() {
    float width = pageWidth();
    for (std::size_t i = 0; i < _pages.size(); ++i) {
        Node* page = _pages[i];
        const Size& size = page->getContentSize();
        // A position places the anchor point, so the scaled anchor distance is added to bring the
        // page's corner to its slot.
        Vec2 anchorOffset(page->getAnchorPoint().x * size.width * page->getScaleX(),
                          page->getAnchorPoint().y * size.height * page->getScaleY());
        page->setPosition(Vec2(static_cast<float>(i) * width + _offset, 0) + anchorOffset);
    }
}

void PageView::startTurn(float toOffset) {
    _dragging = false;
    // Already at rest on the target, so there is nothing to animate and no event.
    if (_offset == toOffset && !_turning) return;
    _turnFrom = _offset;
    _turnTo = toOffset;
    _turnTime = 0;
    _turning = true;
    scheduleUpdate();
}

void PageView::update(float dt) {
    if (!_turning) return;
    _turnTime += dt;
    float progress = std::min(1.0f, _turnTime / kTurnSeconds);
    // Starts fast and slows down: at half the time, 1 - 0.5 * 0.5 = 0.75 of the way is done.
    float eased = 1 - (1 - progress) * (1 - progress);
    _offset = _turnFrom + (_turnTo - _turnFrom) * eased;
    placePages();
    if (progress >= 1) finishTurn();
}

void PageView::finishTurn() {
    _turning = false;
    // Lands on the exact target, free of rounding from the easing.
    _offset = _turnTo;
    placePages();
    unscheduleUpdate();
    if (!_eventCallback) return;
    // The handler may release the view or install another handler; the reference and the copy keep
    // both alive until the call returns.
    RefPtr<PageView> keep(this);
    EventCallback callback = _eventCallback;
    callback(this, EventType::TurningPage);
}

bool PageView::wantsDrag(const Vec2& start, const Vec2& now) const {
    return isEnabled() && isTouchEnabled() && !_pages.empty() && std::fabs(now.x - start.x) > kDragHandOverDistance;
}

void PageView::beginDrag(const Vec2& start) {
    // A turn is caught where it stands, so the drag goes on from the offset on screen.
    if (_turning) {
        _turning = false;
        unscheduleUpdate();
    }
    _dragging = true;
    _dragStartX = start.x;
    _dragStartOffset = _offset;
}

void PageView::continueDrag(const Vec2& now) {
    if (!_dragging) return;
    float lowest = offsetOfPage(static_cast<int>(_pages.size()) - 1);
    _offset = std::clamp(_dragStartOffset + (now.x - _dragStartX), lowest, 0.0f);
    placePages();
}

void PageView::endDrag(const Vec2& at) {
    if (!_dragging) return;
    continueDrag(at);
    float moved = at.x - _dragStartX;
    // At 300 wide the default threshold is 150: a move of -160 goes to the next page, while -140
    // settles back.
    float threshold = _useCustomThreshold ? _customThreshold : pageWidth() / 2;
    int target = _current;
    if (moved < -threshold && _current + 1 < static_cast<int>(_pages.size()))
        target = _current + 1;
    else if (moved > threshold && _current > 0)
        target = _current - 1;
    _current = target;
    // A drag that stopped a turn may end right on its page: the pages are at rest, report it now.
    if (_offset == offsetOfPage(target)) {
        _dragging = false;
        // finishTurn() snaps to _turnTo, which may still hold the target of an earlier turn.
        _turnTo = _offset;
        finishTurn();
        return;
    }
    startTurn(offsetOfPage(target));
}

bool PageView::onTouchBegan(Touch* touch) {
    if (!Layout::onTouchBegan(touch)) return false;
    // Marks a touch this view accepted itself; a drag started through beginDrag() alone leaves it
    // unset, and the touch handlers then ignore it.
    _ownTouch = true;
    beginDrag(touch->getLocation());
    return true;
}

void PageView::onTouchMoved(Touch* touch) {
    if (!_ownTouch) return;
    continueDrag(touch->getLocation());
    dispatchTouchEvent(TouchEventType::Moved);
}

void PageView::onTouchEnded(Touch* touch) {
    if (!_ownTouch) return;
    _ownTouch = false;
    // endDrag() may run the event handler, which could release the view before the base call
    // below.
    RefPtr<PageView> keep(this);
    endDrag(touch->getLocation());
    Layout::onTouchEnded(touch);
}

void PageView::onTouchCancelled(Touch* touch) {
    if (!_ownTouch) return;
    _ownTouch = false;
    RefPtr<PageView> keep(this);
    // Ending at the touch's start counts as no movement, so the view settles back on the current
    // page.
    endDrag(touch->getStartLocation());
    Layout::onTouchCancelled(touch);
}

std::string PageView::describe() const { return "PageView(" + getName() + ")"; }

}  // namespace axle
