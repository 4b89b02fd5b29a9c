/*
 * Runs the jam level as a chain of stages: a tipper brings apples, a pool washes them, a platform
 * lifts them to the belt, and the child feeds the autoclave an apple and an empty jar and presses
 * start. _state decides what a tap does now and _nextState what follows; a step sets _nextState
 * and goes Busy, and the callback that ends it copies _nextState into _state. Apples and jars
 * reach their intakes through a contact, or by a flight of their own, and takeIn() lets them sink
 * in. Two repeating checks drop what has left the screen, and the second ends the level once Done
 * is reached with no apple or product left.
 */
#include "levels/jamfactory/JamScene.h"

#include <algorithm>

#include "axle/actions/CallFunc.h"
#include "axle/actions/DelayTime.h"
#include "axle/actions/EaseSineInOut.h"
#include "axle/actions/MoveBy.h"
#include "axle/actions/MoveTo.h"
#include "axle/actions/Repeat.h"
#include "axle/actions/RotateBy.h"
#include "axle/actions/RotateTo.h"
#include "axle/actions/Sequence.h"
#include "axle/core/Engine.h"
#include "axle/input/Touch.h"
#include "axle/physics/PhysicsBody.h"
#include "axle/physics/PhysicsWorld.h"
#include "axle/platform/Log.h"
#include "axle/ui/Button.h"
#include "axle/ui/ParticleSystem.h"
#include "axle/ui/Sprite.h"
#include "core/AUtils.h"
#include "menu/MenuScene.h"
#include "shell/APhysics.h"
#include "shell/ChildHelp.h"

namespace {

// Also serves as a flag: while this key is scheduled, the product just made has not been claimed
// for the raccoon, and checkFullJarCountOnScreen() relies on that.
constexpr const char* kLastJarKey = "lastFullJarChecker";
constexpr const char* kAppleCheckKey = "checkAppleCountOnScreen";
constexpr const char* kJarCheckKey = "checkFullJarCountOnScreen";
constexpr float kCheckInterval = 0.1f;
constexpr float kSpawnJitter = 20;
// Used for the way up and the way down. Both are relative moves, so different distances would
// shift the platform a little further with each load.
constexpr float kPlatformLift = 150;
constexpr float kEndDelay = 1.5f;
// Where an apple with nothing to do drops back onto the long belt.
const axle::Vec2 kOverTheBelt(200, 360);
// The tipper and the platform move only by their own actions: no gravity, and nothing pushes them.
const APhysics::BodyOptions kStill{.gravityEnabled = false, .dynamic = false};

// One cycle goes 10 points right and back in 0.2 s, so ten cycles take 2 s and leave the node
// exactly where it started. Each call builds a new action, one for each node that shakes.
axle::Sequence* shakeTenTimes() {
    return axle::Sequence::create(
        axle::Repeat::create(axle::Sequence::create(axle::MoveBy::create(0.1f, axle::Vec2(10, 0)),
                                                    axle::MoveBy::create(0.1f, axle::Vec2(-10, 0))),
                             10));
}

}  // namespace

axle::Scene* JamScene::createScene() {
    return createFactoryScene<JamScene>("JamSceneLayer", axle::PhysicsWorld::kDebugDrawNone);
}

bool JamScene::init() {
    if (!initFactory(kSceneFile, {"JamLayer", "Menu"},
                     {"Tipler", "Bubbles", "AutoClave", "Roll", "Suck", "End", "Wow", "Yum"}))
        return false;
    // The raccoon takes the product at this marker. Without it onRaccoonAppeared() would return
    // early, runRaccoonOff() would not be called from there and the stage would not move on, so a
    // scene file lacking it is refused here.
    if (!requireNode(getLayerNode(), "Raccoon/FullJarPosition", kSceneFile)) return false;
    schedule([this](float dt) { checkAppleCountOnScreen(dt); }, kCheckInterval, kAppleCheckKey);
    help().setOnItsOwn([this](axle::Node* next) { return bringOnItsOwn(next); });
    schedule([this](float dt) { checkFullJarCountOnScreen(dt); }, kCheckInterval, kJarCheckKey);
    return true;
}

