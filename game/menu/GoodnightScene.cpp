/*
 * Plays out an evening on a scene loaded from a file, then leaves it waiting for a grown-up.
 * Entering starts the music and independent timed actions on whichever named pictures the file
 * holds, and sets up the listeners for the gear and for touches. A touch adds a short-lived star,
 * while the gear leads through the gate to the play time choice, which goes back to the menu or
 * quits. The scene's name is what marks it as already open, so it must be set on the scene itself.
 */
#include "menu/GoodnightScene.h"

#include <cstdlib>

#include "audio/ComAudioEffectWrapper.h"
#include "audio/NamedSound.h"
#include "axle/actions/CallFunc.h"
#include "axle/actions/DelayTime.h"
#include "axle/actions/EaseSine.h"
#include "axle/actions/FadeIn.h"
#include "axle/actions/FadeOut.h"
#include "axle/actions/FadeTo.h"
#include "axle/actions/MoveBy.h"
#include "axle/actions/MoveTo.h"
#include "axle/actions/RemoveSelf.h"
#include "axle/actions/ScaleTo.h"
#include "axle/actions/Sequence.h"
#include "axle/actions/Spawn.h"
#include "axle/actions/TintTo.h"
#include "axle/core/Engine.h"
#include "axle/input/EventListener.h"
#include "axle/input/Touch.h"
#include "axle/platform/Application.h"
#include "axle/platform/Log.h"
#include "axle/scene/LayoutPass.h"
#include "axle/scene/SceneReader.h"
#include "axle/ui/Button.h"
#include "axle/ui/Sprite.h"
#include "core/AUtils.h"
#include "menu/MenuScene.h"
#include "menu/ParentalGate.h"
#include "menu/PlayTime.h"
#include "menu/PlayTimeLayer.h"

namespace {

using EaseInOut = axle::EaseSine<axle::SineShape::InOut>;
using EaseOut = axle::EaseSine<axle::SineShape::Out>;

}  // namespace

axle::Scene* GoodnightScene::createScene() {
    axle::Scene* scene = axle::Scene::create();
    if (auto* layer = axle::makeAutoreleased<GoodnightScene>()) scene->addChild(layer);
    scene->setName(kName);
    return scene;
}

void GoodnightScene::open() {
    axle::Engine* engine = axle::Engine::getInstance();
    // Looks at the pending scene too, so a second call made before the switch has happened doesn't
    // replace the first evening with another.
    for (axle::Scene* scene : {engine->getRunningScene(), engine->getPendingScene()})
        if (scene && scene->getName() == kName) return;
    axle::log::debug("Play time is over for today");
    engine->replaceScene(createScene());
}

// Unlike open, this ignores a pending scene, so it stays false until the switch is done.
bool GoodnightScene::isRunning() {
    axle::Scene* scene = axle::Engine::getInstance()->getRunningScene();
    return scene && scene->getName() == kName;
}

bool GoodnightScene::init() {
    if (!Layer::init()) return false;
    _root = axle::SceneReader::createNodeWithFile(kFile);
    // Without its file the evening is an empty screen the gear cannot leave: a plain dark one
    // with the gate's corners (the lock) and nothing else would be worse than the menu.
    if (!_root) return false;
    axle::LayoutPass::fillScreen(_root);
    // Only layers, such as the dusk colour, are stretched over the screen; pictures keep the size
    // the file gives them.
    for (axle::Node* child : _root->getChildren())
        if (dynamic_cast<axle::Layer*>(child)) axle::LayoutPass::fillScreen(child);
    axle::LayoutPass::apply(_root);
    addChild(_root);
    return true;
}

