#include "axle/physics/PhysicsJoint.h"

#include <chipmunk/chipmunk.h>

#include "axle/physics/PhysicsWorld.h"

namespace axle {

PhysicsJoint::PhysicsJoint(PhysicsBody* a, PhysicsBody* b) : _bodyA(a), _bodyB(b) {}

PhysicsJoint::~PhysicsJoint() {
    for (cpConstraint* c : _constraints) cpConstraintFree(c);
}

void PhysicsJoint::addConstraint(cpConstraint* constraint) {
    cpConstraintSetMaxForce(constraint, _maxForce);
    cpConstraintSetCollideBodies(constraint, _collisionEnabled);
    cpConstraintSetUserData(constraint, this);
    _constraints.push_back(constraint);
}

void PhysicsJoint::syncFromNode(PhysicsBody* body) {
    if (body->getNode() && body->nodeMoved()) body->teleportToNode();
}

void PhysicsJoint::setMaxForce(float force) {
    _maxForce = force;
    for (cpConstraint* c : _constraints) cpConstraintSetMaxForce(c, force);
}

void PhysicsJoint::setCollisionEnable(bool enable) {
    _collisionEnabled = enable;
    for (cpConstraint* c : _constraints) cpConstraintSetCollideBodies(c, enable);
}

void PhysicsJoint::removeFromWorld() {
    if (_world) _world->removeJoint(this);
}

}  // namespace axle