// The numbers depend on each other. Apples at 3 lie in front of the pool (2) and behind its mask
// (6), so they look sunk in the water; kSuckedZOrder (9) is just behind the autoclave (10), and
// kDroppedZOrder (11) just in front of it.
void JamScene::setupZOrdersAndVisibility() {
    setChildZOrder("BG", 0);
    setChildZOrder("Cupboard", 1);
    setChildZOrder("Pool", 2);
    orderItemsAndSmokePuffs();
    _appleZOrder = 3;
    setChildZOrder("Tipper", 4);
    setChildZOrder("Platform", 5);
    setChildZOrder("PoolMask", 6);
    setChildZOrder("FloorMask", 7);
    setupRaccoon();
    setChildZOrder("Conveyor", 8);
    setChildZOrder("ConveyorTop", 9);
    setChildZOrder("Cord", 9);
    setChildZOrder("Autoclave", 10);
}

// These jars are models: taking one puts a copy on the layer and leaves the model in its place, so
// the list does not shrink during play. It is cleared first so that a second call would not list a
// jar twice.
void JamScene::setupEmptyJarVector() {
    _cupboardJars.clear();
    if (axle::Node* cupboard = child("Cupboard"))
        for (axle::Node* jar : cupboard->getChildren())
            if (jar->getName() == "EmptyJar") _cupboardJars.pushBack(jar);
}

// _state is Busy from construction until the last line here, so touches during the transition are
// turned down by onTouchBegan(). The stage opens last, when the tipper, platform, conveyor and
// autoclave have been set up.
void JamScene::onEnterTransitionDidFinish() {
    FactoryScene::onEnterTransitionDidFinish();
    setupTipperLadle();
    setupPlatform();
    setupConveyorAndFloor();
    setupAutoclave();
    _state = TipperArrive;
}

void JamScene::setupTipperLadle() {
    if (axle::Node* tipper = child("Tipper")) APhysics::setBodiesForNode(tipper, kStill);
}

void JamScene::setupPlatform() {
    axle::Node* platform = child("Platform");
    if (!platform) return;
    APhysics::setBodiesForNode(platform, kStill);
    // The bubbles are stopped here and stay so until washApples() resets them. They take the
    // platform's z-order plus one, 5 + 1 = 6, so setupZOrdersAndVisibility() must have run before.
    if (auto* bubbles = child<axle::ParticleSystem>("BubbleParticle")) {
        bubbles->setLocalZOrder(platform->getLocalZOrder() + 1);
        bubbles->stop();
    }
}

// Starts the step that belongs to the current stage. Steps that play by themselves end in
// startAnimation(), which sets Busy after their actions are queued; their callbacks come a second
// or more later, so Busy does not overwrite the stage they open.
bool JamScene::onTouchBegan(axle::Touch* touch) {
    const axle::Vec2 at = touch->getLocation();
    // Apples were expected next but have all rolled off or been used: this tap lowers the platform
    // for a new load. lowerPlatform() then sets _nextState to TipperArrive, so the rule does not
    // fire again on the following tap.
    if (_nextState == GrabApple && _apples.empty()) _state = PlatformDown;
    switch (_state) {
        case Busy:
        case PressStart:
            return false;
        case TipperArrive:
            bringTipper();
            return startAnimation(at);
        case TipperUnload:
            pourApples();
            return startAnimation(at);
        case TipperLeave:
            sendTipperAway();
            return startAnimation(at);
        case Wash:
            washApples();
            return startAnimation(at);
        case PlatformUp:
            liftPlatform();
            return startAnimation(at);
        case GrabApple:
            // No apple left to take (the carried one has gone): a new load, as when the conveyor empties.
            if (_apples.empty()) {
                lowerPlatform();
                return startAnimation(at);
            }
            return grabApple(at);
        case GrabJar:
            return grabJar(at);
        case PlatformDown:
            lowerPlatform();
            return startAnimation(at);
        default:
            return true;
    }
}

