/*
 * Takes a piece through three stages: a panel picture spawns a plain node that follows the finger,
 * a drop inside the pool replaces it with a new node that has a body, and a grab pulls that body
 * about. createScene supplies the physics world, init loads the tree, and onEnter makes the bodies
 * before it adds the listeners. The dragged piece is found by its tag and placed ones by the name
 * "Node", so changing either breaks the later stages. The buttons start the jeep and the
 * earthquake through actions, with a repeating timer to end the jeep's run.
 */
#include "levels/construction/ConstructionScene.h"

#include <functional>

#include "audio/NamedSound.h"
#include "axle/actions/CallFunc.h"
#include "axle/actions/DelayTime.h"
#include "axle/actions/MoveBy.h"
#include "axle/actions/MoveTo.h"
#include "axle/actions/RemoveSelf.h"
#include "axle/actions/RotateBy.h"
#include "axle/actions/ScaleTo.h"
#include "axle/actions/Sequence.h"
#include "axle/core/Engine.h"
#include "axle/input/EventDispatcher.h"
#include "axle/input/EventListener.h"
#include "axle/input/Touch.h"
#include "axle/physics/EventListenerPhysicsContact.h"
#include "axle/physics/PhysicsBody.h"
#include "axle/physics/PhysicsShape.h"
#include "axle/physics/PhysicsWorld.h"
#include "axle/platform/Log.h"
#include "axle/scene/LayoutPass.h"
#include "axle/scene/SceneReader.h"
#include "axle/ui/ScrollView.h"
#include "axle/ui/Widget.h"
#include "core/ACustomObjectReader.h"
#include "core/AUtils.h"
#include "levels/construction/BlueJeep.h"
#include "levels/demolition/Brick.h"
#include "levels/fire/Fire.h"
#include "shell/APhysics.h"
#include "shell/ChildHelp.h"

namespace {

constexpr float kGravity = -1000;
constexpr float kSleepSeconds = 0.5f;
constexpr int kMask = 1;
constexpr float kGrabForcePerMass = 50000;

const axle::PhysicsMaterial kBasementMaterial(1.0f, 0.1f, 0.5f);
const axle::PhysicsMaterial kJeepMaterial(0.1f, 0.1f, 0.5f);
const axle::PhysicsMaterial kPieceMaterial(0.4f, 0.1f, 0.5f);
// A tenth of the damping of the pieces and the foundation, so the jeep keeps more of its start
// speed.
constexpr float kJeepDamping = 0.1f;
constexpr float kDamping = 1;

// Three back-to-back shakes of 1/3 s (3 Hz, slow enough that the striped fence and kerb do
// not strobe); the foundation rocks meanwhile.
constexpr int kShakes = 3;
constexpr float kShakeSeconds = 1.0f / 3.0f;
constexpr float kShakeDistance = 10;
constexpr float kLiftDistance = 20, kLiftSeconds = 0.2f;
constexpr float kRockDegrees = 20, kRockSeconds = 0.25f;

// The buttons act on the press itself; the handlers ignore the other touch events, so sliding off
// or lifting changes nothing.
bool isBegan(axle::Widget::TouchEventType type) { return type == axle::Widget::TouchEventType::Began; }

// The button stops taking touches and `first` runs; `seconds` later it takes them again and `last` runs.
void refuseTouchesFor(axle::Widget* button, float seconds, std::function<void()> first,
                      std::function<void()> last = nullptr) {
    button->runAction(axle::Sequence::create(axle::CallFunc::create([button, first] {
                                                 button->setTouchEnabled(false);
                                                 first();
                                             }),
                                             axle::DelayTime::create(seconds), axle::CallFunc::create([button, last] {
                                                 button->setTouchEnabled(true);
                                                 button->setEnabled(true);
                                                 // The volcano passes no `last`, and calling an empty
                                                 // std::function would throw.
                                                 if (last) last();
                                             })));
}

// Starts all the sequences at once and spaces them by their delays: 0, 1/3 and 2/3 s. Each goes 10
// points left and 10 back, so the node is where it began after 1 s. A null node is passed over,
// which lets the callers hand in an unchecked lookup.
void shake(axle::Node* node) {
    if (!node) return;
    for (int i = 0; i < kShakes; ++i)
        node->runAction(axle::Sequence::create(axle::DelayTime::create(static_cast<float>(i) * kShakeSeconds),
                                               axle::MoveBy::create(kShakeSeconds / 2, axle::Vec2(-kShakeDistance, 0)),
                                               axle::MoveBy::create(kShakeSeconds / 2, axle::Vec2(kShakeDistance, 0))));
}

}  // namespace

