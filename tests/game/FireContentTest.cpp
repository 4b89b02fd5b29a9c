/*
 * Two fixtures check the fire level from its scene files. The first holds the shipped file against
 * a contract of node names, types, sounds and files, and measures the town's size, without running
 * the level. The second runs the level on a file that lacks a place and a truck stop, keeps one
 * finger down from the first fire to the last, and watches the truck's position between fires.
 */
#include <string>

#include "FireLevelTest.h"
#include "GameTest.h"
#include "SceneContract.h"
#include "axle/scene/SceneReader.h"
#include "axle/scene/Timeline.h"
#include "axle/ui/ParticleSystem.h"
#include "axle/ui/Sprite.h"
#include "core/ACustomObjectReader.h"
#include "levels/fire/Fire.h"
#include "levels/fire/FireScene.h"
#include "levels/fire/FireTruckAnimationHandler.h"
#include "shell/BalloonLayer.h"
#include "shell/GameMenuLayer.h"
#include "shell/StarsPanelLayer.h"
#include "shell/SunCloudLayer.h"

namespace {

using vroomly::testing::SceneContract;

class FireContentTest : public vroomly::testing::FireLevelTest {
protected:
    // The base set-up comes first with the shell's readers. The two added here let balloon layers
    // and fires in the file load as their own classes, which the typed checks below search for.
    void SetUp() override {
        FireLevelTest::SetUp();
        ACustomObjectReader<BalloonLayer>::registerReader("BalloonLayer");
        ACustomObjectReader<Fire>::registerReader("Fire");
    }
};

TEST_F(FireContentTest, LevelFileHoldsTheTownTheTruckThePlacesAndTheirFires) {
    SceneContract level(FireScene::kSceneFile);
    ASSERT_TRUE(level.loaded());
    EXPECT_EQ(level.root()->getName(), "FireScene");
    level.expect<StarsPanelLayer>("StarsPanelLayer");
    level.expect<SunCloudLayer>("SunCloudLayer");
    level.expect<GameMenuLayer>("GameMenuLayer");
    level.expect<BalloonLayer>("BalloonLayer");
    for (const char* name : {"World/FireSceneBg", "World/TruckArrivalPoint2", "World/TruckArrivalPoint3",
                             "World/FireTruck/taxi_light", "World/FireTruck/taxi_light_0"})
        level.expect(name);
    level.expect<axle::ParticleSystem>("World/FireTruck/Particle_5");
    level.expectSound("World/FireTruck", "FireCar");
    level.expectSound("World/FireTruck", "Extinguisher");
    level.expectFilesShipped();

    // The truck's timeline is looked up as an action under the truck's own tag, so a missing truck
    // or a tag of 0 ends the test before the lookup.
    axle::Node* truck = level.expect("World/FireTruck");
    ASSERT_NE(truck, nullptr);
    ASSERT_NE(truck->getTag(), 0);
    auto* wheels = dynamic_cast<axle::Timeline*>(truck->getActionByTag(truck->getTag()));
    ASSERT_NE(wheels, nullptr) << "the truck's own timeline turns its wheels";
    EXPECT_GT(wheels->getDuration(), 0);

    // A missing place is reported by expect and then skipped, so the other places are still
    // checked. The sum catches a fire that was moved or dropped even when each place keeps at
    // least one.
    int total = 0;
    for (const char* place : FireScene::kPlaces) {
        SCOPED_TRACE(place);
        axle::Node* holder = level.expect(std::string("World/") + place);
        if (!holder) continue;
        int fires = 0;
        // The search goes through all descendants, so the parent check below is what rejects a
        // fire nested deeper than directly under its place.
        for (Fire* fire : vroomly::testing::descendantsOf<Fire>(holder)) {
            ++fires;
            EXPECT_EQ(fire->getParent(), holder) << "a place's fires are its children";
            level.expect<axle::Sprite>("TouchArea", fire);
            level.expect<axle::ParticleSystem>("FireEmitter", fire);
            level.expect<axle::ParticleSystem>("SmokeEmitter", fire);
            level.expectSound("", "FireSound", fire);
            EXPECT_TRUE(fire->isVisible());
        }
        EXPECT_GE(fires, 1);
        total += fires;
    }
    EXPECT_EQ(total, 5);
}

TEST_F(FireContentTest, TheTownIsWiderThanTheWidestScreen) {
    SceneContract level(FireScene::kSceneFile);
    ASSERT_TRUE(level.loaded());
    axle::Node* town = level.expect("World/FireSceneBg");
    ASSERT_NE(town, nullptr);
    // A 2400x1080 screen scaled to 640 points high is about 1422 points wide (2400 * 640 / 1080),
    // so the town must span more than two such screens, 2844 points.
    EXPECT_GT(town->getBoundingBox().size.width, 2 * 1422);
    EXPECT_EQ(town->getBoundingBox().size.height, 640);
}

// A scene file without the place "CrushCar" and the stop "TruckArrivalPoint2".
class FireSceneWithGapsTest : public vroomly::testing::GameTest {};

// The finger is never lifted before the end, so the next fire goes on burning down while the test
// waits for a drive.
TEST_F(FireSceneWithGapsTest, AMissingPlaceIsSkippedAndAMissingStopLeavesTheTruckWhereItIs) {
    engine()->runWithScene(FireScene::createScene());
    stepFrames(1);
    auto* level = dynamic_cast<FireScene*>(engine()->getRunningScene()->getChildren().front());
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->getFireTotal(), 3);
    axle::Node* truck = level->getTruck()->getNode();
    const axle::Vec2 start = truck->getPosition();

    touchDown(axle::Vec2(10, 10));
    auto putOut = [&](int fires) {
        // Five seconds are 300 frames; one spare frame per fire makes 301 for one fire and 602 for
        // two.
        for (int frame = 0; frame < fires * (5 * 60 + 1); ++frame) stepFrames(1);
    };
    putOut(1);
    EXPECT_EQ(level->getFiresOut(), 1);
    EXPECT_TRUE(logged("Moving To Next Fire"));
    // Waiting out a full drive and a little more matters here: a truck that had wrongly set off
    // would by now stand somewhere else than at its start.
    stepSeconds(FireTruckAnimationHandler::kDriveSeconds + 0.1f);
    EXPECT_EQ(truck->getPosition(), start);

    putOut(2);
    EXPECT_EQ(level->getFiresOut(), 3);
    stepSeconds(FireTruckAnimationHandler::kDriveSeconds + 0.1f);
    EXPECT_NEAR(truck->getPosition().x, 900, 0.5f);
    touchUp(axle::Vec2(10, 10));
}

}  // namespace
