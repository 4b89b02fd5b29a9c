/*
 * Checks the scene files of the taxi level against what the level's code relies on: node names and
 * types, sounds, physics marks, and animation names and lengths. Most tests open a file directly,
 * through SceneContract or SceneReader, without running the level, so the custom readers must be
 * registered in SetUp() before a file is loaded. The last test does run the level, to see the
 * arrow and the lid move as the files and the code together make them.
 */
#include <string>

#include "SceneContract.h"
#include "TaxiTest.h"
#include "axle/scene/ExtensionData.h"
#include "axle/scene/ReaderRegistry.h"
#include "axle/scene/SceneReader.h"
#include "axle/scene/Timeline.h"
#include "axle/ui/ParticleSystem.h"
#include "core/ACustomObjectReader.h"
#include "levels/taxi/Suitcase.h"
#include "levels/taxi/SuitcaseReader.h"
#include "shell/BalloonLayer.h"
#include "shell/GameMenuLayer.h"
#include "shell/StarsPanelLayer.h"
#include "shell/SunCloudLayer.h"

namespace {

using vroomly::testing::SceneContract;

class TaxiContentTest : public vroomly::testing::TaxiTest {
protected:
    void SetUp() override {
        TaxiTest::SetUp();
        // Suitcase nodes come from a reader of their own, and the cast to Suitcase in the first
        // test depends on it being known before the file is read.
        axle::ReaderRegistry::registerReader(SuitcaseReader::kReaderName, &SuitcaseReader::getInstance);
        // The scene base registers this one when a scene initialises.
        ACustomObjectReader<BalloonLayer>::registerReader("BalloonLayer");
    }

