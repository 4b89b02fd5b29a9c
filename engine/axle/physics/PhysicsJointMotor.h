#pragma once
// Drives the turn of body B relative to body A at a set rate, with up to the max force.
//
// Rate in radians per second, positive clockwise (the way node rotations count): at rate r,
// B's node rotation grows by r * 180/pi degrees per second more than A's. Rate 0 holds the
// two at their present relative angle.

#include "axle/physics/PhysicsJoint.h"

namespace axle {

class PhysicsJointMotor : public PhysicsJoint {
public:
    static PhysicsJointMotor* construct(PhysicsBody* a, PhysicsBody* b, float rate);
    float getRate() const;
    // Takes effect at the next solver step, also from inside callbacks.
    void setRate(float rate);

protected:
    using PhysicsJoint::PhysicsJoint;
};

}  // namespace axle
