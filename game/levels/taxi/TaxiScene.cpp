/*
 * Plays a level in which a plane lands, suitcases drop to the apron and a taxi drives in, and the
 * child drags the suitcases into its trunk until the taxi leaves with them. The opening and the
 * ending are chains of timelines, each started by the last-frame callback of the one before, so a
 * step that never finishes holds back all that follow. _state decides what a touch may do: it goes
 * from kIntro to kInteractive when the trunk opens and is kDragging while a finger holds a
 * suitcase. A suitcase reaches the trunk by a physics contact or at the end of a glide, and both
 * ways meet in loadSuitcase. A loaded suitcase is hidden, not removed, so visibility is the mark
 * that tells loaded from waiting throughout.
 */
#include "levels/taxi/TaxiScene.h"

#include <algorithm>

#include "audio/NamedSound.h"
#include "axle/actions/CallFunc.h"
#include "axle/actions/DelayTime.h"
#include "axle/actions/MoveTo.h"
#include "axle/actions/Sequence.h"
#include "axle/core/Engine.h"
#include "axle/input/EventDispatcher.h"
#include "axle/input/Touch.h"
#include "axle/physics/EventListenerPhysicsContact.h"
#include "axle/physics/PhysicsBody.h"
#include "axle/physics/PhysicsShape.h"
#include "axle/physics/PhysicsWorld.h"
#include "axle/platform/Log.h"
#include "axle/scene/LayoutPass.h"
#include "axle/scene/ReaderRegistry.h"
#include "axle/scene/SceneReader.h"
#include "axle/scene/Timeline.h"
#include "axle/ui/ClippingNode.h"
#include "axle/ui/ParticleSystem.h"
#include "core/AUtils.h"
#include "levels/taxi/Suitcase.h"
#include "levels/taxi/SuitcaseReader.h"
#include "shell/APhysics.h"
#include "shell/ChildHelp.h"
#include "shell/StarsPanelLayer.h"
#include "shell/SunCloudLayer.h"

namespace {

constexpr float kGravity = -3000;
// Suitcases lying on the apron sleep; a drag, the taxi or another suitcase wakes them.
constexpr float kSleepSeconds = 0.5f;
// The ground edge leaves this much of the screen's bottom below the apron's line.
constexpr float kGroundInset = 58;
// The border lies half above and half below the edge's line, which is why kGroundTop adds half of
// it.
constexpr float kEdgeBorder = 3;
// The level itself puts a carried suitcase under its finger; a pulling joint would only
// lag behind a quick finger and overshoot a still one.
constexpr float kDragForcePerMass = 0;
constexpr float kArrowHintSeconds = 5;
// Closing begins on the frame where opening ended, so the lid does not jump when the end animation
// takes over.
constexpr int kLidOpenStart = 0, kLidOpenEnd = 40, kLidCloseEnd = 80;
constexpr int kWheelTurnStart = 100, kWheelTurnEnd = 160;
// The top of the ground edge: a carried suitcase stays above it.
constexpr float kGroundTop = kGroundInset + 29 + kEdgeBorder / 2;
// The same bit as the ground edge's category in makeScreenEdges. Given back as the collision mask
// after a carry or a return to the apron, it lets the suitcase rest on the ground again.
constexpr int kSuitcaseCategory = 1;
constexpr int kArrowHideTag = 51;
// Gliding suitcases move this fast, however far they go, within these bounds.
constexpr float kGlidePointsPerSecond = 1500;
// At 1500 points a second these bounds take effect below 150 points and above 600.
constexpr float kShortestGlide = 0.1f, kLongestGlide = 0.4f;
// Where a suitcase sent back to the apron is let drop from, and its margin from the taxi.
constexpr float kApronDropHeight = 120;
constexpr float kApronMargin = 60;

axle::Vec2 centreOfBox(const axle::Rect& box) { return axle::Vec2(box.getMidX(), box.getMidY()); }

// Hit tests and glides measure from the middle of the box on screen, since a node's position
// depends on its anchor point and its parent.
axle::Vec2 worldCentre(const axle::Node* node) { return centreOfBox(AUtils::convertNodeToWorldSpaceRect(node)); }

// `node` moved by `delta` world points, as a position in its parent.
axle::Vec2 movedBy(const axle::Node* node, axle::Vec2 delta) {
    const axle::Node* parent = node->getParent();
    if (!parent) return node->getPosition() + delta;
    // The way through world space is needed because the parent may be shifted or scaled: a world
    // delta added straight to the local position would then move the node by a different distance
    // on screen.
    return parent->convertToNodeSpace(parent->convertToWorldSpace(node->getPosition()) + delta);
}

// A fresh timeline of `file` run on `node`, or null when either is missing.
axle::Timeline* runTimeline(axle::Node* node, const char* file) {
    if (!node) return nullptr;
    axle::Timeline* timeline = axle::SceneReader::createTimeline(file);
    if (timeline) node->runAction(timeline);
    return timeline;
}

void flipVisibility(axle::Node* node) {
    if (node) node->setVisible(!node->isVisible());
}

// The ground and the sides of the screen, for the suitcases.
axle::Node* makeScreenEdges() {
    const axle::Size visible = axle::Engine::getInstance()->getVisibleSize();
    axle::PhysicsBody* edge = axle::PhysicsBody::createEdgeBox(axle::Size(visible.width, visible.height - kGroundInset),
                                                               axle::PhysicsMaterial(), kEdgeBorder);
    edge->setCategoryBitmask(1);
    edge->setCollisionBitmask(1);
    edge->setContactTestBitmask(1);
    axle::Node* edgeNode = axle::Node::create();
    edgeNode->setName("edgeNode");
    // The box is centred on its node, so raising the node by the inset and shortening the box by
    // it puts the ground at 1.5 insets. With a height of 768 the box is 710 high around y = 442:
    // its floor is at 87 and its top at 797, 29 points above the screen. kGroundTop repeats this
    // sum (58 + 29 + 1.5 = 88.5), so the two must change together.
    edgeNode->setPosition(visible.width * 0.5f, visible.height * 0.5f + kGroundInset);
    edgeNode->addComponent(edge);
    return edgeNode;
}

}  // namespace

