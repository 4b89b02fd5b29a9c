/*
 * Ties a node to a Chipmunk body and keeps the two in step. Changes of type, mass, shapes or stage
 * presence go through refresh(), which runs applyState() at once or defers it while a world is
 * locked; applyState() then moves the body between worlds and in or out of the space. Poses travel
 * both ways through a cached parent frame: syncToNode() and teleportToNode() push the node's
 * transform into the body, and writeBackToNode() returns the solver's result. Transform version
 * stamps tell a node moved by other code from one moved by the write-back.
 */
#include "axle/physics/PhysicsBody.h"

#include <chipmunk/chipmunk.h>
#include <chipmunk/chipmunk_structs.h>

#include <cmath>
#include <new>
#include <numbers>

#include "axle/core/Node.h"
#include "axle/physics/PhysicsJoint.h"
#include "axle/physics/PhysicsWorld.h"

namespace axle {
namespace {

// A dynamic body needs a positive mass and moment to be integrated; a body without
// shapes or density gets these.
constexpr float kFallbackMass = 1.0f;
constexpr float kFallbackMoment = 1.0f;

PhysicsBody* withShape(PhysicsShape* shape) {
    PhysicsBody* body = PhysicsBody::create();
    if (body && shape) body->addShape(shape);
    return body;
}

}  // namespace

PhysicsBody::PhysicsBody() {
    setName(kComponentName);
    _cp = cpBodyNew(kFallbackMass, kFallbackMoment);
    // updateVelocity() finds its PhysicsBody through this pointer, so it must be set before a step
    // runs.
    cpBodySetUserData(_cp, this);
    cpBodySetVelocityUpdateFunc(_cp, &PhysicsBody::updateVelocity);
}

PhysicsBody::~PhysicsBody() {
    if (_world) {
        // Leaving the space comes first: Chipmunk refuses to change the body of a shape that is
        // still in a space, as the loop below does. Shapes may outlive the body through other
        // references, so their back pointers are cleared there.
        if (_inSpace) leaveSpace();
        PhysicsWorld* world = _world;
        _world = nullptr;
        world->forgetBody(this);
    }
    for (PhysicsShape* shape : _shapes) {
        cpShapeSetBody(shape->_cp, nullptr);
        shape->_body = nullptr;
    }
    cpBodyFree(_cp);
}

PhysicsBody* PhysicsBody::create() {
    auto* body = new (std::nothrow) PhysicsBody();
    if (body) body->autorelease();
    return body;
}

PhysicsBody* PhysicsBody::createCircle(float radius, const PhysicsMaterial& material, Vec2 offset) {
    return withShape(PhysicsShape::createCircle(radius, material, offset));
}

PhysicsBody* PhysicsBody::createBox(const Size& size, const PhysicsMaterial& material, Vec2 offset) {
    return withShape(PhysicsShape::createBox(size, material, offset));
}

PhysicsBody* PhysicsBody::createPolygon(const std::vector<Vec2>& points, const PhysicsMaterial& material, Vec2 offset) {
    return withShape(PhysicsShape::createPolygon(points, material, offset));
}

PhysicsBody* PhysicsBody::createEdgeBox(const Size& size, const PhysicsMaterial& material, float border, Vec2 offset) {
    PhysicsBody* body = create();
    if (!body) return nullptr;
    float w = size.width / 2, h = size.height / 2;
    Vec2 corners[4] = {offset + Vec2(-w, -h), offset + Vec2(w, -h), offset + Vec2(w, h), offset + Vec2(-w, h)};
    for (int i = 0; i < 4; ++i) {
        if (PhysicsShape* side = PhysicsShape::createSegment(corners[i], corners[(i + 1) % 4], material, border))
            body->addShape(side);
    }
    body->setDynamic(false);
    return body;
}

PhysicsBody* PhysicsBody::of(const Node* node) {
    return node ? node->getComponent<PhysicsBody>(kComponentName) : nullptr;
}

PhysicsShape* PhysicsBody::addShape(PhysicsShape* shape, bool addMassAndMoment) {
    // A shape belongs to one body at a time; one still attached, even to this body, is refused
    // with null.
    if (!shape || shape->_body) return nullptr;
    shape->_body = this;
    cpShapeSetBody(shape->_cp, _cp);
    if (!shape->_ownMasks) {
        shape->_category = _category;
        shape->_collision = _collision;
        shape->_contactTest = _contactTest;
    }
    shape->applyScale(_scaleX, _scaleY);
    _shapes.pushBack(shape);
    if (addMassAndMoment) applyShapeMass(shape, 1);
    refresh();
    return shape;
}

void PhysicsBody::removeShape(PhysicsShape* shape, bool reduceMassAndMoment) {
    if (!shape || shape->_body != this) return;
    RefPtr<PhysicsShape> keep(shape);
    // The space cannot give up a shape in mid-step, so the whole removal waits and keeps both
    // objects alive. The owner test above runs again then, which makes a second queued removal of
    // the same shape do nothing.
    if (shape->_inSpace && _world && _world->isLocked()) {
        RefPtr<PhysicsBody> self(this);
        _world->defer([self, keep, reduceMassAndMoment] { self->removeShape(keep.get(), reduceMassAndMoment); });
        return;
    }
    if (shape->_inSpace) removeShapeFromSpace(shape);
    if (reduceMassAndMoment) applyShapeMass(shape, -1);
    cpShapeSetBody(shape->_cp, nullptr);
    shape->_body = nullptr;
    _shapes.eraseObject(shape);
    refresh();
}

void PhysicsBody::removeAllShapes(bool reduceMassAndMoment) {
    // Walks a copy because removeShape() erases from _shapes.
    RefVector<PhysicsShape> shapes = _shapes;
    for (PhysicsShape* shape : shapes) removeShape(shape, reduceMassAndMoment);
}

void PhysicsBody::applyShapeMass(PhysicsShape* shape, float sign) {
    float m = shape->getMass();
    // An infinite mass stays as it is: with it, the sums below would give NaN.
    if (m <= 0 || !std::isfinite(_mass)) return;
    // Totals are kept about the centre of gravity; shift to the origin, add, shift back.
    double added = sign * m;
    double mass = _mass + added;
    Vec2 c = shape->getCenter();
    // Parallel axis theorem, both ways. Example: mass 2 and moment 10 centred on the origin gain a
    // shape of mass 2 at (4, 0) whose moment about the origin is 40. The centre moves to (2, 0),
    // the moment about the origin is 50, and 50 - 4 * 4 = 34 is kept.
    double atOrigin = _moment + _mass * _centerOfGravity.dot(_centerOfGravity) + sign * shape->momentAtOrigin(m);
    // Removing the last mass leaves about 0; the division is then skipped and the centre returns
    // to the origin.
    Vec2 cog = mass > 1e-9 ? (_centerOfGravity * _mass + c * static_cast<float>(added)) / static_cast<float>(mass)
                           : Vec2::zero();
    _mass = static_cast<float>(std::max(0.0, mass));
    _centerOfGravity = cog;
    _moment = static_cast<float>(std::max(0.0, atOrigin - mass * cog.dot(cog)));
}

void PhysicsBody::setDynamic(bool dynamic) {
    if (_dynamic == dynamic) return;
    _dynamic = dynamic;
    refresh();
}

void PhysicsBody::setGravityEnable(bool enabled) {
    _gravityEnabled = enabled;
    wakeUp();
}

void PhysicsBody::setEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    refresh();
}

