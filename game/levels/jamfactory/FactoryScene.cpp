/*
 * Runs the part of the game that the factory levels share: it loads the scene, gives nodes physics
 * bodies and moves items by finger, by physics or by timed actions into the machine's intake. The
 * value in _state steers it: Busy holds things back while an item travels or the machine works,
 * PressStart waits for the button. A dropped item is either taken in at once or handed to physics
 * and a watch that later finds its way. Derived stages fill in the hooks, such as wantsInIntake,
 * takeIn and onRaccoonAppeared. Machine and raccoon share one timeline, so their animations run
 * through the same object.
 */
#include "levels/jamfactory/FactoryScene.h"

#include "audio/NamedSound.h"
#include "axle/actions/CallFunc.h"
#include "axle/actions/DelayTime.h"
#include "axle/actions/EaseSineInOut.h"
#include "axle/actions/FadeIn.h"
#include "axle/actions/FadeOut.h"
#include "axle/actions/MoveTo.h"
#include "axle/actions/RepeatForever.h"
#include "axle/actions/RotateTo.h"
#include "axle/actions/ScaleTo.h"
#include "axle/actions/Sequence.h"
#include "axle/actions/Spawn.h"
#include "axle/core/Engine.h"
#include "axle/input/EventDispatcher.h"
#include "axle/input/EventListener.h"
#include "axle/input/Touch.h"
#include "axle/physics/EventListenerPhysicsContact.h"
#include "axle/physics/PhysicsBody.h"
#include "axle/physics/PhysicsWorld.h"
#include "axle/platform/Random.h"
#include "axle/scene/LayoutPass.h"
#include "axle/scene/SceneReader.h"
#include "axle/scene/Timeline.h"
#include "axle/ui/Button.h"
#include "axle/ui/Sprite.h"
#include "core/AUtils.h"
#include "shell/APhysics.h"
#include "shell/ChildHelp.h"

namespace {

// Names the repeating check that initFactory schedules; at 0.1 seconds it runs about ten times a
// second.
constexpr const char* kLooseKey = "tendLooseItems";
constexpr float kLooseCheckInterval = 0.1f;
// How high over the mouth an item that finds its own way stops before it drops in.
constexpr float kOwnWayHeight = 120;

// A null node matches no name, so callers can pass the result of a failed lookup.
bool named(const axle::Node* node, const char* name) { return node && node->getName() == name; }

// Does nothing for a node without a body, so callers need not know whether the item has one.
void setBodyEnabled(axle::Node* node, bool enabled) {
    if (axle::PhysicsBody* body = axle::PhysicsBody::of(node)) body->setEnabled(enabled);
}

}  // namespace

// The world is attached and configured before this layer joins the scene, and _physicsWorld keeps
// a pointer to it for later use.
void FactoryScene::adoptInto(axle::Scene* scene, const char* layerName, int debugDrawMask) {
    axle::PhysicsWorld* world = axle::PhysicsWorld::attachTo(scene);
    world->setGravity(axle::Vec2(0, kGravity));
    world->setSubsteps(kSubsteps);
    world->setDebugDrawMask(debugDrawMask);
    _physicsWorld = world;
    scene->setName(getSceneName());
    scene->addChild(this, 1, layerName);
}

// Returns false as soon as the scene file, the named layer, the raccoon, the timeline or the
// balloons are missing. The order matters: child() searches _layerNode, so the layer must be found
// before any setup hook runs.
bool FactoryScene::initFactory(const std::string& file, std::initializer_list<const char*> sized,
                               std::initializer_list<const char*> effects) {
    if (!AScene::init()) return false;
    axle::Node* root = axle::SceneReader::createNodeWithFile(file);
    if (!root) return false;
    // The root and then the named children get the screen's size first, so that the layout pass
    // works from the final sizes.
    axle::LayoutPass::fillScreen(root);
    for (const char* name : sized)
        if (axle::Node* node = root->getChildByName(name)) axle::LayoutPass::fillScreen(node);
    axle::LayoutPass::apply(root);
    _layerNode = requireNode(root, _layerName, file);
    if (!_layerNode || !requireNode(_layerNode, "Raccoon", file) || !requireTimeline(sharedTimelineFile()))
        return false;

    // These hooks may be overridden by a stage. They run before _audioManager exists, so
    // playEffect called from them makes no sound.
    setupZOrdersAndVisibility();
    setupEmptyJarVector();
    setupPhysicColisionLogic();
    setupTouchLogic();
    schedule([this](float) { onLooseItemsTended(); }, kLooseCheckInterval, kLooseKey);

    root->setName(_layerName);
    root->setLocalZOrder(1);
    setSceneNode(root);
    help().setRefusedSound(_layerNode, kRefusedSound);
    if (!requireBalloons()) return false;

    _audioManager = std::make_unique<AComAudioManager>();
    for (const char* effect : effects) _audioManager->LoadEffectFromNode(_layerNode, effect);
    return true;
}