axle::Scene* TaxiScene::createScene() {
    axle::Scene* scene = axle::Scene::create();
    axle::PhysicsWorld* world = axle::PhysicsWorld::attachTo(scene);
    world->setGravity(axle::Vec2(0, kGravity));
    world->setSleepTimeThreshold(kSleepSeconds);
    world->setDebugDrawMask(axle::PhysicsWorld::kDebugDrawNone);

    scene->addChild(makeScreenEdges());

    if (TaxiScene* layer = axle::makeAutoreleased<TaxiScene>()) {
        adopt(scene, layer);
        // Set after the layer's init has run. Until then onLayout leaves the edges alone and
        // physicsWorld looks the world up from the layer itself.
        layer->_physicsScene = scene;
    }
    return scene;
}

bool TaxiScene::init() {
    if (!AScene::init()) return false;
    // Must come before loadSceneFile, which needs the reader to build the Suitcase nodes; the
    // contact handler and the waiting logic recognise suitcases by that type.
    axle::ReaderRegistry::registerReader(SuitcaseReader::kReaderName, &SuitcaseReader::getInstance);
    if (!loadSceneFile(kSceneFile)) return false;
    axle::LayoutPass::fillScreen(_sceneNode);
    _loadedSuitcases = 0;

    _starsPanel = _sceneNode->getChildByName<StarsPanelLayer*>("StarsPanelLayer");
    if (_starsPanel) axle::LayoutPass::fillScreen(_starsPanel);
    if (axle::Node* sky = _sceneNode->getChildByName("SunCloudLayer")) axle::LayoutPass::fillScreen(sky);

    _state = kIntro;
    // The plane counts as standing at the gate although it has yet to fly in. That does no harm
    // during the intro, because onTouchBegan turns touches away before planeTouchEvent while the
    // state is kIntro.
    _planeAtGate = 1;
    if (axle::Node* rightPin = _sceneNode->getChildByName("RightPinNode")) _taxi = rightPin->getChildByName("Taxi");
    if (axle::Node* arrow = _sceneNode->getChildByName("arrow")) arrow->setVisible(false);

    if (axle::Node* gameMenu = _sceneNode->getChildByName("GameMenuLayer")) axle::LayoutPass::fillScreen(gameMenu);
    axle::LayoutPass::apply(_sceneNode);
    help().setRefusedSound(_sceneNode, "nudge");
    return true;
}

void TaxiScene::onLayout() {
    AScene::onLayout();
    // A new screen size: the edges are those a scene made at that size has.
    if (!_physicsScene) return;
    // The old edges are found by name, as no pointer to them is kept, and go first so that two
    // grounds never exist together.
    _physicsScene->removeChildByName("edgeNode");
    _physicsScene->addChild(makeScreenEdges());
}