void PhysicsBody::setMass(float mass) {
    _mass = mass;
    refresh();
}

void PhysicsBody::setMoment(float moment) {
    _moment = moment;
    refresh();
}

Vec2 PhysicsBody::getVelocity() const {
    cpVect v = cpBodyGetVelocity(_cp);
    return Vec2(static_cast<float>(v.x), static_cast<float>(v.y));
}

void PhysicsBody::setVelocity(Vec2 velocity) {
    // Set in place: the solver's setter wakes the body, which may have to wait for the step.
    _cp->v = cpv(velocity.x, velocity.y);
    wakeUp();
}

float PhysicsBody::getAngularVelocity() const { return static_cast<float>(cpBodyGetAngularVelocity(_cp)); }

void PhysicsBody::setAngularVelocity(float radiansPerSecond) {
    _cp->w = radiansPerSecond;
    wakeUp();
}

Vec2 PhysicsBody::getPosition() const {
    cpVect p = cpBodyGetPosition(_cp);
    return Vec2(static_cast<float>(p.x), static_cast<float>(p.y));
}

// Overwrites the mask of each attached shape, even one that kept its own masks in addShape().
// Shapes added later without their own inherit the new value.
void PhysicsBody::setCategoryBitmask(int bitmask) {
    _category = bitmask;
    wakeUp();
    for (PhysicsShape* shape : _shapes) shape->_category = bitmask;
}