bool JamScene::startAnimation(const axle::Vec2& at) {
    // The tipper and the platform answer after a while: the finger's place answers now.
    help().answer(at);
    _state = Busy;
    axle::log::debug("IsAnimated");
    return true;
}

// _nextState is read when the step's actions end, not when they start, so it must keep its value
// in between.
void JamScene::handOver(const char* line) {
    _state = _nextState;
    axle::log::debug("%s", line);
}

// The target x is absolute, so the tipper stops at 155 wherever it came from. The wheels turn for
// the same 2 s as the drive; the stage moves on from the tipper's callback, which is why the level
// needs a node named "Tipper".
void JamScene::bringTipper() {
    _nextState = TipperUnload;
    playEffect("Tipler");
    axle::Node* tipper = child("Tipper");
    if (!tipper) return;
    tipper->runAction(axle::Sequence::create(axle::MoveTo::create(2.0f, axle::Vec2(155, tipper->getPositionY())),
                                             axle::CallFunc::create([this] {
                                                 _state = _nextState;
                                                 _audioManager->StopAllEffect();
                                                 axle::log::debug("TipperUnload");
                                             })));
    for (const char* wheel : {"Wheel_1", "Wheel_2"})
        if (axle::Node* node = tipper->getChildByName(wheel)) node->runAction(axle::RotateBy::create(2.0f, 360));
}

void JamScene::pourApples() {
    _nextState = TipperLeave;
    // A new load starts untouched, which lets beltSpeedFor() hold its last apple in view until the
    // child takes one.
    _appleTakenFromLoad = false;
    axle::Node* tipper = child("Tipper");
    axle::Node* ladle = tipper ? tipper->getChildByName("TipperLadle") : nullptr;
    if (!ladle) return;
    ladle->runAction(axle::RotateBy::create(2.0f, 50));
    // Runs beside the 2 s turn of the ladle: apples start falling after 1 s, when it is half
    // turned, then one every 0.1 s. A load of ten would hand over after 1 + 10 * 0.1 = 2 s. The
    // belt is halted first and starts again in liftPlatform().
    std::vector<axle::FiniteTimeAction*> steps{axle::DelayTime::create(1.0f),
                                               axle::CallFunc::create([this] { _conveyorRunning = false; })};
    for (int i = 0; i < kApplesPerLoad; ++i) {
        steps.push_back(axle::CallFunc::create([this, ladle] { spawnAppleFromLadle(ladle); }));
        steps.push_back(axle::DelayTime::create(0.1f));
    }
    steps.push_back(axle::CallFunc::create([this] { handOver("TipperMoveAway"); }));
    ladle->runAction(axle::Sequence::create(steps));
}

// The ladle swings back for 2 s while the tipper and its wheels wait those same 2 s, then they
// drive off together for 2 s more, so the stage opens after 4 s. The -50 undoes the +50 of
// pourApples(); both are relative, so unequal angles would add up over the loads.
void JamScene::sendTipperAway() {
    playEffect("Tipler");
    _nextState = Wash;
    axle::Node* tipper = child("Tipper");
    if (!tipper) return;
    if (axle::Node* ladle = tipper->getChildByName("TipperLadle")) ladle->runAction(axle::RotateBy::create(2.0f, -50));
    tipper->runAction(axle::Sequence::create(axle::DelayTime::create(2.0f),
                                             axle::MoveTo::create(2.0f, axle::Vec2(-255, tipper->getPositionY())),
                                             axle::CallFunc::create([this] {
                                                 _audioManager->StopAllEffect();
                                                 handOver("WashStage");
                                             })));
    for (const char* wheel : {"Wheel_1", "Wheel_2"})
        if (axle::Node* node = tipper->getChildByName(wheel))
            node->runAction(axle::Sequence::create(axle::DelayTime::create(2.0f), axle::RotateBy::create(2.0f, -360)));
}