// One timeline object is hung on both the autoclave and the raccoon; playSharedAnimation finds it
// there. Until this has run, shared animations do not start and their callbacks are not called.
void FactoryScene::onEnter() {
    AScene::onEnter();
    axle::Timeline* shared = axle::SceneReader::createTimeline(sharedTimelineFile());
    if (axle::Node* autoclave = child("Autoclave")) autoclave->setUserObject(shared);
    if (axle::Node* raccoon = child("Raccoon")) raccoon->setUserObject(shared);
}

// Looks among the layer's direct children only, and returns null while the layer is not yet
// loaded.
axle::Node* FactoryScene::child(const std::string& name) const {
    return _layerNode ? _layerNode->getChildByName(name) : nullptr;
}

axle::Node* FactoryScene::autoclaveChild(const std::string& name) const {
    axle::Node* autoclave = child("Autoclave");
    return autoclave ? autoclave->getChildByName(name) : nullptr;
}

void FactoryScene::playEffect(const std::string& name, bool loop) {
    if (_audioManager) _audioManager->PlayEffect(name, loop);
}

void FactoryScene::setChildZOrder(const std::string& name, int z) {
    if (axle::Node* node = child(name)) node->setLocalZOrder(z);
}

// Collects the smoke puffs for runSmokeAnimation and hides them with zero opacity and zero height,
// the same state stopSmokeAnimation returns them to. It adds to _smokePuffs without emptying it,
// so it belongs to setup and should run once.
void FactoryScene::orderItemsAndSmokePuffs() {
    // Walks a copy of the list, so changing the z-order of a child cannot disturb the loop.
    axle::RefVector<axle::Node> children = _layerNode->getChildren();
    for (axle::Node* node : children) {
        const std::string& name = node->getName();
        if (name == "EmptyJar") node->setLocalZOrder(2);
        if (name == "Smoke_1" || name == "Smoke_2" || name == "Smoke_3") {
            node->setLocalZOrder(11);
            node->setOpacity(0);
            node->setScaleY(0);
            _smokePuffs.pushBack(node);
        }
    }
}

void FactoryScene::setupRaccoon() {
    axle::Node* raccoon = child("Raccoon");
    if (!raccoon) return;
    raccoon->setPosition(400, -111.14f);
    raccoon->setLocalZOrder(7);
    const std::pair<const char*, int> parts[] = {{"Hand_R", 2}, {"Hand_L", -1}, {"Tail", -1}};
    for (const auto& [name, z] : parts)
        if (axle::Node* part = raccoon->getChildByName(name)) part->setLocalZOrder(z);
}

// All these bodies are fixed in place. The conveyor keeps the default masks, while the floor and
// walls use bit 2 alone, which decides what they can meet; see setMasks.
void FactoryScene::setupConveyorAndFloor() {
    const axle::PhysicsMaterial material;
    if (axle::Node* conveyor = child("Conveyor"))
        APhysics::setBodiesForNode(conveyor, {.material = material, .gravityEnabled = false, .dynamic = false});
    for (const char* name : {"Floor", "Wall_1", "Wall_2"})
        if (axle::Node* node = child(name))
            APhysics::setBodiesForNode(node, {.material = material,
                                              .gravityEnabled = false,
                                              .dynamic = false,
                                              .contactTest = 2,
                                              .collision = 2,
                                              .category = 2});
}

