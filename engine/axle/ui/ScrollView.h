#pragma once
// A clipped window onto a larger inner container that a finger drags along
// the view's direction. Content children live in the inner container; the
// container is kept covering the view (no overscroll, no inertia). A disabled
// scroll view neither scrolls nor takes drags from its content.

#include "axle/ui/Layout.h"

namespace axle {

class ScrollView : public Layout {
public:
    enum class Direction { Vertical, Horizontal, Both };

    static ScrollView* create();
    bool init() override;

    Layout* getInnerContainer() const { return _inner; }
    void addContentChild(Node* child);
    void addContentChild(Node* child, int localZOrder);
    const RefVector<Node>& getContentChildren() const;
    Node* getContentChildByName(const std::string& name) const;

    Direction getDirection() const { return _direction; }
    void setDirection(Direction direction) { _direction = direction; }
    // At least the view's size; a new size shows the container's top-left corner.
    Size getInnerContainerSize() const;
    void setInnerContainerSize(const Size& size);
    // The inner container's position in the view; clamped so the container covers the view.
    Vec2 getInnerContainerPosition() const;
    void setInnerContainerPosition(const Vec2& position);

    void setContentSize(const Size& size) override;
    void onLayout() override;
    std::string describe() const override;

public:
    ScrollView() = default;

protected:
    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    bool wantsDrag(const Vec2& start, const Vec2& now) const override;
    void beginDrag(const Vec2& start) override;
    void continueDrag(const Vec2& now) override;
    void endDrag(const Vec2& at) override;

private:
    Vec2 clamped(const Vec2& position) const;

    Layout* _inner = nullptr;  // a child; owned by the tree
    Direction _direction = Direction::Vertical;
    Size _requestedInnerSize;
    bool _ownTouch = false;
    bool _dragging = false;
    Vec2 _dragStart, _dragStartPosition;
};

}  // namespace axle