void PhysicsBody::setCollisionBitmask(int bitmask) {
    _collision = bitmask;
    wakeUp();
    for (PhysicsShape* shape : _shapes) shape->_collision = bitmask;
}

void PhysicsBody::setContactTestBitmask(int bitmask) {
    _contactTest = bitmask;
    wakeUp();
    for (PhysicsShape* shape : _shapes) shape->_contactTest = bitmask;
}

void PhysicsBody::onRemove() {
    _wantedWorld = nullptr;
    refresh();
    Component::onRemove();
}

void PhysicsBody::onEnter() {
    // _wantedWorld is where the body should be, _world where it is; applyState() brings the second
    // in line with the first.
    _wantedWorld = PhysicsWorld::of(getOwner());
    refresh();
}

void PhysicsBody::onExit() {
    _wantedWorld = nullptr;
    refresh();
}

void PhysicsBody::refresh() {
    PhysicsWorld* locked = nullptr;
    if (_world && _world->isLocked()) locked = _world;
    if (_wantedWorld && _wantedWorld->isLocked()) locked = _wantedWorld;
    if (!locked) {
        applyState();
        return;
    }
    // One queued run serves several changes: applyState() reads the fields when it runs, so it
    // sees their latest values. The captured reference keeps the body alive until then.
    if (_refreshQueued) return;
    _refreshQueued = true;
    RefPtr<PhysicsBody> self(this);
    locked->defer([self] { self->applyState(); });
}

void PhysicsBody::applyState() {
    _refreshQueued = false;
    bool wantInSpace = _wantedWorld && _enabled && getOwner();
    // Leaving comes before _world changes, since leaveSpace() works on the space of _world. A
    // disabled body leaves the space but stays adopted by its world.
    if (_inSpace && (!wantInSpace || _world != _wantedWorld)) leaveSpace();
    if (_world && _world != _wantedWorld) {
        PhysicsWorld* old = _world;
        _world = nullptr;
        old->forgetBody(this);
    }
    if (!_world && _wantedWorld) {
        _world = _wantedWorld;
        _world->adoptBody(this);
    }
    applyType();
    if (wantInSpace && !_inSpace) enterSpace();
    if (_inSpace) {
        // Picks up shapes added while the body was already in the space; enterSpace() has marked
        // the ones it added, so none goes in twice.
        for (PhysicsShape* shape : _shapes)
            if (!shape->_inSpace) addShapeToSpace(shape);
    }
}

void PhysicsBody::applyType() {
    // Dynamic with a finite mass becomes a dynamic body, dynamic with an infinite mass a kinematic
    // one, and not dynamic a static one.
    bool dynamic = _dynamic && std::isfinite(_mass);
    // Static bodies let what rests on them sleep; an infinitely heavy dynamic body still moves.
    cpBodyType type = dynamic ? CP_BODY_TYPE_DYNAMIC : _dynamic ? CP_BODY_TYPE_KINEMATIC : CP_BODY_TYPE_STATIC;
    if (cpBodyGetType(_cp) != type) {
        // The solver files what sleeps on or is jointed to a static body as held by something
        // that never moves; it must be awake before that body may move.
        if (_inSpace && cpBodyGetType(_cp) == CP_BODY_TYPE_STATIC) wakeHeld();
        cpBodySetType(_cp, type);
    }
    if (!dynamic) return;
    // Must follow the type change, because Chipmunk resets mass and moment when a body becomes
    // dynamic.
    cpBodySetMass(_cp, _mass > 0 ? _mass : kFallbackMass);
    cpBodySetMoment(_cp, _moment > 0 ? _moment : kFallbackMoment);
    cpVect cog = cpv(_centerOfGravity.x, _centerOfGravity.y);
    if (!cpveql(cpBodyGetCenterOfGravity(_cp), cog)) {
        // The solver keeps the centre of gravity where it is; the node's anchor must stay instead.
        cpVect origin = cpBodyGetPosition(_cp);
        cpBodySetCenterOfGravity(_cp, cog);
        cpBodySetPosition(_cp, origin);
    }
}

