/*
 * Tests how a jeep built from several parts is started and hidden. The fixture assembles it by
 * hand in a physics world without gravity, then runs the scene so that the jeep enters and finds
 * its parts. Parts with a physics body are placed, shown, moved and switched off together, while a
 * part without one must be left as it was. The tests look at both the nodes and the physics world,
 * since a hidden node could still have a body that collides.
 */
#include <string>

#include "GameTest.h"
#include "axle/core/Scene.h"
#include "axle/physics/PhysicsBody.h"
#include "axle/physics/PhysicsWorld.h"
#include "axle/ui/ParticleSystem.h"
#include "levels/construction/BlueJeep.h"

namespace {

using axle::Vec2;

// A jeep of three parts in a world: the hull and a wheel with bodies, a sign without one.
class BlueJeepTest : public vroomly::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        axle::Scene* scene = axle::Scene::create();
        _world = axle::PhysicsWorld::attachTo(scene);
        // Without gravity a started part keeps its height and speed, so its position can be worked
        // out from the time alone.
        _world->setGravity(Vec2(0, 0));
        _jeep = BlueJeep::create();
        _jeep->setPosition(200, 300);
        _hull = part("Hull", axle::PhysicsBody::createBox(axle::Size(100, 40)), Vec2(60, 10));
        _smoke = axle::ParticleSystem::createWithTotalParticles(4);
        _smoke->setName("Smoke");
        // Set to something other than Free, so that the change made on entering can be seen.
        _smoke->setPositionType(axle::ParticleSystem::PositionType::Relative);
        _hull->addChild(_smoke);
        _wheel = part("Wheel", axle::PhysicsBody::createCircle(15), Vec2(100, -10));
        _sign = part("Sign", nullptr, Vec2(40, 50));
        // Hidden, so that a start which wrongly showed every part would be noticed.
        _sign->setVisible(false);
        scene->addChild(_jeep);
        // The scene runs only after all parts are attached, because the jeep looks for its hull
        // and smoke when it enters.
        engine()->runWithScene(scene);
        stepFrames(1);
    }

    axle::Node* part(const std::string& name, axle::PhysicsBody* body, Vec2 at) {
        axle::Node* node = axle::Node::create();
        node->setName(name);
        node->setPosition(at);
        // A part given no body stays a plain node, which is the case the sign stands for.
        if (body) node->addComponent(body);
        _jeep->addChild(node);
        return node;
    }
    static axle::PhysicsBody* bodyOf(axle::Node* node) { return axle::PhysicsBody::of(node); }

    axle::PhysicsWorld* _world = nullptr;
    BlueJeep* _jeep = nullptr;
    axle::Node *_hull = nullptr, *_wheel = nullptr, *_sign = nullptr;
    axle::ParticleSystem* _smoke = nullptr;
};

TEST_F(BlueJeepTest, EnteringFindsTheHullAndSetsItsSmokeFree) {
    EXPECT_EQ(_jeep->getHull(), _hull);
    EXPECT_EQ(_smoke->getPositionType(), axle::ParticleSystem::PositionType::Free);
}

TEST_F(BlueJeepTest, StartPutsTheBodyPartsOnTheStartPlaceMovingRightAndLeavesTheOthers) {
    // Hiding first means the start has to show the parts and enable their bodies again, not just
    // find them so.
    _jeep->hideJeep();
    _hull->setPosition(400, 30);
    _hull->setRotation(35);
    _wheel->setPosition(440, 10);

    _jeep->startJeep();
    EXPECT_TRUE(_jeep->isVisible());
    EXPECT_EQ(_hull->getPosition(), Vec2(0, 0));
    // The wheel was built at (100, -10) and the hull at (60, 10), which is 40 to the right and 20
    // below. With the hull at (0, 0) that puts the wheel at (40, -20).
    EXPECT_EQ(_wheel->getPosition(), Vec2(40, -20)) << "keeps its offset from the hull";
    for (axle::Node* part : {_hull, _wheel}) {
        SCOPED_TRACE(part->getName());
        EXPECT_EQ(part->getRotation(), 0);
        EXPECT_TRUE(part->isVisible());
        EXPECT_TRUE(bodyOf(part)->isEnabled());
        EXPECT_EQ(bodyOf(part)->getVelocity(), Vec2(BlueJeep::kStartSpeed, 0));
    }
    EXPECT_EQ(_sign->getPosition(), Vec2(40, 50));
    EXPECT_FALSE(_sign->isVisible());

    stepFrames(6);
    // Six frames are a tenth of a second, so the hull should have covered a tenth of its start
    // speed.
    EXPECT_NEAR(_hull->getPosition().x, BlueJeep::kStartSpeed * 6 / 60, 0.5);
}

TEST_F(BlueJeepTest, HideTakesTheBodyPartsOutOfTheWorldAndLeavesTheOthers) {
    _sign->setVisible(true);
    _jeep->startJeep();
    stepFrames(1);
    // The point is taken before hiding and used for both queries. The first must find a shape
    // there, or the empty result later would prove nothing.
    const Vec2 hullInWorld = _jeep->convertToWorldSpace(_hull->getPosition());
    ASSERT_FALSE(_world->getShapesAtPoint(hullInWorld).empty());

    _jeep->hideJeep();
    stepFrames(1);
    EXPECT_FALSE(_jeep->isVisible());
    // The qualified call asks the base class, whose answer differs here from the jeep's own:
    // hiding works on the parts and not on the jeep node.
    EXPECT_TRUE(_jeep->Node::isVisible()) << "the jeep node itself stays shown";
    for (axle::Node* part : {_hull, _wheel}) {
        EXPECT_FALSE(part->isVisible());
        EXPECT_FALSE(bodyOf(part)->isEnabled());
    }
    EXPECT_TRUE(_world->getShapesAtPoint(hullInWorld).empty());
    EXPECT_TRUE(_sign->isVisible());

    // Hiding twice in a row must leave the jeep hidden.
    _jeep->hideJeep();
    EXPECT_FALSE(_jeep->isVisible());
}

}  // namespace