axle::Scene* ConstructionScene::createScene() {
    axle::Scene* scene = axle::Scene::create();
    axle::PhysicsWorld* world = axle::PhysicsWorld::attachTo(scene);
    if (ConstructionScene* layer = axle::makeAutoreleased<ConstructionScene>()) {
        // Set before the layer is adopted, because onEnter passes this world to enablePhysics.
        layer->_physicsWorld = world;
        world->setDebugDrawMask(axle::PhysicsWorld::kDebugDrawNone);
        world->setGravity(axle::Vec2(0, kGravity));
        // Stacked pieces rest most of the time; the earthquake, a grab or the jeep wakes them.
        world->setSleepTimeThreshold(kSleepSeconds);
        adopt(scene, layer);
    }
    // If no layer could be made, the scene still comes back with its physics world, but without a
    // level in it.
    return scene;
}

bool ConstructionScene::init() {
    if (!AScene::init()) return false;
    // The readers have to be registered before the load, which builds the file's custom nodes
    // through them; the typed lookup of the jeep further down depends on it.
    ACustomObjectReader<Brick>::registerReader(Brick::kClassName);
    ACustomObjectReader<Fire>::registerReader("Fire");
    ACustomObjectReader<BlueJeep>::registerReader(BlueJeep::kClassName);
    if (!loadSceneFile(kSceneFile)) return false;
    axle::LayoutPass::fillScreen(_sceneNode);

    const axle::Node* scroll = _sceneNode->getChildByName("Scroll");
    const float panelWidth = scroll ? scroll->getContentSize().width : 0;
    if (axle::Node* gameMenu = _sceneNode->getChildByName("GameMenuLayer"))
        axle::LayoutPass::fillScreen(gameMenu, axle::Size(panelWidth, 0));
    axle::LayoutPass::apply(_sceneNode);
    help().setRefusedSound(_sceneNode, "nudge");

    // Null when the scene file has no such jeep; the methods here test it before use, and the rest
    // of the level works without it.
    _jeep = _sceneNode->getChildByName<BlueJeep*>("BlueJeep");
    return true;
}

void ConstructionScene::onEnter() {
    // The base goes first because it lets the children enter, and the jeep finds its hull and fire
    // only in its own onEnter; hideJeep below needs them.
    AScene::onEnter();
    // The foundation is neither dynamic nor under gravity, so falling pieces cannot push it away;
    // its only motion comes from the earthquake's actions.
    if (axle::Node* basement = _sceneNode->getChildByName("basement"))
        APhysics::enablePhysics(_physicsWorld, basement,
                                {.material = kBasementMaterial,
                                 .gravityEnabled = false,
                                 .dynamic = false,
                                 .shapeSpritesVisible = true,
                                 .linearDamping = kDamping,
                                 .angularDamping = kDamping,
                                 .contactTest = kMask,
                                 .collision = kMask,
                                 .category = kMask});
    if (_jeep) {
        // This must come before hideJeep, which skips parts that have no body yet and would leave
        // them showing.
        APhysics::enablePhysics(_physicsWorld, _jeep,
                                {.material = kJeepMaterial,
                                 .linearDamping = kJeepDamping,
                                 .angularDamping = kJeepDamping,
                                 .contactTest = kMask,
                                 .collision = kMask,
                                 .category = kMask});
        // Its parts wait unseen; with bodies in the world a piece pushed off the left edge
        // would bump into nothing visible and light the jeep's fire.
        _jeep->hideJeep();
    }
    initEvents();
}

// Looks only at direct children of the scene node, and passes over those that are not widgets.
// Without a panel there is nothing to drag out, but the grab and contact listeners are added all
// the same.
void ConstructionScene::initEvents() {
    for (axle::Node* child : _sceneNode->getChildren()) {
        auto* button = dynamic_cast<axle::Widget*>(child);
        if (!button) continue;
        if (child->getName() == "btn_excavator")
            button->addTouchEventListener([this, button](axle::Ref*, axle::Widget::TouchEventType type) {
                if (isBegan(type)) onExcavatorPressed(button);
            });
        else if (child->getName() == "btn_volcano")
            button->addTouchEventListener([this, button](axle::Ref*, axle::Widget::TouchEventType type) {
                if (isBegan(type)) onVolcanoPressed(button);
            });
    }
    if (auto* scroll = _sceneNode->getChildByName<axle::ScrollView*>("Scroll")) {
        axle::RefVector<axle::Node> pictures = scroll->getContentChildren();
        for (axle::Node* picture : pictures) registerTouchesForSprite(picture);
    }
    registerTouchForDrag();
    enableCollisions();
}

