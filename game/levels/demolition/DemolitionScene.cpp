#include "levels/demolition/DemolitionScene.h"

#include <algorithm>
#include <string>

#include "audio/NamedSound.h"
#include "axle/actions/CallFunc.h"
#include "axle/actions/DelayTime.h"
#include "axle/actions/MoveBy.h"
#include "axle/actions/Sequence.h"
#include "axle/core/Engine.h"
#include "axle/input/EventDispatcher.h"
#include "axle/input/EventListener.h"
#include "axle/input/Touch.h"
#include "axle/physics/EventListenerPhysicsContact.h"
#include "axle/physics/PhysicsBody.h"
#include "axle/physics/PhysicsJointFixed.h"
#include "axle/physics/PhysicsShape.h"
#include "axle/physics/PhysicsWorld.h"
#include "axle/platform/Log.h"
#include "axle/scene/LayoutPass.h"
#include "axle/ui/ParticleSystem.h"
#include "axle/ui/Sprite.h"
#include "core/ACustomObjectReader.h"
#include "core/AUtils.h"
#include "levels/demolition/Brick.h"
#include "levels/demolition/BrickCount.h"
#include "levels/demolition/Digger.h"
#include "shell/APhysics.h"
#include "shell/ChildHelp.h"
#include "shell/StarsPanelLayer.h"

namespace {

constexpr float kGravity = -1000;
constexpr int kSubsteps = 2;
constexpr float kSleepSeconds = 0.5f;

// The boundary reaches past the background: 100 points left of it, 400 above it, its
// floor 90 points above the background's bottom.
constexpr float kBoundaryExtraWidth = 100;
constexpr float kBoundaryExtraHeight = 400;
constexpr float kBoundaryShiftX = -50;
constexpr float kBoundaryShiftY = 290;
constexpr float kBoundaryBorder = 3;
// Screen kept between the house being knocked and the right edge, and between the hull and the left.
constexpr float kHouseMargin = 20;
constexpr float kWeldForcePerBoundaryMass = 5000;

const axle::PhysicsMaterial kBrickMaterial(10, 0.5f, 1.0f);
constexpr float kBrickDamping = 5;
constexpr int kBrickCategory = 1, kBrickCollision = 3, kBrickContactTest = 1;
constexpr int kBoundaryCategory = 2, kBoundaryCollision = 3, kBoundaryContactTest = 2;

// The custom property of a house built standing on the floor.
constexpr const char* kRestingMark = "resting";

// Matches "House" anywhere in the name, case included, so "House1" and "BigHouse" both count; null
// gives false.
bool isHouse(const axle::Node* node) { return node && node->getName().find("House") != std::string::npos; }

}  // namespace

axle::Scene* DemolitionScene::createScene() {
    axle::Scene* scene = axle::Scene::create();
    axle::PhysicsWorld* world = axle::PhysicsWorld::attachTo(scene);
    DemolitionScene* layer = axle::makeAutoreleased<DemolitionScene>();
    if (layer) layer->_physicsWorld = world;
    world->setDebugDrawMask(axle::PhysicsWorld::kDebugDrawNone);
    world->setGravity(axle::Vec2(0, kGravity));
    world->setSubsteps(kSubsteps);
    // Standing houses and fallen bricks rest most of the level: asleep they cost next to nothing.
    world->setSleepTimeThreshold(kSleepSeconds);
    if (layer) adopt(scene, layer);
    // Bodies live in the playfield's own space: the camera scrolling it wakes none of them.
    if (layer && layer->getWorld()) world->setPhysicsRoot(layer->getWorld());
    return scene;
}

bool DemolitionScene::init() {
    if (!AScene::init()) return false;
    ACustomObjectReader<Brick>::registerReader(Brick::kClassName);
    ACustomObjectReader<Digger>::registerReader(Digger::kClassName);
    if (!loadSceneFile(kSceneFile)) return false;
    axle::LayoutPass::fillScreen(_sceneNode);

    _world = requireNode(_sceneNode, "World", kSceneFile);
    _digger = _world ? dynamic_cast<Digger*>(requireNode(_world, "Digger", kSceneFile)) : nullptr;
    if (!_digger || !bricksHavePictures()) return false;
    // The digger's bodies and motors: without them it cannot swing, and no house comes down.
    for (const char* part : {"Hull", "diggerarm1", "diggerarm2", "diggerarm3"})
        if (!requireNode(_digger, part, kSceneFile)) return false;
    _starsPanel = _sceneNode->getChildByName<StarsPanelLayer*>("StarsPanelLayer");
    if (_starsPanel) axle::LayoutPass::fillScreen(_starsPanel);
    if (axle::Node* gameMenu = _sceneNode->getChildByName("GameMenuLayer")) axle::LayoutPass::fillScreen(gameMenu);
    axle::LayoutPass::apply(_sceneNode);
    help().setRefusedSound(_sceneNode, "busy");
    return true;
}

