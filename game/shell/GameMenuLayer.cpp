/*
 * Connects the controls found among the layer's children to scene changes, ads and the sound
 * setting. onEnter does the lookup and registers static handlers, which use no layer state and act
 * through AdPacing, MenuScene, the engine and ComAudioEffectWrapper.
 */
#include "shell/GameMenuLayer.h"

#include "app/AdPacing.h"
#include "audio/ComAudioEffectWrapper.h"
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
    // The controls must already be children when the layer enters; one that is absent leaves a
    // null pointer and is not wired.
    _homeButton = getChildByName<axle::Button*>("BtnHome");
    _reloadButton = getChildByName<axle::Button*>("BtnReload");
    _nextButton = getChildByName<axle::Button*>("BtnNext");
    _musicSwitch = getChildByName<axle::CheckBox*>("BtnMusic");
    if (_musicSwitch) {
        // A ticked box means silence, so the current state goes in without being inverted,
        // matching onMusic.
        _musicSwitch->setSelected(ComAudioEffectWrapper::isSoundDisabled());
        _musicSwitch->addEventListener(&GameMenuLayer::onMusic);
    }
    if (_homeButton) _homeButton->addTouchEventListener(&GameMenuLayer::onHome);
    if (_reloadButton) _reloadButton->addTouchEventListener(&GameMenuLayer::onReload);
    if (_nextButton) _nextButton->addTouchEventListener(&GameMenuLayer::onNext);
}

void GameMenuLayer::onHome(axle::Ref*, axle::Widget::TouchEventType type) {
    if (type != axle::Widget::TouchEventType::Ended) return;
    AdPacing::showAdWhenDue();
    axle::Engine::getInstance()->replaceScene(MenuScene::createScene());
}

void GameMenuLayer::onReload(axle::Ref*, axle::Widget::TouchEventType type) {
    // Unlike home and next, a reload does not ask AdPacing for an ad.
    if (type == axle::Widget::TouchEventType::Ended) MenuScene::reloadScene();
}

void GameMenuLayer::onNext(axle::Ref*, axle::Widget::TouchEventType type) {
    if (type != axle::Widget::TouchEventType::Ended) return;
    AdPacing::showAdWhenDue();
    MenuScene::nextScene();
}

void GameMenuLayer::onMusic(axle::Ref*, axle::CheckBox::EventType type) {
    if (type == axle::CheckBox::EventType::Selected)
        ComAudioEffectWrapper::disableSound();
    else
        ComAudioEffectWrapper::enableSound();
}
