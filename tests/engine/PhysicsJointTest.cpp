/*
 * Checks pin, motor and fixed joints by moving or turning one body and measuring what the joint
 * does to the other. The driving body is a static anchor that is moved through its node a few
 * points per frame, while the joint pulls the dynamic body along. Joints are built from bodies
 * already placed, in world coordinates, and act only once they are added to the world. The last
 * test covers how long joints live when a body is disabled or its node is removed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"
#include "axle/physics/PhysicsJointFixed.h"
#include "axle/physics/PhysicsJointMotor.h"
#include "axle/physics/PhysicsJointPin.h"

using namespace axle;
using axle::testing::PhysicsTest;

namespace {

// A static body that only joints hold on to, like a finger's drag anchor.
PhysicsBody* anchorBody() {
    PhysicsBody* body = PhysicsBody::create();
    body->setMass(kPhysicsInfinity);
    body->setMoment(kPhysicsInfinity);
    body->setDynamic(false);
    return body;
}

}  // namespace

using PhysicsJointTest = PhysicsTest;

// The first case may pull with 200 times the force friction can resist, the second with less than
// half of it, so one box follows the anchor and the other stays where it is.
TEST_F(PhysicsJointTest, PinDragsABodyOnlyWithEnoughForce) {
    struct Case {
        float forcePerMass;
        float expectedShift;
    };
    // Sliding the box takes friction 0.25 * g = 250 per unit of mass.
    for (Case c : {Case{50000, 180}, Case{100, 0}}) {
        SCOPED_TRACE(c.forcePerMass);
        addScreenEdges();
        // The box's centre at 21 puts its lower side 1 point above the floor; the half second that
        // follows lets it settle before the pin is made.
        Node* box = place(PhysicsBody::createBox(Size(40, 40), PhysicsMaterial(1, 0, 0.5f)), Vec2(300, 21));
        stepSeconds(0.5f);
        Node* mouse = place(anchorBody(), box->getPosition());
        PhysicsBody* boxBody = PhysicsBody::of(box);
        auto* pin = PhysicsJointPin::construct(PhysicsBody::of(mouse), boxBody, box->getPosition());
        // Scaled by the mass so that the limit compares directly with friction per unit of mass.
        pin->setMaxForce(boxBody->getMass() * c.forcePerMass);
        world->addJoint(pin);
        for (int frame = 0; frame < 60; ++frame) {
            // 60 frames of 3 points move the anchor 180 points; the half second afterwards lets
            // the box catch up.
            mouse->setPositionX(mouse->getPositionX() + 3);
            stepFrames(1);
        }
        stepSeconds(0.5f);
        EXPECT_NEAR(box->getPositionX() - 300, c.expectedShift, 5);
        scene->removeAllChildren();
        EXPECT_TRUE(world->getJoints().empty());
    }
}

TEST_F(PhysicsJointTest, MotorTurnsAPinnedArmAtItsRateAndHoldsItAtZero) {
    const Vec2 pivot(500, 300);
    Node* base = place(anchorBody(), pivot);
    Node* arm = place(PhysicsBody::createBox(Size(200, 20), PhysicsMaterial(1, 0, 0.5f)), pivot + Vec2(100, 0));
    PhysicsBody* baseBody = PhysicsBody::of(base);
    PhysicsBody* armBody = PhysicsBody::of(arm);
    // The pin holds the arm's left end at the pivot and the motor sets only the turning speed, so
    // both are needed: without the pin the arm would be free to fall.
    world->addJoint(PhysicsJointPin::construct(baseBody, armBody, pivot));
    auto* motor = PhysicsJointMotor::construct(baseBody, armBody, 2);
    world->addJoint(motor);

    stepSeconds(0.5f);
    // Positive rates turn clockwise, as node rotations count: 1 rad after 0.5 s.
    EXPECT_NEAR(arm->getRotation(), 57.3f, 2);
    float turned = degreesToRadians(arm->getRotation());
    // The arm's centre stays 100 from the pivot. Turned clockwise from pointing right it drops
    // below, hence the minus sine: after 1 rad it is near (554, 216).
    EXPECT_NEAR(arm->getPositionX(), pivot.x + 100 * std::cos(turned), 1);
    EXPECT_NEAR(arm->getPositionY(), pivot.y - 100 * std::sin(turned), 1);

    motor->setRate(0);
    // One frame lets the new rate act before the angle to be held is read.
    stepFrames(1);
    float held = arm->getRotation();
    stepSeconds(1);
    EXPECT_NEAR(arm->getRotation(), held, 0.5);  // against gravity
    EXPECT_EQ(motor->getRate(), 0);
}

TEST_F(PhysicsJointTest, FixedJointCarriesAWeldedBodyWithItsAnchor) {
    Node* anchor = place(anchorBody(), Vec2(0, 0));
    Node* hull = place(PhysicsBody::createBox(Size(100, 50)), Vec2(200, 100));
    // With gravity off for the hull, any change of its height or angle comes from the joint.
    PhysicsBody::of(hull)->setGravityEnable(false);
    world->addJoint(PhysicsJointFixed::construct(PhysicsBody::of(anchor), PhysicsBody::of(hull), Vec2(0, 0)));
    for (int frame = 0; frame < 60; ++frame) {
        anchor->setPositionX(anchor->getPositionX() + 2);
        stepFrames(1);
    }
    stepSeconds(0.2f);
    // The anchor moves 60 * 2 = 120 points, and the hull keeps its offset of 200: 200 + 120 = 320.
    EXPECT_NEAR(hull->getPositionX(), 320, 2);
    EXPECT_NEAR(hull->getPositionY(), 100, 2);
    EXPECT_NEAR(hull->getRotation(), 0, 1);
}

TEST_F(PhysicsJointTest, RemovingANodeTakesItsJointsDisablingDoesNot) {
    world->setGravity(Vec2::zero());
    Node* a = place(PhysicsBody::createBox(Size(40, 40)), Vec2(100, 100));
    Node* b = place(PhysicsBody::createBox(Size(40, 40)), Vec2(200, 100));
    Node* c = place(PhysicsBody::createBox(Size(40, 40)), Vec2(300, 100));
    // Held by a RefPtr because the world drops the joint below, and the test still asks it for its
    // world afterwards.
    RefPtr<PhysicsJoint> ab = PhysicsJointPin::construct(PhysicsBody::of(a), PhysicsBody::of(b), Vec2(150, 100));
    world->addJoint(ab.get());
    world->addJoint(PhysicsJointPin::construct(PhysicsBody::of(b), PhysicsBody::of(c), Vec2(250, 100)));

    PhysicsBody::of(c)->setEnabled(false);
    stepFrames(1);
    EXPECT_EQ(world->getJoints().size(), 2u);
    PhysicsBody::of(c)->setEnabled(true);

    // The middle body is part of both joints, so removing its node leaves none.
    b->removeFromParent();
    EXPECT_TRUE(world->getJoints().empty());
    EXPECT_EQ(ab->getWorld(), nullptr);
    // What stays is free: a push moves `a` alone.
    PhysicsBody::of(a)->setVelocity(Vec2(0, 60));
    stepSeconds(1);
    EXPECT_NEAR(a->getPositionY(), 160, 1);
    EXPECT_NEAR(c->getPositionY(), 100, 1e-3);
}