axle::Node* DemolitionScene::nextThing() const {
    // Any tap drives the digger on: its arm, which stands clear of the screen's edges.
    return _busy || !_digger ? nullptr : _digger->getChildByName("diggerarm2");
}

bool DemolitionScene::bricksHavePictures() const {
    // A brick's body is its picture's outline: without the picture it cannot fall, nor its house.
    for (axle::Node* house : _world->getChildren()) {
        if (!isHouse(house)) continue;
        for (axle::Node* brick : house->getChildren())
            for (axle::Node* part : brick->getChildren())
                if (dynamic_cast<axle::Sprite*>(part) && !requirePicture(part, kSceneFile)) return false;
    }
    return true;
}

void DemolitionScene::onEnter() {
    // The digger builds its bodies when it enters, which the scene base's on-enter does.
    if (_digger) _digger->setPhysicsWorld(_physicsWorld);
    AScene::onEnter();
    // Needs the hull's body, made during the on-enter above, for the weld.
    initPhysics();
    initEvents();
    scheduleUpdate();
    collectHouses();
    if (_starsPanel) _starsPanel->resetStars(static_cast<int>(_houses.size()));
    _crashSound = ComAudioEffectWrapper::audioByName(_sceneNode, "Demolition", true);
}

void DemolitionScene::collectHouses() {
    if (!_world) return;
    for (axle::Node* child : _world->getChildren()) {
        if (!isHouse(child)) continue;
        // Broken bricks stay children of the house, so the child count is right just here, at the
        // start; later the user object is the one to read.
        const int bricks = static_cast<int>(child->getChildrenCount());
        child->setUserObject(BrickCount::create(bricks));
        _houses.pushBack(child);
        axle::log::debug("Add House %s %d", child->getName().c_str(), bricks);
    }
}

void DemolitionScene::initPhysics() {
    if (!_world) return;
    axle::Node* background = _world->getChildByName("Background");
    const axle::Rect bounds = background ? background->getBoundingBox() : axle::Rect();

    axle::PhysicsBody* boundary = axle::PhysicsBody::createEdgeBox(
        axle::Size(bounds.size.width + kBoundaryExtraWidth, bounds.size.height + kBoundaryExtraHeight),
        axle::PhysicsMaterial(), kBoundaryBorder);
    boundary->setContactTestBitmask(kBoundaryContactTest);
    boundary->setCollisionBitmask(kBoundaryCollision);
    boundary->setCategoryBitmask(kBoundaryCategory);
    // Placed where the layer has it before the camera's first step, but in the playfield, so
    // that the ground stays under the bricks however the camera scrolls.
    axle::Node* boundaryNode = axle::Node::create();
    const axle::Vec2 onLayer(bounds.getMidX() + kBoundaryShiftX, bounds.getMidY() + kBoundaryShiftY);
    boundaryNode->setPosition(_world->convertToNodeSpace(convertToWorldSpace(onLayer)));
    boundaryNode->addComponent(boundary);
    _world->addChild(boundaryNode);

    axle::PhysicsBody* anchorBody = axle::PhysicsBody::create();
    anchorBody->setMass(axle::kPhysicsInfinity);
    anchorBody->setMoment(axle::kPhysicsInfinity);
    anchorBody->setDynamic(false);
    _anchor = axle::Node::create();
    _anchor->addComponent(anchorBody);
    _anchor->setPosition(0, 0);
    _world->addChild(_anchor);

    axle::Node* hull = _digger ? _digger->getHull() : nullptr;
    axle::PhysicsBody* hullBody = hull ? axle::PhysicsBody::of(hull) : nullptr;
    if (axle::PhysicsJointFixed* weld = axle::PhysicsJointFixed::construct(anchorBody, hullBody, axle::Vec2(0, 0))) {
        weld->setMaxForce(boundary->getMass() * kWeldForcePerBoundaryMass);
        _physicsWorld->addJoint(weld);
    }

    for (axle::Node* house : _world->getChildren()) {
        if (!isHouse(house)) continue;
        // A house the scene file marks as built standing at rest sleeps from the start: the
        // level's first frame does not settle dozens of bricks that would sleep half a second later.
        const bool resting = AUtils::readUserData(house).find(kRestingMark) != std::string::npos;
        for (axle::Node* brick : house->getChildren()) {
            APhysics::enablePhysics(_physicsWorld, brick,
                                    {.material = kBrickMaterial,
                                     .shapeSpritesVisible = true,
                                     .linearDamping = kBrickDamping,
                                     .angularDamping = kBrickDamping,
                                     .contactTest = kBrickContactTest,
                                     .collision = kBrickCollision,
                                     .category = kBrickCategory});
            if (axle::PhysicsBody* body = axle::PhysicsBody::of(brick); body && resting) body->sleep();
        }
    }
}

