/*
 * Loads the shell's shared scene files and checks that they hold the nodes, kinds, sounds and
 * pictures the shell's classes look up. The content tests go through SceneContract, whose checks
 * record a failure and carry on, and stop early just where a missing root would leave nothing to
 * examine. The last test takes another route: it builds the trees on a running scene, plays each
 * timeline on its target and compares the pose before and partway through.
 */
#include <string>
#include <vector>

#include "SceneContract.h"
#include "ShellTest.h"
#include "axle/scene/LayoutRule.h"
#include "axle/scene/SceneReader.h"
#include "axle/scene/Timeline.h"
#include "axle/ui/Button.h"
#include "axle/ui/CheckBox.h"
#include "axle/ui/Layout.h"
#include "axle/ui/ParticleSystem.h"
#include "axle/ui/Sprite.h"
#include "shell/BalloonLayer.h"
#include "shell/GameMenuLayer.h"
#include "shell/StarsPanelLayer.h"
#include "shell/SunCloudLayer.h"

namespace {

using vroomly::testing::descendantsOf;
using vroomly::testing::SceneContract;

class ShellContentTest : public vroomly::testing::ShellTest {};

TEST_F(ShellContentTest, GameMenuHoldsFourEdgeAnchoredControls) {
    SceneContract menu("Shared/GameMenuLayer.csb");
    // Stops here when the file gave no node, since the lines below call through root().
    ASSERT_TRUE(menu.loaded());
    // The root has this class only if the file names it and its reader was registered before the
    // load.
    EXPECT_NE(dynamic_cast<GameMenuLayer*>(menu.root()), nullptr);
    EXPECT_EQ(menu.root()->getName(), "GameMenuLayer");
    std::vector<axle::Node*> controls{menu.expect<axle::Button>("BtnHome"), menu.expect<axle::Button>("BtnReload"),
                                      menu.expect<axle::Button>("BtnNext"), menu.expect<axle::CheckBox>("BtnMusic")};
    // A control that was missing or of the wrong kind is null here; testing it first turns that
    // into one more failure and not a crash.
    for (axle::Node* control : controls)
        EXPECT_TRUE(control && axle::LayoutRule::find(control)) << "a control is not anchored to the screen's edges";
    // The empty path is the root itself, so the sound sits on a child of the root called btn.
    menu.expectSound("", "btn");
    menu.expectFilesShipped();
}

TEST_F(ShellContentTest, StarsPanelHoldsItsTemplatesAndSound) {
    SceneContract stars("Shared/StarsPanelLayer.csb");
    ASSERT_TRUE(stars.loaded());
    EXPECT_NE(dynamic_cast<StarsPanelLayer*>(stars.root()), nullptr);
    // The returned pointer can be dropped, because expect records the failure itself.
    stars.expect<axle::Layout>("Panel");
    stars.expect("Panel/Star1");
    stars.expect("Panel/Star2");
    stars.expectSound("Panel/Star1", "stars");
    stars.expectFilesShipped();

    SceneContract star(StarsPanelLayer::kStarFile);
    star.expectFilesShipped();
}

TEST_F(ShellContentTest, BalloonLayerHoldsItsTemplateColoursSoundsAndBlast) {
    SceneContract balloons("Shared/BalloonLayer.csb");
    ASSERT_TRUE(balloons.loaded());
    EXPECT_NE(dynamic_cast<BalloonLayer*>(balloons.root()), nullptr);
    balloons.expect("Balloon");
    axle::Node* colours = balloons.expect("SpritesNode");
    // Counts sprites at any depth below the node. A missing node counts as 0 and fails the check
    // without being followed.
    EXPECT_GE(colours ? descendantsOf<axle::Sprite>(colours).size() : 0, 5u);
    balloons.expectSound("", "win");
    balloons.expectSound("", "BalloonSound");
    auto* blast = balloons.expect<axle::ParticleSystem>("Blast");
    EXPECT_GT(blast ? blast->getTotalParticles() : 0, 0);
    balloons.expectFilesShipped();

    SceneContract balloon(BalloonLayer::kBalloonFile);
    balloon.expect("BaloonAnimationNode");
}

TEST_F(ShellContentTest, SkyHoldsTheSunCloudsAndTheirSounds) {
    SceneContract sky("Shared/SunCloudLayer.csb");
    ASSERT_TRUE(sky.loaded());
    EXPECT_NE(dynamic_cast<SunCloudLayer*>(sky.root()), nullptr);
    sky.expect<axle::Sprite>("Sun");
    int clouds = 0;
    // Each comparison adds 0 or 1. Direct children alone are counted, and the match is
    // case-sensitive anywhere in the name, so "Cloud2" counts and "cloud2" does not.
    for (axle::Node* child : sky.root()->getChildren()) clouds += child->getName().find("Cloud") != std::string::npos;
    EXPECT_GE(clouds, 1);
    sky.expectSound("", "sun");
    sky.expectSound("", "drops");
    sky.expectFilesShipped();
}

// Each timeline is run by the shell (or a level) on a node of another tree: it must reach that node.
TEST_F(ShellContentTest, EveryTimelineMovesTheNodesItIsRunOn) {
    axle::Scene* stage = runScene();
    // Adds each tree to the running scene, so that stepping frames advances the timelines run on
    // it.
    auto built = [stage](const char* file) {
        axle::Node* n = axle::SceneReader::createNodeWithFile(file);
        stage->addChild(n);
        return n;
    };
    // The timeline's file and the target's file may differ: the sky's animation is in a file of
    // its own and runs on nodes built from the layer's file.
    struct Case {
        const char* timeline;
        const char* animation;
        axle::Node* target;
    };
    std::vector<Case> cases{
        {StarsPanelLayer::kStarFile, "LightUp", built(StarsPanelLayer::kStarFile)},
        {"GameMenuLayer/arrow.csb", "Hint", built("GameMenuLayer/arrow.csb")},
        {BalloonLayer::kBalloonFile, "Fly", built(BalloonLayer::kBalloonFile)->getChildByName("BaloonAnimationNode")},
    };
    // Gives the sun and each cloud a case of its own, so one that stays still is named in the
    // failure. A sky with a sun and two clouds adds three cases to the three above.
    for (axle::Node* child : built("Shared/SunCloudLayer.csb")->getChildren())
        if (child->getName() == "Sun" || child->getName().find("Cloud") != std::string::npos)
            cases.push_back({SunCloudLayer::kAnimationFile, "SunRotate", child});

    // Where each node of a tree stands and how it looks.
    auto pose = [](const axle::Node* root) {
        // Six numbers for each node, the root first because descendantsOf leaves it out; a tree of
        // three nodes gives 18. The const_cast is needed for descendantsOf's parameter, and the
        // nodes are just read.
        std::vector<float> values;
        std::vector<const axle::Node*> nodes{root};
        for (const axle::Node* n : descendantsOf<axle::Node>(const_cast<axle::Node*>(root))) nodes.push_back(n);
        for (const axle::Node* n : nodes)
            values.insert(values.end(), {n->getPositionX(), n->getPositionY(), n->getScaleX(), n->getScaleY(),
                                         n->getRotation(), static_cast<float>(n->getOpacity())});
        return values;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.timeline) + " on " + c.target->getName());
        axle::Timeline* timeline = axle::SceneReader::createTimeline(c.timeline);
        ASSERT_NE(timeline, nullptr);
        ASSERT_TRUE(timeline->hasAnimation(c.animation));
        // Taken before the timeline is attached, so that any change it makes shows up as a
        // difference.
        const std::vector<float> before = pose(c.target);
        c.target->runAction(timeline);
        timeline->play(c.animation, false);
        // Looks a third of the way in, 30 frames for a duration of 90, because a movement that
        // ends where it began would look unchanged at the end.
        stepFrames(timeline->getDuration() / 3);
        // One differing number anywhere in the tree is enough, so this shows that the timeline
        // reaches the tree, not that every node in it moves.
        EXPECT_NE(pose(c.target), before);
        // Ends this timeline so it does not keep running while later cases step their frames.
        c.target->stopAllActions();
    }
}

}  // namespace