void TaxiScene::onEnter() {
    AScene::onEnter();
    if (_starsPanel) _starsPanel->resetStars(kSuitcasesToLoad);
    playCarStartAnimation();
    initEvents();
}

void TaxiScene::initEvents() {
    // A cancelled drag ends like a lifted one; otherwise the state would stay 0 and every
    // later touch would be refused.
    listenForTouches([this](axle::Touch* touch) { return onTouchBegan(touch); },
                     [this](axle::Touch* touch) { onTouchMoved(touch); },
                     [this](axle::Touch* touch) { onTouchEnded(touch); });
}

axle::PhysicsWorld* TaxiScene::physicsWorld() const {
    const axle::Node* inScene = _physicsScene ? static_cast<const axle::Node*>(_physicsScene) : this;
    return axle::PhysicsWorld::of(inScene);
}

// Flies in the plane and its shadow. The taxi is not started here: it comes from onPlaneLanded,
// when the plane's own timeline ends; the shadow's timeline has no callback and nothing waits for
// it.
void TaxiScene::playCarStartAnimation() {
    if (axle::Timeline* shadow = runTimeline(_sceneNode->getChildByName("plane_shadow.png"), kSceneFile))
        shadow->play("MoveInPlane", false);
    if (axle::Timeline* plane = runTimeline(_sceneNode->getChildByName("Plane"), kSceneFile)) {
        plane->setLastFrameCallback([this] { onPlaneLanded(); });
        plane->play("MoveInPlane", false);
    }
}

void TaxiScene::onPlaneLanded() {
    axle::Timeline* fall = axle::SceneReader::createTimeline(kSceneFile);
    axle::PhysicsWorld* world = physicsWorld();
    if (axle::Node* rightPin = _sceneNode->getChildByName("RightPinNode")) {
        axle::RefVector<axle::Node> children = rightPin->getChildren();
        for (axle::Node* child : children) {
            if (child->getName() != "Suitcase") continue;
            if (fall) child->runAction(fall);
            // The contact test value 2 is the category that initCarPhysicalBody gives the trunk.
            // The two must match, or a suitcase touching the trunk would not be reported to
            // onContactBegin.
            APhysics::enablePhysics(world, child, {.linearDamping = 10, .angularDamping = 1, .contactTest = 2});
        }
    }
    if (fall) fall->play("SuitcaseFall", false);

    startNamedSound(_taxi, "taxiCar");
    turnWheels();
    if (axle::Timeline* drive = runTimeline(_taxi, kSceneFile)) {
        drive->setLastFrameCallback([this] { onCarArrived(); });
        drive->play("MoveInCar", false);
    }
}

// Used for both the arrival and the departure. Each call makes new looping timelines and stores
// them, null for a missing wheel, so that stopWheels can pause the ones now turning.
void TaxiScene::turnWheels() {
    const char* wheels[] = {"wheel_1", "wheel_2"};
    for (int i = 0; i < 2; ++i) {
        axle::Timeline* turn = runTimeline(_taxi ? _taxi->getChildByName(wheels[i]) : nullptr, kTaxiFile);
        if (turn) turn->playFrames(kWheelTurnStart, kWheelTurnEnd, true);
        _wheelTimelines[i] = turn;
    }
}

void TaxiScene::stopWheels() {
    for (auto& turn : _wheelTimelines)
        if (turn) turn->pause();
}

void TaxiScene::onCarArrived() {
    stopWheels();
    axle::Node* lid = _taxi ? _taxi->getChildByName("cover_2") : nullptr;
    if (axle::Timeline* open = runTimeline(lid, kTaxiFile)) {
        // The timeline is handed on with the lid so that onTrunkOpened can take it off again.
        open->setLastFrameCallback([this, lid, open] { onTrunkOpened(lid, open); });
        open->playFrames(kLidOpenStart, kLidOpenEnd, false);
    }
}

// Makes the level playable. The trunk's body and the contact listener are set up before touches
// are let in, so the first suitcase dragged already finds a trunk that can take it. The check at
// the top keeps a repeated call during play from adding a second body and listener.
void TaxiScene::onTrunkOpened(axle::Node* lid, axle::Timeline* lidTimeline) {
    if (_state == kInteractive) return;
    // The finished opening timeline is taken off the lid, since runEndAnimation later runs a new
    // one on the same node.
    lid->stopAction(lidTimeline);
    axle::log::debug("test actionCover");
    initCarPhysicalBody();
    enableCollisions();
    setAllTapEnabled();
    showArrowHint();
    openPlaneHold();
}

