#include "axle/physics/PhysicsJoint.h"

#include <chipmunk/chipmunk.h>
#include <chipmunk/chipmunk_structs.h>

#include "axle/physics/PhysicsWorld.h"

namespace axle {

PhysicsJoint::PhysicsJoint(PhysicsBody* a, PhysicsBody* b) : _bodyA(a), _bodyB(b) {}

PhysicsJoint::~PhysicsJoint() {
    for (cpConstraint* c : _constraints) cpConstraintFree(c);
}

void PhysicsJoint::addConstraint(cpConstraint* constraint) {
    constraint->maxForce = _maxForce;
    constraint->collideBodies = _collisionEnabled;
    cpConstraintSetUserData(constraint, this);
    _constraints.push_back(constraint);
}

void PhysicsJoint::addPivot(Vec2 worldAnchor) {
    // The solver poses must catch up with the nodes before the anchor is taken from them.
    for (PhysicsBody* body : {_bodyA.get(), _bodyB.get()})
        if (body->getNode() && body->nodeMoved()) body->teleportToNode();
    cpBody* a = solverBody(_bodyA.get());
    cpBody* b = solverBody(_bodyB.get());
    PhysicsWorld* world = _bodyA->getWorld() ? _bodyA->getWorld() : _bodyB->getWorld();
    Vec2 at = world ? world->convertToPhysicsSpace(worldAnchor) : worldAnchor;
    cpVect anchor = cpv(at.x, at.y);
    addConstraint(cpPivotJointNew2(a, b, cpBodyWorldToLocal(a, anchor), cpBodyWorldToLocal(b, anchor)));
}

// The solver's own setters wake both bodies at once, which a body asleep inside a step must not
// be: the fields are set in place and the bodies woken the safe way.
void PhysicsJoint::wakeBodies() {
    _bodyA->wakeUp();
    _bodyB->wakeUp();
}

void PhysicsJoint::setMaxForce(float force) {
    _maxForce = force;
    for (cpConstraint* c : _constraints) c->maxForce = force;
    wakeBodies();
}

void PhysicsJoint::setCollisionEnable(bool enable) {
    _collisionEnabled = enable;
    for (cpConstraint* c : _constraints) c->collideBodies = enable;
    wakeBodies();
}

void PhysicsJoint::removeFromWorld() {
    if (_world) _world->removeJoint(this);
}

}  // namespace axle
