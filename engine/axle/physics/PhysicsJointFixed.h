#pragma once
// Welds two bodies together at a point: they keep their relative place and angle.

#include "axle/physics/PhysicsJoint.h"

namespace axle {

class PhysicsJointFixed : public PhysicsJoint {
public:
    // `worldAnchor` in world points, taken where the bodies' nodes are now. Null without two bodies.
    static PhysicsJointFixed* construct(PhysicsBody* a, PhysicsBody* b, Vec2 worldAnchor);

protected:
    using PhysicsJoint::PhysicsJoint;
};

}  // namespace axle
