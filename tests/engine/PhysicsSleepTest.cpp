#include <gtest/gtest.h>

#include <functional>

#include "PhysicsFixture.h"
#include "axle/input/EventDispatcher.h"
#include "axle/physics/EventListenerPhysicsContact.h"
#include "axle/physics/PhysicsContact.h"
#include "axle/physics/PhysicsJointPin.h"
#include "axle/physics/PhysicsShape.h"

using namespace axle;
using axle::testing::PhysicsTest;

namespace {

constexpr float kBox = 40;
constexpr float kGroundTop = 100;
// The centre of a resting box: 100 + 40 / 2 = 120.
constexpr float kRestY = kGroundTop + kBox / 2;

// A static slab whose top lies at y = 100, and a box resting on it, both on the stage.
class PhysicsSleepTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        build();
    }

    // A fresh world for each case of a table.
    void rebuild() {
        // The old scene goes first, and draining the pool releases what it still holds, before a
        // new world is attached. From here until build() returns, the ground, box and body
        // pointers still name the old objects.
        Engine::reset();
        AutoreleasePool::shared().drain();
        scene = runScene();
        world = PhysicsWorld::attachTo(scene);
        world->setGravity(Vec2(0, -1000));
        build();
    }

    void build() {
        // Half a second of rest puts a body to sleep, well within the 2 s the tests wait.
        world->setSleepTimeThreshold(0.5f);
        ground =
            place(PhysicsBody::createBox(Size(1000, 20), PhysicsMaterial(0.1f, 0, 0.5f)), Vec2(500, kGroundTop - 10));
        PhysicsBody::of(ground)->setDynamic(false);
        // Placed 5 points above its resting height, so it really lands and has to come to rest
        // before it can sleep.
        box = place(boxBody(), Vec2(300, kRestY + 5));
        body = PhysicsBody::of(box);
    }

    static PhysicsBody* boxBody() { return PhysicsBody::createBox(Size(kBox, kBox), PhysicsMaterial(0.1f, 0, 0.5f)); }

    Node* ground = nullptr;
    Node* box = nullptr;
    PhysicsBody* body = nullptr;
};

}  // namespace

TEST_F(PhysicsSleepTest, ARestingBodySleepsWhereItCameToRestAndOnlyWithSleepingOn) {
    // Damping acts every step; it must not count as a push.
    body->setLinearDamping(10);
    body->setAngularDamping(1);
    stepSeconds(2);
    EXPECT_TRUE(body->isSleeping());
    EXPECT_NEAR(box->getPositionY(), kRestY, 0.5);
    // The body and its node must agree after falling asleep, not only while the body is being
    // moved.
    EXPECT_NEAR(body->getPosition().y, box->getPositionY(), 1e-3);
    EXPECT_FALSE(PhysicsBody::of(ground)->isSleeping());

    // An infinite threshold switches sleeping off and also wakes what already sleeps, before any
    // further step.
    world->setSleepTimeThreshold(kPhysicsInfinity);
    EXPECT_FALSE(body->isSleeping());
    stepSeconds(2);
    EXPECT_FALSE(body->isSleeping());
}

