/*
 * Rebuilds a world's bodies, shapes and joint constraints as separate Chipmunk objects, which can
 * then be stepped without touching the originals. The constructor takes a snapshot: bodies come
 * first, each followed by its shapes, and constraints last, because a constraint needs the copies
 * of both its bodies. After that the two sides share no solver state, and each has to be stepped
 * by the caller. The copy still keeps pointers to the source bodies to compare sleep states, so
 * those bodies must outlive any such comparison.
 */
#include "RawSpace.h"

#include <chipmunk/chipmunk.h>

#include <cmath>
#include <unordered_map>

#include "axle/core/Node.h"
#include "axle/physics/PhysicsBody.h"
#include "axle/physics/PhysicsJoint.h"
#include "axle/physics/PhysicsShape.h"
#include "axle/physics/PhysicsWorld.h"

namespace bench {
namespace {

struct Frame {
    cpVect position;
    double angle, scaleX, scaleY;
};

// The node's anchor in the world, its world angle (counter-clockwise) and scale.
Frame frameOf(const axle::Node* node) {
    axle::AffineTransform t = node->getNodeToWorldTransform();
    // A position is given in the parent's space, so the parent maps it to the world; a node with
    // no parent already holds a world position.
    axle::Vec2 origin =
        node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
    double column = std::hypot(t.a, t.b);
    // Dividing the determinant by the x scale gives a y scale that carries the sign of a mirror.
    // With a = -1, b = c = 0, d = 1 the angle is pi, scaleX 1 and scaleY -1: a half turn plus a
    // vertical flip, which equals the horizontal flip. A zero x scale yields 0 instead of a
    // division by zero.
    double det = double(t.a) * t.d - double(t.b) * t.c;
    return {cpv(origin.x, origin.y), std::atan2(t.b, t.a), column, column > 0 ? det / column : 0};
}

cpShape* copyShape(const axle::PhysicsShape& shape, cpBody* body, double sx, double sy) {
    auto scaled = [&](axle::Vec2 p) { return cpv(p.x * sx, p.y * sy); };
    // A circle cannot become an ellipse, so uneven scales are averaged: 2 and 1 give 1.5. Absolute
    // values keep a mirrored node from shrinking the radius or turning it negative.
    double radiusScale = (std::fabs(sx) + std::fabs(sy)) / 2;
    const auto& points = shape.getPoints();
    switch (shape.getKind()) {
        case axle::PhysicsShape::Kind::Circle:
            return cpCircleShapeNew(body, shape.getRadius() * radiusScale, scaled(shape.getOffset()));
        case axle::PhysicsShape::Kind::Segment:
            return cpSegmentShapeNew(body, scaled(points[0]), scaled(points[1]), shape.getRadius() * radiusScale);
        case axle::PhysicsShape::Kind::Polygon: {
            // The solver copies the vertices and builds their convex hull, so this local vector
            // may go away and a mirroring scale that reverses the winding does no harm.
            std::vector<cpVect> verts;
            for (axle::Vec2 p : points) verts.push_back(scaled(p));
            return cpPolyShapeNew(body, static_cast<int>(verts.size()), verts.data(), cpTransformIdentity, 0);
        }
    }
    return nullptr;
}

// A joint's solver constraints, read without widening the engine's interface.
struct JointConstraints : axle::PhysicsJoint {
    // Naming the protected member through the derived struct satisfies access control, while the
    // resulting member pointer still applies to any PhysicsJoint; no cast is involved.
    static const std::vector<cpConstraint*>& of(const axle::PhysicsJoint& joint) {
        return joint.*(&JointConstraints::_constraints);
    }
};

// The same kind of constraint with the same settings between the copies of its bodies; null
// for a kind the engine does not make.
cpConstraint* copyConstraint(const cpConstraint* source, cpBody* a, cpBody* b) {
    cpConstraint* copy = nullptr;
    if (cpConstraintIsPivotJoint(source))
        copy = cpPivotJointNew2(a, b, cpPivotJointGetAnchorA(source), cpPivotJointGetAnchorB(source));
    else if (cpConstraintIsGearJoint(source))
        copy = cpGearJointNew(a, b, cpGearJointGetPhase(source), cpGearJointGetRatio(source));
    else if (cpConstraintIsSimpleMotor(source))
        copy = cpSimpleMotorNew(a, b, cpSimpleMotorGetRate(source));
    if (!copy) return nullptr;
    // These settings belong to every kind of constraint and the constructors above leave them at
    // defaults, so they are carried over separately.
    cpConstraintSetMaxForce(copy, cpConstraintGetMaxForce(source));
    cpConstraintSetErrorBias(copy, cpConstraintGetErrorBias(source));
    cpConstraintSetMaxBias(copy, cpConstraintGetMaxBias(source));
    cpConstraintSetCollideBodies(copy, cpConstraintGetCollideBodies(source));
    return copy;
}

}  // namespace

RawSpace::RawSpace(const axle::PhysicsWorld& world) : _space(cpSpaceNew()), _substeps(world.getSubsteps()) {
    axle::Vec2 gravity = world.getGravity();
    cpSpaceSetGravity(_space, cpv(gravity.x, gravity.y));
    // A new space starts with an infinite threshold, meaning no body falls asleep; an infinite
    // setting in the world therefore needs no call.
    if (std::isfinite(world.getSleepTimeThreshold()))
        cpSpaceSetSleepTimeThreshold(_space, world.getSleepTimeThreshold());
    cpSpaceSetIdleSpeedThreshold(_space, world.getIdleSpeedThreshold());
    // Needed only during construction, to find the copies a joint connects.
    std::unordered_map<const axle::PhysicsBody*, cpBody*> copies;
    for (const axle::PhysicsBody* source : world.getBodies()) {
        // Bodies skipped here get no entry in the map, which also drops the joints attached to
        // them.
        if (!source->isEnabled() || !source->getNode()) continue;
        Frame f = frameOf(source->getNode());
        // A dynamic body of infinite mass becomes static in the copy. For the rest, a mass or
        // moment of zero or less is replaced by 1, since the solver works with their inverses.
        bool dynamic = source->isDynamic() && std::isfinite(source->getMass());
        cpBody* body = dynamic ? cpBodyNew(source->getMass() > 0 ? source->getMass() : 1,
                                           source->getMoment() > 0 ? source->getMoment() : 1)
                               : cpBodyNewStatic();
        // The pose is set before shapes are added, because adding a shape computes its bounds from
        // the body's current transform.
        cpBodySetAngle(body, f.angle);
        cpBodySetPosition(body, f.position);
        cpSpaceAddBody(_space, body);
        if (dynamic) {
            axle::Vec2 v = source->getVelocity();
            cpBodySetVelocity(body, cpv(v.x, v.y));
            cpBodySetAngularVelocity(body, source->getAngularVelocity());
        }
        // Both lists grow together, so index i always pairs a copy with its source;
        // sleepingApart() relies on that.
        _bodies.push_back(body);
        _sources.push_back(source);
        copies[source] = body;
        for (const axle::PhysicsShape* shape : source->getShapes()) {
            cpShape* copy = copyShape(*shape, body, f.scaleX, f.scaleY);
            if (!copy) continue;
            cpShapeSetElasticity(copy, shape->getMaterial().restitution);
            cpShapeSetFriction(copy, shape->getMaterial().friction);
            // The solver's filter rule is ours: each category must meet the other's collision mask.
            cpShapeSetFilter(copy, cpShapeFilterNew(CP_NO_GROUP, static_cast<cpBitmask>(shape->getCategoryBitmask()),
                                                    static_cast<cpBitmask>(shape->getCollisionBitmask())));
            cpSpaceAddShape(_space, copy);
            _shapes.push_back(copy);
        }
        // A body needs its shapes before it can sleep; asleep, it costs the solver what ours costs it.
        if (dynamic && source->isSleeping() && cpSpaceGetSleepTimeThreshold(_space) != INFINITY) cpBodySleep(body);
    }
    // Joints hold and drive bodies (a digger's arm): without them the copy would come to rest.
    for (const axle::PhysicsJoint* joint : world.getJoints()) {
        auto a = copies.find(joint->getBodyA()), b = copies.find(joint->getBodyB());
        if (a == copies.end() || b == copies.end()) continue;
        for (const cpConstraint* source : JointConstraints::of(*joint)) {
            // The solver may hold the bodies either way round.
            bool swapped = cpBodyGetUserData(cpConstraintGetBodyA(source)) == joint->getBodyB();
            // Anchors, gear phase and motor rate depend on which body is A, so the copies are
            // passed in the source constraint's order: if it holds the joint's B first, b's copy
            // goes first.
            cpConstraint* copy =
                copyConstraint(source, swapped ? b->second : a->second, swapped ? a->second : b->second);
            if (!copy) continue;
            cpSpaceAddConstraint(_space, copy);
            _constraints.push_back(copy);
        }
    }
}

// Freeing a space does not free what was added to it, so each object is removed and freed here.
// Constraints and shapes go before the bodies they point to, and the space goes last.
RawSpace::~RawSpace() {
    for (cpConstraint* constraint : _constraints) {
        cpSpaceRemoveConstraint(_space, constraint);
        cpConstraintFree(constraint);
    }
    for (cpShape* shape : _shapes) {
        cpSpaceRemoveShape(_space, shape);
        cpShapeFree(shape);
    }
    for (cpBody* body : _bodies) {
        cpSpaceRemoveBody(_space, body);
        cpBodyFree(body);
    }
    cpSpaceFree(_space);
}

void RawSpace::step(double dt) {
    // The frame is split evenly: with 2 substeps, 1/60 s becomes two solver steps of 1/120 s.
    for (int i = 0; i < _substeps; ++i) cpSpaceStep(_space, dt / _substeps);
}

int RawSpace::sleepingBodies() const {
    int count = 0;
    for (cpBody* body : _bodies) count += cpBodyIsSleeping(body) ? 1 : 0;
    return count;
}

// Compares body by body, since equal totals can hide a difference: if only the first body sleeps
// in the world and only the second in the copy, both counts are 1 but this returns 2.
int RawSpace::sleepingApart() const {
    int count = 0;
    for (std::size_t i = 0; i < _bodies.size(); ++i)
        count += _sources[i]->isSleeping() != static_cast<bool>(cpBodyIsSleeping(_bodies[i])) ? 1 : 0;
    return count;
}

int sleepingBodies(const axle::PhysicsWorld& world) {
    int count = 0;
    for (const axle::PhysicsBody* body : world.getBodies()) count += body->isSleeping() ? 1 : 0;
    return count;
}

}  // namespace bench
