/*
 * Repeats the spacing of two template stars along a row and lights the row in order. onEnter
 * measures the templates, resetStars builds stars from the scene file with their timelines
 * attached, and lightNextStar plays those timelines one by one. The layer must therefore enter
 * before resetStars, and resetStars must run before there is a star to light.
 */
#include "shell/StarsPanelLayer.h"

#include "axle/scene/SceneReader.h"
#include "axle/scene/Timeline.h"
#include "axle/ui/Layout.h"

bool StarsPanelLayer::init() {
    if (!Layer::init()) return false;
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

void StarsPanelLayer::onEnter() {
    Layer::onEnter();
    _panel = getChildByName<axle::Layout*>("Panel");
    axle::Node* first = _panel ? _panel->getChildByName("Star1") : nullptr;
    axle::Node* second = _panel ? _panel->getChildByName("Star2") : nullptr;
    if (first && second) {
        _starSpacing = second->getPositionX() - first->getPositionX();
        _firstStarX = first->getPositionX();
        _firstStarY = first->getPositionY();
        first->setVisible(false);
        second->setVisible(false);
    }
    _stars.clear();
    _litCount = 0;
    _starSound = ComAudioEffectWrapper::audioByName(first, "stars", false);
}

void StarsPanelLayer::resetStars(int count) {
    if (!_panel) return;
    for (axle::Node* star : _stars) _panel->removeChild(star, true);
    axle::Size size = _panel->getContentSize();
    // With the first star at 40 and a spacing of 60, three stars give 2 * 40 + 2 * 60 = 200: stars
    // at 40, 100 and 160, with 40 left over on the right.
    size.width = 2 * _firstStarX + static_cast<float>(count - 1) * _starSpacing;
    _panel->setContentSize(size);
    for (int i = 0; i < count; ++i) {
        axle::Node* star = axle::SceneReader::createNodeWithFile(kStarFile);
        if (!star) return;
        // The star carries its own timeline as user object, where lightNextStar looks for it.
        star->setUserObject(axle::SceneReader::createTimeline(kStarFile));
        _stars.pushBack(star);
        _panel->addChild(star);
        star->setPosition(_firstStarX + static_cast<float>(i) * _starSpacing, _firstStarY);
    }
}

void StarsPanelLayer::lightNextStar() {
    if (_litCount >= static_cast<int>(_stars.size())) return;
    axle::Node* star = _stars[static_cast<std::size_t>(_litCount)];
    if (auto* timeline = dynamic_cast<axle::Timeline*>(star->getUserObject())) {
        star->runAction(timeline);
        timeline->playFrom(0, false);
    }
    ++_litCount;
    _starSound.playOnce();
}
