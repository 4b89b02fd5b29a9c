/*
 * Answers taps on the layer's children with a one-shot timeline and a sound chosen by the child's
 * name. onEnter registers the touch listener and looks up both sounds, onTouchBegan tests each
 * child against the tap, and startAnimation plays. A child's count of running actions is the only
 * record that it is still moving.
 */
#include "shell/SunCloudLayer.h"

#include "axle/core/Engine.h"
#include "axle/input/EventDispatcher.h"
#include "axle/input/Touch.h"
#include "axle/scene/SceneReader.h"
#include "axle/scene/Timeline.h"

bool SunCloudLayer::init() {
    // A plain node's start: the level gives the sky its size.
    if (!Node::init()) return false;
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    _tapsDisabled = true;
    return true;
}

void SunCloudLayer::onEnter() {
    Layer::onEnter();
    auto* listener = axle::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](axle::Touch* touch) { return onTouchBegan(touch); };
    axle::Engine::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    _sunSound = ComAudioEffectWrapper::audioByName(this, "sun", false);
    _rainSound = ComAudioEffectWrapper::audioByName(this, "drops", false);
}

bool SunCloudLayer::onTouchBegan(axle::Touch* touch) {
    if (_tapsDisabled) return false;
    // A child's bounding box is in its parent's space, so the tap is first converted into this
    // layer's space.
    axle::Vec2 point = convertToNodeSpace(touch->getLocation());
    axle::RefVector<axle::Node> children = getChildren();
    // The loop does not stop at the first hit: overlapping children can all react to one tap.
    for (axle::Node* child : children) {
        if (child->getBoundingBox().containsPoint(point)) startAnimation(child);
    }
    return false;
}

void SunCloudLayer::startAnimation(axle::Node* child) {
    if (child->getNumberOfRunningActions() > 0) return;
    axle::Timeline* timeline = axle::SceneReader::createTimeline(kAnimationFile);
    if (!timeline) return;
    child->runAction(timeline);
    const std::string& name = child->getName();
    if (name == "Sun")
        _sunSound.playOnce();
    else if (name.find("Cloud") != std::string::npos)
        _rainSound.playOnce();
    axle::Node* animated = child;
    // Stopping the actions at the last frame brings the count tested at the top back to zero, so
    // the next tap can start this child again.
    timeline->setLastFrameCallback([animated] { animated->stopAllActions(); });
    timeline->play("SunRotate", false);
}
