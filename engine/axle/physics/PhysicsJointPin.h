#pragma once
// Pins two bodies together at a point: each may turn about it, neither may leave it.

#include "axle/physics/PhysicsJoint.h"

namespace axle {

class PhysicsJointPin : public PhysicsJoint {
public:
    // `worldAnchor` in world points, taken where the bodies' nodes are now. Null without two bodies.
    static PhysicsJointPin* construct(PhysicsBody* a, PhysicsBody* b, Vec2 worldAnchor);

protected:
    using PhysicsJoint::PhysicsJoint;
};

}  // namespace axle
