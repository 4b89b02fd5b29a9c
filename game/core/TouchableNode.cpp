#include "core/TouchableNode.h"

#include "axle/base/Ref.h"
#include "axle/core/Engine.h"
#include "axle/input/EventDispatcher.h"
#include "axle/input/EventListener.h"
#include "axle/input/Touch.h"
#include "axle/platform/Log.h"

TouchableNode* TouchableNode::create() { return axle::makeAutoreleased<TouchableNode>(); }

bool TouchableNode::init() {
    bool ok = Node::init();
    setContentSize(axle::Size(kTouchAreaSide, kTouchAreaSide));
    axle::log::debug("IT'S A TouchableNode BABY!");
    return ok;
}

void TouchableNode::initEvents() {
    if (_touchListener) return;
    auto* listener = axle::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](axle::Touch* touch) { return onTouchBegan(touch); };
    listener->onTouchMoved = [this](axle::Touch* touch) { onTouchMoved(touch); };
    listener->onTouchEnded = [this](axle::Touch* touch) { onTouchEnded(touch); };
    // A finger the system takes away is lifted too, or a fire would go on being sprayed.
    listener->onTouchCancelled = [this](axle::Touch* touch) { onTouchEnded(touch); };
    _touchListener = listener;
    axle::Engine::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

bool TouchableNode::onTouchBegan(axle::Touch* touch) {
    const axle::Size& size = getContentSize();
    return axle::Rect(axle::Vec2(0, 0), size).containsPoint(convertToNodeSpace(touch->getLocation()));
}

void TouchableNode::onTouchMoved(axle::Touch* touch) { (void)touch; }

void TouchableNode::onTouchEnded(axle::Touch* touch) { (void)touch; }
