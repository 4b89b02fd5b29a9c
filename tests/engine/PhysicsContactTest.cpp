/*
 * Drops a box onto a static slab and checks which contacts collide, which are reported, and what a
 * listener may do while the solver is running. The fixture places both bodies with chosen masks
 * and registers a listener bound to the scene; a test sets the callback it needs, steps the world
 * and looks at the box's height. A height of 120 means the slab carried it, a height below 0 that
 * it fell through. Tests with a table remove the listener and the nodes after each case, so the
 * next one starts in an empty world.
 */
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsFixture.h"
#include "axle/input/EventDispatcher.h"
#include "axle/physics/EventListenerPhysicsContact.h"
#include "axle/physics/PhysicsContact.h"
#include "axle/physics/PhysicsJointPin.h"

using namespace axle;
using axle::testing::PhysicsTest;

namespace {

struct Masks {
    int category, collision, contactTest;
};

// Both bits of a pair must agree: two bodies collide when the category of each shares a bit with
// the collision mask of the other, and a contact is reported by the same rule with the contact
// test masks.
void setMasks(PhysicsBody* body, Masks m) {
    body->setCategoryBitmask(m.category);
    body->setCollisionBitmask(m.collision);
    body->setContactTestBitmask(m.contactTest);
}

// The node of the contact's other shape, seen from `node`.
Node* otherNode(const PhysicsContact& contact, const Node* node) {
    return contact.getShapeA()->getNode() == node ? contact.getShapeB()->getNode() : contact.getShapeA()->getNode();
}

}  // namespace

class PhysicsContactTest : public PhysicsTest {
protected:
    EventListenerPhysicsContact* listen() {
        auto* listener = EventListenerPhysicsContact::create();
        engine()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
        return listener;
    }

    // A static slab whose top lies at y = 100, and a box falling onto it from y = 200.
    void dropBoxOnSlab(Masks slabMasks, Masks boxMasks) {
        slab = place(PhysicsBody::createBox(Size(400, 20)), Vec2(300, 90));
        PhysicsBody::of(slab)->setDynamic(false);
        setMasks(PhysicsBody::of(slab), slabMasks);
        box = place(PhysicsBody::createBox(Size(40, 40), PhysicsMaterial(0.1f, 0, 0.5f)), Vec2(300, 200));
        setMasks(PhysicsBody::of(box), boxMasks);
    }
    // The slab's top at 100 plus half the box's height of 40 gives 120.
    bool boxRestsOnSlab() const { return std::abs(box->getPositionY() - 120) < 1; }

    Node* slab = nullptr;
    Node* box = nullptr;
};

