/*
 * Steps a Chipmunk space for one scene and keeps it in line with the node tree. stepSystem brings
 * bodies to their nodes, runs the solver in substeps, then writes dynamic bodies back. During a
 * substep the solver calls PhysicsSolverCallbacks, which filter touching pairs and pass contacts
 * to event listeners through dispatchBegin and dispatchPostSolve. While _locked is set, joint
 * changes go into _deferred, and applyDeferred runs them once the lock is off. A joint's
 * constraints are in the space only while both its bodies are. The debug draw functions collect
 * the solver's outlines and move them to world space.
 */
#include "axle/physics/PhysicsWorld.h"

#include <chipmunk/chipmunk.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "axle/core/Engine.h"
#include "axle/core/Node.h"
#include "axle/input/EventDispatcher.h"
#include "axle/physics/EventListenerPhysicsContact.h"
#include "axle/physics/PhysicsBody.h"
#include "axle/physics/PhysicsContact.h"
#include "axle/physics/PhysicsJoint.h"
#include "axle/physics/PhysicsShape.h"

namespace axle {
namespace {

constexpr float kDefaultGravity = -980.0f;

// What a touching pair has been through, kept in the solver's arbiter.
enum PairFlags : std::uintptr_t { kReported = 1, kRefused = 2 };

Vec2 fromCp(cpVect v) { return Vec2(static_cast<float>(v.x), static_cast<float>(v.y)); }

// Travels through the solver's void* argument. The bucket names the pass that is running, since
// the solver's segment and dot callbacks do not say what they are drawing.
struct DebugContext {
    PhysicsWorld::DebugDraw* out;
    int bucket;
};

DebugContext& context(void* data) { return *static_cast<DebugContext*>(data); }

void drawCircle(cpVect pos, cpFloat angle, cpFloat radius, cpSpaceDebugColor, cpSpaceDebugColor, void* data) {
    context(data).out->circles.push_back({fromCp(pos), static_cast<float>(radius), static_cast<float>(angle)});
}

void drawFatSegment(cpVect a, cpVect b, cpFloat radius, cpSpaceDebugColor, cpSpaceDebugColor, void* data) {
    DebugContext& c = context(data);
    PhysicsWorld::DebugDraw::Segment segment{fromCp(a), fromCp(b), static_cast<float>(radius)};
    switch (c.bucket) {
        case PhysicsWorld::kDebugDrawShapes:
            c.out->segments.push_back(segment);
            break;
        case PhysicsWorld::kDebugDrawJoints:
            c.out->jointLines.push_back(segment);
            break;
        default:
            // Chipmunk draws a contact as a short segment across the touching point, so its middle
            // is the contact.
            c.out->contactPoints.push_back((segment.a + segment.b) / 2);
            break;
    }
}

void drawSegment(cpVect a, cpVect b, cpSpaceDebugColor color, void* data) {
    drawFatSegment(a, b, 0, color, color, data);
}

void drawPolygon(int count, const cpVect* verts, cpFloat, cpSpaceDebugColor, cpSpaceDebugColor, void* data) {
    std::vector<Vec2> outline;
    for (int i = 0; i < count; ++i) outline.push_back(fromCp(verts[i]));
    context(data).out->polygons.push_back(std::move(outline));
}

void drawDot(cpFloat, cpVect pos, cpSpaceDebugColor, void* data) {
    DebugContext& c = context(data);
    if (c.bucket == PhysicsWorld::kDebugDrawJoints)
        c.out->jointPoints.push_back(fromCp(pos));
    else
        c.out->contactPoints.push_back(fromCp(pos));
}

// Applies the physics root's transform to outlines gathered in physics space. A radius is one
// number, so it takes the square root of the determinant: a uniform scale of 2 gives sqrt(4) = 2,
// while 2 by 0.5 gives 1, the geometric mean of both axes.
void toWorldSpace(PhysicsWorld::DebugDraw& out, const AffineTransform& t) {
    float scale = std::sqrt(std::fabs(t.a * t.d - t.b * t.c));
    // The angle of the transformed x axis: a = 0, b = 1 is a quarter turn.
    float turn = std::atan2(t.b, t.a);
    for (auto& polygon : out.polygons)
        for (Vec2& p : polygon) p = t.apply(p);
    for (auto& circle : out.circles) {
        circle.center = t.apply(circle.center);
        circle.radius *= scale;
        circle.angle += turn;
    }
    for (auto* list : {&out.segments, &out.jointLines})
        for (auto& segment : *list) {
            segment.a = t.apply(segment.a);
            segment.b = t.apply(segment.b);
            segment.radius *= scale;
        }
    for (auto* list : {&out.jointPoints, &out.contactPoints})
        for (Vec2& p : *list) p = t.apply(p);
}

// The solver asks for a colour for every shape it draws, so the callback must be set, though the
// draw functions above ignore the answer.
cpSpaceDebugColor colorForShape(cpShape*, void*) { return cpSpaceDebugColor{1, 1, 1, 1}; }

}  // namespace

struct PhysicsSolverCallbacks {
    static PhysicsShape* shape(const cpShape* s) { return static_cast<PhysicsShape*>(cpShapeGetUserData(s)); }

