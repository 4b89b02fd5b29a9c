/*
 * Turns a finger held anywhere on the screen into water on the fire at the front of a queue. Each
 * fire that goes out reports back here, which lights a star, passes the spray to the next fire
 * and, when a place has no fires left, sends the truck to its next stop. The queues are filled as
 * the scene enters and used up from the front, so their order is the order of play.
 */
#include "levels/fire/FireScene.h"

#include "axle/actions/Follow.h"
#include "axle/core/Engine.h"
#include "axle/input/EventDispatcher.h"
#include "axle/input/EventListener.h"
#include "axle/input/Touch.h"
#include "axle/platform/Log.h"
#include "axle/scene/LayoutPass.h"
#include "core/ACustomObjectReader.h"
#include "levels/fire/Fire.h"
#include "levels/fire/FireTruckAnimationHandler.h"
#include "shell/StarsPanelLayer.h"
#include "shell/SunCloudLayer.h"

axle::Scene* FireScene::createScene() { return AScene::wrapInScene<FireScene>(); }

FireScene::FireScene() = default;

FireScene::~FireScene() {
    // The truck's drive calls back into its handler: end both while the truck is in the tree.
    _truck.reset();
}

bool FireScene::init() {
    if (!AScene::init()) return false;

    auto* listener = axle::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->setEnabled(true);
    listener->onTouchBegan = [this](axle::Touch* touch) {
        // Recorded before the touch is handled. onTouchBegan accepts every touch, so each recorded
        // finger also gets its end or cancel, which takes it out of the set again.
        _fingersDown.insert(touch->getId());
        return onTouchBegan(touch);
    };
    // The water runs until the last finger lifts: a second finger or a palm lifting must not
    // stop the hand still holding. A finger the system takes away (a call, the app sent away)
    // lifts like a real one; otherwise the water would run with no finger on the screen.
    auto lifted = [this](axle::Touch* touch) {
        // With fingers 0 and 1 down, lifting 1 leaves {0} and the water runs on; lifting 0 empties
        // the set and stops it.
        _fingersDown.erase(touch->getId());
        if (_fingersDown.empty()) onTouchEnded(touch);
    };
    listener->onTouchEnded = lifted;
    listener->onTouchCancelled = lifted;
    axle::Engine::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    _touchListener = listener;

    // Has to come before the scene file is loaded, so that its "Fire" entries are built as Fire
    // nodes, which parseFireObjects later finds by cast.
    ACustomObjectReader<Fire>::registerReader("Fire");

    if (!loadSceneFile(kSceneFile)) return false;
    axle::LayoutPass::fillScreen(_sceneNode);
    for (axle::Node* child : _sceneNode->getChildren())
        if (dynamic_cast<axle::Layer*>(child)) axle::LayoutPass::fillScreen(child);
    axle::LayoutPass::apply(_sceneNode);

    _starsPanel = _sceneNode->getChildByName<StarsPanelLayer*>("StarsPanelLayer");
    _world = requireNode(_sceneNode, "World", kSceneFile);
    if (!_world) return false;
    _truck = std::make_unique<FireTruckAnimationHandler>(_world);
    if (_world && _truck->getNode()) {
        axle::Node* background = _world->getChildByName("FireSceneBg");
        // The action runs on the world, so the world scrolls under the screen while the truck
        // drives within it. The fires scroll too, which is what brings them on screen and starts
        // their sound.
        _world->runAction(
            axle::Follow::create(_truck->getNode(), background ? background->getBoundingBox() : axle::Rect()));
    }
    // A missing stop keeps its slot as null, so the later stops still come up in their turn.
    for (const char* name : kTruckStops) _truckStops.push_back(_world ? _world->getChildByName(name) : nullptr);
    if (auto* sky = _sceneNode->getChildByName<SunCloudLayer*>("SunCloudLayer")) sky->setTapEnabled();
    return true;
}

void FireScene::onEnter() {
    AScene::onEnter();
    // The fires have to be counted before the panel is reset, as it is given their total.
    parseFireObjects();
    if (_starsPanel) _starsPanel->resetStars(_fireTotal);
}

void FireScene::parseFireObjects() {
    for (const char* name : kPlaces) {
        axle::Node* place = _world ? _world->getChildByName(name) : nullptr;
        if (!place) continue;
        int count = 0;
        for (axle::Node* child : place->getChildren()) {
            auto* fire = dynamic_cast<Fire*>(child);
            if (!fire) continue;
            fire->setExtinguishedCallback([this] { fireExtinguished(); });
            fire->setFireTouchCallbacks([this] { onFireTouched(); }, [this] { onFireTouchEnded(); });
            // Switches off the fires' own listeners, leaving this scene to choose which one is
            // sprayed: the front of the queue, wherever the finger is.
            fire->setTouchEmulationEnabled(true);
            ++_fireTotal;
            ++count;
            _fires.push_back(fire);
        }
        _firesPerPlace.push_back(count);
    }
}

void FireScene::onFireTouched() { axle::log::debug("On Fire Touched Event"); }

void FireScene::onFireTouchEnded() { axle::log::debug("On Fire Touch Ended Event"); }

// The touch is not used, so fireExtinguished can pass null to start the spray itself.
bool FireScene::onTouchBegan(axle::Touch* touch) {
    (void)touch;
    _truck->enableEmitter();
    if (!_fires.empty()) _fires.front()->onFakeTouchBegan();
    return true;
}

void FireScene::onTouchEnded(axle::Touch* touch) {
    (void)touch;
    _truck->disableEmitter();
    if (!_fires.empty()) _fires.front()->onFakeTouchEnded();
}

// Called from the fire's own update while it is being sprayed. The finished fire leaves the queue
// first, so the fake touch that follows lands on the next one and a finger still held down goes on
// spraying without a new tap.
void FireScene::fireExtinguished() {
    axle::log::debug("On fire extinguished");
    ++_firesOut;
    if (_starsPanel) _starsPanel->lightNextStar();
    axle::log::debug("Star lighted");
    if (!_fires.empty()) _fires.pop_front();

    onTouchBegan(nullptr);
    axle::log::debug("Fake touch done");

    ++_placeProgress;
    // With 2 fires at the first place, progress goes 1, 2, matches, and returns to 0 for the next
    // place's count.
    if (!_firesPerPlace.empty() && _placeProgress == _firesPerPlace.front()) {
        _placeProgress = 0;
        _firesPerPlace.pop_front();
        moveTruckToNextFire();
        axle::log::debug("Moving To Next Fire");
    }

    if (_firesOut == _fireTotal) {
        onLevelEnded();
        // The fake touch above has just turned the water on again, so it is shut off here; with
        // the listener then disabled, no new touch can restart it.
        onTouchEnded(nullptr);
        _touchListener->setEnabled(false);
    }
}

// Uses up one stop per call; once they have run out the truck stays where it is.
void FireScene::moveTruckToNextFire() {
    if (_truckStops.empty()) return;
    axle::Node* stop = _truckStops.front();
    _truckStops.pop_front();
    // A stop missing from the scene file leaves the truck where it is.
    if (stop) _truck->moveToNode(stop);
}
