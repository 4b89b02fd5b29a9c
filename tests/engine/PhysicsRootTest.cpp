/*
 * Checks that physics bodies live in the space of a chosen playfield node instead of the scene's
 * world space. The fixture nests field under camera under the scene, makes field the physics root
 * and drops a box onto a static slab; the tests then move that chain and compare node positions,
 * body positions and world-space queries. Each test steps two seconds before it measures, because
 * the box has to land and then stay still for the 0.5 second sleep threshold. rebuild() replaces
 * the scene and the world, so node and body pointers taken before it must not be used afterwards.
 */
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsFixture.h"
#include "axle/physics/PhysicsJointPin.h"
#include "axle/physics/PhysicsShape.h"

using namespace axle;
using axle::testing::PhysicsTest;

namespace {

constexpr float kBox = 40;
constexpr float kGroundTop = 100;
// Centre height of the box at rest: 100 + 40 / 2 = 120.
constexpr float kRestY = kGroundTop + kBox / 2;

// A camera node on the scene holding the playfield, the world's physics root; a static slab
// whose top lies at y = 100 and a box resting on it, both in the playfield.
class PhysicsRootTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        build();
    }

    void rebuild() {
        Engine::reset();
        // Drained after the reset and before the new scene exists, so that leftovers of the
        // previous case go without touching anything of the next one.
        AutoreleasePool::shared().drain();
        scene = runScene();
        world = PhysicsWorld::attachTo(scene);
        world->setGravity(Vec2(0, -1000));
        build();
    }

    void build() {
        camera = Node::create();
        scene->addChild(camera);
        field = Node::create();
        camera->addChild(field);
        // Set before the bodies are placed, so they join in the playfield's space from the start;
        // the last test covers a root set later.
        world->setPhysicsRoot(field);
        world->setSleepTimeThreshold(0.5f);
        // Centred at y = 90 with a height of 20, the slab has its top at 100.
        ground = place(PhysicsBody::createBox(Size(1000, 20), PhysicsMaterial(0.1f, 0, 0.5f)),
                       Vec2(500, kGroundTop - 10), field);
        PhysicsBody::of(ground)->setDynamic(false);
        // Starts 5 above its resting height, so it has to fall and settle before it can sleep.
        box = place(boxBody(), Vec2(300, kRestY + 5), field);
        body = PhysicsBody::of(box);
    }

    static PhysicsBody* boxBody() { return PhysicsBody::createBox(Size(kBox, kBox), PhysicsMaterial(0.1f, 0, 0.5f)); }

    Node* camera = nullptr;
    Node* field = nullptr;
    Node* ground = nullptr;
    Node* box = nullptr;
    PhysicsBody* body = nullptr;
};

}  // namespace