void TaxiScene::openPlaneHold() {
    // The suitcases are out on the apron: the hold's stencil would now hide a suitcase carried over the plane.
    auto* holder = _sceneNode->getChildByName<axle::ClippingNode*>("RightPinNode");
    if (axle::Node* hold = holder ? holder->getStencil() : nullptr) hold->setVisible(false);
}

void TaxiScene::showArrowHint() {
    axle::Node* arrow = _sceneNode->getChildByName("arrow");
    if (!arrow) return;
    arrow->setVisible(true);
    // One timeline is made at the first showing and kept; later showings start it again from frame
    // 0.
    if (!_arrowHint) _arrowHint = runTimeline(arrow, ChildHelp::kArrowFile);
    if (_arrowHint) _arrowHint->playFrom(0, true);
    // Shown again after a miss: the latest showing decides when it goes.
    stopActionByTag(kArrowHideTag);
    // The hiding runs on the layer under a tag, which lets the next showing cancel it. With the
    // hint shown at 0 s and again at 3 s, the arrow goes at 8 s, not at 5 s.
    axle::Action* hide =
        axle::Sequence::create(axle::DelayTime::create(kArrowHintSeconds), axle::CallFunc::create([this, arrow] {
                                   if (_arrowHint) _arrowHint->pause();
                                   arrow->setVisible(false);
                               }));
    hide->setTag(kArrowHideTag);
    runAction(hide);
}

// Gives the taxi a fixed body and the trunk a second one of its own, shaped from TrunkRect. A
// separate body with its own category lets a contact with the trunk be told from one with the rest
// of the car.
void TaxiScene::initCarPhysicalBody() {
    if (!_taxi) return;
    APhysics::enablePhysics(
        physicsWorld(), _taxi,
        {.material = axle::PhysicsMaterial(0.1f, 0.1f, 0.1f), .gravityEnabled = false, .dynamic = false});

    axle::Node* trunk = _taxi->getChildByName("Trunk");
    axle::Node* rect = trunk ? trunk->getChildByName("TrunkRect") : nullptr;
    if (!rect) return;
    axle::PhysicsBody* body = axle::PhysicsBody::create();
    trunk->addComponent(body);
    if (axle::PhysicsShape* shape =
            APhysics::convertSpriteToShape(trunk, rect, axle::PhysicsMaterial(), {.collision = 2, .category = 2}))
        body->addShape(shape, true);
    body->setMass(1000);
    body->setContactTestBitmask(1);
    body->setCollisionBitmask(2);
    body->setCategoryBitmask(2);
    body->setDynamic(false);
    // Hidden because it only marks the place. isOverTaxi and glideIntoTrunk go on measuring its
    // box, so the node has to stay.
    rect->setVisible(false);
    // The suitcases lie on the apron: a child who plays on and never takes one sees them go in.
    if (axle::Node* holder = _sceneNode->getChildByName("RightPinNode")) {
        axle::RefVector<axle::Node> children = holder->getChildren();
        for (axle::Node* child : children)
            if (dynamic_cast<Suitcase*>(child) && child->isVisible()) leaveLying(child);
    }
}