void GoodnightScene::onEnter() {
    Layer::onEnter();
    if (!_root) return;
    ComAudioEffectWrapper::startMusic(kLullaby, true);

    if (axle::Node* sun = _root->getChildByName("Sun")) {
        // Sinking and reddening run side by side over the same 20 s.
        sun->runAction(axle::Spawn::create(EaseInOut::create(axle::MoveBy::create(kSunsetSeconds, axle::Vec2(0, -330))),
                                           axle::TintTo::create(kSunsetSeconds, axle::Color3B{255, 120, 60})));
    }
    if (axle::Node* moon = _root->getChildByName("Moon")) {
        moon->setOpacity(0);
        // Waits 8 s, then fades in while rising 60 points for 12 s, so it is fully up just as the
        // sunset ends at 20 s.
        moon->runAction(axle::Sequence::create(
            axle::DelayTime::create(kSunsetSeconds * 0.4f),
            axle::Spawn::create(axle::FadeIn::create(kSunsetSeconds * 0.6f),
                                EaseOut::create(axle::MoveBy::create(kSunsetSeconds * 0.6f, axle::Vec2(0, 60))))));
    }
    if (axle::Node* dusk = _root->getChildByName("Dusk")) {
        dusk->setOpacity(0);
        // Stops at 120 of 255, a little under half, so the road stays visible through the dusk.
        dusk->runAction(axle::FadeTo::create(kSunsetSeconds, 120));
    }
    if (axle::Node* stars = _root->getChildByName("Stars")) {
        // The first star begins at 6 s and each next one 1.3 s later, at 7.3 s, 8.6 s and so on,
        // in the order of the children.
        float delay = kSunsetSeconds * 0.3f;
        for (axle::Node* star : stars->getChildren()) {
            star->setOpacity(0);
            star->runAction(axle::Sequence::create(axle::DelayTime::create(delay), axle::FadeIn::create(2.0f)));
            delay += 1.3f;
        }
    }
    // On a width of 1000, a car with 0.3 parks at 300 and starts at -250, while one with 0.7 parks
    // at 700 and starts at 1250; exactly 0.5 comes from the right. Departures are 2.5 s apart and
    // a drive takes 4 s, so the next car sets off while the last is still rolling.
    if (axle::Node* cars = _root->getChildByName("Cars")) {
        float delay = 1.0f;
        const float width = _root->getContentSize().width;
        for (axle::Node* car : cars->getChildren()) {
            // The property is the parking place as a fraction of the width; each comes in from its nearer side.
            const float park = static_cast<float>(std::atof(AUtils::readUserData(car).c_str())) * width;
            car->setPositionX(park < width / 2 ? -250.0f : width + 250.0f);
            // The car's scale is read here, before anything runs, so the squash of 4% wider and 6%
            // lower returns to the size the file gave it.
            car->runAction(axle::Sequence::create(
                axle::DelayTime::create(delay),
                EaseOut::create(axle::MoveTo::create(4.0f, axle::Vec2(park, car->getPositionY()))),
                // Settling down for the night.
                axle::ScaleTo::create(0.4f, car->getScaleX() * 1.04f, car->getScaleY() * 0.94f),
                axle::ScaleTo::create(0.6f, car->getScaleX(), car->getScaleY())));
            delay += 2.5f;
        }
    }
    if (auto* gear = _root->getChildByName<axle::Button*>("SettingsBtn")) {
        gear->addTouchEventListener([](axle::Ref*, axle::Widget::TouchEventType type) {
            if (type != axle::Widget::TouchEventType::Ended) return;
            askGrownUp([] {
                if (axle::Application* app = axle::Application::getInstance()) app->requestQuit();
            });
        });
    }
    AUtils::listenForTouches(
        this,
        [this](axle::Touch* touch) {
            // Each touch gets a star of its own, so several fingers or quick taps can have stars
            // in the air together.
            answerTouch(touch);
            return true;
        },
        [](axle::Touch*) {}, [](axle::Touch*) {});
}

void GoodnightScene::answerTouch(axle::Touch* touch) {
    startNamedSound(_root, "twinkle");
    auto* star = axle::Sprite::create("Goodnight/star.png");
    if (!star) return;
    // The touch comes in screen coordinates, while the star is placed as a child of the root.
    star->setPosition(_root->convertToNodeSpace(touch->getLocation()));
    star->setScale(0.2f);
    _root->addChild(star, 50);
    // Growing takes 0.6 s and rising 2.4 s; the fade waits 1.2 s and lasts 1.2 s, so it ends
    // together with the rise. Only then is the star removed, which keeps tapping from filling the
    // scene with invisible sprites.
    star->runAction(axle::Sequence::create(
        axle::Spawn::create(EaseOut::create(axle::ScaleTo::create(0.6f, 1.0f)),
                            EaseInOut::create(axle::MoveBy::create(2.4f, axle::Vec2(0, 80))),
                            axle::Sequence::create(axle::DelayTime::create(1.2f), axle::FadeOut::create(1.2f))),
        axle::RemoveSelf::create()));
}

void GoodnightScene::askGrownUp(std::function<void()> quit) {
    // `quit` is captured by value, so it stays valid after this call returns, for as long as the
    // gate keeps the action.
    ParentalGate::ask([quit] {
        PlayTimeLayer::show(
            PlayTimeLayer::Mode::Tonight,
            [] {
                // More time (or no limit): the day goes on from the menu.
                if (!PlayTime::isUsedUp()) axle::Engine::getInstance()->replaceScene(MenuScene::createScene());
            },
            quit);
    });
}