// Leaves the machine idle with its button disabled. If there is no StartBtn, _startButton stays
// null, which is why the other methods test it before use.
void FactoryScene::setupAutoclave() {
    axle::Node* autoclave = child("Autoclave");
    if (!autoclave) return;
    APhysics::setBodiesForNode(
        autoclave, {.gravityEnabled = false, .dynamic = false, .contactTest = 2, .collision = 2, .category = 2});
    setPanelIdle();
    _startButton = autoclave->getChildByName<axle::Button*>("StartBtn");
    if (!_startButton) return;
    setStartButtonEnabled(false);
    // Apart from a palm's release, events of every type reach onStartPressed in every state, even
    // a Began that was just refused, so the override has to look at both the type and _state.
    _startButton->addTouchEventListener([this](axle::Ref* sender, axle::Widget::TouchEventType type) {
        // The button keeps its touches from the layer: a press with nothing to start is answered here.
        if (type == axle::Widget::TouchEventType::Began && _state != PressStart)
            refused(AUtils::convertNodeToWorldSpaceRect(_startButton).origin);
        // A whole palm laid on the machine is no press.
        if (isRelease(type) && help().isPalm()) {
            help().refused(AUtils::convertNodeToWorldSpaceRect(_startButton).origin);
            return;
        }
        onStartPressed(sender, type);
    });
}

// Shows the unlit picture of each pair and hides the lit one. It is used both at setup and by
// rollProduct, where it undoes the flasher change made by runMachine.
void FactoryScene::setPanelIdle() {
    show(autoclaveChild("AppleBtn_active"), false);
    show(autoclaveChild("AppleBtn"), true);
    show(autoclaveChild("JarBtn_active"), false);
    show(autoclaveChild("JarBtn"), true);
    show(autoclaveChild("FlasherLighted"), false);
    show(autoclaveChild("Flasher"), true);
}

void FactoryScene::setStartButtonEnabled(bool enabled) {
    if (_startButton) _startButton->setEnabled(enabled);
}

// Every new touch goes through touchBegan, but moves and releases pass only for the finger that
// carries an item. When forgetIfDragged clears _carryingFinger, the rest of that finger's gesture
// is ignored, so an item already on its way into the intake is not pulled back.
void FactoryScene::setupTouchLogic() {
    listenForTouches([this](axle::Touch* touch) { return touchBegan(touch); },
                     [this](axle::Touch* touch) {
                         if (carries(touch)) onTouchMoved(touch);
                     },
                     [this](axle::Touch* touch) {
                         if (carries(touch)) onTouchEnded(touch);
                     });
}

bool FactoryScene::carries(const axle::Touch* touch) const { return touch->getId() == _carryingFinger; }

bool FactoryScene::touchBegan(axle::Touch* touch) {
    // Another finger carries an item: this one neither takes nor moves anything.
    if (_carryingFinger != kNoFinger) {
        refused(touch->getLocation());
        return false;
    }
    // Everything is in and the machine waits: a press anywhere on it presses its start.
    axle::Node* autoclave = child("Autoclave");
    // The button's own rectangle is left out because the button handles those touches itself;
    // without that test one press could start the machine twice. The rest of the machine acts as a
    // finished press, so Ended is passed.
    if (_state == PressStart && _startButton && autoclave &&
        AUtils::convertNodeToWorldSpaceRect(autoclave).containsPoint(touch->getLocation()) &&
        !AUtils::convertNodeToWorldSpaceRect(_startButton).containsPoint(touch->getLocation())) {
        onStartPressed(_startButton, axle::Widget::TouchEventType::Ended);
        return false;
    }
    // The stage's handler may act in two ways: by calling pickUp, which sets _pickedUp, or by
    // changing _state. Only when neither has happened is the touch answered as refused.
    const int state = _state;
    _pickedUp = false;
    const bool claimed = onTouchBegan(touch);
    if (_pickedUp)
        _carryingFinger = touch->getId();
    else if (_state == state)
        refused(touch->getLocation());
    return claimed;
}