// Called as the trunk opens, so contacts before that moment load nothing.
void TaxiScene::enableCollisions() {
    auto* listener = axle::EventListenerPhysicsContact::create();
    listener->onContactBegin = [this](axle::PhysicsContact& contact) { return onContactBegin(contact); };
    axle::Engine::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

// The suitcase may be either shape of the pair, so A is tried first and then B. What it touched is
// not checked: the bitmasks alone decide which contacts arrive here, and widening them would make
// other touches count as loading.
bool TaxiScene::onContactBegin(axle::PhysicsContact& contact) {
    axle::log::debug("contact");
    axle::PhysicsShape* shape = contact.getShapeA();
    if (!dynamic_cast<Suitcase*>(shape->getNode())) shape = contact.getShapeB();
    auto* suitcase = dynamic_cast<Suitcase*>(shape->getNode());
    // A hidden suitcase has been counted already. Its body stays in the world and may touch again,
    // so without this check one suitcase could light two stars.
    if (!suitcase || !suitcase->isVisible()) return true;

    loadSuitcase(suitcase, shape->getBody());
    return true;
}

// Counts one suitcase in. Callers must first check that it is still visible, since the count and
// the star advance on each call. Hiding it is what tells the rest of the level that it is loaded.
void TaxiScene::loadSuitcase(axle::Node* suitcase, axle::PhysicsBody* body) {
    startNamedSound(suitcase, "hedgehogOut");
    if (_starsPanel) _starsPanel->lightNextStar();
    ++_loadedSuitcases;
    if (body) body->setCollisionBitmask(0);
    suitcase->setVisible(false);
    // True as the count reaches the number to load: with three to load, the third makes 3 > 2.
    if (_loadedSuitcases > kSuitcasesToLoad - 1) {
        _state = kEnding;
        runEndAnimation();
    }
}

void TaxiScene::setAllTapEnabled() {
    _state = kInteractive;
    if (auto* sky = _sceneNode->getChildByName<SunCloudLayer*>("SunCloudLayer")) sky->setTapEnabled();
}

// The second try of onTouchBegan, for a finger that has no visible suitcase's shape right under
// it. Suitcases without a body are left out because the caller needs one to grab.
axle::PhysicsBody* TaxiScene::suitcaseBeside(const axle::Vec2& location) const {
    // A small suitcase answers a finger beside it, within a finger's area; the nearest does.
    axle::Node* pin = _sceneNode ? _sceneNode->getChildByName("RightPinNode") : nullptr;
    if (!pin) return nullptr;
    std::vector<axle::Node*> lying;
    for (axle::Node* child : pin->getChildren())
        if (child->getName() == "Suitcase" && child->isVisible() && axle::PhysicsBody::of(child))
            lying.push_back(child);
    axle::Node* nearest = AUtils::nearestTouched(lying, location);
    return nearest ? axle::PhysicsBody::of(nearest) : nullptr;
}

bool TaxiScene::onTouchBegan(axle::Touch* touch) {
    if (_state != kInteractive) {
        // Before the trunk opens, while a finger carries a suitcase and while the taxi leaves,
        // nothing takes a touch: it is answered all the same.
        help().refused(touch->getLocation());
        return false;
    }
    const axle::Vec2 location = touch->getLocation();
    // planeTouchEvent returns nothing, so its answer is read from the flag: it was set before the
    // call and is 0 after it exactly when this touch sent the plane off.
    const bool onThePlane = _planeAtGate != 0;
    // A touch on the sky does not reach the taxi's lights, but the plane is tried in either case,
    // and a suitcase under the finger is still picked up after any of these.
    bool answered = onSky(location) || carTouchEvent(location);
    planeTouchEvent(location);
    answered = answered || (onThePlane && _planeAtGate == 0);

    axle::PhysicsWorld* world = physicsWorld();
    if (!world) return false;
    axle::PhysicsBody* suitcase = nullptr;
    for (axle::PhysicsShape* shape : world->getShapesAtPoint(location)) {
        axle::Node* node = shape->getNode();
        // A loaded suitcase is hidden but keeps its body: an unseen drag on it would block the child.
        if (node && node->getName() == "Suitcase" && node->isVisible()) {
            suitcase = shape->getBody();
            break;
        }
    }
    if (!suitcase) suitcase = suitcaseBeside(location);
    if (!suitcase) {
        if (!answered) help().refused(location);
        return false;
    }

    // From here a second finger is refused, which keeps it to one drag at a time.
    _state = kDragging;
    axle::Node* anchor = APhysics::grabWithFinger(world, this, suitcase, location, kDragForcePerMass);
    axle::Node* node = suitcase->getOwner();
    // The grip is kept in the suitcase's own coordinates, so the same spot stays under the finger
    // even if the suitcase is turned.
    _carried[touch->getId()] = Carry{anchor, node, node->convertToNodeSpace(location)};
    // Carried, it passes through the other suitcases and the taxi, and only the finger moves it.
    suitcase->setCollisionBitmask(0);
    suitcase->setGravityEnable(false);
    suitcase->setVelocity(axle::Vec2(0, 0));
    suitcase->setAngularVelocity(0);
    // A carried suitcase must not be sent anywhere by its waiting time; letGo starts the watch
    // again when it lands back on the apron.
    help().forgetLoose(node);
    return true;
}

void TaxiScene::onTouchMoved(axle::Touch* touch) {
    auto found = _carried.find(touch->getId());
    if (found != _carried.end()) carryTo(found->second, touch->getLocation());
}

void TaxiScene::carryTo(const Carry& carry, axle::Vec2 location) const {
    // However fast the finger, the suitcase is where it is, kept whole on the screen above the ground.
    axle::Vec2 delta = location - carry.suitcase->convertToWorldSpace(carry.grip);
    const axle::Rect box = AUtils::convertNodeToWorldSpaceRect(carry.suitcase);
    const axle::Size visible = axle::Engine::getInstance()->getVisibleSize();
    // The move is cut so that the box stays on the screen. On a screen 1000 wide, a box from 900
    // to 980 asked to move by 50 moves by 20. The inner max matters for a box wider than the
    // screen: its upper limit would fall below the lower one, which std::clamp does not allow, and
    // the box is held at the left edge instead.
    delta.x = std::clamp(delta.x, -box.getMinX(), std::max(-box.getMinX(), visible.width - box.getMaxX()));
    delta.y = std::clamp(delta.y, kGroundTop - box.getMinY(),
                         std::max(kGroundTop - box.getMinY(), visible.height - box.getMaxY()));
    carry.suitcase->setPosition(movedBy(carry.suitcase, delta));
    if (axle::PhysicsBody* body = axle::PhysicsBody::of(carry.suitcase)) {
        body->setVelocity(axle::Vec2(0, 0));
        body->setAngularVelocity(0);
    }
    // The anchor follows to the grip's new place, not to the finger, which may be beyond the
    // limits. It is placed in this layer's coordinates.
    carry.anchor->setPosition(convertToNodeSpace(carry.suitcase->convertToWorldSpace(carry.grip)));
}

void TaxiScene::onTouchEnded(axle::Touch* touch) {
    auto found = _carried.find(touch->getId());
    if (found != _carried.end()) {
        // Copied out because erasing the entry invalidates the iterator. The entry goes before
        // letGo, so the suitcase no longer counts as carried when its fate is decided.
        Carry carry = found->second;
        _carried.erase(found);
        carry.anchor->removeFromParent();
        letGo(carry.suitcase);
    }
    _state = kInteractive;
}

// Ends a carry in one of three ways: a suitcase the trunk took on the way is left as it is, one
// over the taxi glides in, and any other drops to the apron, is watched again and brings back the
// arrow.
void TaxiScene::letGo(axle::Node* suitcase) {
    axle::PhysicsBody* body = axle::PhysicsBody::of(suitcase);
    if (!body) return;
    body->setGravityEnable(true);
    if (!suitcase->isVisible()) return;
    if (isOverTaxi(worldCentre(suitcase))) {
        glideIntoTrunk(suitcase);
        return;
    }
    // Undoes the zero mask set when it was picked up; without this it would fall through the
    // ground.
    body->setCollisionBitmask(kSuitcaseCategory);
    body->setVelocity(axle::Vec2(0, 0));
    leaveLying(suitcase);
    showArrowHint();
}

// Generous on purpose in height: the span covers car and trunk together and has no upper limit.
// With a span of x 600 to 1000 and y from 100, a centre at (700, 900) counts and one at (700, 90)
// does not. Once all are loaded the answer is no.
bool TaxiScene::isOverTaxi(axle::Vec2 world) const {
    axle::Node* body = _taxi ? _taxi->getChildByName("yellowtaxi_1") : nullptr;
    if (!body || _loadedSuitcases >= kSuitcasesToLoad) return false;
    axle::Rect span = AUtils::convertNodeToWorldSpaceRect(body);
    if (axle::Node* trunk = _taxi->getChildByName("Trunk"))
        if (axle::Node* rect = trunk->getChildByName("TrunkRect"))
            span = span.unionWith(AUtils::convertNodeToWorldSpaceRect(rect));
    return world.x >= span.getMinX() && world.x <= span.getMaxX() && world.y >= span.getMinY();
}

bool TaxiScene::isWithinReach(axle::Vec2 world) const {
    const axle::Size visible = axle::Engine::getInstance()->getVisibleSize();
    return world.x > 0 && world.x < visible.width && world.y > kGroundTop && world.y < visible.height;
}

// Aims at the middle of TrunkRect. A contact usually can load the suitcase before the glide ends;
// the arrival callback then finds it hidden and does not count it again.
void TaxiScene::glideIntoTrunk(axle::Node* suitcase) {
    axle::Node* trunk = _taxi ? _taxi->getChildByName("Trunk") : nullptr;
    axle::Node* rect = trunk ? trunk->getChildByName("TrunkRect") : nullptr;
    if (!rect) return;
    glide(suitcase, centreOfBox(AUtils::convertNodeToWorldSpaceRect(rect)), [this, suitcase](axle::PhysicsBody* body) {
        // The trunk takes it as it arrives; should no contact come, it is taken all the same.
        if (suitcase->isVisible() && _loadedSuitcases < kSuitcasesToLoad) loadSuitcase(suitcase, body);
    });
}

void TaxiScene::returnToApron(axle::Node* suitcase) {
    axle::Node* taxiBody = _taxi ? _taxi->getChildByName("yellowtaxi_1") : nullptr;
    if (!taxiBody) return;
    const float taxiLeft = AUtils::convertNodeToWorldSpaceRect(taxiBody).getMinX();
    const axle::Vec2 from = worldCentre(suitcase);
    // The landing place keeps clear of the screen's left side and of the taxi. With the taxi's
    // left side at 700, a suitcase at x = 900 comes back to 640 and one at -50 to 60; both are let
    // drop from y = 208.5. The max keeps the range valid when the taxi stands very far left.
    const axle::Vec2 to(std::clamp(from.x, kApronMargin, std::max(kApronMargin, taxiLeft - kApronMargin)),
                        kGroundTop + kApronDropHeight);
    glide(suitcase, to, [this, suitcase](axle::PhysicsBody* body) {
        body->setCollisionBitmask(kSuitcaseCategory);
        leaveLying(suitcase);
    });
}

// Moves a suitcase by itself and calls `arrived` with its body at the end. Gravity is back by
// then, but the collision mask is still 0: `arrived` has to restore it if the suitcase is to lie
// on the ground.
void TaxiScene::glide(axle::Node* suitcase, axle::Vec2 to, std::function<void(axle::PhysicsBody*)> arrived) {
    axle::PhysicsBody* body = axle::PhysicsBody::of(suitcase);
    if (!body) return;
    // On its way it passes through everything and nothing pulls it down.
    body->setCollisionBitmask(0);
    body->setGravityEnable(false);
    body->setVelocity(axle::Vec2(0, 0));
    // While it is in this set, findWay leaves the suitcase alone and nextThing does not offer it,
    // so no second glide is started from there.
    _gliding.insert(suitcase);
    const axle::Vec2 delta = to - worldCentre(suitcase);
    // The time follows the distance: 300 points take 0.2 s, while 90 points would take 0.06 s and
    // get 0.1 s, and 900 would take 0.6 s and get 0.4 s.
    const float seconds = std::clamp(delta.length() / kGlidePointsPerSecond, kShortestGlide, kLongestGlide);
    suitcase->runAction(axle::Sequence::create(axle::MoveTo::create(seconds, movedBy(suitcase, delta)),
                                               axle::CallFunc::create([this, suitcase, body, arrived] {
                                                   _gliding.erase(suitcase);
                                                   body->setGravityEnable(true);
                                                   arrived(body);
                                               })));
}

void TaxiScene::leaveLying(axle::Node* suitcase) {
    help().watchLoose(suitcase, kFindWaySeconds,
                      [this](axle::Node* lying, float waited) { return findWay(lying, waited); });
}

bool TaxiScene::isCarried(const axle::Node* suitcase) const {
    return std::any_of(_carried.begin(), _carried.end(),
                       [suitcase](const auto& carry) { return carry.second.suitcase == suitcase; });
}

// Decides what becomes of a suitcase left lying. It answers true once the suitcase is loaded or
// has been sent on its way, and false while it should go on waiting. Place is checked before time,
// so one over the taxi or out of reach is moved without the long wait.
bool TaxiScene::findWay(axle::Node* suitcase, float waited) {
    if (!suitcase->isVisible() || _loadedSuitcases >= kSuitcasesToLoad) return true;
    if (_gliding.count(suitcase) || isCarried(suitcase)) return false;
    const axle::Vec2 centre = worldCentre(suitcase);
    if (isOverTaxi(centre)) {
        glideIntoTrunk(suitcase);
        return true;
    }
    if (!isWithinReach(centre)) {
        returnToApron(suitcase);
        return true;
    }
    // On the apron, untouched for long while the child plays elsewhere: it hops in, and the
    // others wait their time again.
    if (waited < kOnIntoTrunkSeconds || _state != kInteractive || !_carried.empty()) return false;
    glideIntoTrunk(suitcase);
    // The other suitcases may have waited just as long; without a new start they would follow this
    // one straight away.
    help().restartWaits();
    return true;
}

// Picks the first suitcase, in child order, that the child could take now: visible, not gliding,
// within the screen and not already over the taxi. Null outside kInteractive, so none is offered
// during a drag.
axle::Node* TaxiScene::nextThing() const {
    axle::Node* holder = _sceneNode ? _sceneNode->getChildByName("RightPinNode") : nullptr;
    if (!holder || _state != kInteractive || _loadedSuitcases >= kSuitcasesToLoad) return nullptr;
    for (axle::Node* child : holder->getChildren())
        if (dynamic_cast<Suitcase*>(child) && child->isVisible() && !_gliding.count(child) &&
            isWithinReach(worldCentre(child)) && !isOverTaxi(worldCentre(child)))
            return child;
    return nullptr;
}

// Sends the plane away and brings it back with one tap. The flag stays 0 through both flights and
// returns to 1 when the plane has landed, so taps in between start nothing.
void TaxiScene::planeTouchEvent(const axle::Vec2& location) {
    axle::Node* plane = _sceneNode->getChildByName("Plane");
    if (!plane || !_planeAtGate) return;
    // The bounding box is in the parent's coordinates, so the touch is converted to the same space
    // before the test.
    if (!plane->getBoundingBox().containsPoint(plane->getParent()->convertToNodeSpace(location))) return;

    startNamedSound(_sceneNode, "plane01");
    if (axle::Timeline* shadow = runTimeline(_sceneNode->getChildByName("plane_shadow.png"), kSceneFile))
        shadow->play("MoveOutPlane", false);
    _planeAtGate = 0;
    axle::Timeline* flight = runTimeline(plane, kSceneFile);
    if (!flight) return;
    flight->setLastFrameCallback([this, plane, flight] {
        if (axle::Timeline* shadow = runTimeline(_sceneNode->getChildByName("plane_shadow.png"), kSceneFile))
            shadow->play("MoveInPlane", false);
        flight->setLastFrameCallback([this] { _planeAtGate = 1; });
        plane->runAction(flight);
        flight->play("MoveInPlane", false);
    });
    flight->play("MoveOutPlane", false);
}

// Each part of the lights is flipped from its own present state, so a second tap puts all three
// back as they were.
bool TaxiScene::carTouchEvent(const axle::Vec2& location) {
    if (!_taxi) return false;
    axle::Node* body = _taxi->getChildByName("yellowtaxi_1");
    if (!body || !AUtils::convertNodeToWorldSpaceRect(body).containsPoint(location)) return false;
    startNamedSound(_taxi, "click");
    flipVisibility(_taxi->getChildByName("yellowtaxilight"));
    flipVisibility(_taxi->getChildByName("yellowtaxilightred_53"));
    flipVisibility(_taxi->getChildByName<axle::ParticleSystem*>("taxi_light"));
    return true;
}

// Tells only whether the sky would answer this touch and starts nothing itself. onTouchBegan uses
// it to keep the refused sound from playing over a sun or cloud that reacts.
bool TaxiScene::onSky(const axle::Vec2& location) const {
    auto* sky = _sceneNode->getChildByName<SunCloudLayer*>("SunCloudLayer");
    if (!sky || !sky->isTapEnabled()) return false;
    const axle::Vec2 point = sky->convertToNodeSpace(location);
    // The sky answers a touch on the sun or a cloud that is not already playing.
    for (axle::Node* child : sky->getChildren())
        if (child->getBoundingBox().containsPoint(point) && child->getNumberOfRunningActions() == 0) return true;
    return false;
}

// Closes the lid first; its last frame starts the engine sound, the wheels and the drive out, and
// the end of the drive reports the level as ended. The wheels are started anew because stopWheels
// paused them on arrival.
void TaxiScene::runEndAnimation() {
    axle::Timeline* close = runTimeline(_taxi ? _taxi->getChildByName("cover_2") : nullptr, kTaxiFile);
    if (!close) return;
    close->setLastFrameCallback([this] {
        startNamedSound(_taxi, "taxiCar");
        turnWheels();
        if (axle::Timeline* drive = runTimeline(_taxi, kSceneFile)) {
            drive->setLastFrameCallback([this] {
                onLevelEnded();
                stopWheels();
            });
            drive->play("MoveOutCar", false);
        }
    });
    close->playFrames(kLidOpenEnd, kLidCloseEnd, false);
}
