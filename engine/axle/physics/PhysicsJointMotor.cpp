#include "axle/physics/PhysicsJointMotor.h"

#include <chipmunk/chipmunk.h>
#include <chipmunk/chipmunk_structs.h>

#include <new>

namespace axle {

// The solver's motor drives (wA - wB) to its rate with counter-clockwise angular velocities:
// a positive rate turns B clockwise relative to A, matching node rotations.
PhysicsJointMotor* PhysicsJointMotor::construct(PhysicsBody* a, PhysicsBody* b, float rate) {
    if (!a || !b || a == b) return nullptr;
    auto* joint = new (std::nothrow) PhysicsJointMotor(a, b);
    if (!joint) return nullptr;
    joint->addConstraint(cpSimpleMotorNew(solverBody(a), solverBody(b), rate));
    return finish(joint);
}

float PhysicsJointMotor::getRate() const { return static_cast<float>(cpSimpleMotorGetRate(_constraints.front())); }

void PhysicsJointMotor::setRate(float rate) {
    reinterpret_cast<cpSimpleMotor*>(_constraints.front())->rate = rate;
    wakeBodies();
}

}  // namespace axle