void DemolitionScene::initEvents() {
    auto* dispatcher = axle::Engine::getInstance()->getEventDispatcher();
    auto* touch = axle::EventListenerTouchOneByOne::create();
    touch->setSwallowTouches(false);
    touch->onTouchBegan = [this](axle::Touch* t) { return onTap(t); };
    dispatcher->addEventListenerWithSceneGraphPriority(touch, this);
    _touchListener = touch;

    auto* contact = axle::EventListenerPhysicsContact::create();
    contact->onContactBegin = [this](axle::PhysicsContact& c) { return onBrickHit(c); };
    dispatcher->addEventListenerWithSceneGraphPriority(contact, this);
}

float DemolitionScene::driveDistance() const {
    axle::Node* hull = _digger ? _digger->getHull() : nullptr;
    if (!hull || !_world) return kDriveDistance;
    const float hullX = _world->convertToNodeSpace(hull->getParent()->convertToWorldSpace(hull->getPosition())).x;
    for (axle::Node* house : _houses) {
        if (BrickCount::of(house) <= kBricksLeftWhenDown) continue;
        float nearest = 0;
        bool any = false;
        for (axle::Node* brick : house->getChildren()) {
            if (_brokenBricks.contains(brick)) continue;
            const float left = _world->convertToNodeSpace(AUtils::convertNodeToWorldSpaceRect(brick).origin).x;
            nearest = any ? std::min(nearest, left) : left;
            any = true;
        }
        if (!any) continue;
        const float ahead = nearest - hullX;
        if (ahead <= kDriveDistance + kArmSweepEnd) return kDriveDistance;
        return std::min(ahead - kArmReach, kLongestDrive);
    }
    return kDriveDistance;
}

bool DemolitionScene::onTap(axle::Touch* touch) {
    if (!_anchor) return false;
    if (_busy) {
        // Refused, but not ignored: the digger is still at work.
        help().refused(touch->getLocation());
        return false;
    }
    help().progressed();
    _anchor->runAction(axle::Sequence::create(axle::MoveBy::create(kDriveSeconds, axle::Vec2(driveDistance(), 0)),
                                              axle::DelayTime::create(kBusySeconds - kDriveSeconds),
                                              axle::CallFunc::create([this] { _busy = 0; }),
                                              axle::DelayTime::create(kCrashSoundSeconds - kBusySeconds),
                                              axle::CallFunc::create([this] { _crashSound.stop(); })));
    _anchor->runAction(axle::Sequence::create(axle::DelayTime::create(kAttackDelay), axle::CallFunc::create([this] {
                                                  if (_digger) _digger->playAttack();
                                              })));
    _busy = 1;
    return true;
}

// Reacts to contacts of exactly one brick with something else and leaves brick on brick alone.
// Every path returns true, so breaking a brick does not change the answer given to the physics
// world.
bool DemolitionScene::onBrickHit(axle::PhysicsContact& contact) {
    axle::PhysicsBody* bodyA = contact.getShapeA()->getBody();
    axle::PhysicsBody* bodyB = contact.getShapeB()->getBody();
    axle::Node* nodeA = bodyA->getNode();
    axle::Node* nodeB = bodyB->getNode();
    auto* brickA = dynamic_cast<Brick*>(nodeA);
    auto* brickB = dynamic_cast<Brick*>(nodeB);
    if ((brickA != nullptr) == (brickB != nullptr)) return true;

    // Played before the tests below, so touching a loose or already broken brick is heard too.
    _crashSound.playNoRestart();
    if ((bodyA->getVelocity() - bodyB->getVelocity()).length() <= 0) return true;

    Brick* brick = brickA ? brickA : brickB;
    axle::PhysicsBody* body = brickA ? bodyA : bodyB;
    // A broken brick keeps its contact test mask and can be reported again; without the contains()
    // test its house would lose a second brick from the count.
    if (!isHouse(brick->getParent()) || _brokenBricks.contains(brick)) return true;
    breakBrick(brick, body);
    return true;
}