void PhysicsBody::enterSpace() {
    // Placed before it is added, so the first step finds the body at its node and not at an old
    // position.
    teleportToNode();
    cpSpaceAddBody(_world->_space, _cp);
    _inSpace = true;
    for (PhysicsShape* shape : _shapes) addShapeToSpace(shape);
    _world->bodyEnteredSpace(this);
    // Sleeping bodies the new shapes overlap would not notice them otherwise.
    if (cpBodyGetType(_cp) == CP_BODY_TYPE_STATIC) wakeTouching();
}

void PhysicsBody::leaveSpace() {
    _world->bodyLeavingSpace(this);
    for (PhysicsShape* shape : _shapes)
        if (shape->_inSpace) removeShapeFromSpace(shape);
    cpSpaceRemoveBody(_world->_space, _cp);
    _inSpace = false;
    _carrying = false;
}

void PhysicsBody::addShapeToSpace(PhysicsShape* shape) {
    cpSpaceAddShape(_world->_space, shape->_cp);
    shape->_inSpace = true;
}

void PhysicsBody::removeShapeFromSpace(PhysicsShape* shape) {
    cpSpaceRemoveShape(_world->_space, shape->_cp);
    shape->_inSpace = false;
}

void PhysicsBody::worldDestroyed() {
    // The world has taken the joints out already; the space must let go of us before it goes.
    _joints.clear();
    if (_inSpace) leaveSpace();
    _world = nullptr;
    _wantedWorld = nullptr;
    _refreshQueued = false;
}

// Calls `visit` with each node whose transform places the body's parent in physics space:
// its ancestors below the physics root; for a node outside the root, all its ancestors, then
// the root and the root's.
template <typename Visit>
void PhysicsBody::forEachFrameNode(Visit visit) const {
    const Node* node = getOwner();
    const Node* root = _world ? _world->getPhysicsRoot() : nullptr;
    for (const Node* n = node ? node->getParent() : nullptr; n; n = n->getParent()) {
        if (n == root) return;
        visit(n);
    }
    for (const Node* n = root; n; n = n->getParent()) visit(n);
}

// Compares the current chain with the stamped one by node and version, so reparenting counts as
// movement too. The final size test catches a chain that got shorter: three stamps against two
// nodes leave i at 2. _stamped covers an empty chain whose frame was never computed.
bool PhysicsBody::ancestorsMoved() const {
    std::size_t i = 0;
    bool moved = false;
    forEachFrameNode([&](const Node* n) {
        if (moved) return;
        if (i >= _ancestorStamp.size() || _ancestorStamp[i].first != n ||
            _ancestorStamp[i].second != n->getTransformVersion())
            moved = true;
        ++i;
    });
    return moved || !_stamped || i != _ancestorStamp.size();
}

bool PhysicsBody::nodeMoved() const { return getOwner()->getTransformVersion() != _ownStamp || ancestorsMoved(); }

void PhysicsBody::takeNodeStamp() { _ownStamp = getOwner()->getTransformVersion(); }

AffineTransform PhysicsBody::parentToPhysicsSpace() const {
    const Node* parent = getOwner()->getParent();
    const Node* root = _world ? _world->getPhysicsRoot() : nullptr;
    if (!root) return parent ? parent->getNodeToWorldTransform() : AffineTransform();
    AffineTransform t;
    for (const Node* n = parent; n; n = n->getParent()) {
        // Multiplied up to the root, never through the world: a scrolled root leaves no rounding behind.
        if (n == root) return t;
        t = n->getNodeToParentTransform() * t;
    }
    // The root is not an ancestor here, so t leads to the world and the root's inverse brings it
    // into physics space.
    return root->getWorldToNodeTransform() * t;
}

const PhysicsBody::ParentFrame& PhysicsBody::parentFrame() {
    if (!ancestorsMoved()) return _frame;
    _ancestorStamp.clear();
    forEachFrameNode([this](const Node* n) { _ancestorStamp.emplace_back(n, n->getTransformVersion()); });
    _stamped = true;
    ParentFrame& f = _frame;
    f.toWorld = parentToPhysicsSpace();
    f.toLocal = f.toWorld.inverted();
    const AffineTransform& t = f.toWorld;
    // Splits the matrix into rotation, scale and mirroring, with mirroring put on the y axis.
    // Example: a parent scaled by (-2, 3) has a = -2 and d = 3, so column = 2, det = -6, scaleY =
    // -3, angle = pi and turn = -1: a half turn with y mirrored, which is the same transform.
    double column = std::hypot(t.a, t.b);
    double det = double(t.a) * t.d - double(t.b) * t.c;
    f.angle = std::atan2(t.b, t.a);
    f.scaleX = column;
    f.scaleY = column > 0 ? det / column : 0;
    f.turn = det < 0 ? -1 : 1;
    return f;
}