// Whatever may set a resting body going again wakes it, and it then moves as it would awake.
TEST_F(PhysicsSleepTest, ASleepingBodyWakesWhenHitPushedMovedJointedDraggedOrItsSupportGoes) {
    struct Case {
        const char* name;
        std::function<void()> act;
        float seconds;
        std::function<bool()> moved;
    };
    auto fell = [this] { return box->getPositionY() < kRestY - 50; };
    auto wentRight = [this] { return box->getPositionX() > 320; };
    // The falling box comes down 10 points off centre, so the blow also shifts the sleeper
    // sideways. The box moved up to 300 falls about 5 points in 0.1 s, which brings it under 299.
    // The pinned body starts 280 points above and flies to the right without gravity, so it pulls
    // the box up as it goes.
    const Case cases[] = {
        {"hit by a falling box",
         [this] {
             Node* falling = place(boxBody(), Vec2(310, 300));
             PhysicsBody::of(falling)->setVelocity(Vec2(0, -600));
         },
         0.5f, [this] { return box->getPositionX() != 300; }},
        {"pushed", [this] { body->setVelocity(Vec2(400, 0)); }, 0.2f, wentRight},
        {"its node moved up", [this] { box->setPositionY(300); }, 0.1f, [this] { return box->getPositionY() < 299; }},
        {"an ancestor moved", [this] { scene->setPositionY(200); }, 0.1f,
         [this] { return body->getPosition().y < box->convertToWorldSpaceAR(Vec2()).y + 1; }},
        {"its collision mask cleared", [this] { body->setCollisionBitmask(0); }, 0.5f, fell},
        {"its ground disabled", [this] { PhysicsBody::of(ground)->setEnabled(false); }, 0.5f, fell},
        {"its ground moved away", [this] { ground->setPositionY(ground->getPositionY() - 300); }, 0.5f, fell},
        {"pinned to a swinging body",
         [this] {
             Node* other = place(boxBody(), Vec2(300, 400));
             PhysicsBody::of(other)->setVelocity(Vec2(600, 0));
             PhysicsBody::of(other)->setGravityEnable(false);
             world->addJoint(PhysicsJointPin::construct(PhysicsBody::of(other), body, Vec2(300, 400)));
         },
         0.3f, [this] { return box->getPositionY() > kRestY + 10; }},
        {"dragged by a moving anchor",
         [this] {
             Node* anchor = Node::create();
             auto* anchorBody = PhysicsBody::create();
             anchorBody->setDynamic(false);
             anchor->addComponent(anchorBody);
             anchor->setPosition(300, kRestY);
             scene->addChild(anchor, 0, "anchor");
             world->addJoint(PhysicsJointPin::construct(anchorBody, body, Vec2(300, kRestY)));
         },
         0.6f, [this] { return box->getPositionY() > kRestY + 100; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rebuild();
        stepSeconds(2);
        // Without this a case could pass with a box that had never slept.
        ASSERT_TRUE(body->isSleeping());
        c.act();
        // The node's name marks the one case that adds an anchor; it needs the anchor moved frame
        // by frame instead of a plain wait.
        if (Node* anchor = scene->getChildByName("anchor")) {
            // The anchor sleeps in with the box first, then the finger lifts i
            stepSeconds(1);
            ASSERT_TRUE(body->isSleeping());
            // 36 frames of 5 points lift the anchor 180 points in 0.6 s; the box must have risen
            // by more than 100 of them.
            for (int frame = 0; frame < 36; ++frame) {
                anchor->setPositionY(anchor->getPositionY() + 5);
                stepFrames(1);
            }
        } else {
            stepSeconds(c.seconds);
        }
        EXPECT_TRUE(c.moved());
    }
}

// Put to sleep where it was built, a body costs nothing until woken, then moves as it would awake.
TEST_F(PhysicsSleepTest, ABodyPutToSleepStaysWhereItIsUntilWoken) {
    Node* floating = place(boxBody(), Vec2(600, 400));
    PhysicsBody* held = PhysicsBody::of(floating);
    held->sleep();
    body->sleep();
    EXPECT_TRUE(held->isSleeping());
    EXPECT_TRUE(body->isSleeping());
    stepSeconds(1);
    EXPECT_EQ(floating->getPosition(), Vec2(600, 400)) << "asleep in mid-air";
    EXPECT_EQ(box->getPosition(), Vec2(300, kRestY + 5));
    held->wakeUp();
    stepSeconds(0.5f);
    EXPECT_LT(floating->getPositionY(), 350);

    world->setSleepTimeThreshold(kPhysicsInfinity);
    body->sleep();
    EXPECT_FALSE(body->isSleeping()) << "only with sleeping on";
}

TEST_F(PhysicsSleepTest, AMovedStaticBodyIsFoundAndPushesWhereItNowIs) {
    stepSeconds(2);
    ASSERT_TRUE(body->isSleeping());
    // Covers x from 90 to 110, well away from the box, whose left side is at 280. Adding a static
    // body that touches nothing must leave the box asleep.
    Node* wall = place(PhysicsBody::createBox(Size(20, 200), PhysicsMaterial(0.1f, 0, 0.5f)), Vec2(100, 200));
    PhysicsBody::of(wall)->setDynamic(false);
    stepFrames(1);
    EXPECT_TRUE(body->isSleeping());

    // Jumped into the sleeping box's side: the box is woken and pushed out to the righ
    wall->setPositionX(300 - kBox / 2 - 5);
    stepFrames(1);
    // y = 250 is above the box's top at 140, so the query can find only the wall. It succeeds at
    // the new place and fails at the old one only if the wall's entry in the world was moved along
    // with its node.
    auto found = world->getShapesAtPoint(Vec2(wall->getPositionX(), 250));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found.front()->getBody(), PhysicsBody::of(wall));
    EXPECT_TRUE(world->getShapesAtPoint(Vec2(100, 250)).empty());
    stepSeconds(0.5f);
    // The wall moved to 275 ends at x = 285, 5 points inside the box. Pushed clear, the box's
    // centre is at 285 + 20 = 305.
    EXPECT_GT(box->getPositionX(), 300 + 4);
}

// A listener that changes the sleeping body it was struck on runs while the solver is still
// colliding: the wake waits for the step's end, and the change then acts as it would awake.
TEST_F(PhysicsSleepTest, ASleepingStackChangedFromAContactListenerWakesAfterTheStep) {
    struct Case {
        const char* name;
        std::function<void()> change;
        std::function<bool()> acted;
    };
    // The table captures this variable by reference, because each round makes a new joint after
    // the table has been built.
    PhysicsJointPin* pin = nullptr;
    const Case cases[] = {
        {"its collision mask cleared", [this] { body->setCollisionBitmask(0); },
         [this] { return box->getPositionY() < kRestY - 30; }},
        {"pushed", [this] { body->setVelocity(Vec2(0, 600)); }, [this] { return box->getPositionY() > kRestY + 20; }},
        {"a joint on it changed", [&pin] { pin->setMaxForce(1e9f); }, [this] { return !body->isSleeping(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rebuild();
        // A second box on top, so that the struck box rests in more than one contact.
        Node* top = place(boxBody(), Vec2(300, kRestY + kBox + 5));
        pin = PhysicsJointPin::construct(PhysicsBody::of(top), body, Vec2(300, kRestY + kBox / 2));
        world->addJoint(pin);
        body->setContactTestBitmask(1);
        stepSeconds(2);
        ASSERT_TRUE(body->isSleeping());

        bool struck = false;
        auto* listener = EventListenerPhysicsContact::create();
        listener->onContactBegin = [&](PhysicsContact& contact) {
            // The change is made once, and only for a contact that involves the sleeping box;
            // other contacts are let through unchanged.
            if (struck || (contact.getShapeA()->getBody() != body && contact.getShapeB()->getBody() != body))
                return true;
            struck = true;
            c.change();
            return true;
        };
        // Registered after the box has fallen asleep, so that the landing cannot set off the
        // change.
        engine()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
        // Small and low, so that it touches only the box.
        Node* striker = place(PhysicsBody::createBox(Size(kBox / 2, kBox / 2)), Vec2(200, kRestY - 5));
        PhysicsBody::of(striker)->setGravityEnable(false);
        PhysicsBody::of(striker)->setContactTestBitmask(1);
        PhysicsBody::of(striker)->setVelocity(Vec2(300, 0));
        // The gap of 70 points at a speed of 300 is crossed in about 0.23 s. That leaves less than
        // the 0.5 s needed to fall asleep, so a box woken by the blow is still awake at the check.
        stepSeconds(0.7f);
        EXPECT_TRUE(struck);
        EXPECT_TRUE(c.acted());
    }
}

// A static body that turns movable lets go of what slept on it or was jointed to it as asleep.
TEST_F(PhysicsSleepTest, AStaticBodyTurnedDynamicCarriesWhatSleptOnItOrWasJointedToIt) {
    struct Case {
        const char* name;
        bool pinnedToAnchor;
        std::function<bool()> carried;
    };
    const Case cases[] = {
        {"its ground", false, [this] { return box->getPositionY() < kRestY - 50; }},
        {"its anchor", true, [this] { return box->getPositionY() > kRestY + 50; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rebuild();
        // Read after the rebuild, which has just replaced the ground.
        Node* turned = ground;
        if (c.pinnedToAnchor) {
            turned = place(PhysicsBody::create(), Vec2(300, kRestY));
            PhysicsBody::of(turned)->setDynamic(false);
            world->addJoint(PhysicsJointPin::construct(PhysicsBody::of(turned), body, Vec2(300, kRestY)));
        }
        stepSeconds(2);
        ASSERT_TRUE(body->isSleeping());
        PhysicsBody* turnedBody = PhysicsBody::of(turned);
        // From here gravity acts on it too. The ground, held by nothing, falls about 80 points in
        // 0.4 s, taking the box from 120 to about 40, below the limit of 70.
        turnedBody->setDynamic(true);
        if (c.pinnedToAnchor) {
            // A heavy, fast anchor carries the box upwards: 600 * 0.4 less the 80 points of fall
            // is about 160, well over the 50 asked for.
            turnedBody->setMass(1000);
            turnedBody->setVelocity(Vec2(0, 600));
        }
        stepSeconds(0.4f);
        EXPECT_TRUE(c.carried());
    }
}
