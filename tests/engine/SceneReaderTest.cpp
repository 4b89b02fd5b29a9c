/*
 * Loads the fixture scene files and checks that the nodes, components and timelines built from
 * them carry the values written there. Each test starts with an empty reader cache, gets a root
 * from the reader and picks out nodes by name with find, which gives null both for a missing name
 * and for a node of another type. So a non-null result proves the kind as well. The tests that run
 * animations put the root on a running scene first, while the others only inspect the tree.
 */
#include <gtest/gtest.h>

#include "SceneTestFixture.h"
#include "axle/audio/AudioEngine.h"
#include "axle/scene/AudioComponent.h"
#include "axle/scene/ExtensionData.h"
#include "axle/scene/LayoutRule.h"
#include "axle/scene/Timeline.h"
#include "axle/ui/Button.h"
#include "axle/ui/CheckBox.h"
#include "axle/ui/ClippingNode.h"
#include "axle/ui/ImageView.h"
#include "axle/ui/PageView.h"
#include "axle/ui/ParticleSystem.h"
#include "axle/ui/ScrollView.h"
#include "axle/ui/Sprite.h"
#include "axle/ui/Text.h"

using namespace axle;
using axle::testing::SceneTest;

using SceneReaderTest = SceneTest;

// Only a .csb at the very end, with a name before it, is changed to .json; folders stay as they
// are. Other names pass through unchanged: "Archive.csb.bak" has .csb in the middle, and ".csb"
// has nothing in front of it.
TEST_F(SceneReaderTest, MapsTheRequestedNameToOurFile) {
    struct Case {
        const char* requested;
        const char* file;
    };
    const Case cases[] = {
        {"TaxiScene.csb", "TaxiScene.json"},
        {"GameMenuLayer/Star.csb", "GameMenuLayer/Star.json"},
        {"res/JamScene/JamLayer.csb", "res/JamScene/JamLayer.json"},
        {"Plain.json", "Plain.json"},
        {"Archive.csb.bak", "Archive.csb.bak"},
        {".csb", ".csb"},
    };
    // Compares without stopping, so one wrong mapping doesn't hide the others.
    for (const Case& c : cases) EXPECT_EQ(SceneReader::sceneFileName(c.requested), c.file) << c.requested;
}

TEST_F(SceneReaderTest, LoadsTheDocumentedExample) {
    Node* root = SceneReader::createNodeWithFile("ExampleScene.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_NE(dynamic_cast<Layer*>(root), nullptr);
    EXPECT_EQ(root->getName(), "ExampleScene");

    auto* next = find<Button>(root, "BtnNext");
    ASSERT_NE(next, nullptr);
    LayoutRule* rule = LayoutRule::find(next);
    ASSERT_NE(rule, nullptr);
    // The edges are optional values, and an unset one never equals a number, so this checks both
    // that the edge is set and what it is.
    EXPECT_EQ(rule->right, 20.0f);
    EXPECT_EQ(rule->top, 20.0f);
    // An edge the file doesn't mention stays unset, which is different from a distance of 0.
    EXPECT_FALSE(rule->left.has_value());

    auto* bell = find<Sprite>(root, "Bell");
    ASSERT_NE(bell, nullptr);
    auto* sound = bell->getComponent<AudioComponent>("Bell");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->getFile(), "Example/ding.mp3");
    EXPECT_FALSE(sound->isLoop());
    EXPECT_EQ(ExtensionData::find(bell)->getCustomProperty(), "body");
    EXPECT_EQ(ExtensionData::find(root)->getCustomProperty(), "");

    Node* star = find(root, "Star");
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->getTag(), 7);
    EXPECT_EQ(star->getPosition(), Vec2(100, 540));
    EXPECT_NE(find<Sprite>(star, "Glow"), nullptr);
    // The nested file's timeline is attached to the instance node as an action, under the same
    // number as the node's tag, 7 here.
    auto* starTimeline = dynamic_cast<Timeline*>(star->getActionByTag(7));
    ASSERT_NE(starTimeline, nullptr);
    EXPECT_TRUE(starTimeline->hasAnimation("Shine"));
    // Loading only attaches the timeline; it stands still until play is called.
    EXPECT_FALSE(starTimeline->isPlaying());

    // Each call gives a timeline of its own, even for a file that was already read, so two users
    // of one file don't share a playing position.
    Timeline* first = SceneReader::createTimeline("ExampleScene.csb");
    Timeline* second = SceneReader::createTimeline("ExampleScene.csb");
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->hasAnimation("Ring"));
    EXPECT_TRUE(first->hasAnimation("Fade"));
    EXPECT_EQ(first->getDuration(), 120);
    EXPECT_TRUE(errors().empty());
}