PhysicsBody::Pose PhysicsBody::poseFromNode() {
    const Node* node = getOwner();
    const ParentFrame& f = parentFrame();
    Pose pose;
    pose.position = f.toWorld.apply(node->getPosition());
    // Node rotation is in degrees and runs against the body's angle, hence the minus; turn flips
    // the sense in a mirrored frame. Rotation 90 in a frame of angle 0 gives -pi/2, or +pi/2 when
    // that frame is mirrored.
    pose.angle = static_cast<float>(f.angle - f.turn * degreesToRadians(node->getRotation()));
    pose.scaleX = static_cast<float>(f.scaleX * node->getScaleX());
    pose.scaleY = static_cast<float>(f.scaleY * node->getScaleY());
    return pose;
}

void PhysicsBody::applyPose(const Pose& pose) {
    // Angle first: setting the position accounts for the centre of gravity at the new angle.
    cpBodySetAngle(_cp, pose.angle);
    cpBodySetPosition(_cp, cpv(pose.position.x, pose.position.y));
}

void PhysicsBody::teleportToNode() {
    if (!getOwner()) return;
    Pose pose = poseFromNode();
    // Stamped with the pose just read, so the next sync does not take this jump for a new move.
    takeNodeStamp();
    _scaleX = pose.scaleX;
    _scaleY = pose.scaleY;
    for (PhysicsShape* shape : _shapes) shape->applyScale(_scaleX, _scaleY);
    applyPose(pose);
    // A body set as dynamic keeps its velocity through the jump; a static one must rest, or
    // leftover carrying speed would go on dragging what touches it.
    if (!_dynamic) {
        cpBodySetVelocity(_cp, cpvzero);
        cpBodySetAngularVelocity(_cp, 0);
        _carrying = false;
    }
}

void PhysicsBody::syncToNode(float dt) {
    if (!getOwner()) return;
    if (!nodeMoved()) {
        // The node stood still since the last stamp, so the carrying velocity from its last move
        // ends here.
        if (_carrying) {
            _carrying = false;
            cpBodySetVelocity(_cp, cpvzero);
            cpBodySetAngularVelocity(_cp, 0);
        }
        return;
    }
    if (_dynamic) {
        teleportToNode();
        return;
    }
    // A moved static body jumps to its node and keeps, for this frame, the velocity that
    // carried it there, so that what rests on it is carried along, not just pushed out of it.
    cpVect from = cpBodyGetPosition(_cp);
    // The old position and angle are read before applyPose() overwrites them, as the velocity
    // comes from the difference.
    double angle = cpBodyGetAngle(_cp);
    Pose pose = poseFromNode();
    takeNodeStamp();
    _scaleX = pose.scaleX;
    _scaleY = pose.scaleY;
    for (PhysicsShape* shape : _shapes) shape->applyScale(_scaleX, _scaleY);
    applyPose(pose);
    // Takes the short way round: from 3.1 to -3.1 the raw difference is -6.2, the remainder about
    // 0.083.
    double turn = std::remainder(pose.angle - angle, 2 * std::numbers::pi);
    // A move of 3 points in 1/60 s gives a speed of 180 points per second.
    cpBodySetVelocity(_cp, cpv((pose.position.x - from.x) / dt, (pose.position.y - from.y) / dt));
    cpBodySetAngularVelocity(_cp, turn / dt);
    _carrying = true;
    staticMoved();
}

void PhysicsBody::staticMoved() {
    if (cpBodyGetType(_cp) != CP_BODY_TYPE_STATIC) return;
    // Chipmunk does not reindex static shapes during a step; without this, collisions would still
    // be looked for at the old place.
    cpSpaceReindexShapesForBody(_world->_space, _cp);
    wakeHeld();
    wakeTouching();
}