// The jeep starts at the press, while the timer is scheduled only when the button takes touches
// again, 1 s later. The count is zeroed here because the volcano hides the jeep without resetting
// it: a run cut short at 5 would otherwise leave the next one only 7 more counts.
void ConstructionScene::onExcavatorPressed(axle::Widget* button) {
    refuseTouchesFor(
        button, kExcavatorRefusalSeconds, [this] { _jeepSeconds = 0; },
        [this] { schedule([this](float dt) { excavatorTimer(dt); }, 1, kExcavatorTimerKey); });
    runExcavatorAnimation();
}

void ConstructionScene::runExcavatorAnimation() {
    if (!_jeep) return;
    _jeep->startJeep();
    startNamedSound(_sceneNode, "engine");
}

// Tests before it counts: ticks 1 to 12 raise the count from 0 to 12, and tick 13 finds 12, hides
// the jeep and resets to 0. A hidden jeep is not counted, so later ticks leave the 0 alone until
// the next run.
void ConstructionScene::excavatorTimer(float) {
    if (!_jeep) return;
    if (_jeepSeconds >= kJeepSeconds) {
        _jeep->hideJeep();
        _jeepSeconds = 0;
    }
    if (_jeep->isVisible()) _jeepSeconds += 1;
}

void ConstructionScene::onVolcanoPressed(axle::Widget* button) {
    refuseTouchesFor(button, kVolcanoRefusalSeconds, [this] {
        if (_jeep) _jeep->hideJeep();
    });
    runVolcanoAnimation();
}

// The foundation rises and falls in 0.4 s, then turns to 20 degrees, back to 0, to -20 and back to
// 0 in 1 s. All the moves are relative and add up to nothing. At 1.4 s in total they finish inside
// the button's 2 s refusal, so a second earthquake starts from rest; a longer motion needs a
// longer refusal.
void ConstructionScene::runVolcanoAnimation() {
    startNamedSound(_sceneNode, "rumble");
    shake(_sceneNode->getChildByName("ConstructionSceneBg"));
    shake(_sceneNode->getChildByName("SunCloudLayer"));
    if (axle::Node* basement = _sceneNode->getChildByName("basement"))
        basement->runAction(axle::Sequence::create(
            axle::MoveBy::create(kLiftSeconds, axle::Vec2(0, kLiftDistance)),
            axle::MoveBy::create(kLiftSeconds, axle::Vec2(0, -kLiftDistance)),
            axle::RotateBy::create(kRockSeconds, kRockDegrees), axle::RotateBy::create(kRockSeconds, -kRockDegrees),
            axle::RotateBy::create(kRockSeconds, -kRockDegrees), axle::RotateBy::create(kRockSeconds, kRockDegrees)));
}

// "DoorPurple" gives "ConstructionScene/DoorPurple.csb"; any other name, say "Roof", gives
// "DemolitionScene/Roof.csb". The result also serves as the dragged piece's name.
std::string ConstructionScene::piecePath(const std::string& pictureName) {
    const char* folder = pictureName == "DoorPurple" ? "ConstructionScene/" : "DemolitionScene/";
    return folder + pictureName + ".csb";
}

// The dragged piece is a child of the scene node, so finger positions are converted to that node's
// space before use.
axle::Vec2 ConstructionScene::inSceneNode(axle::Touch* touch) const {
    return _sceneNode->convertToNodeSpace(touch->getLocation());
}

void ConstructionScene::registerTouchesForSprite(axle::Node* sprite) {
    // A drag the system cancels drops its piece as a lifted one does, rather than leaving it
    // stuck on the screen as the dragged piece.
    AUtils::listenForTouches(
        sprite, [this, sprite](axle::Touch* touch) { return onPanelTouchBegan(sprite, touch); },
        [this](axle::Touch* touch) { onPanelTouchMoved(touch); }, [this](axle::Touch*) { onPanelTouchEnded(); });
}

