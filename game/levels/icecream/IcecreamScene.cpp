/*
 * Brings the van in, opens its shutter and moves on to the counter, as a chain in which the last
 * frame of one timeline starts the next step. onEnter starts the drive, then onCarArrived,
 * onRolletUp and handOver follow in that order. Touches run beside this chain: _arriving holds
 * them back until the van stands still, and after that they only switch its lights. The scene ends
 * by being replaced, either by the counter or by the menu.
 */
#include "levels/icecream/IcecreamScene.h"

#include "audio/NamedSound.h"
#include "axle/actions/CallFunc.h"
#include "axle/actions/DelayTime.h"
#include "axle/actions/Sequence.h"
#include "axle/core/Engine.h"
#include "axle/input/Touch.h"
#include "axle/scene/LayoutPass.h"
#include "core/AUtils.h"
#include "levels/icecream/IcecreamCarScene.h"
#include "levels/icecream/LevelSupport.h"
#include "menu/MenuScene.h"
#include "shell/SunCloudLayer.h"

namespace {

constexpr const char* kLights[] = {"icecreamcarlight", "icecreamcarlightsmall2", "icecreamcarlightsmall"};
constexpr const char* kWheels[] = {"IcecreamCarWheel1", "IcecreamCarWheel2"};

}  // namespace

axle::Scene* IcecreamScene::createScene() { return AScene::wrapInScene<IcecreamScene>(); }

bool IcecreamScene::init() {
    if (!AScene::init()) return false;
    // Set before anything loads, so no tap reaches the lights until onCarArrived clears it.
    _arriving = 1;
    if (!loadSceneFile(kSceneFile)) return false;
    // The van drives in and opens its shutter, which hands over to the counter: without them the
    // level never moves on.
    if (!requireNode(_sceneNode, "IcecreamCar/Rollet", kSceneFile) || !requireTimeline(kCarFile)) return false;
    axle::LayoutPass::fillScreen(_sceneNode);
    if (axle::Node* gameMenu = _sceneNode->getChildByName("GameMenuLayer")) axle::LayoutPass::fillScreen(gameMenu);
    // The sky's sun and clouds are laid out across its width, so it spans the screen.
    if (axle::Node* sky = _sceneNode->getChildByName("SunCloudLayer")) axle::LayoutPass::fillScreen(sky);
    // Runs last, because the layout is worked out from the sizes that fillScreen has just set.
    axle::LayoutPass::apply(_sceneNode);
    return true;
}

void IcecreamScene::onEnter() {
    AScene::onEnter();
    moveInCar();
    initEvents();
}

axle::Node* IcecreamScene::getCar() const { return _sceneNode ? _sceneNode->getChildByName("IcecreamCar") : nullptr; }

void IcecreamScene::initEvents() {
    listenForTouches([this](axle::Touch* touch) { return onTouchBegan(touch); }, nullptr, nullptr);
}

bool IcecreamScene::onTouchBegan(axle::Touch* touch) {
    if (!_arriving) carTouchEvent(touch->getLocation());
    // The touch is never claimed, even when it switched the lights, so it stays free for other
    // listeners.
    return false;
}

void IcecreamScene::moveInCar() {
    axle::Node* car = getCar();
    if (!car) return;
    startNamedSound(car, "taxiCar");
    // The wheels loop with no end of their own; onCarArrived has to stop them. The drive below
    // plays once, and its last frame is what makes that call.
    for (const char* wheel : kWheels)
        icecream::playTimeline(car->getChildByName(wheel), kCarFile, "IcecreamCarWheelRolling", true);
    if (axle::Timeline* drive = icecream::playTimeline(car, kSceneFile, "IcecreamCarIn", false))
        drive->setLastFrameCallback([this] { onCarArrived(); });
}

void IcecreamScene::onCarArrived() {
    _arriving = 0;
    axle::Node* car = getCar();
    for (const char* wheel : kWheels)
        if (axle::Node* node = car ? car->getChildByName(wheel) : nullptr) node->stopAllActions();
    if (auto* sky = _sceneNode->getChildByName<SunCloudLayer*>("SunCloudLayer")) sky->setTapEnabled();
    rolletOpen();
}

void IcecreamScene::rolletOpen() {
    axle::Node* car = getCar();
    if (!car) return;
    startNamedSound(car, "rolletSound");
    if (axle::Timeline* up = icecream::playTimeline(car->getChildByName("Rollet"), kCarFile, "RolletUp", false))
        up->setLastFrameCallback([this] { onRolletUp(); });
}

void IcecreamScene::onRolletUp() {
    startNamedSound(getCar(), "wow3");
    runAction(axle::Sequence::create(axle::DelayTime::create(kHandOverSeconds),
                                     axle::CallFunc::create([this] { handOver(); })));
}

void IcecreamScene::handOver() {
    // The check the menu makes before it opens a level: an empty scene would leave nothing to touch.
    axle::Scene* next = IcecreamCarScene::createScene();
    // A counter that failed to load is not shown: the method returns before replaceScene and the
    // menu takes over.
    if (!AScene::loadedIn(next)) {
        MenuScene::leaveForTheMenu("IcecreamCarScene");
        return;
    }
    axle::Engine::getInstance()->replaceScene(next);
}

void IcecreamScene::carTouchEvent(const axle::Vec2& location) {
    axle::Node* car = getCar();
    axle::Node* body = car ? car->getChildByName("IcecreamCar") : nullptr;
    if (!body || !AUtils::convertNodeToWorldSpaceRect(body).containsPoint(location)) return;
    startNamedSound(car, "click");
    // Each light flips from its own state, not to a common one: lights that are on, off, on become
    // off, on, off, and a second tap brings the first pattern back.
    for (const char* name : kLights)
        if (axle::Node* light = car->getChildByName(name)) light->setVisible(!light->isVisible());
}
