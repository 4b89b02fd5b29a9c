/*
 * Runs the physics world the way a game does: a test puts bodies on nodes, steps frames, then
 * reads the outcome from the node, the body or a world query. A node and its body describe the
 * same place, so a node moved by hand is followed by a stepped frame, or by enabling its body
 * again, before the body is read. Tests on falling and resting leave gravity on, while those on
 * queries and drawing switch it off to keep positions predictable. The join test starts from the
 * plain engine fixture because it needs a scene that has no world yet.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "PhysicsFixture.h"
#include "axle/physics/PhysicsJointPin.h"
#include "axle/physics/PhysicsShape.h"

using namespace axle;
using axle::testing::PhysicsTest;

namespace {

// A float, so that kBox / 2 is 20 and kRestY comes to 21.
constexpr float kBox = 40;
// Where a kBox box rests on the screen edges: the edge's half border plus half the box.
constexpr float kRestY = 1 + kBox / 2;

PhysicsBody* box(float density = 0.1f) {
    return PhysicsBody::createBox(Size(kBox, kBox), PhysicsMaterial(density, 0, 0.5f));
}

}  // namespace

using PhysicsWorldTest = PhysicsTest;

TEST_F(PhysicsWorldTest, DroppedBoxComesToRestOnEdgeBox) {
    addScreenEdges();
    Node* node = place(box(), Vec2(300, 400));
    stepSeconds(3);
    EXPECT_NEAR(node->getPositionX(), 300, 0.5);
    EXPECT_NEAR(node->getPositionY(), kRestY, 0.5);
    EXPECT_NEAR(node->getRotation(), 0, 0.5);
    // The position alone could match while the box is still passing through; the low speed shows
    // that it has stopped.
    EXPECT_LT(PhysicsBody::of(node)->getVelocity().length(), 1);
}

TEST_F(PhysicsWorldTest, BodiesFollowAMovedOrTurnedAncestor) {
    struct Case {
        Vec2 parentPosition;
        float parentRotation;  // degrees clockwise
        Vec2 staticWorld, dynamicWorld;
    };
    // With the parent at (-150, 30), local (200, 100) becomes (50, 130). A clockwise quarter turn
    // takes (x, y) to (y, -x), so (200, 100) becomes (100, -200) and (400, 100) becomes (100,
    // -400).
    const Case cases[] = {
        {Vec2(-150, 30), 0, Vec2(50, 130), Vec2(250, 130)},
        {Vec2(0, 0), 90, Vec2(100, -200), Vec2(100, -400)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parentRotation);
        Node* parent = Node::create();
        scene->addChild(parent);
        Node* fixed = place(box(), Vec2(200, 100), parent);
        PhysicsBody::of(fixed)->setDynamic(false);
        Node* floating = place(box(), Vec2(400, 100), parent);
        // Without gravity the dynamic body has no motion of its own, so a change in its place can
        // come only from the parent.
        PhysicsBody::of(floating)->setGravityEnable(false);
        // One frame passes with the parent at its starting place, so the move below meets bodies
        // that have already been through a step.
        stepFrames(1);

        parent->setPosition(c.parentPosition);
        parent->setRotation(c.parentRotation);
        stepFrames(1);
        for (auto [node, expected] : {std::pair{fixed, c.staticWorld}, std::pair{floating, c.dynamicWorld}}) {
            EXPECT_NEAR(PhysicsBody::of(node)->getPosition().x, expected.x, 0.01);
            EXPECT_NEAR(PhysicsBody::of(node)->getPosition().y, expected.y, 0.01);
        }
        // The dynamic body writes back through its parent: nothing moved it inside it.
        EXPECT_NEAR(floating->getPositionX(), 400, 0.01);
        EXPECT_NEAR(floating->getPositionY(), 100, 0.01);
        EXPECT_NEAR(floating->getRotation(), 0, 0.01);
        // Both cases place their boxes at the same points, so the first pair has to leave before
        // the second arrives.
        parent->removeFromParent();
    }
}

TEST_F(PhysicsWorldTest, MovingStaticBodyCarriesWhatRestsOnIt) {
    const PhysicsMaterial grippy(0.1f, 0, 1);
    Node* platform = place(PhysicsBody::createBox(Size(400, 20), grippy), Vec2(300, 100));
    PhysicsBody::of(platform)->setDynamic(false);
    // The platform's top is at 100 + 10 = 110, and half the load puts its centre at 130.
    Node* load = place(PhysicsBody::createBox(Size(kBox, kBox), grippy), Vec2(300, 110 + kBox / 2));
    // The load settles first, so that small shifts on landing do not count towards the distance
    // measured from startX.
    stepSeconds(0.5f);
    float startX = load->getPositionX();
    for (int frame = 0; frame < 60; ++frame) {
        // The platform is moved through its node and is never given a velocity; the world has to
        // make the surface motion out of the change in position.
        platform->setPositionX(platform->getPositionX() + 1);
        stepFrames(1);
    }
    // The platform ends at x 360 and spans 160 to 560, so a load left behind at 300 would still
    // lie at the right height. Only this check tells carrying from sliding underneath; the 3
    // points allow for some slip.
    EXPECT_NEAR(load->getPositionX() - startX, 60, 3);
    EXPECT_NEAR(load->getPositionY(), 110 + kBox / 2, 1);
}

TEST_F(PhysicsWorldTest, DisabledBodyIsPassedThroughAndComesBackWhereItsNodeIs) {
    addScreenEdges();
    Node* parked = place(box(), Vec2(300, 200));
    PhysicsBody* parkedBody = PhysicsBody::of(parked);
    parkedBody->setEnabled(false);
    Node* dropped = place(box(), Vec2(300, 400));
    stepSeconds(2);
    // The tight tolerance shows that a disabled body neither falls nor gets pushed by the box that
    // drops through it.
    EXPECT_NEAR(parked->getPositionY(), 200, 1e-3);
    EXPECT_NEAR(dropped->getPositionY(), kRestY, 0.5);
    EXPECT_TRUE(world->getShapesAtPoint(Vec2(300, 200)).empty());

    // The node moves while its body is disabled, so the body has to pick up the new place when it
    // is enabled.
    parked->setPosition(700, 300);
    parkedBody->setEnabled(true);
    // No frame is stepped in between: setEnabled(true) itself must bring the body to its node.
    EXPECT_NEAR(parkedBody->getPosition().x, 700, 1e-3);
    EXPECT_NEAR(parkedBody->getPosition().y, 300, 1e-3);
    stepSeconds(2);
    EXPECT_NEAR(parked->getPositionX(), 700, 0.5);
    EXPECT_NEAR(parked->getPositionY(), kRestY, 0.5);
}

TEST_F(PhysicsWorldTest, ClearedCollisionMaskFreesARestingBody) {
    addScreenEdges();
    Node* node = place(box(), Vec2(300, 100));
    stepSeconds(1);
    ASSERT_NEAR(node->getPositionY(), kRestY, 0.5);
    // The box already touches the edge here, so the cleared mask has to end an existing contact
    // and not just prevent new ones.
    PhysicsBody::of(node)->setCollisionBitmask(0);
    stepSeconds(1);
    EXPECT_LT(node->getPositionY(), -100);
}

TEST_F(PhysicsWorldTest, PointQueryFindsShapesOfEnabledBodiesWithTheirNodes) {
    world->setGravity(Vec2::zero());
    Node* circle = place(PhysicsBody::createCircle(20), Vec2(100, 100));
    Node* square = place(box(), Vec2(110, 100));
    // This box covers the first queried point too, and must be missing from the answer because its
    // body is disabled.
    place(box(), Vec2(100, 100))->getComponent<PhysicsBody>(PhysicsBody::kComponentName)->setEnabled(false);
    Node* halved = place(PhysicsBody::createBox(Size(100, 100)), Vec2(400, 100));
    // Scaled after the body is attached: the 100-point box now spans x 375 to 425, so 420 hits it
    // and 440 does not.
    halved->setScale(0.5f);
    // The circle and the square overlap and may be pushed apart a little in this frame; the
    // queried point starts 10 points or more inside each.
    stepFrames(1);

    auto nodesAt = [&](Vec2 p) {
        std::vector<Node*> nodes;
        for (PhysicsShape* shape : world->getShapesAtPoint(p)) {
            EXPECT_EQ(shape->getBody(), PhysicsBody::of(shape->getNode()));
            nodes.push_back(shape->getNode());
        }
        // The order of hits is not part of the check, so both lists are sorted by address. A shape
        // reported twice would still make them differ.
        std::sort(nodes.begin(), nodes.end());
        return nodes;
    };
    std::vector<Node*> both{circle, square};
    std::sort(both.begin(), both.end());
    EXPECT_EQ(nodesAt(Vec2(100, 100)), both);
    EXPECT_EQ(nodesAt(Vec2(420, 100)), std::vector<Node*>{halved});
    EXPECT_TRUE(nodesAt(Vec2(440, 100)).empty());  // inside the unscaled box only
    EXPECT_TRUE(nodesAt(Vec2(700, 500)).empty());
}

using PhysicsWorldJoinTest = axle::testing::EngineTest;

TEST_F(PhysicsWorldJoinTest, BodyWaitsForAWorldAndLeavesWithItsNode) {
    Scene* scene = runScene();
    Node* node = Node::create();
    node->addComponent(box());
    scene->addChild(node);
    PhysicsBody* body = PhysicsBody::of(node);
    EXPECT_EQ(body->getWorld(), nullptr);

    PhysicsWorld* world = PhysicsWorld::attachTo(scene);
    // A second attach returns the world the scene already has.
    EXPECT_EQ(PhysicsWorld::attachTo(scene), world);
    // The body was on the stage before the world existed, so attaching must also collect bodies
    // that are already there.
    EXPECT_EQ(body->getWorld(), world);
    EXPECT_EQ(world->getBodies(), std::vector<PhysicsBody*>{body});
    node->removeFromParent();
    // Read without stepping a frame: leaving the scene takes the body out of the world at once.
    EXPECT_EQ(body->getWorld(), nullptr);
    EXPECT_TRUE(world->getBodies().empty());
}

TEST_F(PhysicsWorldTest, DebugDrawGivesWhatTheMaskAsksForInWorldPoints) {
    world->setGravity(Vec2::zero());
    Node* square = place(box(), Vec2(100, 100));
    // The centre is at y 129 and the radius is 10, so the ball reaches down to 119 while the box's
    // top is at 120.
    Node* ball = place(PhysicsBody::createCircle(10), Vec2(100, 100 + kBox / 2 + 9));
    world->addJoint(PhysicsJointPin::construct(PhysicsBody::of(square), PhysicsBody::of(ball), Vec2(100, 130)));
    stepFrames(1);

    // Nothing is collected until a mask asks for it.
    EXPECT_TRUE(world->getDebugDrawData().polygons.empty());
    world->setDebugDrawMask(PhysicsWorld::kDebugDrawShapes);
    PhysicsWorld::DebugDraw shapes = world->getDebugDrawData();
    ASSERT_EQ(shapes.polygons.size(), 1u);
    for (Vec2 corner : shapes.polygons[0]) {
        // Each corner lies 20 points from the centre on both axes, on either side; the half point
        // leaves room for the overlapping ball's push.
        EXPECT_NEAR(std::abs(corner.x - 100), kBox / 2, 0.5);
        EXPECT_NEAR(std::abs(corner.y - 100), kBox / 2, 0.5);
    }
    ASSERT_EQ(shapes.circles.size(), 1u);
    EXPECT_NEAR(shapes.circles[0].radius, 10, 1e-3);
    EXPECT_TRUE(shapes.jointPoints.empty());
    EXPECT_TRUE(shapes.contactPoints.empty());

    world->setDebugDrawMask(PhysicsWorld::kDebugDrawAll);
    // No step since the mask changed, so the joint and contact points come from the state the last
    // frame left.
    PhysicsWorld::DebugDraw all = world->getDebugDrawData();
    EXPECT_FALSE(all.jointPoints.empty());
    EXPECT_FALSE(all.contactPoints.empty());  // the ball overlaps the box by a point
}
