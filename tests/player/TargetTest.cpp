/*
 * Checks how a target's text, such as "Panel/Button[1]" or "1,2+3,4", is parsed, matched to a node
 * and turned into a point in the world. The fixture builds a scene with two nodes called Button, a
 * hidden one directly under the scene and a visible one inside Panel. Both helpers parse their
 * text anew and search from that scene, so a test may move, hide or add nodes between two calls.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "Target.h"
#include "axle/core/Node.h"

using namespace axle;
using namespace vroomly::player;

namespace {

// The rectangle's origin is relative to the parent, and leaving it out gives a node of no size at
// the parent's origin.
Node* child(Node* parent, const std::string& name, Rect rect = {}) {
    Node* node = Node::create();
    node->setName(name);
    node->setPosition(rect.origin);
    node->setContentSize(rect.size);
    parent->addChild(node);
    return node;
}

class TargetTest : public axle::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = runScene();
        panel = child(scene, "Panel", Rect(100, 100, 0, 0));
        deep = child(panel, "Button", Rect(10, 20, 30, 40));
        shallow = child(scene, "Button", Rect(500, 300, 100, 50));
        shallow->setVisible(false);
    }

    Node* find(const std::string& text) {
        auto target = Target::parse(text);
        EXPECT_TRUE(target) << text;
        return target ? target->findNode(scene) : nullptr;
    }

    // Takes the parse result unchecked, so use it only with text that parses. A name that matches
    // nothing gives an empty optional.
    std::optional<Vec2> resolve(const std::string& text) { return Target::parse(text)->resolve(scene); }

    Scene* scene = nullptr;
    Node *panel = nullptr, *deep = nullptr, *shallow = nullptr;
};

TEST_F(TargetTest, FindsNamesBreadthFirstCountingHiddenNodes) {
    // Panel was added first, so a depth-first search would meet the deeper Button before this one.
    EXPECT_EQ(find("Button"), shallow);
    EXPECT_EQ(find("Button[0]"), shallow);
    EXPECT_EQ(find("Button[1]"), deep);
    EXPECT_EQ(find("Button[2]"), nullptr);
    EXPECT_EQ(find("Panel/Button"), deep);
    EXPECT_EQ(find("Panel/Button[1]"), nullptr);
    EXPECT_EQ(find("Button/Button"), nullptr);
    EXPECT_EQ(find("button"), nullptr);
    EXPECT_EQ(find("100,100"), nullptr);
}

TEST_F(TargetTest, AimsAtTheCentreOfWhatIsVisible) {
    // The panel has no size of its own: its box is its one visible child's.
    EXPECT_EQ(*resolve("Panel"), Vec2(125, 140));
    // The button's centre is (100 + 10 + 15, 100 + 20 + 20) = (125, 140), and the offset is added
    // in world points.
    EXPECT_EQ(*resolve("Panel/Button+5,-10"), Vec2(130, 130));
    // A hidden node is still a target, its own box counts.
    EXPECT_EQ(*resolve("Button"), Vec2(550, 325));
    // If hidden children counted, this one would stretch the panel's box to x 1110 and move its
    // centre.
    Node* wide = child(panel, "Hidden", Rect(1000, 0, 10, 10));
    wide->setVisible(false);
    EXPECT_EQ(*resolve("Panel"), Vec2(125, 140));
    EXPECT_EQ(*resolve("1,2+3,4"), Vec2(4, 6));
    EXPECT_FALSE(resolve("Nothing"));
}

TEST_F(TargetTest, FollowsWorldTransforms) {
    panel->setScale(2);
    panel->setRotation(90);  // clockwise: local +x points down the screen
    // The button's local centre (25, 40) doubles to (50, 80), and a clockwise quarter turn makes
    // that (80, -50) from the panel's origin.
    EXPECT_NEAR(resolve("Panel/Button")->x, 100 + 2 * 40, 1e-3);
    EXPECT_NEAR(resolve("Panel/Button")->y, 100 - 2 * 25, 1e-3);
    // Nothing with a size: the node's own world position.
    Node* empty = child(panel, "Empty", Rect(5, 0, 0, 0));
    // Local (5, 0) becomes (10, 0) and then (0, -10), which gives (100, 90).
    EXPECT_NEAR(resolve("Empty")->x, 100, 1e-3);
    EXPECT_NEAR(resolve("Empty")->y, 90, 1e-3);
    (void)empty;
}

}  // namespace