// Call this from within onTouchBegan: it only sets _pickedUp, and touchBegan then records which
// finger carries the item. Without that record the item would not follow the finger.
void FactoryScene::pickUp(axle::Node* item, const axle::Vec2& at) {
    // Taken on its way back to the belt: the finger wins.
    item->stopAllActions();
    // With the body off, gravity and collisions do not pull against the finger. It stays off until
    // the item is dropped outside the intake.
    setBodyEnabled(item, false);
    moveToTouch(item, at);
    item->setLocalZOrder(kCarriedZOrder);
    _draggedNode = item;
    _pickedUp = true;
    // A held item must leave the loose watch, or it could be sent flying out of the child's hand.
    forgetLoose(item);
}

void FactoryScene::refused(const axle::Vec2& at) {
    // The start button answers its own touches when it has something to start.
    if (_state == PressStart && _startButton && AUtils::convertNodeToWorldSpaceRect(_startButton).containsPoint(at))
        return;
    help().refused(at);
}

// Finds what the child should use next, in order of urgency: the start button when the machine
// waits, then the first loose item the intake wants, then whatever the stage offers. Null means
// there is nothing to point at, because the level is over, an item is being carried or the machine
// is busy.
axle::Node* FactoryScene::nextThing() const {
    if (_levelOver || _carryingFinger != kNoFinger || _state == Busy) return nullptr;
    if (_state == PressStart) return _startButton;
    for (axle::Node* item : getLooseItems())
        if (wantsInIntake(item)) return item;
    return stageThing();
}

// Markers sit two levels down, autoclave to holder to marker, and the first holder that has one
// with this name wins.
axle::Node* FactoryScene::intakeMarker(const std::string& name) const {
    axle::Node* autoclave = child("Autoclave");
    if (!autoclave) return nullptr;
    for (axle::Node* holder : autoclave->getChildren())
        if (axle::Node* marker = holder->getChildByName(name)) return marker;
    return nullptr;
}

// The mouth is the position of the marker's parent, not of the marker itself, given in world
// coordinates. The marker must not be null; if it has no grandparent the result is the zero point.
axle::Vec2 FactoryScene::mouthOf(const axle::Node* edge) {
    const axle::Node* holder = edge->getParent();
    const axle::Node* holderParent = holder ? holder->getParent() : nullptr;
    return holderParent ? holderParent->convertToWorldSpace(holder->getPosition()) : axle::Vec2();
}

// Tests the item's position, not its outline, against a box around the mouth that reaches further
// sideways than down. Were kCatchHalfWidth 80, the item could be 80 to either side but only 40
// below the mouth, and up to kCatchHeight above it. An item without a parent is treated as being
// exactly at the mouth.
bool FactoryScene::overIntake(const axle::Node* item, const axle::Node* edge) const {
    const axle::Vec2 mouth = mouthOf(edge);
    const axle::Vec2 at = item->getParent() ? item->getParent()->convertToWorldSpace(item->getPosition()) : mouth;
    return std::abs(at.x - mouth.x) <= kCatchHalfWidth && at.y >= mouth.y - kCatchHalfWidth / 2 &&
           at.y <= mouth.y + kCatchHeight;
}

std::vector<axle::Node*> FactoryScene::getLooseItems() const { return help().looseItems(); }

void FactoryScene::forgetLoose(const axle::Node* item) { help().forgetLoose(item); }

// Called by the watch that onTouchEnded sets on a dropped item. An item the stage wants goes to
// the intake; any other is left to sendBack, whose answer is passed on.
bool FactoryScene::findWay(axle::Node* item) {
    if (wantsInIntake(item)) {
        sendIntoIntake(item);
        return true;
    }
    return sendBack(item);
}

// Flies the item to a point 120 above the mouth, then lets takeIn drop it: a mouth at height 300
// gives a stop at 420. Without an intake or a parent nothing changes, not even _state.
void FactoryScene::sendIntoIntake(axle::Node* item) {
    axle::Node* edge = intakeFor(item);
    axle::Node* parent = item->getParent();
    if (!edge || !parent) return;
    forgetLoose(item);
    forgetIfDragged(item);
    // Set before the flight starts, so that nextThing offers nothing else while the item is in the
    // air.
    _state = Busy;
    const axle::Vec2 mouth = mouthOf(edge);
    flyOnItsOwn(item, axle::Vec2(mouth.x, mouth.y + kOwnWayHeight),
                [this, edge](axle::Node* flown) { takeIn(flown, edge); });
}

