#include "shell/GameMenuLayer.h"

#include "app/AdPacing.h"
#include "audio/ComAudioEffectWrapper.h"
#include "audio/NamedSound.h"
#include "axle/core/Engine.h"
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