void JamScene::washApples() {
    _nextState = PlatformUp;
    if (auto* bubbles = child<axle::ParticleSystem>("BubbleParticle")) bubbles->reset();
    if (axle::Node* pool = child("Pool")) {
        // The dirt goes after the shaking, 2 s in, and the pool's sequence alone hands over the
        // stage. Dirt is found by its child name, so the name given in addAppleToPosition() must
        // match.
        pool->runAction(axle::Sequence::create(shakeTenTimes(), axle::CallFunc::create([this] {
                                                   for (axle::Node* apple : _apples) apple->removeChildByName("Dirt");
                                                   _audioManager->StopEffect("Bubbles");
                                                   handOver("PlatformCanUp");
                                               })));
    }
    // The mask is a separate node in front of the apples; it gets the same shake so that it stays
    // in line with the pool.
    if (axle::Node* mask = child("PoolMask")) mask->runAction(shakeTenTimes());
    playEffect("Bubbles");
}

void JamScene::liftPlatform() {
    _nextState = GrabApple;
    if (axle::Node* platform = child("Platform")) {
        // The belt starts and the stage opens only when the platform has finished its 1 s rise, so
        // no apple can be taken on the way up.
        platform->runAction(axle::Sequence::create(axle::MoveBy::create(1.0f, axle::Vec2(0, kPlatformLift)),
                                                   axle::CallFunc::create([this] {
                                                       startHelpAnimation(AppleHelpSign);
                                                       _state = _nextState;
                                                       _conveyorRunning = true;
                                                       axle::log::debug("CanGrabApple");
                                                   })));
    }
}

// onTouchBegan() calls this when no apple is left, so the next load does not mix with an old one.
// The stage goes back to TipperArrive and the whole round starts again.
void JamScene::lowerPlatform() {
    _nextState = TipperArrive;
    if (axle::Node* platform = child("Platform")) {
        platform->runAction(axle::Sequence::create(axle::MoveBy::create(1.0f, axle::Vec2(0, -kPlatformLift)),
                                                   axle::CallFunc::create([this] { handOver("TipperComming"); })));
    }
}

// Takes the nearest apple within reach of the finger, or returns false. A miss leaves _state at
// GrabApple; the stage reaches GrabJar when the apple has sunk into the intake, in
// onAppleSucked().
bool JamScene::grabApple(const axle::Vec2& at) {
    _nextState = GrabJar;
    axle::Node* nearest = AUtils::nearestTouched({_apples.begin(), _apples.end()}, at);
    for (axle::Node* apple : _apples) {
        if (apple != nearest) continue;
        // Moves the apple from group 1 to group 2, so it no longer touches the belt or the apples
        // on it. The mask is also how beltSpeedFor() and stageThing() tell an apple on the belt
        // from one that was taken.
        if (axle::PhysicsBody* body = axle::PhysicsBody::of(apple)) setMasks(body, 2);
        pickUp(apple, at);
        _appleTakenFromLoad = true;
        axle::log::debug("Grad Apple");
        return true;
    }
    return false;
}

// Does for the item what the child's finger would have done, then sends it flying. _nextState must
// be set as in grabApple() and grabJar(), because onAppleSucked() and onJarSucked() move on to it.
// Returns false when the stage or the item does not fit, and then nothing has changed.
bool JamScene::bringOnItsOwn(axle::Node* next) {
    if (_state == GrabApple && next->getName() == "Apple" && next->getParent()) {
        if (axle::PhysicsBody* body = axle::PhysicsBody::of(next)) setMasks(body, 2);
        _appleTakenFromLoad = true;
        _nextState = GrabJar;
        sendIntoIntake(next);
        return true;
    }
    if (_state == GrabJar && !_cupboardJars.empty() && next == _cupboardJars.front()) {
        _nextState = PressStart;
        axle::Sprite* jar = centredCopy(next);
        axle::PhysicsBody* body =
            axle::PhysicsBody::createBox(jar->getContentSize(), axle::PhysicsMaterial(1, 0.5f, 0.1f));
        makeItemBody(jar, body, 2);
        // A body left on would fall and collide during the flight.
        body->setEnabled(false);
        // The model's position is in its parent's space, so it goes through world space into the
        // layer's. Half the size is added because the copy is placed by its centre: a 60 by 80 jar
        // at world (100, 200) gives a copy at (130, 240).
        jar->setPosition(_layerNode->convertToNodeSpace(
            next->getParent()->convertToWorldSpace(next->getPosition()) +
            axle::Vec2(next->getContentSize().width / 2, next->getContentSize().height / 2)));
        _layerNode->addChild(jar, kCarriedZOrder, "EmptyJar");
        _looseJars.pushBack(jar);
        sendIntoIntake(jar);
        return true;
    }
    return false;
}