// A camera that scrolls, jitters or zooms the playfield changes what is drawn, never a body.
TEST_F(PhysicsRootTest, AMovingCameraLeavesSleepingBodiesAsleepWhereTheyRestInThePlayfield) {
    struct Case {
        const char* name;
        std::function<void(int frame)> move;
    };
    const Case cases[] = {
        {"the playfield scrolled", [this](int) { field->setPositionX(field->getPositionX() - 7); }},
        {"the playfield jittering", [this](int frame) { field->setPositionY(frame % 2 ? 0.0001f : 0); }},
        {"the camera above it moved", [this](int) { camera->setPosition(camera->getPosition() + Vec2(5, 3)); }},
        {"the camera zoomed and turned",
         [this](int frame) {
             // By frame 60 the scale has reached 1.6 and the rotation 30 degrees.
             camera->setScale(1 + frame * 0.01f);
             camera->setRotation(frame * 0.5f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rebuild();
        stepSeconds(2);
        ASSERT_TRUE(body->isSleeping());
        const Vec2 rest = box->getPosition();
        const float rotation = box->getRotation();
        const Vec2 inSolver = body->getPosition();
        for (int frame = 1; frame <= 60; ++frame) {
            c.move(frame);
            stepFrames(1);
            // Checked in every frame, as a body that woke and dozed off again would pass a single
            // check after the loop.
            ASSERT_TRUE(body->isSleeping()) << "frame " << frame;
        }
        EXPECT_EQ(box->getPosition(), rest);
        EXPECT_EQ(box->getRotation(), rotation);
        EXPECT_EQ(body->getPosition(), inSolver) << "bodies live in the playfield's space";
        // Drawn where the camera puts the playfield.
        const Vec2 onScreen = box->getParent()->convertToWorldSpace(box->getPosition());
        const Vec2 expected = field->convertToWorldSpace(rest);
        EXPECT_NEAR(onScreen.x, expected.x, 1e-3);
        EXPECT_NEAR(onScreen.y, expected.y, 1e-3);
    }
}

TEST_F(PhysicsRootTest, MovingABodyInsideThePlayfieldStillWakesIt) {
    stepSeconds(2);
    ASSERT_TRUE(body->isSleeping());
    // Scrolling the playfield comes first as a control: the box sleeps through it, so the later
    // wake is due to its own move.
    field->setPositionX(-250);
    stepFrames(1);
    ASSERT_TRUE(body->isSleeping());
    box->setPositionY(300);
    stepSeconds(0.2f);
    EXPECT_FALSE(body->isSleeping());
    // Being below 299 shows that the box is falling again, not just that its node was put at 300.
    EXPECT_LT(box->getPositionY(), 299);
}

// Points given or asked for in the scene's world space meet the bodies where they are drawn.
TEST_F(PhysicsRootTest, WorldPointsAreConvertedToAndFromThePlayfield) {
    stepSeconds(2);
    // Makes the two spaces differ: a box at about (300, 120) in the playfield is drawn at about
    // (100, 150).
    field->setPosition(-200, 30);
    stepFrames(1);
    const Vec2 drawn = field->convertToWorldSpace(box->getPosition());
    auto found = world->getShapesAtPoint(drawn);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found.front()->getBody(), body);
    // Playfield coordinates used as a world point must miss. The 30 keeps the point off the slab:
    // (300, 150) converts to (500, 120), in free air, while (300, 120) would convert to (500, 90),
    // inside the ground.
    EXPECT_TRUE(world->getShapesAtPoint(box->getPosition() + Vec2(0, 30)).empty());
    EXPECT_EQ(world->convertFromPhysicsSpace(world->convertToPhysicsSpace(drawn)), drawn);

    // Pinned at its top-left corner as drawn, it hangs from that corner when its ground goes.
    Node* hook = place(PhysicsBody::create(), box->getPosition() + Vec2(-kBox / 2, kBox / 2), field);
    PhysicsBody::of(hook)->setDynamic(false);
    // The hook's node is placed in playfield coordinates, about (280, 140), while the pin takes
    // the same corner in world coordinates, about (80, 170).
    world->addJoint(PhysicsJointPin::construct(PhysicsBody::of(hook), body, drawn + Vec2(-kBox / 2, kBox / 2)));
    PhysicsBody::of(ground)->setEnabled(false);
    stepSeconds(3);
    // The distance from corner to centre is 20 * sqrt(2), about 28.3, at whatever angle the box
    // hangs, so it need not have stopped swinging.
    EXPECT_NEAR(box->getPosition().distance(hook->getPosition()), kBox / 2 * 1.41421f, 1);

    world->setDebugDrawMask(PhysicsWorld::kDebugDrawShapes);
    PhysicsWorld::DebugDraw outlines = world->getDebugDrawData();
    const Vec2 boxOnScreen = field->convertToWorldSpace(box->getPosition());
    bool outlined = false;
    for (const auto& polygon : outlines.polygons) {
        Vec2 centre;
        // The mean of a box's corners is its centre, which can be compared with the node's
        // position in the world.
        for (const Vec2& p : polygon) centre = centre + p / static_cast<float>(polygon.size());
        outlined = outlined || centre.distance(boxOnScreen) < 0.5f;
    }
    EXPECT_TRUE(outlined) << "the box's outline is drawn where the box is";
}

TEST_F(PhysicsRootTest, ARootSetAfterBodiesJoinedKeepsThemWhereTheirNodesAre) {
    rebuild();
    // Without a root the bodies are simulated in world space, and the field's offset of (100, 50)
    // then separates body positions from node positions.
    world->setPhysicsRoot(nullptr);
    field->setPosition(100, 50);
    stepSeconds(2);
    ASSERT_TRUE(body->isSleeping());
    const Vec2 rest = box->getPosition();
    // Woken by the move into the new space, it settles again by less than the solver's slop.
    world->setPhysicsRoot(field);
    stepFrames(10);
    EXPECT_NEAR(box->getPositionX(), rest.x, 0.5);
    EXPECT_NEAR(box->getPositionY(), rest.y, 0.5);
    // A body left in its old coordinates would be off by about (100, 50) here.
    EXPECT_NEAR(body->getPosition().x, rest.x, 0.5);
    EXPECT_NEAR(body->getPosition().y, rest.y, 0.5);
}
