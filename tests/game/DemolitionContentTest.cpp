/*
 * Checks the shipped demolition files against what the level code finds in them by name, type and
 * user data mark. SceneContract loads a file, and its expect calls look up the nodes, sounds and
 * properties that must be there. SetUp adds the readers for the balloons, bricks and digger to
 * those of the base fixture, and it must do so before a file is loaded, or the typed lookups would
 * meet plain nodes.
 */
#include <string>

#include "DemolitionTest.h"
#include "SceneContract.h"
#include "axle/platform/FileSystem.h"
#include "axle/ui/ParticleSystem.h"
#include "core/ACustomObjectReader.h"
#include "core/AUtils.h"
#include "levels/demolition/Brick.h"
#include "levels/demolition/DemolitionScene.h"
#include "levels/demolition/Digger.h"
#include "shell/BalloonLayer.h"
#include "shell/GameMenuLayer.h"
#include "shell/StarsPanelLayer.h"

namespace {

using vroomly::testing::SceneContract;

class DemolitionContentTest : public vroomly::testing::DemolitionTest {
protected:
    void SetUp() override {
        DemolitionTest::SetUp();
        ACustomObjectReader<BalloonLayer>::registerReader("BalloonLayer");
        ACustomObjectReader<Brick>::registerReader(Brick::kClassName);
        ACustomObjectReader<Digger>::registerReader(Digger::kClassName);
    }

    // A substring search, so a node can carry several marks in one string, and a mark also matches
    // inside a longer word.
    static bool marked(const axle::Node* node, const std::string& mark) {
        return AUtils::readUserData(node).find(mark) != std::string::npos;
    }
};

TEST_F(DemolitionContentTest, LevelFileHoldsWhatTheLevelLooksUp) {
    SceneContract site(DemolitionScene::kSceneFile);
    ASSERT_TRUE(site.loaded());
    EXPECT_EQ(site.root()->getName(), "DemolitionScene");
    site.expect<StarsPanelLayer>("StarsPanelLayer");
    site.expect<GameMenuLayer>("GameMenuLayer");
    site.expect<BalloonLayer>("BalloonLayer");
    site.expectSound("", "Demolition");
    site.expect("World/Background");
    site.expectFilesShipped();
    EXPECT_TRUE(axle::FileSystem::getInstance()->isFileExist(DemolitionScene::kBrickPuffFile));

    axle::Node* world = site.expect("World");
    // Fatal, because the loop below dereferences the node.
    ASSERT_NE(world, nullptr);
    int houses = 0;
    for (axle::Node* house : world->getChildren()) {
        if (house->getName().find("House") == std::string::npos) continue;
        ++houses;
        SCOPED_TRACE(house->getName());
        // A house that starts with this many bricks or fewer would count as down in the first
        // frame and give its star away.
        EXPECT_GT(house->getChildrenCount(), static_cast<std::size_t>(DemolitionScene::kBricksLeftWhenDown));
        // Pieces of another type would break the brick count, which the scene tests expect to
        // equal the number of children while nothing is broken.
        for (axle::Node* piece : house->getChildren()) EXPECT_NE(dynamic_cast<Brick*>(piece), nullptr);
    }
    EXPECT_GE(houses, 3);
}

TEST_F(DemolitionContentTest, DiggerHasItsBodiesPinsSmokeAndSounds) {
    SceneContract site(DemolitionScene::kSceneFile);
    auto* digger = site.expect<Digger>("World/Digger");
    ASSERT_NE(digger, nullptr);
    site.expect<axle::ParticleSystem>("Hull/Smoke", digger);
    site.expectSound("", "excavator", digger);
    site.expectSound("", "motor", digger);
    struct Part {
        const char* name;
        const char* pinnedTo;  // "" for the hull
    };
    // The arm is a chain: each part after the hull is pinned to the one before it. A wrong name in
    // one pin would leave the rest of the arm hanging on the wrong body.
    for (const Part& part : {Part{"Hull", ""}, Part{"diggerarm1", "Hull"}, Part{"diggerarm2", "diggerarm1"},
                             Part{"diggerarm3", "diggerarm2"}}) {
        SCOPED_TRACE(part.name);
        axle::Node* node = site.expect(part.name, digger);
        ASSERT_NE(node, nullptr);
        EXPECT_TRUE(marked(node, "body"));
        int shapes = 0;
        // The bool adds 0 or 1, so this counts the children marked as shapes; a body needs at
        // least one.
        for (axle::Node* child : node->getChildren()) shapes += marked(child, "shape");
        EXPECT_GE(shapes, 1);
        if (*part.pinnedTo)
            site.expectCustomProperty(std::string(part.name) + "/PhysicsJointPin", part.pinnedTo, digger);
    }
}

TEST_F(DemolitionContentTest, EachPieceFileIsABrickNamedNodeWithItsBodyPicture) {
    for (const char* piece : {"BrickRed", "BrickYellow", "BrickHalf", "Window", "Roof", "RoofWide"}) {
        SCOPED_TRACE(piece);
        // Each piece is loaded from its own file, so a house in the level file has no part in this
        // check.
        SceneContract file(std::string("DemolitionScene/") + piece + ".csb");
        ASSERT_TRUE(file.loaded());
        EXPECT_NE(dynamic_cast<Brick*>(file.root()), nullptr);
        EXPECT_EQ(file.root()->getName(), "Node");
        axle::Node* body = file.expect("body");
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(marked(body, "shape"));
        EXPECT_FALSE(marked(body, "body")) << "the body is the piece's own, not its picture's";
        // The picture is exactly as wide as the piece, so what is seen matches the size the piece
        // reports.
        EXPECT_EQ(body->getBoundingBox().size.width, file.root()->getContentSize().width);
        file.expectFilesShipped();
    }
}

}  // namespace