    // Looks for the mark anywhere in the node's custom property text; a node without extension
    // data has no marks. The search is case-sensitive, so "shape" is not found in "circleShape"
    // and callers that accept both must ask for both.
    static bool marked(axle::Node* node, const std::string& mark) {
        const axle::ExtensionData* data = axle::ExtensionData::find(node);
        return data && data->getCustomProperty().find(mark) != std::string::npos;
    }
};

TEST_F(TaxiContentTest, LevelFileHoldsWhatTheLevelLooksUp) {
    SceneContract taxi("TaxiScene.csb");
    ASSERT_TRUE(taxi.loaded());
    EXPECT_EQ(taxi.root()->getName(), "TaxiScene");
    taxi.expect<StarsPanelLayer>("StarsPanelLayer");
    taxi.expect<SunCloudLayer>("SunCloudLayer");
    taxi.expect<GameMenuLayer>("GameMenuLayer");
    taxi.expect<BalloonLayer>("BalloonLayer");
    for (const char* name : {"arrow", "Plane", "plane_shadow.png", "RightPinNode/Taxi"}) taxi.expect(name);
    taxi.expectSound("", "plane01");
    taxi.expectFilesShipped();

    axle::Node* holder = taxi.expect("RightPinNode");
    ASSERT_NE(holder, nullptr);
    int count = 0;
    for (axle::Node* child : holder->getChildren()) {
        // The holder also carries the taxi, and all suitcases share one name, so they are counted
        // by walking the children instead of being looked up.
        if (child->getName() != "Suitcase") continue;
        ++count;
        SCOPED_TRACE("suitcase " + std::to_string(count));
        EXPECT_NE(dynamic_cast<Suitcase*>(child), nullptr);
        taxi.expectSound("", "hedgehogOut", child);
        // One body for the suitcase itself: shapes on its children and no body of their own.
        int shapes = 0;
        for (axle::Node* part : child->getChildren()) {
            EXPECT_FALSE(marked(part, "body")) << part->getName();
            // Adds one for a part with either mark, and still only one for a part with both.
            shapes += marked(part, "shape") || marked(part, "circleShape");
        }
        EXPECT_GE(shapes, 1);
        EXPECT_TRUE(child->isVisible());
    }
    // The level gives one star for each suitcase and ends with the fifth, so a file with four
    // could never be finished.
    EXPECT_EQ(count, 5);
}

TEST_F(TaxiContentTest, TaxiFileHoldsItsPartsSoundsAndMarks) {
    SceneContract taxi("TaxiScene/Yellowtaxi.csb");
    ASSERT_TRUE(taxi.loaded());
    for (const char* name : {"wheel_1", "wheel_2", "cover_2", "Trunk/TrunkRect", "yellowtaxi_1", "yellowtaxilight",
                             "yellowtaxilightred_53"})
        taxi.expect(name);
    taxi.expect<axle::ParticleSystem>("taxi_light");
    taxi.expectSound("", "taxiCar");
    taxi.expectSound("", "click");
    taxi.expectCustomProperty("Trunk", "");
    taxi.expectFilesShipped();
    int shapes = 0;
    for (axle::Node* part : taxi.root()->getChildren()) {
        // The same rule as for the suitcases: the parts directly below the root carry shapes but
        // no body.
        EXPECT_FALSE(marked(part, "body")) << part->getName();
        shapes += marked(part, "shape");
    }
    EXPECT_GE(shapes, 1);
}

TEST_F(TaxiContentTest, AnimationsHaveTheirNamesAndLengths) {
    struct Case {
        const char* file;
        const char* animation;
        int frames;
    };
    // 60 frames a second: a 3 s landing, drives of 3 s, a short fall.
    const Case cases[] = {
        {"TaxiScene.csb", "MoveInPlane", 180}, {"TaxiScene.csb", "MoveOutPlane", 160},
        {"TaxiScene.csb", "SuitcaseFall", 30}, {"TaxiScene.csb", "MoveInCar", 180},
        {"TaxiScene.csb", "MoveOutCar", 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.animation);
        axle::RefPtr<axle::Timeline> timeline = axle::SceneReader::createTimeline(c.file);
        // A failed ASSERT leaves the whole test, not just this row, so the rows after a missing
        // animation are not checked.
        ASSERT_TRUE(timeline);
        ASSERT_TRUE(timeline->play(c.animation, false));
        // play() selects the named range, so the start and end frames read here are those of the
        // animation and not of the whole file.
        EXPECT_EQ(timeline->getEndFrame() - timeline->getStartFrame(), c.frames);
    }
    axle::RefPtr<axle::Timeline> taxi = axle::SceneReader::createTimeline("TaxiScene/Yellowtaxi.csb");
    ASSERT_TRUE(taxi);
    // A lower bound is enough: the last range the code plays ends at frame 160, and a longer file
    // does no harm.
    EXPECT_GE(taxi->getDuration(), 160) << "lid 0-40 and 40-80, wheels 100-160";
    axle::RefPtr<axle::Timeline> arrow = axle::SceneReader::createTimeline("GameMenuLayer/arrow.csb");
    EXPECT_TRUE(arrow);
}

TEST_F(TaxiContentTest, OpenTrunkShowsTheArrowForFiveSecondsAndTheLidStaysOpen) {
    startLevelWithTrunkOpen();
    EXPECT_TRUE(logged("test actionCover"));
    axle::Node* arrow = find("arrow");
    axle::Node* lid = find("RightPinNode/Taxi/cover_2");
    EXPECT_TRUE(arrow->isVisible());
    EXPECT_NEAR(lid->getRotation(), -70, 1);
    EXPECT_FALSE(find("RightPinNode/Taxi/Trunk/TrunkRect")->isVisible());
    stepSeconds(5);
    // One frame more than the five seconds, so that the hiding is not missed if it falls on the
    // frame after the boundary.
    stepFrames(1);
    EXPECT_FALSE(arrow->isVisible());
    // Measured again after the wait, because an animation that ran on into the closing half would
    // bring the lid back from -70.
    EXPECT_NEAR(lid->getRotation(), -70, 1);
}

}  // namespace
