#pragma once
// Horizontal pages the size of the view, one shown at a time; clips to its own
// rectangle. A finger drags the pages; on release the view turns to the
// neighbouring page when the drag went further than the turn threshold (half
// the page width, or the custom threshold when that is switched on), else it
// settles back. Turns take kTurnSeconds; the page-turning event is reported
// when a turn (or settling back) completes, and at once when a drag ends with
// the pages already at rest, so every drag ends with one report.
//
// Pages are direct children of the view, kept in page order apart from the
// z-ordered child list; the view sets their size and position.

#include <functional>

#include "axle/ui/Layout.h"

namespace axle {

class PageView : public Layout {
public:
    enum class EventType { TurningPage = 0 };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    static constexpr float kTurnSeconds = 0.3f;

    static PageView* create();
    bool init() override;

    void addPage(Node* page);
    void insertPage(Node* page, std::size_t index);
    // Removes the page from the view (with clean-up).
    void removePage(Node* page);
    void removeAllPages();
    const RefVector<Node>& getPages() const { return _pages; }
    std::size_t getPageCount() const { return _pages.size(); }
    Node* getPage(std::size_t index) const { return index < _pages.size() ? _pages[index] : nullptr; }
    // The page's position in page order, or -1.
    int indexOfPage(const Node* page) const { return static_cast<int>(_pages.indexOf(page)); }

    // The page shown or being turned to.
    int getCurrentPageIndex() const { return _current; }
    // Jumps at once; no event.
    void setCurrentPageIndex(int index);
    // Turns to the page over kTurnSeconds; the current index changes at once, the event comes at the end.
    void scrollToPage(int index);
    bool isTurning() const { return _turning; }

    float getCustomTurnThreshold() const { return _customThreshold; }
    void setCustomTurnThreshold(float points) { _customThreshold = points; }
    bool isUsingCustomTurnThreshold() const { return _useCustomThreshold; }
    void setUsingCustomTurnThreshold(bool use) { _useCustomThreshold = use; }

    // One handler per view; a new one replaces the old.
    void addEventListener(EventCallback callback) { _eventCallback = std::move(callback); }

    void setContentSize(const Size& size) override;
    void update(float dt) override;
    void onLayout() override;
    std::string describe() const override;

public:
    PageView() = default;

protected:
    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    bool wantsDrag(const Vec2& start, const Vec2& now) const override;
    void beginDrag(const Vec2& start) override;
    void continueDrag(const Vec2& now) override;
    void endDrag(const Vec2& at) override;
    void onChildRemoved(Node* child) override;

private:
    float pageWidth() const { return getContentSize().width; }
    float offsetOfPage(int index) const { return -static_cast<float>(index) * pageWidth(); }
    void placePages();
    void startTurn(float toOffset);
    void finishTurn();

    RefVector<Node> _pages;
    EventCallback _eventCallback;
    int _current = 0;
    float _offset = 0;
    bool _turning = false;
    float _turnFrom = 0, _turnTo = 0, _turnTime = 0;
    bool _dragging = false;
    bool _ownTouch = false;
    float _dragStartX = 0, _dragStartOffset = 0;
    float _customThreshold = 0;
    bool _useCustomThreshold = false;
};

}  // namespace axle
