/*
 * Gives scenes their shared answers about language, touch and button feedback, holding no state
 * between calls. Localised children are found by joining a base name to a suffix chosen from the
 * device language. Touch picking builds on the world rectangle of a node: touchArea() enlarges it
 * to decide whether a finger counts, and nearestTouched() measures against the plain rectangle to
 * settle overlaps. Listeners made here treat a cancelled touch as an ended one.
 */
#include "core/AUtils.h"

#include "axle/actions/ActionInstant.h"
#include "axle/actions/EaseElasticOut.h"
#include "axle/actions/EaseSineOut.h"
#include "axle/actions/ScaleTo.h"
#include "axle/actions/Sequence.h"
#include "axle/core/Engine.h"
#include "axle/core/Node.h"
#include "axle/input/EventDispatcher.h"
#include "axle/input/EventListener.h"
#include "axle/input/TouchArea.h"
#include "axle/platform/Platform.h"
#include "axle/scene/ExtensionData.h"

namespace {

// Ends at scale 1.0 whatever the node had before, so it suits buttons that rest at 1.0. Each call
// makes a new action.
axle::ActionInterval* springBack() { return axle::EaseElasticOut::create(axle::ScaleTo::create(0.8f, 1.0f)); }

}  // namespace

std::string AUtils::getLocalisationString() {
    using L = axle::LanguageType;
    switch (axle::Platform::getCurrentLanguage()) {
        case L::Russian:
            return "RU";
        case L::German:
            return "DE";
        case L::French:
            return "FR";
        case L::Spanish:
            return "ES";
        case L::Italian:
            return "IT";
        case L::Portuguese:
            return "PT";
        case L::Polish:
            return "PL";
        case L::Ukrainian:
            return "UK";
        case L::Turkish:
            return "TR";
        case L::Chinese:
            return "ZH";
        case L::Japanese:
            return "JA";
        default:
            return "EN";
    }
}

const std::vector<std::string>& AUtils::getLocalisationSuffixes() {
    // Must stay in step with the switch above: a suffix returned there but absent here would be
    // unknown to callers that go through the whole list. Built once, so the returned reference
    // stays valid.
    static const std::vector<std::string> all{"EN", "RU", "DE", "FR", "ES", "IT", "PT", "PL", "UK", "TR", "ZH", "JA"};
    return all;
}

std::string AUtils::getLocalisationString(const std::string& base) { return base + getLocalisationString(); }

axle::Node* AUtils::findLocalisedChild(const axle::Node* parent, const std::string& base) {
    if (!parent) return nullptr;
    if (axle::Node* child = parent->getChildByName(getLocalisationString(base))) return child;
    // On an English device this repeats the lookup that just failed and gives null.
    return parent->getChildByName(base + "EN");
}

std::string AUtils::getPlatformString() { return "Android"; }

axle::Rect AUtils::touchArea(const axle::Node* node) { return axle::touchArea(convertNodeToWorldSpaceRect(node)); }

axle::Node* AUtils::nearestTouched(const std::vector<axle::Node*>& nodes, const axle::Vec2& worldPoint) {
    axle::Node* nearest = nullptr;
    float best = 0;
    for (axle::Node* node : nodes) {
        if (!node || !node->isVisibleInTree() || !touchArea(node).containsPoint(worldPoint)) continue;
        // Enlarged touch areas of neighbours can overlap, so the distance is taken to the
        // rectangle itself. With distances of 12 and 5 the second node wins; equal distances keep
        // the one earlier in the list.
        const float distance = axle::distanceToRect(convertNodeToWorldSpaceRect(node), worldPoint);
        // best starts at 0, so the test for no node yet is what lets the first candidate in.
        if (!nearest || distance < best) {
            nearest = node;
            best = distance;
        }
    }
    return nearest;
}

axle::Rect AUtils::convertNodeToWorldSpaceRect(const axle::Node* node) {
    axle::Rect box = node->getBoundingBox();
    const axle::Node* parent = node->getParent();
    if (!parent) return box;
    // The bounding box is already in the parent's space, so the parent converts it; going through
    // the node would apply its own transform twice. A box at (10, 20) of 30 by 40, under a parent
    // that doubles and shifts by (100, 0), has corners (120, 40) and (180, 120), hence a size of
    // 60 by 80.
    axle::Vec2 origin = parent->convertToWorldSpace(box.origin);
    axle::Vec2 corner =
        parent->convertToWorldSpace(axle::Vec2(box.origin.x + box.size.width, box.origin.y + box.size.height));
    return axle::Rect(origin, axle::Size(corner.x - origin.x, corner.y - origin.y));
}

std::string AUtils::readUserData(const axle::Node* node) {
    const axle::ExtensionData* data = axle::ExtensionData::find(node);
    return data ? data->getCustomProperty() : std::string();
}

void AUtils::btnAnimation(axle::Ref* sender, axle::Widget::TouchEventType type, axle::ActionInstant* first,
                          axle::ActionInstant* second) {
    auto* button = dynamic_cast<axle::Node*>(sender);
    if (!button) return;
    switch (type) {
        case axle::Widget::TouchEventType::Began:
            button->runAction(axle::EaseSineOut::create(axle::ScaleTo::create(0.07f, 1.2f)));
            break;
        case axle::Widget::TouchEventType::Moved:
            break;
        case axle::Widget::TouchEventType::Ended:
            // first runs at once and second only after the spring of 0.8 seconds, so work that
            // should wait for the animation belongs in second.
            button->runAction(axle::Sequence::create(first, springBack(), second));
            break;
        case axle::Widget::TouchEventType::Cancelled:
            // Neither action runs here, so a press that is called off has no effect beyond the
            // animation.
            button->runAction(springBack());
            break;
    }
}

axle::EventListenerTouchOneByOne* AUtils::listenForTouches(axle::Node* target, std::function<bool(axle::Touch*)> began,
                                                           std::function<void(axle::Touch*)> moved,
                                                           std::function<void(axle::Touch*)> ended) {
    auto* listener = axle::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = std::move(began);
    listener->onTouchMoved = std::move(moved);
    // Copied here and moved on the next line; moving it first would leave one of the two callbacks
    // empty.
    listener->onTouchEnded = ended;
    listener->onTouchCancelled = std::move(ended);
    axle::Engine::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, target);
    return listener;
}