// Walks through one fixture that holds a node of each tested kind. Pointers that are used several
// times are asserted first, so a missing node ends the test with a clear failure.
TEST_F(SceneReaderTest, BuildsEachKindWithItsProperties) {
    Node* root = SceneReader::createNodeWithFile("Kinds.csb");
    ASSERT_NE(root, nullptr);

    Node* layer = find<Layer>(root, "Layer");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getContentSize(), Size(300, 200));
    EXPECT_EQ(layer->getTag(), 3);
    // Visibility doesn't affect the lookup: hidden nodes are built and found like others.
    EXPECT_FALSE(layer->isVisible());
    EXPECT_EQ(layer->getLocalZOrder(), 4);

    auto* shade = find<ColorLayer>(root, "Shade");
    ASSERT_NE(shade, nullptr);
    EXPECT_EQ(shade->getFillColor(), (Color4B{10, 20, 30, 128}));
    EXPECT_EQ(shade->getOpacity(), 255);  // the fill's alpha does not fade the children

    auto* dot = find<Sprite>(root, "Dot");
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->getContentSize(), Size(4, 2));  // from the picture's header
    // Scale is kept apart from content size: the picture stays 4 by 2 although it is drawn 2 times
    // as wide and 3 times as high.
    EXPECT_EQ(dot->getScaleX(), 2);
    EXPECT_EQ(dot->getScaleY(), 3);
    EXPECT_EQ(dot->getRotation(), 45);
    EXPECT_EQ(dot->getOpacity(), 100);
    EXPECT_EQ(dot->getColor(), (Color3B{255, 0, 0}));
    EXPECT_EQ(dot->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(dot->getPosition(), Vec2(10, 20));
    EXPECT_TRUE(dot->isFlippedX());
    // A picture that can't be found still gives the sprite a texture, here with a size of 30 by
    // 40. It raises no error either, as the last check of this test shows.
    EXPECT_EQ(find<Sprite>(root, "Missing")->getTexture()->getSize(), Size(30, 40));
    // Compares the pointers: different node kinds that name the same picture share one texture.
    EXPECT_EQ(find<ImageView>(root, "Image")->getTexture(), dot->getTexture());

    auto* label = find<Text>(root, "Label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "12 + 3 =");
    EXPECT_EQ(label->getFontSize(), 24);
    EXPECT_EQ(label->getFontName(), "Sans");

    auto* button = find<Button>(root, "Btn");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getContentSize(), Size(80, 40));
    EXPECT_EQ(button->getTitleText(), "Go");
    EXPECT_EQ(button->getTitleFontSize(), 18);
    // Enabled, bright and touch-enabled are three separate switches. This button is disabled and
    // dimmed while its touch switch stays on.
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(button->isBright());
    EXPECT_TRUE(button->isTouchEnabled());

    auto* sound = find<CheckBox>(root, "Sound");
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->isSelected());

    auto* panel = find<Layout>(root, "Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isClippingEnabled());
    EXPECT_FALSE(panel->isTouchEnabled());
    // The background keeps its own alpha of 90 as part of its colour.
    EXPECT_EQ(panel->getBackgroundColor().a, 90);
    ASSERT_NE(panel->getBackgroundImage(), nullptr);
    EXPECT_EQ(panel->getBackgroundImage()->getPath(), "Pictures/dot.png");
    EXPECT_EQ(panel->getBackgroundCapInsets(), Size(4, 6));
    EXPECT_EQ(panel->getContentSize(), Size(200, 100)) << "the picture does not size the panel";

    auto* pages = find<PageView>(root, "Pages");
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->getPageCount(), 2u);
    EXPECT_EQ(pages->getPage(0)->getName(), "P0");
    EXPECT_EQ(pages->getPage(1)->getContentSize(), Size(100, 50));
    // Page indexes start at 0, so 1 is the second and last page.
    EXPECT_EQ(pages->getCurrentPageIndex(), 1);
    EXPECT_TRUE(pages->isUsingCustomTurnThreshold());
    EXPECT_FLOAT_EQ(pages->getCustomTurnThreshold(), 0.1f);

    auto* scroll = find<ScrollView>(root, "Scroll");
    ASSERT_NE(scroll, nullptr);
    EXPECT_FALSE(scroll->isEnabled());
    // The inner container is the scrolled area and has its own size, set apart from the view's.
    EXPECT_EQ(scroll->getInnerContainerSize(), Size(100, 600));
    EXPECT_EQ(scroll->getDirection(), ScrollView::Direction::Vertical);
    // Children from the file end up in the scrolled content, so they are asked for through the
    // content calls and not with find.
    ASSERT_EQ(scroll->getContentChildren().size(), 1u);
    EXPECT_NE(dynamic_cast<Sprite*>(scroll->getContentChildByName("Piece")), nullptr);

    auto* smoke = find<ParticleSystem>(root, "Smoke");
    ASSERT_NE(smoke, nullptr);
    EXPECT_EQ(smoke->getTotalParticles(), 50);
    EXPECT_EQ(smoke->getPositionType(), ParticleSystem::PositionType::Grouped);

    auto* clip = find<ClippingNode>(root, "Clip");
    ASSERT_NE(clip, nullptr);
    // The stencil is reached through its own getter because a clipping node doesn't count it among
    // its children.
    ASSERT_NE(clip->getStencil(), nullptr);
    EXPECT_EQ(clip->getStencil()->getName(), "Stencil");
    EXPECT_FLOAT_EQ(clip->getAlphaThreshold(), 0.05f);
    EXPECT_TRUE(clip->isInverted());
    EXPECT_NE(find<Sprite>(clip, "Ice"), nullptr);

    Node* sounding = find(root, "Sounding");
    // One node can hold several audio components, told apart by name. This one has a name of its
    // own; the other falls back to the name of its node.
    auto* out = sounding->getComponent<AudioComponent>("hedgehogOut");
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->getFile(), "Sounds/out.mp3");
    EXPECT_TRUE(out->isLoop());
    ASSERT_NE(sounding->getComponent<AudioComponent>("Sounding"), nullptr);  // named after its node
    EXPECT_EQ(ExtensionData::find(sounding)->getCustomProperty(), "shape");
    EXPECT_TRUE(errors().empty());
}