// Each picture has its own listener, so neighbours may be asked about the same touch; the
// nearestTouched test lets only the nearest picture answer. A picture whose file gives no node
// refuses at once, without calling the help.
bool ConstructionScene::onPanelTouchBegan(axle::Node* sprite, axle::Touch* touch) {
    const std::string path = piecePath(sprite->getName());
    axle::Node* piece = axle::SceneReader::createNodeWithFile(path);
    if (!piece) return false;
    // A small finger takes the picture nearest it, within a finger's size of a small piece.
    auto* scroll = _sceneNode->getChildByName<axle::ScrollView*>("Scroll");
    // Pictures scrolled out of view still have listeners, so the touch itself must lie within the
    // panel. This is also false when there is no panel, which keeps the test below from reaching
    // through a null `scroll`.
    const bool shown = scroll && AUtils::convertNodeToWorldSpaceRect(scroll).containsPoint(touch->getLocation());
    if (!piece->getChildByName("body") || !shown ||
        AUtils::nearestTouched({scroll->getContentChildren().begin(), scroll->getContentChildren().end()},
                               touch->getLocation()) != sprite) {
        // Never shown: its nested timelines must not keep it alive.
        piece->cleanup();
        // Between the pictures, the panel answers as the empty site does.
        if (!onAPanelPicture(touch->getLocation())) help().refused(touch->getLocation());
        return false;
    }
    piece->setPosition(inSceneNode(touch));
    _sceneNode->addChild(piece, kDraggedPieceZOrder);
    piece->setTag(kDraggedPieceTag);
    // The name carries the file path, from which the drop builds the placed copy without knowing
    // the picture.
    piece->setName(path);
    return true;
}

void ConstructionScene::onPanelTouchMoved(axle::Touch* touch) {
    if (axle::Node* dragged = _sceneNode->getChildByTag(kDraggedPieceTag)) dragged->setPosition(inSceneNode(touch));
}

void ConstructionScene::onPanelTouchEnded() {
    axle::Node* dragged = _sceneNode->getChildByTag(kDraggedPieceTag);
    if (!dragged) return;
    const axle::Node* pool = _sceneNode->getChildByName("ObjectPool");
    // The pool's box and the piece's position can be compared directly, as both nodes are children
    // of the scene node.
    if (pool && pool->getBoundingBox().containsPoint(dragged->getPosition())) {
        axle::Node* background = _sceneNode->getChildByName("ConstructionSceneBg");
        axle::Node* piece = axle::SceneReader::createNodeWithFile(dragged->getName());
        // Goes through world space because the copy gets another parent, the background, with a
        // space of its own. Path and position are both read before the removal below, after which
        // `dragged` must not be used.
        const axle::Vec2 at = _sceneNode->convertToWorldSpace(dragged->getPosition());
        _sceneNode->removeChildByTag(kDraggedPieceTag, true);
        // The dragged piece is already gone at this point, so a failed load or a missing
        // background just ends the drag with nothing placed.
        if (!piece || !background) return;
        piece->setPosition(background->convertToNodeSpace(at));
        background->addChild(piece, kPlacedPieceZOrder);
        APhysics::enablePhysics(_physicsWorld, piece,
                                {.material = kPieceMaterial,
                                 .shapeSpritesVisible = true,
                                 .linearDamping = kDamping,
                                 .angularDamping = kDamping,
                                 .contactTest = kMask,
                                 .collision = kMask,
                                 .category = kMask});
        startNamedSound(_sceneNode, "knock");
        return;
    }
    dragged->runAction(
        axle::Sequence::create(axle::MoveTo::create(kDiscardSeconds, axle::Vec2(dragged->getPosition().x, kDiscardY)),
                               axle::RemoveSelf::create()));
    // Clearing the name and tag makes the sliding piece stop being the dragged one; otherwise the
    // next drag's lookup by tag could find it and pull it back to the finger.
    dragged->setName("");
    dragged->setTag(0);
}