void DemolitionScene::breakBrick(axle::Node* brick, axle::PhysicsBody* body) {
    axle::Node* house = brick->getParent();
    house->setUserObject(BrickCount::create(BrickCount::of(house) - 1));
    // With nothing left to collide with, the brick falls through the boundary, though its node and
    // body stay in the house.
    body->setCollisionBitmask(0);
    axle::ParticleSystem* puff = axle::ParticleSystem::create(kBrickPuffFile);
    brick->removeAllChildren();
    if (puff) {
        // A spent puff leaves the tree, so a long session does not keep dozens of idle emitters.
        puff->setAutoRemoveOnFinish(true);
        // The brick's position is in the house's space while the puff becomes a child of _world,
        // so it is converted by way of world space.
        puff->setPosition(_world->convertToNodeSpace(house->convertToWorldSpace(brick->getPosition())));
        _world->addChild(puff);
    }
    _brokenBricks.pushBack(brick);
}

int DemolitionScene::countDemolishedHouses() const {
    int down = 0;
    for (axle::Node* house : _houses)
        if (BrickCount::of(house) <= kBricksLeftWhenDown) ++down;
    return down;
}

void DemolitionScene::update(float) {
    const int down = countDemolishedHouses();
    if (down > _objectivesCompleted) {
        axle::log::debug("NEW OBJECTIVE COMPLETED !!!");
        _objectivesCompleted = down;
        if (_starsPanel) {
            _starsPanel->lightNextStar();
            if (_starsPanel->getLightedStarsCount() > 2) {
                onLevelEnded();
                if (_touchListener) _touchListener->setEnabled(false);
            }
        }
    }
    if (_world && _digger) moveWorld(_world, _digger->getHull(), _world->getChildByName("Background"), houseAhead());
}

namespace {

// The unbroken bricks of a house (a broken one has lost its picture), in world space; false
// when none is left.
bool unbrokenBox(const axle::Node* house, axle::Rect& box) {
    bool any = false;
    for (axle::Node* brick : house->getChildren()) {
        if (brick->getChildrenCount() == 0) continue;
        const axle::Rect r = AUtils::convertNodeToWorldSpaceRect(brick);
        box = any ? box.unionWith(r) : r;
        any = true;
    }
    return any;
}

}  // namespace

axle::Node* DemolitionScene::houseAhead() const {
    if (!_digger || !_digger->getHull()) return nullptr;
    const float back = AUtils::convertNodeToWorldSpaceRect(_digger->getHull()).getMinX();
    axle::Node* nearest = nullptr;
    float nearestLeft = 0;
    for (axle::Node* house : _houses) {
        axle::Rect box;
        if (!unbrokenBox(house, box) || box.getMaxX() <= back) continue;
        if (!nearest || box.getMinX() < nearestLeft) {
            nearest = house;
            nearestLeft = box.getMinX();
        }
    }
    return nearest;
}

void DemolitionScene::moveWorld(axle::Node* world, axle::Node* target, axle::Node* bounds, const axle::Node* house) {
    if (!world || !target || !bounds || !target->getParent() || !world->getParent()) return;
    const axle::Vec2 onScreen = target->getParent()->convertToWorldSpace(target->getPosition());
    const axle::Vec2 p = world->getParent()->convertToNodeSpace(onScreen);
    const axle::Size visible = axle::Engine::getInstance()->getVisibleSize();
    axle::Vec2 centre(visible.width / 2 - p.x, visible.height / 2 - p.y);
    // On a narrow screen the house being knocked would stand half off the right edge with the
    // digger in the middle: the view leads on to show it whole, the digger's back still in view.
    axle::Rect box;
    if (house && unbrokenBox(house, box)) {
        const float targetBack = AUtils::convertNodeToWorldSpaceRect(target).getMinX() + centre.x;
        const float overRight = box.getMaxX() + centre.x + kHouseMargin - visible.width;
        const float room = std::max(0.0f, targetBack - kHouseMargin);
        if (overRight > 0) centre.x -= std::min(overRight, room);
    }

    // The bounds as they would be with the target centred; the world is placed once, so that a
    // frame in which nothing moved leaves it (and the bodies in it) untouched.
    axle::Rect r = AUtils::convertNodeToWorldSpaceRect(bounds);
    r.origin = r.origin + centre;
    axle::Vec2 shift;
    if (r.getMinX() > 0) shift.x = -r.getMinX();
    if (r.getMaxX() < visible.width) shift.x += visible.width - r.getMaxX();
    if (r.getMinY() > 0) shift.y = -r.getMinY();
    if (r.getMaxY() < visible.height) shift.y += visible.height - r.getMaxY();
    world->setPosition(world->getPosition() + centre + shift);
}