// Checks what reaches the audio engine by listening to its calls: two plays and one stop, in that
// order.
TEST_F(SceneReaderTest, AudioComponentPlaysThroughTheAudioEngineAndStopsById) {
    Node* root = SceneReader::createNodeWithFile("Kinds.csb");
    ASSERT_NE(root, nullptr);
    auto* out = find(root, "Sounding")->getComponent<AudioComponent>("hedgehogOut");
    std::vector<AudioCall> calls;
    AudioEngine::getInstance()->addObserver([&](const AudioCall& call) { calls.push_back(call); });

    unsigned looping = out->playEffect();
    // The loop setting is read when an effect starts. The first effect keeps looping and only the
    // next play is affected, so calls[0] loops and calls[1] doesn't.
    out->setLoop(false);
    unsigned once = out->playEffect();
    out->stopEffect(looping);
    // 0 is not the id of a playing effect, so this must not reach the engine; that is why three
    // calls are expected and not four.
    out->stopEffect(0);

    EXPECT_NE(looping, 0u);
    EXPECT_NE(once, looping);
    // Stopping the older effect leaves the last id alone: it still names the most recent play.
    EXPECT_EQ(out->getLastEffectId(), once);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].action, "play");
    EXPECT_EQ(calls[0].file, "Sounds/out.mp3");
    EXPECT_TRUE(calls[0].loop);
    EXPECT_FALSE(calls[1].loop);
    EXPECT_EQ(calls[2].action, "stop");
    EXPECT_EQ(calls[2].id, looping);
}

// A node has two numbers: the tag, under which its timeline is attached, and the action tag, kept
// separately. Buddy has 5 and 13, and the nodes from the nested file keep their own, such as 2 for
// Glow.
TEST_F(SceneReaderTest, NestedInstanceKeepsItsFileNodesAndGetsItsTimelineByTag) {
    Node* root = loadOnStage("Anim.csb");
    ASSERT_NE(root, nullptr);
    Node* buddy = find(root, "Buddy");
    ASSERT_NE(buddy, nullptr);
    EXPECT_EQ(buddy->getTag(), 5);
    EXPECT_EQ(buddy->getActionTag(), 13);
    auto* glow = find<Sprite>(buddy, "Glow");
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->getActionTag(), 2);

    // Found under the tag 5, not the action tag 13.
    auto* own = dynamic_cast<Timeline*>(buddy->getActionByTag(5));
    ASSERT_NE(own, nullptr);
    ASSERT_TRUE(own->play("Shine", false));
    stepFrames(30);
    // The nested timeline moves a node inside its own instance: after 30 frames Glow is at one and
    // a half times its width.
    EXPECT_FLOAT_EQ(glow->getScaleX(), 1.5f);
}