TEST_F(PhysicsContactTest, MasksDecideCollisionAndReportAndListenersOnlyRefuse) {
    struct Case {
        const char* name;
        Masks slab, box;
        bool answer;
        bool collides, reported;
    };
    // In "contact test only" the slab's category 2 misses the box's collision mask 1, yet each
    // category meets the other's contact test mask, so the contact is reported without a
    // collision. The listener answers true there and the box still falls: an answer can refuse a
    // collision but not create one. In the one-sided cases one direction matches and the other
    // does not, which counts as no match.
    const Case cases[] = {
        {"all bits shared", {1, 1, 1}, {1, 1, 1}, true, true, true},
        {"no contact test", {1, 1, 0}, {1, 1, 0}, true, true, false},
        {"contact test only", {2, 2, 1}, {1, 1, 2}, true, false, true},
        {"neither", {1, 2, 0}, {1, 2, 0}, true, false, false},
        {"one-sided collision", {1, 1, 1}, {2, 1, 1}, true, false, false},
        {"one-sided contact test", {1, 1, 1}, {1, 1, 2}, true, true, false},
        {"listener refuses", {1, 1, 1}, {1, 1, 1}, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int begins = 0;
        auto* listener = listen();
        listener->onContactBegin = [&](PhysicsContact& contact) {
            ++begins;
            EXPECT_EQ(otherNode(contact, slab), box);
            return c.answer;
        };
        dropBoxOnSlab(c.slab, c.box);
        stepSeconds(1.5f);
        EXPECT_EQ(boxRestsOnSlab(), c.collides);
        if (!c.collides) {
            // With gravity at 1000 a free fall of 1.5 s covers 1125 points, so a box not held by
            // the slab is far below 0.
            EXPECT_LT(box->getPositionY(), 0);
        }
        EXPECT_EQ(begins, c.reported ? 1 : 0);
        // The callback refers to this round's counter and case, so it must be gone before they
        // are.
        engine()->getEventDispatcher()->removeEventListener(listener);
        scene->removeAllChildren();
    }
}

TEST_F(PhysicsContactTest, TwoStaticBodiesAreNeverReported) {
    int begins = 0;
    listen()->onContactBegin = [&](PhysicsContact&) { return ++begins, true; };
    dropBoxOnSlab({1, 1, 1}, {1, 1, 1});
    // No step has run yet, so the box has not fallen. Moved to y = 100 it overlaps the slab from
    // 80 to 100, and both are static when the world first steps.
    PhysicsBody::of(box)->setDynamic(false);
    box->setPositionY(100);
    stepFrames(10);
    EXPECT_EQ(begins, 0);
}

TEST_F(PhysicsContactTest, PostSolveRunsEverySolverStepAndMayDriveVelocity) {
    world->setSubsteps(3);
    int postSolves = 0;
    auto* listener = listen();
    listener->onContactPostSolve = [&](PhysicsContact& contact) {
        ++postSolves;
        PhysicsBody* carried = otherNode(contact, slab) == box ? PhysicsBody::of(box) : nullptr;
        ASSERT_NE(carried, nullptr);
        // Only the sideways speed is driven; the vertical part is handed back unchanged so the box
        // goes on resting normally.
        carried->setVelocity(Vec2(-100, carried->getVelocity().y));
    };
    dropBoxOnSlab({1, 1, 1}, {1, 1, 1});
    stepSeconds(0.5f);
    ASSERT_TRUE(boxRestsOnSlab());
    float startX = box->getPositionX();
    // The fall of 80 points takes about 0.4 s, so the box has landed by now and the count starts
    // with lasting contact. Its 100 points to the left still end on the slab, which reaches from x
    // = 100 to 500.
    postSolves = 0;
    stepSeconds(1);
    EXPECT_NEAR(box->getPositionX() - startX, -100, 5);
    // 60 frames with three solver steps in each give 180 calls.
    EXPECT_EQ(postSolves, 60 * 3);
}

TEST_F(PhysicsContactTest, BeginListenersMayChangeTheWorldMidStep) {
    struct Case {
        const char* name;
        std::function<void()> act;
        std::function<void()> check;
    };
    // The actions read the box and slab through the fixture when they run, so they work on the
    // bodies of the current round rather than on those present when the table was built.
    const Case cases[] = {
        {"disable the box", [this] { PhysicsBody::of(box)->setEnabled(false); },
         [this] {
             EXPECT_FALSE(PhysicsBody::of(box)->isEnabled());
             EXPECT_NEAR(box->getPositionY(), 120, 8);  // stopped where it touched
             EXPECT_TRUE(world->getShapesAtPoint(box->getPosition()).empty());
         }},
        {"clear the box's collision mask", [this] { PhysicsBody::of(box)->setCollisionBitmask(0); },
         [this] { EXPECT_LT(box->getPositionY(), 0); }},
        {"remove the box's node", [this] { box->removeFromParent(); },
         [this] { EXPECT_EQ(world->getBodies(), std::vector{PhysicsBody::of(slab)}); }},
        {"add a pinned body",
         [this] {
             Node* extra = place(PhysicsBody::createCircle(10), Vec2(500, 300));
             extra->setName("extra");
             world->addJoint(
                 PhysicsJointPin::construct(PhysicsBody::of(box), PhysicsBody::of(extra), box->getPosition()));
         },
         [this] {
             EXPECT_EQ(world->getBodies().size(), 3u);
             EXPECT_EQ(world->getJoints().size(), 1u);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* listener = listen();
        int begins = 0;
        listener->onContactBegin = [&](PhysicsContact&) {
            // Acts on the first report only, though the count goes on, so a second report caused
            // by the change would fail the test.
            if (begins++ == 0) c.act();
            return true;
        };
        dropBoxOnSlab({1, 1, 1}, {1, 1, 1});
        stepSeconds(1.5f);
        EXPECT_EQ(begins, 1);
        // When the box's node was removed it may be freed by now, so that check looks only at the
        // slab.
        c.check();
        engine()->getEventDispatcher()->removeEventListener(listener);
        scene->removeAllChildren();
        // Removing the nodes must also take their bodies out, or leftovers would be counted in the
        // next case.
        EXPECT_TRUE(world->getBodies().empty());
    }
}
