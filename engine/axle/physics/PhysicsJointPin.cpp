/*
 * Joins two distinct bodies with a single pivot constraint at a world anchor, answering null for
 * unusable bodies.
 */
#include "axle/physics/PhysicsJointPin.h"

#include <new>

namespace axle {

PhysicsJointPin* PhysicsJointPin::construct(PhysicsBody* a, PhysicsBody* b, Vec2 worldAnchor) {
    if (!a || !b || a == b) return nullptr;
    auto* joint = new (std::nothrow) PhysicsJointPin(a, b);
    if (!joint) return nullptr;
    joint->addPivot(worldAnchor);
    return finish(joint);
}

}  // namespace axle