// The item must have a parent, since the world target is converted into that parent's space. The
// body stays disabled on landing, so the landed callback has to decide what happens to it. If the
// actions are stopped on the way, as pickUp does, landed is not called.
void FactoryScene::flyOnItsOwn(axle::Node* item, const axle::Vec2& to, std::function<void(axle::Node*)> landed) {
    setBodyEnabled(item, false);
    const axle::Vec2 place = item->getParent()->convertToNodeSpace(to);
    // The callback holds its own reference, so the item is still alive when landed receives it.
    axle::RefPtr<axle::Node> keep(item);
    item->runAction(axle::Sequence::create(axle::EaseSineInOut::create(axle::MoveTo::create(kOwnWayFlight, place)),
                                           axle::CallFunc::create([keep, landed] { landed(keep.get()); })));
}

void FactoryScene::setupPhysicColisionLogic() {
    auto* listener = axle::EventListenerPhysicsContact::create();
    // The value returned here decides whether the two shapes collide: false lets them pass through
    // each other.
    listener->onContactBegin = [this](axle::PhysicsContact& contact) { return onContactBegin(contact); };
    listener->onContactPostSolve = [this](axle::PhysicsContact& contact) { onPostSolve(contact); };
    axle::Engine::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

// Fades the sign in over 1 second and out over 0.5, repeating every 1.5 seconds until
// stopHelpAnimation. Types other than the two signs are ignored.
void FactoryScene::startHelpAnimation(int type) {
    if (type != AppleHelpSign && type != EmptyJarHelpSign) return;
    axle::Node* sign = autoclaveChild(type == AppleHelpSign ? "AppleHelp" : "EmptyJarHelp");
    if (!sign) return;
    sign->runAction(
        axle::RepeatForever::create(axle::Sequence::create(axle::FadeIn::create(1.0f), axle::FadeOut::create(0.5f))));
}

void FactoryScene::stopHelpAnimation(int type) {
    if (type != AppleHelpSign && type != EmptyJarHelpSign) return;
    axle::Node* sign = autoclaveChild(type == AppleHelpSign ? "AppleHelp" : "EmptyJarHelp");
    if (!sign) return;
    sign->stopAllActions();
    sign->setOpacity(0);
}

// Two actions run side by side with the same random delay, so the puff becomes visible just as it
// grows. After the delay a cycle takes 0.1 + 0.1 + 0.15 + 0.1 + 0.3 = 0.75 seconds; with a delay
// of 0.4 that makes 1.15. The last step calls this method again with a new delay, which keeps the
// puffs out of step with each other.
void FactoryScene::smokeAnimation(axle::Node* puff) {
    const float delay = random01();
    puff->runAction(axle::Sequence::create(axle::DelayTime::create(delay), axle::FadeIn::create(0.1f)));
    puff->runAction(axle::Sequence::create(axle::DelayTime::create(delay), axle::ScaleTo::create(0.1f, 0.9f, 1.0f),
                                           axle::DelayTime::create(0.1f), axle::FadeOut::create(0.15f),
                                           axle::ScaleTo::create(0.1f, 1.0f, 0.0f), axle::DelayTime::create(0.3f),
                                           axle::CallFunc::create([this, puff] { smokeAnimation(puff); })));
}

void FactoryScene::runSmokeAnimation() {
    for (axle::Node* puff : _smokePuffs) smokeAnimation(puff);
}

void FactoryScene::stopSmokeAnimation() {
    for (axle::Node* puff : _smokePuffs) {
        // The repeat is the last step of the running sequence, so stopping the actions also ends
        // the cycle.
        puff->stopAllActions();
        puff->setOpacity(0);
        puff->setScale(1.0f, 0.0f);
    }
}

// Plays the animation once and calls done at its last frame. A node without the timeline returns
// early and done is not called. As the timeline is shared, its last-frame callback is too: a new
// call replaces the one set for the other node.
void FactoryScene::playSharedAnimation(axle::Node* node, const std::string& animation, std::function<void()> done) {
    auto* shared = node ? dynamic_cast<axle::Timeline*>(node->getUserObject()) : nullptr;
    if (!shared) return;
    shared->setLastFrameCallback(std::move(done));
    node->runAction(shared);
    shared->play(animation, false);
}

void FactoryScene::stopSharedAnimation(axle::Node* node) {
    if (auto* shared = node ? dynamic_cast<axle::Timeline*>(node->getUserObject()) : nullptr) node->stopAction(shared);
}

void FactoryScene::onTouchMoved(axle::Touch* touch) {
    if (_draggedNode) moveToTouch(_draggedNode, touch->getLocation());
}

void FactoryScene::onTouchEnded(axle::Touch*) {
    // Cleared first, so that any path below leaves the layer open to a new finger. _draggedNode
    // may still name the dropped item afterwards; _carryingFinger is what tells whether something
    // is being held.
    _carryingFinger = kNoFinger;
    axle::Node* item = _draggedNode;
    if (!item) return;
    item->setPosition(item->getPosition());
    item->setLocalZOrder(kDroppedZOrder);
    axle::Node* edge = intakeFor(item);
    // Let go over its intake, as a child means it: taken in without having to hit the mouth.
    if (edge && wantsInIntake(item) && overIntake(item, edge)) {
        // The body is still disabled from pickUp, so the item goes straight in without falling
        // first.
        takeIn(item, edge);
        return;
    }
    // From here the item falls and collides again, and if it lies unused findWay decides where it
    // goes.
    setBodyEnabled(item, true);
    help().watchLoose(item, kOwnWaySeconds, [this](axle::Node* loose, float) { return findWay(loose); });
}

// The item rules in itemContact come first; the rule for "Edge" markers applies only when they
// give no answer. Other pairs collide as usual.
bool FactoryScene::onContactBegin(axle::PhysicsContact& contact) {
    axle::Node* a = contact.getShapeA()->getNode();
    axle::Node* b = contact.getShapeB()->getNode();
    if (!a || !b) return false;
    if (std::optional<bool> collide = itemContact(a, b)) return *collide;
    if (!named(a, "Edge") && !named(b, "Edge")) return true;
    // Jars of jam pass through "Edge" markers; everything else stops at them.
    return !named(named(a, "Edge") ? b : a, "FullJar");
}

// Has three answers: true makes the jar collide, false lets it through, and an empty result leaves
// the decision to onContactBegin. Two empty jars that touch get the empty result and so bump into
// each other.
std::optional<bool> FactoryScene::itemContact(axle::Node* a, axle::Node* b) {
    if (!named(a, "EmptyJar") && !named(b, "EmptyJar")) return std::nullopt;
    axle::Node* jar = named(a, "EmptyJar") ? a : b;
    axle::Node* other = jar == a ? b : a;
    if (named(other, "JarEdge")) {
        // A jar the stage is not waiting for rests on the mouth until it is.
        if (!wantsInIntake(jar)) return true;
        // The stage takes the jar over here, and the false that follows keeps the mouth from
        // stopping it.
        onJarAtIntake(jar, other);
        return false;
    }
    if (named(other, "DestroyEdge")) return false;
    return std::nullopt;
}

// Moves whatever rests on the belt. Contacts with "Edge" markers are left out, and so is
// everything while the belt stands still.
void FactoryScene::onPostSolve(axle::PhysicsContact& contact) {
    axle::Node* a = contact.getShapeA()->getNode();
    axle::Node* b = contact.getShapeB()->getNode();
    if (!a || !b || named(a, "Edge") || named(b, "Edge")) return;
    if (!named(a, "ConveyorEdge") && !named(b, "ConveyorEdge")) return;
    if (!_conveyorRunning) return;
    const float vy = contact.getShapeA()->getBody()->getVelocity().y;
    axle::PhysicsShape* moved = named(a, "ConveyorEdge") ? contact.getShapeB() : contact.getShapeA();
    // The sideways speed is set rather than added, so repeated contacts do not make the item
    // faster. A positive belt speed moves it to the left.
    moved->getBody()->setVelocity(axle::Vec2(-beltSpeedFor(moved->getNode()), vy));
}

// Lifts the item to half of height above the mouth in 0.1 seconds, then lowers it by the full
// height in 0.5. With the mouth at 300 and height 200, in matching coordinate spaces, it goes to
// 400 and sinks to 200. The item needs a parent, and done has to move _state on from Busy.
void FactoryScene::suckIntoIntake(axle::Node* item, axle::Node* edge, float height,
                                  std::function<void(axle::Node*)> done) {
    _state = Busy;
    // Another item still carried by a finger stays carried.
    forgetIfDragged(item);
    forgetLoose(item);
    // Physics must let go, or gravity and the mouth's own shape would work against the two moves.
    setBodyEnabled(item, false);
    axle::Node* holder = edge->getParent();
    axle::Node* holderParent = holder ? holder->getParent() : nullptr;
    if (!holderParent) return;
    const axle::Vec2 mouth = holder->getPosition();
    // The point goes through world coordinates because the item and the intake may have different
    // parents.
    const axle::Vec2 world = holderParent->convertToWorldSpace(axle::Vec2(mouth.x, mouth.y + height / 2));
    const axle::Vec2 target = item->getParent()->convertToNodeSpace(world);
    playEffect("Suck");
    item->setLocalZOrder(kSuckedZOrder);
    // Runs alongside the first move, so the item is upright before it sinks.
    item->runAction(axle::RotateTo::create(0.1f, 0));
    axle::RefPtr<axle::Node> keep(item);
    item->runAction(axle::Sequence::create(axle::MoveTo::create(0.1f, target),
                                           axle::MoveTo::create(0.5f, axle::Vec2(target.x, target.y - height)),
                                           axle::CallFunc::create([keep, done] { done(keep.get()); })));
}

// Starts light, sound, animation and smoke together; made is called at the animation's last frame.
// The smoke and the effects go on after that until rollProduct ends them.
void FactoryScene::runMachine(std::function<void()> made) {
    _state = Busy;
    show(autoclaveChild("FlasherLighted"), true);
    show(autoclaveChild("Flasher"), false);
    playEffect("AutoClave");
    playSharedAnimation(child("Autoclave"), "MakeJamAnimation", std::move(made));
    runSmokeAnimation();
}

void FactoryScene::show(axle::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

// Using one mask for all three roles means bodies meet only when they share a bit. The product has
// mask 1 and the floor, walls and machine have 2; 1 & 2 is 0, so the product does not collide with
// them.
void FactoryScene::setMasks(axle::PhysicsBody* body, int mask) {
    body->setCollisionBitmask(mask);
    body->setContactTestBitmask(mask);
    body->setCategoryBitmask(mask);
}

// The body is fully configured before it is attached to the item.
void FactoryScene::makeItemBody(axle::Node* item, axle::PhysicsBody* body, int mask) {
    setMasks(body, mask);
    body->setMass(5000);
    body->setLinearDamping(1);
    body->setAngularDamping(1);
    item->addComponent(body);
}

// Copies only the texture; name, position and scale are left for the caller to set. A model that
// is not a sprite gives a sprite made without a texture.
axle::Sprite* FactoryScene::centredCopy(const axle::Node* model) {
    const auto* picture = dynamic_cast<const axle::Sprite*>(model);
    axle::Sprite* sprite = axle::Sprite::createWithTexture(picture ? picture->getTexture() : nullptr);
    sprite->setAnchorPoint(axle::Vec2(0.5f, 0.5f));
    return sprite;
}

axle::Node* FactoryScene::makeProduct(axle::Texture* texture, float scale) {
    axle::Sprite* product = axle::Sprite::createWithTexture(texture);
    product->setAnchorPoint(axle::Vec2(0.5f, 0.5f));
    product->setScale(scale);
    // This name is what onContactBegin looks for to let the product pass "Edge" markers.
    product->setName("FullJar");
    // The place marker and the product are both children of the layer, so the position can be
    // copied without conversion.
    if (axle::Node* place = child("JarWithJam")) product->setPosition(place->getPosition());
    product->setLocalZOrder(kSuckedZOrder);
    axle::PhysicsBody* body =
        axle::PhysicsBody::createBox(product->getContentSize(), axle::PhysicsMaterial(1, 0.5f, 0));
    makeItemBody(product, body, 1);
    _layerNode->addChild(product, kSuckedZOrder);
    // The product stays in this list while it is on its way: stopConvoyerSound and
    // playFinishAnimation both depend on it.
    _fullJars.pushBack(product);
    return product;
}

// Call this after makeProduct. With _fullJars still empty, the first run of the sound check would
// silence the rolling at once.
void FactoryScene::rollProduct() {
    // Old effects are stopped before the roll starts; the other way round would cut the new sound
    // off too.
    if (_audioManager) _audioManager->StopAllEffect();
    playEffect("Roll", true);
    // An interval of 0 runs the check every frame, until it unschedules itself.
    schedule([this](float dt) { stopConvoyerSound(dt); }, 0, kConveyorSoundKey);
    setStartButtonEnabled(false);
    stopSharedAnimation(child("Autoclave"));
    setPanelIdle();
    stopSmokeAnimation();
    if (_audioManager) _audioManager->StopEffect("AutoClave");
}

// Ends the rolling sound once the last product has left _fullJars, then removes its own schedule.
void FactoryScene::stopConvoyerSound(float) {
    if (!_fullJars.empty()) return;
    if (_audioManager) _audioManager->StopAllEffect();
    unschedule(kConveyorSoundKey);
}

// Does nothing without a product. The newest one loses its physics so that it stays put while the
// raccoon comes for it; the sound runs on its own delay, independent of the animation.
void FactoryScene::playFinishAnimation() {
    if (_fullJars.empty()) return;
    setBodyEnabled(_fullJars.back(), false);
    playSharedAnimation(child("Raccoon"), "RacoonAppearanceAnimation", [this] { onRaccoonAppeared(); });
    runAction(axle::Sequence::create(axle::DelayTime::create(kWowDelay),
                                     axle::CallFunc::create([this] { playEffect("Wow"); })));
}

void FactoryScene::reparent(axle::Node* jar, axle::Node* parent, const axle::Vec2& at, float scale) {
    if (!parent) return;
    // Removing the jar may drop its last reference, so this one keeps it alive until the new
    // parent has it. Position and scale are then given in the new parent's space.
    axle::RefPtr<axle::Node> keep(jar);
    // Passing false keeps the jar's actions and schedules through the move.
    jar->removeFromParentAndCleanup(false);
    parent->addChild(jar, 1, "Jar");
    jar->setPosition(at);
    jar->setScale(scale);
}

void FactoryScene::runRaccoonOff() {
    playSharedAnimation(child("Raccoon"), "RaccoonRunAnimation", [this] { onRaccoonGone(); });
}

// Touches come in world coordinates, while a node's position is relative to its parent.
void FactoryScene::moveToTouch(axle::Node* node, const axle::Vec2& world) {
    node->setPosition(node->getParent() ? node->getParent()->convertToNodeSpace(world) : world);
}

// Clears the item and the finger together, but only if this very item is held, so a different one
// in the child's hand is not lost.
void FactoryScene::forgetIfDragged(axle::Node* node) {
    if (_draggedNode != node) return;
    _draggedNode = nullptr;
    _carryingFinger = kNoFinger;
}

// Assumes a centred anchor and ignores scale. With a width of 100 and a screen of 1000, the node
// is out at x of -50 or less, or 1050 or more. Below zero height counts as out as well; above the
// top does not.
bool FactoryScene::leftTheScreen(const axle::Node* node, float visibleWidth) {
    const float x = node->getPositionX();
    const float halfWidth = node->getContentSize().width / 2;
    return node->getPositionY() < 0 || x + halfWidth <= 0 || x - halfWidth >= visibleWidth;
}

// Divides by 2 to the power 31, the upper limit of lrand48: 1073741824 gives 0.5. The result
// starts at 0, and the very largest values round up to exactly 1 when narrowed to float.
float FactoryScene::random01() {
    return static_cast<float>(static_cast<double>(axle::Random::lrand48()) / 2147483648.0);
}