    // Runs at every solver step for each touching pair; a false result drops the pair for this
    // step only. Begin is sent from here so that a pair whose contact-test masks start to match
    // while it already touches still gets its event.
    static cpBool preSolve(cpArbiter* arbiter, cpSpace*, void* data) {
        auto* world = static_cast<PhysicsWorld*>(data);
        cpShape *ca, *cb;
        cpArbiterGetShapes(arbiter, &ca, &cb);
        PhysicsShape* a = shape(ca);
        PhysicsShape* b = shape(cb);
        // The flags are a small integer stored in the arbiter's pointer, never dereferenced: 1 is
        // reported and accepted, 3 is reported and refused.
        auto flags = reinterpret_cast<std::uintptr_t>(cpArbiterGetUserData(arbiter));
        // The solver keeps an arbiter for a while after a pair parts, old user data included. A
        // new touch starts from zero, or its Begin would be skipped and an old refusal would still
        // hold.
        if (cpArbiterIsFirstContact(arbiter)) flags = 0;
        // Must come before the isDynamic calls: takesPart also rules out a shape without a body.
        if (!world->takesPart(a) || !world->takesPart(b)) return cpFalse;
        if (!a->getBody()->isDynamic() && !b->getBody()->isDynamic()) return cpFalse;
        if (!(flags & kReported) && a->reportsContactWith(*b)) {
            flags |= kReported;
            // The kReported bit is set for the rest of this touch, so listeners get one Begin
            // however many steps the pair stays together.
            PhysicsContact contact(PhysicsContact::EventCode::Begin, a, b);
            if (!world->dispatchBegin(contact)) flags |= kRefused;
        }
        cpArbiterSetUserData(arbiter, reinterpret_cast<void*>(flags));
        // Listeners may have disabled a body or changed masks; this step already obeys.
        bool collide = a->collidesWith(*b) && !(flags & kRefused) && world->takesPart(a) && world->takesPart(b);
        return collide ? cpTrue : cpFalse;
    }