bool JamScene::grabJar(const axle::Vec2& at) {
    // A jar taken out is the only one to take again; an apple let go beside the intake is not a jar.
    if (_draggedNode && _draggedNode->getName() == "EmptyJar") {
        // The bounding box is in the parent's coordinates, so the touch is converted to them
        // first. A touch beside the jar returns false and takes no second one from the cupboard.
        if (!_draggedNode->getBoundingBox().containsPoint(_draggedNode->getParent()->convertToNodeSpace(at)))
            return false;
        pickUp(_draggedNode, at);
        return true;
    }
    if (_cupboardJars.empty()) {
        // No jar to take: the machine is made ready without one, so play goes on.
        _nextState = PressStart;
        // From here on the same changes as in onJarSucked(), just without a jar to remove; a
        // change to one of the two places is likely needed in the other.
        setStartButtonEnabled(true);
        _state = _nextState;
        show(autoclaveChild("JarBtn_active"), true);
        show(autoclaveChild("JarBtn"), false);
        stopHelpAnimation(EmptyJarHelpSign);
        return true;
    }
    _nextState = PressStart;
    // A jar of the cupboard answers a finger within a finger's area, the nearest one.
    axle::Node* nearestJar = AUtils::nearestTouched({_cupboardJars.begin(), _cupboardJars.end()}, at);
    for (axle::Node* model : _cupboardJars) {
        if (model != nearestJar) continue;
        // The child carries a copy, and the model stays in the cupboard. _looseJars lists the copy
        // until onJarSucked() removes it.
        axle::Sprite* jar = centredCopy(model);
        axle::PhysicsBody* body =
            axle::PhysicsBody::createBox(jar->getContentSize(), axle::PhysicsMaterial(1, 0.5f, 0.1f));
        makeItemBody(jar, body, 2);
        body->setEnabled(false);
        _layerNode->addChild(jar, kCarriedZOrder, "EmptyJar");
        _looseJars.pushBack(jar);
        pickUp(jar, at);
        axle::log::debug("Grad EmptyJar");
        return true;
    }
    return false;
}

void JamScene::spawnAppleFromLadle(axle::Node* ladle) {
    axle::Node* spawn = ladle->getParent() ? ladle->getParent()->getChildByName("AppleSpawnPoint") : nullptr;
    if (spawn) addAppleToPosition(ladle->convertToWorldSpace(spawn->getPosition()));
}

// Makes one dirty apple at a world point: a round body in group 1, so it lies on the belt, and a
// dirt sprite as its child. It joins _apples, the list that decides whether the round goes on, and
// leaves it when sucked in or off the screen.
void JamScene::addAppleToPosition(const axle::Vec2& world) {
    axle::Sprite* apple = centredCopy(child("Apple"));
    apple->setName("Apple");
    makeItemBody(
        apple, axle::PhysicsBody::createCircle(apple->getContentSize().width / 2, axle::PhysicsMaterial(1, 0.5f, 0.1f)),
        1);
    // Spreads the apples so that they do not fall along one line: u = 0.25 shifts by (0.5 - 1) *
    // 20 = -10 points, u = 0.5 by none.
    const float u = random01();
    const axle::Vec2 at = _layerNode->convertToNodeSpace(world);
    apple->setPosition(at.x + (2 * u - 1) * kSpawnJitter, at.y);
    _layerNode->addChild(apple, _appleZOrder);

    axle::Sprite* dirt = centredCopy(child("Dirt"));
    dirt->setRotation(360 * random01());
    // In the apple's own coordinates: its middle, 5 points lower. As a child the dirt moves and
    // turns with the apple.
    dirt->setPosition(apple->getContentSize().width / 2, apple->getContentSize().height / 2 - 5);
    apple->addChild(dirt, 1, "Dirt");
    _apples.pushBack(apple);
}

