#pragma once
// Base of the touchable controls (button, check box, panels, page and scroll views).
//
// A touch-enabled widget registers one swallowing one-by-one listener with
// scene-graph priority on itself. It claims a touch that begins inside its
// content rectangle while it is enabled, it and its ancestors are visible, and
// every clipping ancestor shows that point. It then reports began (0), moved
// (1), and on release ended (2) when the finger is still inside, else
// cancelled (3). A target (a button, a check box) answers within its touch
// area (axle/input/TouchArea.h), larger than its picture when the picture is
// small; where the areas of two targets overlap, the nearer picture wins. A widget inside a page view or scroll view
// hands a drag on to it once the finger has moved past kDragHandOverDistance along the view's direction: it reports
// cancelled at that moment and nothing more.

#include <functional>

#include "axle/base/Ref.h"
#include "axle/core/Node.h"

namespace axle {

class EventListenerTouchOneByOne;
class Touch;

class Widget : public Node {
public:
    enum class TouchEventType { Began = 0, Moved = 1, Ended = 2, Cancelled = 3 };
    // The sender is the widget; it stays valid for the call even if the handler removes it.
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;

    static constexpr float kDragHandOverDistance = 10.0f;

    static Widget* create();
    bool init() override;
    ~Widget() override;

    // One handler per widget; a new one replaces the old.
    void addTouchEventListener(TouchCallback callback) { _touchCallback = std::move(callback); }

    bool isEnabled() const { return _enabled; }
    virtual void setEnabled(bool enabled) { changeDrawn(_enabled, enabled); }
    bool isTouchEnabled() const { return _touchEnabled; }
    void setTouchEnabled(bool enabled);
    // Bright is the look only: a dim widget still takes touches while enabled.
    bool isBright() const { return _bright; }
    void setBright(bool bright) { changeDrawn(_bright, bright); }
    // Pressed look: on while a claimed finger is inside.
    bool isHighlighted() const { return _highlighted; }
    void setHighlighted(bool highlighted) { changeDrawn(_highlighted, highlighted); }
    bool isSwallowTouches() const { return _swallowTouches; }
    void setSwallowTouches(bool swallow);

    // Whether the world point lies in this widget's content rectangle.
    virtual bool hitTest(const Vec2& worldPoint) const;
    // The content rectangle in world space (unrotated).
    Rect getWorldRect() const;
    // Where a finger answers: the content rectangle, grown for a target.
    Rect getTouchArea() const;
    // Whether a finger at the point is this widget's: inside its content, or inside its
    // touch area and no other target taking touches there has a nearer picture.
    bool touchAreaContains(const Vec2& worldPoint) const;
    // Buttons and check boxes are targets; containers (panels, page views) are not.
    virtual bool isTarget() const { return false; }
    // Whether every ancestor that clips (panels with clipping, page and scroll views, clipping nodes) shows the point.
    bool isShownByClippingAncestors(const Vec2& worldPoint) const;
    // The whole claim rule for a touch beginning at the point.
    bool acceptsTouchAt(const Vec2& worldPoint) const;
    // Whether this widget clips what its children show to its own rectangle.
    virtual bool clipsChildren() const { return false; }

    std::string describe() const override;

public:
    Widget() = default;

protected:
    virtual bool onTouchBegan(Touch* touch);
    virtual void onTouchMoved(Touch* touch);
    virtual void onTouchEnded(Touch* touch);
    virtual void onTouchCancelled(Touch* touch);
    // A release inside after a press (a check box toggles here).
    virtual void onReleasedInside() {}
    void dispatchTouchEvent(TouchEventType type);

    // Drag containers (page view, scroll view) take drags from their descendants.
    virtual bool wantsDrag(const Vec2& start, const Vec2& now) const {
        (void)start;
        (void)now;
        return false;
    }
    virtual void beginDrag(const Vec2& start) { (void)start; }
    virtual void continueDrag(const Vec2& now) { (void)now; }
    virtual void endDrag(const Vec2& at) { (void)at; }
    Widget* findDragContainerFor(const Vec2& start, const Vec2& now) const;

private:
    void registerListener();
    bool takesTouchesAt(const Vec2& worldPoint) const;
    // The container that took the current drag, while it is still an ancestor.
    Widget* dragContainer() const;
    // Ends a drag a container took from this widget; false when none was taken.
    bool endTakenDrag(const Vec2& at);

    TouchCallback _touchCallback;
    EventListenerTouchOneByOne* _listener = nullptr;  // retained while set
    Widget* _dragTakenBy = nullptr;  // an ancestor; not retained, to keep parent and child from owning each other
    bool _enabled = true;
    bool _touchEnabled = false;
    bool _bright = true;
    bool _highlighted = false;
    bool _swallowTouches = true;
    bool _pressed = false;
};

}  // namespace axle
