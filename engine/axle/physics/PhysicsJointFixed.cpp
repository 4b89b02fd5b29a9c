#include "axle/physics/PhysicsJointFixed.h"

#include <chipmunk/chipmunk.h>

#include <new>

namespace axle {

PhysicsJointFixed* PhysicsJointFixed::construct(PhysicsBody* a, PhysicsBody* b, Vec2 worldAnchor) {
    if (!a || !b || a == b) return nullptr;
    auto* joint = new (std::nothrow) PhysicsJointFixed(a, b);
    if (!joint) return nullptr;
    syncFromNode(a);
    syncFromNode(b);
    cpVect anchor = cpv(worldAnchor.x, worldAnchor.y);
    // The solver has no weld: a pivot holds the point, a gear with ratio 1 holds the angle.
    joint->addConstraint(cpPivotJointNew2(solverBody(a), solverBody(b), cpBodyWorldToLocal(solverBody(a), anchor),
                                          cpBodyWorldToLocal(solverBody(b), anchor)));
    joint->addConstraint(cpGearJointNew(solverBody(a), solverBody(b),
                                        cpBodyGetAngle(solverBody(b)) - cpBodyGetAngle(solverBody(a)), 1.0));
    return finish(joint);
}

}  // namespace axle
