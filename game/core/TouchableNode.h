#pragma once
// A node with a touch area (100 by 100 points unless changed) and three touch handlers
// that subclasses override. Nothing reaches them until the subclass calls initEvents,
// usually when it enters the stage; the listener then lives as long as the node.

#include "axle/core/Node.h"

namespace axle {
class EventListenerTouchOneByOne;
class Touch;
}  // namespace axle

class TouchableNode : public axle::Node {
public:
    static constexpr float kTouchAreaSide = 100;

    static TouchableNode* create();
    bool init() override;

    // Registers a non-swallowing one-by-one listener bound to this node whose began, moved
    // and ended calls go to the handlers below. Once per node.
    void initEvents();
    // The listener initEvents made, or null; a subclass may switch it on and off.
    axle::EventListenerTouchOneByOne* getTouchListener() const { return _touchListener; }

    // Claims touches that begin inside the touch area.
    virtual bool onTouchBegan(axle::Touch* touch);
    virtual void onTouchMoved(axle::Touch* touch);
    virtual void onTouchEnded(axle::Touch* touch);

public:
    TouchableNode() = default;

protected:
    axle::EventListenerTouchOneByOne* _touchListener = nullptr;  // owned by the event dispatcher
};
