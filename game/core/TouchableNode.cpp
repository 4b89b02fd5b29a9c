/*
 * Gives a node a square touch area and routes the touches of one listener to its virtual handlers.
 */
#include "core/TouchableNode.h"

#include "axle/base/Ref.h"
#include "axle/input/Touch.h"
#include "axle/platform/Log.h"
#include "core/AUtils.h"

TouchableNode* TouchableNode::create() { return axle::makeAutoreleased<TouchableNode>(); }

bool TouchableNode::init() {
    bool ok = Node::init();
    setContentSize(axle::Size(kTouchAreaSide, kTouchAreaSide));
    axle::log::debug("IT'S A TouchableNode BABY!");
    return ok;
}

void TouchableNode::initEvents() {
    // A second listener would deliver each touch to the handlers twice.
    if (_touchListener) return;
    _touchListener = AUtils::listenForTouches(
        this, [this](axle::Touch* touch) { return onTouchBegan(touch); },
        [this](axle::Touch* touch) { onTouchMoved(touch); }, [this](axle::Touch* touch) { onTouchEnded(touch); });
}

bool TouchableNode::onTouchBegan(axle::Touch* touch) {
    const axle::Size& size = getContentSize();
    // The touch is taken into the node's own space, so the area follows the node when it is moved,
    // scaled or rotated.
    return axle::Rect(axle::Vec2(0, 0), size).containsPoint(convertToNodeSpace(touch->getLocation()));
}

void TouchableNode::onTouchMoved(axle::Touch* touch) { (void)touch; }

void TouchableNode::onTouchEnded(axle::Touch* touch) { (void)touch; }