    static void postSolve(cpArbiter* arbiter, cpSpace*, void* data) {
        auto* world = static_cast<PhysicsWorld*>(data);
        auto flags = reinterpret_cast<std::uintptr_t>(cpArbiterGetUserData(arbiter));
        // A pair that was never reported, or that a listener refused, has no post-solve event.
        if (!(flags & kReported) || (flags & kRefused)) return;
        cpShape *ca, *cb;
        cpArbiterGetShapes(arbiter, &ca, &cb);
        PhysicsShape* a = shape(ca);
        PhysicsShape* b = shape(cb);
        // Checked again because listeners called for other pairs since this pair's preSolve may
        // have changed masks or disabled a body.
        if (!a->reportsContactWith(*b) || !world->takesPart(a) || !world->takesPart(b)) return;
        PhysicsContact contact(PhysicsContact::EventCode::PostSolve, a, b);
        world->dispatchPostSolve(contact);
    }
};

PhysicsWorld* PhysicsWorld::attachTo(Scene* scene) {
    if (!scene) return nullptr;
    if (PhysicsWorld* world = scene->findSystem<PhysicsWorld>()) return world;
    auto* world = new PhysicsWorld(scene);
    scene->addSystem(world);
    // A running scene may already hold nodes with bodies that entered before there was a world, so
    // they are picked up here.
    if (scene->isRunning()) world->attachBodiesBelow(scene);
    return world;
}

PhysicsWorld* PhysicsWorld::of(const Node* node) {
    Scene* scene = node ? node->getScene() : nullptr;
    return scene ? scene->findSystem<PhysicsWorld>() : nullptr;
}

PhysicsWorld::PhysicsWorld(Scene* scene) : _scene(scene), _space(cpSpaceNew()) {
    cpSpaceSetGravity(_space, cpv(0, kDefaultGravity));
    cpSpaceSetUserData(_space, this);
    // The default handler serves every pair without a handler of its own; the callbacks get the
    // world back through userData.
    cpCollisionHandler* handler = cpSpaceAddDefaultCollisionHandler(_space);
    handler->preSolveFunc = &PhysicsSolverCallbacks::preSolve;
    handler->postSolveFunc = &PhysicsSolverCallbacks::postSolve;
    handler->userData = this;
}

PhysicsWorld::~PhysicsWorld() {
    // With the lock off, queued changes and joint removals act at once. Joints go first, while the
    // bodies they point to are still known, and the space is freed last because both steps before
    // it may still use it.
    _locked = false;
    applyDeferred();
    removeAllJoints();
    std::vector<PhysicsBody*> bodies;
    // The loop walks a private list, so it holds even if a body changes _bodies while being told.
    bodies.swap(_bodies);
    for (PhysicsBody* body : bodies) body->worldDestroyed();
    cpSpaceFree(_space);
}

Vec2 PhysicsWorld::getGravity() const { return fromCp(cpSpaceGetGravity(_space)); }

void PhysicsWorld::setGravity(Vec2 gravity) { cpSpaceSetGravity(_space, cpv(gravity.x, gravity.y)); }

float PhysicsWorld::getSleepTimeThreshold() const { return static_cast<float>(cpSpaceGetSleepTimeThreshold(_space)); }

void PhysicsWorld::setSleepTimeThreshold(float seconds) {
    // The negated test also catches NaN, so negative, NaN and infinite values all turn sleeping
    // off.
    bool off = !(seconds >= 0) || std::isinf(seconds);
    cpSpaceSetSleepTimeThreshold(_space, off ? INFINITY : seconds);
    if (!off) return;
    // Changing the threshold does not wake groups already asleep, so with sleeping off they would
    // stay frozen until something touched them.
    for (PhysicsBody* body : _bodies) body->wakeUp();
}

float PhysicsWorld::getIdleSpeedThreshold() const { return static_cast<float>(cpSpaceGetIdleSpeedThreshold(_space)); }

void PhysicsWorld::setIdleSpeedThreshold(float pointsPerSecond) {
    cpSpaceSetIdleSpeedThreshold(_space, pointsPerSecond > 0 ? pointsPerSecond : 0);
}

void PhysicsWorld::setPhysicsRoot(Node* root) {
    if (root == _root.get()) return;
    _root = root;
    // Every body's frame changed: each is put where its node is before the next step.
    for (PhysicsBody* body : _bodies) body->_stamped = false;
    // Without this, stepSystem could skip the walk that brings bodies to their nodes, as changing
    // the root need not move any node.
    _settled = false;
}

Vec2 PhysicsWorld::convertToPhysicsSpace(Vec2 worldPoint) const {
    return _root ? _root->convertToNodeSpace(worldPoint) : worldPoint;
}

Vec2 PhysicsWorld::convertFromPhysicsSpace(Vec2 physicsPoint) const {
    return _root ? _root->convertToWorldSpace(physicsPoint) : physicsPoint;
}

void PhysicsWorld::stepSystem(float dt) {
    if (dt <= 0) return;
    // No node anywhere has moved since the last frame ended and no static body is still
    // carrying: no body needs bringing to its node.
    if (!_settled || Node::getTransformEpoch() != _settledEpoch || _carrying) {
        // Cleared, then gathered again from the bodies: one that still carries forces this walk
        // next frame too, even if no node moves.
        _carrying = false;
        for (PhysicsBody* body : _bodies) {
            if (!body->_inSpace) continue;
            body->syncToNode(dt);
            _carrying = _carrying || body->_carrying;
        }
    }
    // Taken after the bodies were brought to their nodes and before any write-back, so a later
    // difference means that something moved during the step.
    std::uint64_t synced = Node::getTransformEpoch();
    // For example, dt = 0.02 with 4 substeps gives solver steps of 0.005.
    double substep = double(dt) / _substeps;
    for (int i = 0; i < _substeps; ++i) {
        _locked = true;
        // Each substep asks for the listeners anew, so one registered during a substep is heard in
        // the next.
        _stepListenersFresh = false;
        cpSpaceStep(_space, substep);
        // The lock must be off before applyDeferred: a queued removeJoint that still saw it on
        // would queue itself again and the loop there would never end.
        _locked = false;
        _stepListeners.clearKeepingCapacity();
        applyDeferred();
    }
    // Nodes may react to being moved; whatever they change waits for the walk to end.
    _locked = true;
    for (PhysicsBody* body : _bodies) {
        if (!body->_inSpace || !body->_dynamic) continue;
        // A sleeping body writes its resting pose once.
        bool sleeping = body->isSleeping();
        // An awake body clears _restWritten below, so its next rest is written once again.
        if (sleeping && body->_restWritten) continue;
        body->writeBackToNode();
        body->_restWritten = sleeping;
    }
    _locked = false;
    applyDeferred();
    _settledEpoch = synced;
    // If a write-back or a queued change moved a node, the epoch is past synced and the next frame
    // walks the bodies again.
    _settled = Node::getTransformEpoch() == synced;
}

// Does not look at _locked itself. The queue is emptied after each substep, after the write-back
// walk and on destruction, so a change queued outside a step would wait for the next one.
void PhysicsWorld::defer(std::function<void()> change) { _deferred.push_back(std::move(change)); }

void PhysicsWorld::applyDeferred() {
    while (!_deferred.empty()) {
        std::vector<std::function<void()>> batch;
        // Swapping first lets a change queue further ones without disturbing the walk; those run
        // in the next round, so order is kept.
        batch.swap(_deferred);
        for (auto& change : batch) change();
    }
}

void PhysicsWorld::adoptBody(PhysicsBody* body) { _bodies.push_back(body); }

void PhysicsWorld::forgetBody(PhysicsBody* body) {
    // A copy, because removeJoint erases from the body's own list.
    std::vector<PhysicsJoint*> joints = body->_joints;
    for (PhysicsJoint* joint : joints) removeJoint(joint);
    std::erase(_bodies, body);
}

void PhysicsWorld::bodyEnteredSpace(PhysicsBody* body) {
    // A joint whose other body is still outside the space is passed over and goes live when that
    // body enters.
    for (PhysicsJoint* joint : body->_joints) activateJoint(joint);
}

void PhysicsWorld::bodyLeavingSpace(PhysicsBody* body) {
    for (PhysicsJoint* joint : body->_joints) deactivateJoint(joint);
}

// Can be called at any time and as often as needed: it does nothing if the joint is live, has left
// this world or has a body outside the space. Adding a constraint twice is an error in Chipmunk,
// and _live prevents it.
void PhysicsWorld::activateJoint(PhysicsJoint* joint) {
    if (joint->_live || joint->_world != this) return;
    for (PhysicsBody* body : {joint->getBodyA(), joint->getBodyB()})
        if (!body->_inSpace || body->_world != this) return;
    for (cpConstraint* c : joint->_constraints) cpSpaceAddConstraint(_space, c);
    joint->_live = true;
}

void PhysicsWorld::deactivateJoint(PhysicsJoint* joint) {
    if (!joint->_live) return;
    for (cpConstraint* c : joint->_constraints) cpSpaceRemoveConstraint(_space, c);
    joint->_live = false;
}

void PhysicsWorld::addJoint(PhysicsJoint* joint) {
    // A joint that already belongs to a world, this one included, is ignored.
    if (!joint || joint->_world) return;
    joint->_world = this;
    _joints.pushBack(joint);
    // The lists are updated even while locked, so getJoints shows the joint at once; only the
    // solver's part waits.
    joint->getBodyA()->_joints.push_back(joint);
    joint->getBodyB()->_joints.push_back(joint);
    if (!_locked) {
        activateJoint(joint);
        return;
    }
    RefPtr<PhysicsJoint> keep(joint);
    defer([this, keep] { activateJoint(keep.get()); });
}

void PhysicsWorld::removeJoint(PhysicsJoint* joint) {
    if (!joint || joint->_world != this) return;
    // Erasing from _joints may drop the last reference, so this one keeps the joint alive to the
    // end, or until the queued call has run.
    RefPtr<PhysicsJoint> keep(joint);
    if (_locked) {
        // The joint keeps its world until the queued call runs. If removal is asked for twice, the
        // second call finds _world null and returns.
        defer([this, keep] { removeJoint(keep.get()); });
        return;
    }
    deactivateJoint(joint);
    std::erase(joint->getBodyA()->_joints, joint);
    std::erase(joint->getBodyB()->_joints, joint);
    joint->_world = nullptr;
    _joints.eraseObject(joint);
}

void PhysicsWorld::removeAllJoints() {
    RefVector<PhysicsJoint> joints = _joints;
    for (PhysicsJoint* joint : joints) removeJoint(joint);
}

std::vector<PhysicsShape*> PhysicsWorld::getShapesAtPoint(Vec2 worldPoint) const {
    std::vector<PhysicsShape*> found;
    auto collect = [](cpShape* shape, cpVect, cpFloat, cpVect, void* data) {
        auto* s = static_cast<PhysicsShape*>(cpShapeGetUserData(shape));
        if (s->getBody() && s->getBody()->isEnabled()) static_cast<std::vector<PhysicsShape*>*>(data)->push_back(s);
    };
    Vec2 p = convertToPhysicsSpace(worldPoint);
    // A maximum distance of 0 leaves only shapes that the point lies inside.
    cpSpacePointQuery(_space, cpv(p.x, p.y), 0, CP_SHAPE_FILTER_ALL, collect, &found);
    return found;
}

void PhysicsWorld::setDebugDrawMask(int mask) {
    if (mask == _debugDrawMask) return;
    _debugDrawMask = mask;
    Node::markDrawDirty();
}

PhysicsWorld::DebugDraw PhysicsWorld::getDebugDrawData(int mask) const {
    DebugDraw out;
    DebugContext ctx{&out, kDebugDrawNone};
    cpSpaceDebugDrawOptions options{};
    options.drawCircle = drawCircle;
    options.drawSegment = drawSegment;
    options.drawFatSegment = drawFatSegment;
    options.drawPolygon = drawPolygon;
    options.drawDot = drawDot;
    options.colorForShape = colorForShape;
    options.data = &ctx;
    const std::pair<int, cpSpaceDebugDrawFlags> passes[] = {
        {kDebugDrawShapes, CP_SPACE_DEBUG_DRAW_SHAPES},
        {kDebugDrawJoints, CP_SPACE_DEBUG_DRAW_CONSTRAINTS},
        {kDebugDrawContacts, CP_SPACE_DEBUG_DRAW_COLLISION_POINTS},
    };
    // One pass per kind, because the callbacks sort segments and dots by ctx.bucket, which must
    // match the flag being drawn.
    for (auto [bit, flag] : passes) {
        if (!(mask & bit)) continue;
        ctx.bucket = bit;
        options.flags = flag;
        cpSpaceDebugDraw(_space, &options);
    }
    if (_root) toWorldSpace(out, _root->getNodeToWorldTransform());
    return out;
}

// Looks at the world the body wants to be in, not at whether it is in the space: a body disabled
// during a step stays in the solver until the queue runs, yet drops out of contacts at once.
bool PhysicsWorld::takesPart(const PhysicsShape* shape) const {
    const PhysicsBody* body = shape->getBody();
    return body && body->isEnabled() && body->_wantedWorld == this && body->getNode();
}

void PhysicsWorld::attachBodiesBelow(Node* node) {
    // Bodies that already want a world are skipped, so none enters twice.
    if (PhysicsBody* body = PhysicsBody::of(node); body && node->isRunning() && !body->_wantedWorld) body->onEnter();
    for (Node* child : node->getChildren()) attachBodiesBelow(child);
}

// Fetches the list at the first contact event of a substep, so substeps without one cost nothing.
// The RefVector holds the listeners while callbacks run.
const RefVector<EventListener>& PhysicsWorld::contactListeners() {
    if (!_stepListenersFresh) {
        _stepListenersFresh = true;
        Engine::getInstance()->getEventDispatcher()->listenersInDispatchOrder(EventListener::Type::PhysicsContact,
                                                                              _stepListeners);
    }
    return _stepListeners;
}

bool PhysicsWorld::dispatchBegin(PhysicsContact& contact) {
    bool accept = true;
    EventDispatcher* dispatcher = Engine::getInstance()->getEventDispatcher();
    // The list is taken once per solver step: a listener registered meanwhile waits for the next.
    for (EventListener* listener : contactListeners()) {
        auto* l = dynamic_cast<EventListenerPhysicsContact*>(listener);
        // Asked for each listener just before its call, since an earlier callback may have removed
        // or paused it.
        if (!l || !l->onContactBegin || !dispatcher->isDispatchable(l)) continue;
        // One refusal is enough, but the remaining listeners still hear of the contact.
        if (!l->onContactBegin(contact)) accept = false;
    }
    return accept;
}

void PhysicsWorld::dispatchPostSolve(PhysicsContact& contact) {
    EventDispatcher* dispatcher = Engine::getInstance()->getEventDispatcher();
    for (EventListener* listener : contactListeners()) {
        auto* l = dynamic_cast<EventListenerPhysicsContact*>(listener);
        if (!l || !l->onContactPostSolve || !dispatcher->isDispatchable(l)) continue;
        l->onContactPostSolve(contact);
    }
}

}  // namespace axle
