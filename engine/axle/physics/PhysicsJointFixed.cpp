#include "axle/physics/PhysicsJointFixed.h"

#include <chipmunk/chipmunk.h>

#include <new>

namespace axle {

PhysicsJointFixed* PhysicsJointFixed::construct(PhysicsBody* a, PhysicsBody* b, Vec2 worldAnchor) {
    if (!a || !b || a == b) return nullptr;
    auto* joint = new (std::nothrow) PhysicsJointFixed(a, b);
    if (!joint) return nullptr;
    // The solver has no weld: a pivot holds the point, a gear with ratio 1 holds the angle.
    joint->addPivot(worldAnchor);
    joint->addConstraint(cpGearJointNew(solverBody(a), solverBody(b),
                                        cpBodyGetAngle(solverBody(b)) - cpBodyGetAngle(solverBody(a)), 1.0));
    return finish(joint);
}

}  // namespace axle
