#include "axle/physics/PhysicsJointPin.h"

#include <chipmunk/chipmunk.h>

#include <new>

namespace axle {

PhysicsJointPin* PhysicsJointPin::construct(PhysicsBody* a, PhysicsBody* b, Vec2 worldAnchor) {
    if (!a || !b || a == b) return nullptr;
    auto* joint = new (std::nothrow) PhysicsJointPin(a, b);
    if (!joint) return nullptr;
    syncFromNode(a);
    syncFromNode(b);
    cpVect anchor = cpv(worldAnchor.x, worldAnchor.y);
    joint->addConstraint(cpPivotJointNew2(solverBody(a), solverBody(b), cpBodyWorldToLocal(solverBody(a), anchor),
                                          cpBodyWorldToLocal(solverBody(b), anchor)));
    return finish(joint);
}

}  // namespace axle
