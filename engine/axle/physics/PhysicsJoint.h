#pragma once
// A constraint between two bodies. Joints act once added to a world (PhysicsWorld::addJoint),
// which retains them; a joint retains its bodies. While either body is disabled the joint
// rests; it is removed from the world with either body (its node leaving the stage).

#include <vector>

#include "axle/base/Ref.h"
#include "axle/physics/PhysicsBody.h"

struct cpBody;
struct cpConstraint;

namespace axle {

class PhysicsWorld;

class PhysicsJoint : public Ref {
public:
    ~PhysicsJoint() override;

    PhysicsBody* getBodyA() const { return _bodyA.get(); }
    PhysicsBody* getBodyB() const { return _bodyB.get(); }
    // The world the joint was added to, or null.
    PhysicsWorld* getWorld() const { return _world; }

    // The largest force the joint may use; infinite by default.
    float getMaxForce() const { return _maxForce; }
    void setMaxForce(float force);
    // Whether the two joined bodies still collide with each other; true by default.
    bool isCollisionEnabled() const { return _collisionEnabled; }
    void setCollisionEnable(bool enable);

    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }
    // The same as PhysicsWorld::removeJoint on its world.
    void removeFromWorld();

protected:
    PhysicsJoint(PhysicsBody* a, PhysicsBody* b);
    // Takes ownership of a solver constraint between the two bodies.
    void addConstraint(cpConstraint* constraint);
    // Holds the bodies together at a world point, taken where their nodes are now.
    void addPivot(Vec2 worldAnchor);
    // After a change to a live constraint.
    void wakeBodies();
    static cpBody* solverBody(PhysicsBody* body) { return body->_cp; }
    // Autoreleases a constructed joint, or deletes it when the bodies are unusable.
    template <class T>
    static T* finish(T* joint) {
        if (!joint) return nullptr;
        if (joint->_constraints.empty()) {
            joint->release();
            return nullptr;
        }
        joint->autorelease();
        return joint;
    }
    std::vector<cpConstraint*> _constraints;

private:
    friend class PhysicsWorld;

    RefPtr<PhysicsBody> _bodyA, _bodyB;
    PhysicsWorld* _world = nullptr;
    bool _live = false;
    float _maxForce = kPhysicsInfinity;
    bool _collisionEnabled = true;
    int _tag = 0;
};

}  // namespace axle
