/*
 * Loads the construction level's file and its piece files and checks that they hold the nodes,
 * types, custom properties, sounds and pictures the level counts on. SetUp registers the readers
 * for the custom classes before a test loads anything, since the typed lookups need real Brick,
 * Fire and BlueJeep nodes. One test walks through the level file; the other goes from the pictures
 * in its panel to the piece file belonging to each.
 */
#include <set>
#include <string>

#include "ConstructionTest.h"
#include "SceneContract.h"
#include "axle/ui/Button.h"
#include "axle/ui/ParticleSystem.h"
#include "axle/ui/ScrollView.h"
#include "axle/ui/Sprite.h"
#include "core/ACustomObjectReader.h"
#include "levels/construction/BlueJeep.h"
#include "levels/construction/ConstructionScene.h"
#include "levels/demolition/Brick.h"
#include "levels/fire/Fire.h"
#include "shell/GameMenuLayer.h"
#include "shell/SunCloudLayer.h"

namespace {

using vroomly::testing::SceneContract;

class ConstructionContentTest : public vroomly::testing::ConstructionTest {
protected:
    void SetUp() override {
        ConstructionTest::SetUp();
        ACustomObjectReader<Brick>::registerReader(Brick::kClassName);
        ACustomObjectReader<Fire>::registerReader("Fire");
        ACustomObjectReader<BlueJeep>::registerReader(BlueJeep::kClassName);
    }
};

TEST_F(ConstructionContentTest, LevelFileHoldsThePanelTheSiteTheFoundationTheJeepAndTheButtons) {
    SceneContract level(ConstructionScene::kSceneFile);
    ASSERT_TRUE(level.loaded());
    EXPECT_EQ(level.root()->getName(), "ConstructionScene");
    for (const char* name : {"ObjectPool", "ConstructionSceneBg", "basement"}) level.expect(name);
    level.expect<SunCloudLayer>("SunCloudLayer");
    level.expect<GameMenuLayer>("GameMenuLayer");
    level.expect<axle::Button>("btn_excavator");
    level.expect<axle::Button>("btn_volcano");
    for (const char* shape : {"basement/Slab", "basement/Kerb"}) level.expectCustomProperty(shape, "shape");
    level.expectFilesShipped();
    for (const char* sound : {"knock", "engine", "rumble"}) level.expectSound("", sound);

    auto* jeep = level.expect<BlueJeep>("BlueJeep");
    ASSERT_NE(jeep, nullptr);
    level.expectCustomProperty("BlueJeep/Hull", "body");
    level.expect<axle::ParticleSystem>("BlueJeep/Hull/Smoke");
    auto* fire = level.expect<Fire>("BlueJeep/Fire");
    // The lookups that follow start from this node, so the test can't go on without it.
    ASSERT_NE(fire, nullptr);
    level.expect<axle::Sprite>("TouchArea", fire);
    level.expect<axle::ParticleSystem>("FireEmitter", fire);
    level.expect<axle::ParticleSystem>("SmokeEmitter", fire);
    level.expectSound("", "FireSound", fire);
    level.expectVisible("BlueJeep/Fire", false);
    // The part the contact handler watches for: the jeep's nose.
    int noses = 0;
    for (axle::Node* part : jeep->getChildren()) {
        // The fire hangs under the jeep like the parts but was checked on its own above, and it
        // isn't held to the rule that a part carries a body property.
        if (part == fire) continue;
        SCOPED_TRACE(part->getName());
        level.expectCustomProperty(part->getName(), "body", jeep);
        EXPECT_FALSE(part->isVisible()) << "the jeep waits hidden";
        if (part->getName() == BlueJeep::kClassName) ++noses;
    }
    // The nose bears the same name as the jeep node itself. Contacts are recognised by that name,
    // so without such a part the crash would go unnoticed.
    EXPECT_EQ(noses, 1);
}

TEST_F(ConstructionContentTest, EveryPanelPictureHasAPieceFileWhoseTouchAreaIsThePicture) {
    SceneContract level(ConstructionScene::kSceneFile);
    auto* scroll = level.expect<axle::ScrollView>("Scroll");
    ASSERT_NE(scroll, nullptr);
    std::set<std::string> names;
    for (axle::Node* picture : scroll->getContentChildren()) {
        SCOPED_TRACE(picture->getName());
        names.insert(picture->getName());
        EXPECT_NE(dynamic_cast<axle::Sprite*>(picture), nullptr);
        // The picture's name alone decides the file: BrickHalf leads to
        // DemolitionScene/BrickHalf.csb, DoorPurple to ConstructionScene/DoorPurple.csb. A renamed
        // picture therefore needs a renamed file.
        SceneContract piece(ConstructionScene::piecePath(picture->getName()));
        ASSERT_TRUE(piece.loaded());
        EXPECT_EQ(piece.root()->getName(), "Node") << "only bodies of nodes named so can be grabbed";
        EXPECT_NE(dynamic_cast<Brick*>(piece.root()), nullptr);
        auto* area = piece.expect<axle::Sprite>("body");
        ASSERT_NE(area, nullptr);
        piece.expectCustomProperty("body", "shape");
        // The area starts at (0, 0) and has the picture's size, so a placed piece can be taken
        // across the same extent as the picture it came from.
        EXPECT_EQ(area->getBoundingBox(), axle::Rect(axle::Vec2(), picture->getContentSize()));
        piece.expectFilesShipped();
    }
    // Compared as a set, so the order in the panel is free, but an added, missing or renamed
    // picture fails here.
    EXPECT_EQ(names, (std::set<std::string>{"BrickRed", "BrickYellow", "BrickHalf", "Window", "Roof", "RoofWide",
                                            "DoorPurple"}));
}

}  // namespace
