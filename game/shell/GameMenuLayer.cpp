#include "shell/GameMenuLayer.h"

#include <algorithm>
#include <initializer_list>

#include "app/AdPacing.h"
#include "audio/ComAudioEffectWrapper.h"
#include "audio/NamedSound.h"
#include "axle/core/Engine.h"
#include "axle/input/TouchArea.h"
#include "axle/scene/LayoutRule.h"
#include "axle/ui/Button.h"
#include "menu/MenuScene.h"

bool GameMenuLayer::init() {
    if (!Layer::init()) return false;
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

void GameMenuLayer::onEnter() {
    Layer::onEnter();
    _homeButton = getChildByName<axle::Button*>("BtnHome");
    _reloadButton = getChildByName<axle::Button*>("BtnReload");
    _nextButton = getChildByName<axle::Button*>("BtnNext");
    _musicSwitch = getChildByName<axle::CheckBox*>("BtnMusic");
    if (_musicSwitch) {
        _musicSwitch->setSelected(ComAudioEffectWrapper::isSoundDisabled());
        _musicSwitch->addEventListener(&GameMenuLayer::onMusic);
    }
    if (_homeButton) _homeButton->addTouchEventListener(&GameMenuLayer::onHome);
    if (_reloadButton) _reloadButton->addTouchEventListener(&GameMenuLayer::onReload);
    if (_nextButton) _nextButton->addTouchEventListener(&GameMenuLayer::onNext);
    rememberAsMade();
    fitToFinger();
}

void GameMenuLayer::onLayout() {
    Layer::onLayout();
    if (!_asMade.empty()) fitToFinger();
}

void GameMenuLayer::rememberAsMade() {
    if (!_asMade.empty()) return;
    for (axle::Widget* control :
         std::initializer_list<axle::Widget*>{_homeButton, _reloadButton, _nextButton, _musicSwitch}) {
        const axle::LayoutRule* rule = control ? axle::LayoutRule::find(control) : nullptr;
        if (rule)
            _asMade.push_back(
                {control, rule->left, rule->right, rule->top, control->getScaleX(), control->getScaleY()});
    }
}

void GameMenuLayer::fitToFinger() {
    // Each time from the controls as made: the growth follows the screen it is on now.
    for (const AsMade& made : _asMade) {
        axle::LayoutRule* rule = axle::LayoutRule::find(made.control);
        if (!rule) continue;
        rule->left = made.left;
        rule->right = made.right;
        rule->top = made.top;
        made.control->setScaleX(made.scaleX);
        made.control->setScaleY(made.scaleY);
        rule->apply(made.control, getContentSize());
    }
    // Where the screen is small, each button grows to a finger's size. The growth comes out of
    // the margins, as far as they allow, so the row takes little more room from the level: the
    // top margin down to kLeastEdge, the gap between the inner and the outer button down to
    // what keeps their areas kMinGap apart (a finger missing Reload does not land on Home).
    auto place = [this](axle::Widget* outer, axle::Widget* inner, bool fromLeft) {
        if (!outer || !inner) return;
        const float side = outer->getContentSize().width;
        const float wanted = axle::millimetresToPoints(axle::kMinTouchMillimetres);
        if (side <= 0 || wanted <= side) return;
        const float growth = wanted - side;
        axle::LayoutRule* outerRule = axle::LayoutRule::find(outer);
        axle::LayoutRule* innerRule = axle::LayoutRule::find(inner);
        if (!outerRule || !innerRule) return;
        const float margin = fromLeft ? outerRule->left.value_or(0) : outerRule->right.value_or(0);
        const float gap = (fromLeft ? innerRule->left.value_or(0) : innerRule->right.value_or(0)) - margin - side;
        for (axle::Widget* button : {outer, inner}) button->setScale(wanted / side);
        (fromLeft ? innerRule->left : innerRule->right) = margin + wanted + std::max(kMinGap, gap - growth);
        for (axle::LayoutRule* rule : {outerRule, innerRule})
            if (rule->top) rule->top = std::max(kLeastEdge, *rule->top - growth);
        outerRule->apply(outer, getContentSize());
        innerRule->apply(inner, getContentSize());
    };
    place(_homeButton, _reloadButton, true);
    place(_nextButton, _musicSwitch, false);
}

void GameMenuLayer::click(axle::Ref* control) {
    if (auto* node = dynamic_cast<axle::Node*>(control)) startNamedSound(node->getParent(), "btn");
}

void GameMenuLayer::onHome(axle::Ref* sender, axle::Widget::TouchEventType type) {
    if (type != axle::Widget::TouchEventType::Ended) return;
    click(sender);
    AdPacing::showAdWhenDue();
    axle::Engine::getInstance()->replaceScene(MenuScene::createScene());
}

void GameMenuLayer::onReload(axle::Ref* sender, axle::Widget::TouchEventType type) {
    if (type != axle::Widget::TouchEventType::Ended) return;
    click(sender);
    MenuScene::reloadScene();
}

void GameMenuLayer::onNext(axle::Ref* sender, axle::Widget::TouchEventType type) {
    if (type != axle::Widget::TouchEventType::Ended) return;
    click(sender);
    AdPacing::showAdWhenDue();
    MenuScene::nextScene();
}

void GameMenuLayer::onMusic(axle::Ref* sender, axle::CheckBox::EventType type) {
    if (type == axle::CheckBox::EventType::Selected)
        ComAudioEffectWrapper::disableSound();
    else
        ComAudioEffectWrapper::enableSound();
    // Silent when the switch has just turned sound off.
    click(sender);
}