// The answer tells whether the pair collides: true makes the apple rest on the marker, false lets
// it pass. Apples go through "JarEdge" freely; pairs without an apple are left to the base class.
std::optional<bool> JamScene::itemContact(axle::Node* a, axle::Node* b) {
    if (a->getName() == "Apple" || b->getName() == "Apple") {
        axle::Node* apple = a->getName() == "Apple" ? a : b;
        axle::Node* other = apple == a ? b : a;
        if (other->getName() == "DestroyEdge") {
            // An apple the stage is not waiting for rests on the mouth until it is.
            if (!wantsInIntake(apple)) return true;
            takeIn(apple, other);
            return false;
        }
        if (other->getName() == "JarEdge") return false;
    }
    return FactoryScene::itemContact(a, b);
}

axle::Node* JamScene::intakeFor(const axle::Node* item) const {
    if (item->getName() == "Apple") return intakeMarker("DestroyEdge");
    if (item->getName() == "EmptyJar") return intakeMarker("JarEdge");
    return nullptr;
}

// Goes by _state, which suckIntoIntake() turns to Busy. When two apples reach the mouth together,
// the first is taken in and the second is no longer wanted, so one jar uses up one apple.
bool JamScene::wantsInIntake(const axle::Node* item) const {
    if (item->getName() == "Apple") return _state == GrabApple;
    return item->getName() == "EmptyJar" && _state == GrabJar;
}

void JamScene::takeIn(axle::Node* item, axle::Node* edge) {
    if (item->getName() != "Apple") {
        onJarAtIntake(item, edge);
        return;
    }
    suckIntoIntake(item, edge, item->getContentSize().height, [this](axle::Node* sucked) { onAppleSucked(sucked); });
    axle::log::debug("Apple Remove");
}

// Returns true when the apple is on its way; jars give false and stay where they lie. The apple is
// still in _apples, so nothing has to be added back.
bool JamScene::sendBack(axle::Node* item) {
    if (item->getName() != "Apple" || !item->getParent()) return false;
    // An apple beside the machine when the machine has one already: onto the belt, which carries it off.
    forgetIfDragged(item);
    flyOnItsOwn(item, kOverTheBelt, [this](axle::Node* apple) {
        // Undoes what taking the apple changed: group 1 again so that the belt carries it, the
        // body on, and the old z-order, behind the pool's mask.
        if (axle::PhysicsBody* back = axle::PhysicsBody::of(apple)) {
            setMasks(back, 1);
            back->setEnabled(true);
        }
        apple->setLocalZOrder(_appleZOrder);
    });
    return true;
}

// The belt runs left. An apple is held, speed 0, when none of this load was taken, it has come as
// far as kWaitingAppleX, and no other belt apple lies to its right. If that limit were 400, with
// apples at 300 and 350, the one at 300 rolls on and the one at 350 waits.
float JamScene::beltSpeedFor(const axle::Node* item) const {
    if (_appleTakenFromLoad || item->getName() != "Apple" || item->getPositionX() > kWaitingAppleX)
        return kConveyorSpeed;
    // Until the child has taken an apple of this load, the belt keeps the last one in view:
    // however slow the child, one waits to be taken instead of a new load each time.
    for (axle::Node* apple : _apples) {
        const axle::PhysicsBody* body = axle::PhysicsBody::of(apple);
        if (apple != item && body && body->getCategoryBitmask() == 1 && apple->getPositionX() > item->getPositionX())
            return kConveyorSpeed;
    }
    return 0;
}