void ConstructionScene::registerTouchForDrag() {
    auto* listener = axle::EventListenerTouchOneByOne::create();
    // A touch that takes hold of a piece goes no further; when onGrabBegan returns false it is not
    // claimed and others can still have it.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](axle::Touch* touch) { return onGrabBegan(touch); };
    listener->onTouchMoved = [this](axle::Touch* touch) { onGrabMoved(touch); };
    listener->onTouchEnded = [this](axle::Touch* touch) { onGrabEnded(touch); };
    listener->onTouchCancelled = [this](axle::Touch* touch) { onGrabEnded(touch); };
    axle::Engine::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

axle::PhysicsBody* ConstructionScene::pieceBeside(const axle::Vec2& location) const {
    // A small piece on the site answers a finger beside it, within a finger's area; the nearest does.
    axle::Node* site = _sceneNode->getChildByName("ConstructionSceneBg");
    if (!site) return nullptr;
    // Gathers the "body" areas rather than the pieces, since nearestTouched measures those; the
    // winner's parent is the piece that holds the physics body. Children without a body are left
    // out, so a result is always something that can be grabbed.
    std::vector<axle::Node*> areas;
    for (axle::Node* piece : site->getChildren())
        if (axle::Node* area = piece->getName() == "Node" ? piece->getChildByName("body") : nullptr)
            if (axle::PhysicsBody::of(piece)) areas.push_back(area);
    axle::Node* nearest = AUtils::nearestTouched(areas, location);
    return nearest ? axle::PhysicsBody::of(nearest->getParent()) : nullptr;
}

// Tries the shapes right under the finger first and falls back to pieceBeside only when none
// belongs to a piece, so a direct hit beats a nearer neighbour. The name "Node" is what tells a
// placed piece from the foundation and the jeep's parts.
bool ConstructionScene::onGrabBegan(axle::Touch* touch) {
    axle::PhysicsWorld* world = axle::PhysicsWorld::of(this);
    if (!world) return false;
    const axle::Vec2 location = touch->getLocation();
    axle::PhysicsBody* piece = nullptr;
    for (axle::PhysicsShape* shape : world->getShapesAtPoint(location)) {
        const axle::Node* node = shape->getBody()->getNode();
        if (node && node->getName() == "Node") {
            piece = shape->getBody();
            break;
        }
    }
    if (!piece) piece = pieceBeside(location);
    if (!piece) {
        // Nothing here to take: the help shows where the pieces are.
        help().refused(location);
        return false;
    }
    // A body that is not dynamic would not follow the pull of the grab.
    piece->setDynamic(true);

    axle::Node* grab = APhysics::grabWithFinger(world, this, piece, location, kGrabForcePerMass);
    // Keyed by touch id, so several fingers can each hold a piece and let go independently.
    _grabs.emplace(touch->getId(), grab);
    return true;
}

// Moves only the grab node, in this layer's space; the piece is drawn after it by the physics, so
// it can still bump into others on the way. Touches that hold nothing are ignored.
void ConstructionScene::onGrabMoved(axle::Touch* touch) {
    auto found = _grabs.find(touch->getId());
    if (found != _grabs.end()) found->second->setPosition(convertToNodeSpace(touch->getLocation()));
}

void ConstructionScene::onGrabEnded(axle::Touch* touch) {
    auto found = _grabs.find(touch->getId());
    if (found == _grabs.end()) return;
    // The node is removed while the map entry still holds its pointer; once erased, `found` is no
    // longer valid.
    found->second->removeFromParent();
    _grabs.erase(found);
    startNamedSound(_sceneNode, "knock");
}

// Separates a touch on some other picture, which is left to that picture's own listener, from one
// between the pictures, which goes to the help.
bool ConstructionScene::onAPanelPicture(axle::Vec2 point) const {
    auto* scroll = _sceneNode->getChildByName<axle::ScrollView*>("Scroll");
    if (!scroll) return false;
    for (axle::Node* picture : scroll->getContentChildren())
        if (AUtils::convertNodeToWorldSpaceRect(picture).containsPoint(point)) return true;
    return false;
}

// Compares upper edges in world space. The test is strict, so of two pictures at the same height
// the earlier child stays. The result is null before the scene file is loaded, without a panel, or
// with an empty one.
axle::Node* ConstructionScene::nextThing() const {
    // The top picture of the panel: here are the pieces.
    auto* scroll = _sceneNode ? _sceneNode->getChildByName<axle::ScrollView*>("Scroll") : nullptr;
    if (!scroll) return nullptr;
    axle::Node* top = nullptr;
    for (axle::Node* picture : scroll->getContentChildren())
        if (!top ||
            AUtils::convertNodeToWorldSpaceRect(picture).getMaxY() > AUtils::convertNodeToWorldSpaceRect(top).getMaxY())
            top = picture;
    return top;
}

void ConstructionScene::enableCollisions() {
    auto* listener = axle::EventListenerPhysicsContact::create();
    listener->onContactBegin = [this](axle::PhysicsContact& contact) { return onContactBegin(contact); };
    axle::Engine::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

// Returns true on both paths, so the handler never cancels a collision. The name it looks for is
// the nose's, so a contact of the hull or another part lights nothing.
bool ConstructionScene::onContactBegin(axle::PhysicsContact& contact) {
    axle::log::debug("contact");
    const axle::Node* a = contact.getShapeA()->getBody()->getNode();
    const axle::Node* b = contact.getShapeB()->getBody()->getNode();
    const bool jeep = (a && a->getName() == BlueJeep::kClassName) || (b && b->getName() == BlueJeep::kClassName);
    if (!jeep) return true;
    // Each contact of the nose starts its own 2 s delay. showFire does nothing if the jeep is
    // hidden by then, and with the fire already lit it only places it again.
    runAction(axle::Sequence::create(axle::DelayTime::create(kFireDelaySeconds), axle::CallFunc::create([this] {
                                         if (_jeep) _jeep->showFire();
                                     })));
    return true;
}