void PhysicsBody::wakeHeld() {
    // This wakes what touches the body. Joint partners may not touch it, so they are woken one by
    // one; wakeUp() ignores the end that is not dynamic.
    cpBodyActivateStatic(_cp, nullptr);
    for (PhysicsJoint* joint : _joints) {
        joint->getBodyA()->wakeUp();
        joint->getBodyB()->wakeUp();
    }
}

void PhysicsBody::wakeTouching() {
    if (!_world || cpSpaceGetSleepTimeThreshold(_world->_space) == INFINITY) return;
    // The query finds overlaps at the present place, which may have no recorded contact yet for
    // cpBodyActivateStatic() to follow.
    auto wake = [](cpShape* shape, cpContactPointSet*, void*) {
        cpBody* other = cpShapeGetBody(shape);
        if (other && cpBodyGetType(other) == CP_BODY_TYPE_DYNAMIC) cpBodyActivate(other);
    };
    for (PhysicsShape* shape : _shapes)
        if (shape->_inSpace) cpSpaceShapeQuery(_world->_space, shape->_cp, wake, nullptr);
}

bool PhysicsBody::isSleeping() const { return _inSpace && cpBodyIsSleeping(_cp); }

void PhysicsBody::wakeUp() {
    if (!_inSpace || cpBodyGetType(_cp) != CP_BODY_TYPE_DYNAMIC) return;
    // Woken while the solver collides, a sleeping body's old contacts would be threaded into
    // the contact graph a second time; it wakes once the step is over instead.
    if (cpBodyIsSleeping(_cp) && cpSpaceIsLocked(_world->_space)) {
        RefPtr<PhysicsBody> self(this);
        _world->defer([self] { self->wakeUp(); });
        return;
    }
    // For an awake body this just restarts idle times, so it goes ahead even during a step.
    cpBodyActivate(_cp);
}

void PhysicsBody::sleep() {
    if (!_inSpace || cpBodyGetType(_cp) != CP_BODY_TYPE_DYNAMIC || cpBodyIsSleeping(_cp)) return;
    if (cpSpaceGetSleepTimeThreshold(_world->_space) == INFINITY) return;
    if (cpSpaceIsLocked(_world->_space) || _world->isLocked()) {
        RefPtr<PhysicsBody> self(this);
        _world->defer([self] { self->sleep(); });
        return;
    }
    // Where its node is now, at rest.
    if (nodeMoved()) teleportToNode();
    // Speeds are zeroed before cpBodySleep(), since these setters wake the body.
    cpBodySetVelocity(_cp, cpvzero);
    cpBodySetAngularVelocity(_cp, 0);
    cpBodySleep(_cp);
    _restWritten = true;
}

void PhysicsBody::writeBackToNode() {
    Node* node = getOwner();
    if (!node) return;
    const ParentFrame& f = parentFrame();
    cpVect p = cpBodyGetPosition(_cp);
    Vec2 local = f.toLocal.apply(Vec2(static_cast<float>(p.x), static_cast<float>(p.y)));
    // Inverse of the angle in poseFromNode(): -pi/2 in an unmirrored frame of angle 0 comes back
    // as 90.
    auto rotation = static_cast<float>(f.turn * (f.angle - cpBodyGetAngle(_cp)) * 180.0 / std::numbers::pi);
    if (local != node->getPosition()) node->setPosition(local);
    if (rotation != node->getRotation()) node->setRotation(rotation);
    // Taken after the writes, so that nodeMoved() does not report the solver's own result as a
    // move and teleport the body.
    takeNodeStamp();
}

void PhysicsBody::updateVelocity(cpBody* cp, cpVect gravity, double damping, double dt) {
    if (cpBodyGetType(cp) != CP_BODY_TYPE_DYNAMIC) return;
    auto* body = static_cast<PhysicsBody*>(cpBodyGetUserData(cp));
    cpBodyUpdateVelocity(cp, body->_gravityEnabled ? gravity : cpvzero, damping, dt);
    // Written in place: the setters would wake the body and keep a damped one from ever sleeping.
    if (body->_linearDamping > 0) cp->v = cpvmult(cp->v, std::exp(-body->_linearDamping * dt));
    // Exponential decay does not depend on the step size: a damping of 1 leaves about 37% of the
    // speed after one second, in 60 steps or in 120.
    if (body->_angularDamping > 0) cp->w *= std::exp(-body->_angularDamping * dt);
}

}  // namespace axle