axle::Node* JamScene::stageThing() const {
    switch (_state) {
        case TipperArrive:
        case TipperUnload:
        case TipperLeave:
        case Wash:
        case PlatformUp:
        case PlatformDown:
            // Any tap goes on: the machine's apple sign, clear of the screen's edges, shows
            // what all this is for.
            return autoclaveChild("AppleBtn");
        case GrabApple: {
            // The apple the belt keeps longest: the rightmost on the belt.
            axle::Node* waiting = nullptr;
            // Uses the same group 1 test and the same rightmost rule as beltSpeedFor(), so the
            // apple pointed at is the one the belt will hold.
            for (axle::Node* apple : _apples) {
                const axle::PhysicsBody* body = axle::PhysicsBody::of(apple);
                if (body && body->getCategoryBitmask() == 1 &&
                    (!waiting || apple->getPositionX() > waiting->getPositionX()))
                    waiting = apple;
            }
            return waiting;
        }
        // bringOnItsOwn() accepts no other jar than the front one, so both must name the same.
        case GrabJar:
            return _cupboardJars.empty() ? nullptr : _cupboardJars.front();
        default:
            return nullptr;
    }
}

void JamScene::onJarAtIntake(axle::Node* jar, axle::Node* edge) {
    suckIntoIntake(jar, edge, jar->getContentSize().height, [this](axle::Node* sucked) { onJarSucked(sucked); });
}

// Runs when the apple has sunk in: the stage becomes GrabJar and the panel shows the apple as
// delivered. The apple stops being the carried item before it is removed, so _draggedNode does not
// keep pointing at a node that is gone.
void JamScene::onAppleSucked(axle::Node* apple) {
    _state = _nextState;
    forgetIfDragged(apple);
    apple->removeFromParent();
    _apples.eraseObject(apple);
    show(autoclaveChild("AppleBtn_active"), true);
    show(autoclaveChild("AppleBtn"), false);
    stopHelpAnimation(AppleHelpSign);
    startHelpAnimation(EmptyJarHelpSign);
}

// Opens PressStart, the one stage in which onStartPressed() reacts, and enables the button for it.
void JamScene::onJarSucked(axle::Node* jar) {
    forgetIfDragged(jar);
    jar->removeFromParent();
    _looseJars.eraseObject(jar);
    setStartButtonEnabled(true);
    _state = _nextState;
    show(autoclaveChild("JarBtn_active"), true);
    show(autoclaveChild("JarBtn"), false);
    stopHelpAnimation(EmptyJarHelpSign);
}

void JamScene::onStartPressed(axle::Ref*, axle::Widget::TouchEventType type) {
    if (!isRelease(type) || _state != PressStart) return;
    _state = Busy;
    // Decided at the press. With three apples left the stage returns to GrabApple for another jar;
    // with none it will be Done, which ends the level. Setting Busy first makes a second press do
    // nothing.
    _nextState = _apples.empty() ? Done : GrabApple;
    runMachine([this] { onJamMade(); });
}

void JamScene::onJamMade() {
    auto* model = child<axle::Sprite>("JarWithJam");
    makeProduct(model ? model->getTexture() : nullptr, 1);
    rollProduct();
    if (!_apples.empty()) startHelpAnimation(AppleHelpSign);
    // An interval of 0 checks on each frame, so the raccoon is called as soon as the jar reaches
    // its place.
    schedule([this](float dt) { lastFullJarChecker(dt); }, 0, kLastJarKey);
}

void JamScene::lastFullJarChecker(float) {
    if (_fullJars.empty()) return;
    axle::Node* jar = _fullJars.back();
    axle::Node* mask = child("PoolMask");
    if (!mask) return;
    // The left edge of the pool's mask. With the mask at x 500 and 400 wide it is 300, and the jar
    // rolling left sets off the raccoon at 300 or less.
    const float edge = mask->getPositionX() - mask->getContentSize().width / 2;
    if (jar->getPositionX() > edge) return;
    _audioManager->StopAllEffect();
    unschedule(kConveyorSoundKey);
    // Stops this check so that the finish plays once. It also tells checkFullJarCountOnScreen()
    // that the raccoon now has the task of moving the stage on.
    unschedule(kLastJarKey);
    playFinishAnimation();
}

// The raccoon's animation is stopped first so that the paw keeps still while the jar moves to it.
// The paw's place is converted from the raccoon's space through world space to that of the jar's
// parent, since MoveTo works in the latter.
void JamScene::onRaccoonAppeared() {
    axle::Node* raccoon = child("Raccoon");
    axle::Node* place = raccoon ? raccoon->getChildByName("FullJarPosition") : nullptr;
    if (!place || _fullJars.empty()) return;
    stopSharedAnimation(raccoon);
    axle::Node* jar = _fullJars.back();
    const axle::Vec2 paw = place->getPosition();
    const axle::Vec2 target = jar->getParent()->convertToNodeSpace(raccoon->convertToWorldSpace(paw));
    jar->runAction(axle::MoveTo::create(0.1f, target));
    // Turns the jar during the same 0.1 s as the move. It must become the raccoon's child before
    // runRaccoonOff(), or it would be left behind when the raccoon goes.
    jar->runAction(
        axle::Sequence::create(axle::RotateTo::create(0.1f, place->getRotation()),
                               axle::CallFunc::create([jar, raccoon, paw] { reparent(jar, raccoon, paw, 1.6f); }),
                               axle::CallFunc::create([this] { runRaccoonOff(); })));
}

// Clears the products and opens the stage chosen at the start press. "Yum" is left out for Done,
// where endLevel() plays "End" instead.
void JamScene::onRaccoonGone() {
    if (axle::Node* raccoon = child("Raccoon")) {
        raccoon->stopAllActions();
        raccoon->removeChildByName("Jar");
    }
    _fullJars.clear();
    _state = _nextState;
    if (_state != Done) playEffect("Yum");
}

void JamScene::checkAppleCountOnScreen(float) {
    const float width = axle::Engine::getInstance()->getVisibleSize().width;
    // The walk below works on a copy; most checks find every apple still on screen.
    if (std::none_of(_apples.begin(), _apples.end(),
                     [width](axle::Node* apple) { return leftTheScreen(apple, width); }))
        return;
    // The copy also keeps each apple alive after it is erased from _apples, so the calls on it
    // further down still have a valid node. When the last one goes, the next tap that expects
    // apples starts a new load.
    axle::RefVector<axle::Node> apples = _apples;
    for (axle::Node* apple : apples) {
        if (!leftTheScreen(apple, width)) continue;
        _apples.eraseObject(apple);
        forgetIfDragged(apple);
        apple->removeFromParent();
        axle::log::debug("Appels on screen %i", static_cast<int>(_apples.size()));
        if (!_apples.empty()) stopHelpAnimation(AppleHelpSign);
    }
}

// Has two tasks: while products exist it removes those that left the screen, and when there are
// none it watches for the end of the level.
void JamScene::checkFullJarCountOnScreen(float) {
    if (!_fullJars.empty()) {
        const float width = axle::Engine::getInstance()->getVisibleSize().width;
        auto gone = [width](axle::Node* jar) { return leftTheScreen(jar, width); };
        if (std::any_of(_fullJars.begin(), _fullJars.end(), gone)) {
            axle::RefVector<axle::Node> jars = _fullJars;
            for (axle::Node* jar : jars) {
                if (!gone(jar)) continue;
                _fullJars.eraseObject(jar);
                jar->removeFromParent();
                axle::log::debug("FullJar on screen %i", static_cast<int>(_fullJars.size()));
            }
        }
        // The jar fell off before the raccoon came for it: nobody will hand play on, so do it here.
        if (_fullJars.empty() && isScheduled(kLastJarKey)) {
            // The key is still scheduled only if lastFullJarChecker() has not called the raccoon.
            // Once it has, onRaccoonGone() moves the stage on, and doing it here too would open it
            // early.
            unschedule(kLastJarKey);
            _state = _nextState;
        }
        return;
    }
    if (_apples.empty() && _state == Done) endLevel();
}

// Called from the repeating jar check, which the first action unschedules; otherwise each later
// check would start another ending. The next scene comes kEndDelay, 1.5 s, after the "End" sound
// starts.
void JamScene::endLevel() {
    _levelOver = true;
    runAction(axle::Sequence::create(axle::CallFunc::create([this] {
                                         unschedule(kJarCheckKey);
                                         playEffect("End");
                                     }),
                                     axle::DelayTime::create(kEndDelay),
                                     axle::CallFunc::create([] { MenuScene::nextScene(); })));
}
