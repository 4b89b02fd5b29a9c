/*
 * Checks the two things a host can use to avoid needless drawing: a global counter that moves when
 * the picture changes, and the time until the next scheduled change. The counter tests read it,
 * make a change or step frames, and read it again; only whether it moved matters, not by how much.
 * The last test adds and removes timers, actions and updates on one node and asks the engine for
 * the remaining time after each.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "axle/actions/MoveBy.h"
#include "axle/ui/Button.h"
#include "axle/ui/ClippingNode.h"
#include "axle/ui/Layout.h"
#include "axle/ui/ParticleSystem.h"
#include "axle/ui/Sprite.h"
#include "axle/ui/Text.h"

namespace axle::testing {
namespace {

using DrawEpochTest = EngineTest;

// Every change to what is drawn bumps the draw epoch; setting what is already there does not.
TEST_F(DrawEpochTest, BumpsOnEveryChangeThatShows) {
    Scene* scene = runScene();
    auto* sprite = Sprite::create();
    auto* text = Text::create("hello", "", 20);
    auto* boxed = Text::create("fixed", "", 20);
    boxed->setContentSize(Size(200, 40));  // a text box of its own size: no measuring on a change
    auto* panel = Layout::create();
    auto* button = Button::create();
    auto* clip = ClippingNode::create();
    auto* layer = ColorLayer::create();
    // All nodes join the scene before the first reading, so the bumps from adding them are not
    // counted against any change.
    for (Node* n : std::vector<Node*>{sprite, text, boxed, panel, button, clip, layer}) scene->addChild(n);
    // One change, and whether it is expected to move the epoch.
    struct Change {
        const char* name;
        std::function<void()> apply;
        bool shows;
    };
    // The order matters, as the rows share the same nodes. The repeated move and the repeated hide
    // expect no bump only because the row before already set that value, and the child must be
    // added before it is removed. The sprite stays hidden from "hidden" on, so the later rows also
    // show that its changes count while it is invisible.
    const std::vector<Change> changes{
        {"moved", [&] { sprite->setPosition(10, 20); }, true},
        {"moved to where it is", [&] { sprite->setPosition(10, 20); }, false},
        {"turned", [&] { sprite->setRotation(30); }, true},
        {"scaled", [&] { sprite->setScale(2); }, true},
        {"hidden", [&] { sprite->setVisible(false); }, true},
        {"hidden again", [&] { sprite->setVisible(false); }, false},
        {"faded", [&] { sprite->setOpacity(10); }, true},
        {"tinted",
         [&] {
             sprite->setColor(Color3B{1, 2, 3});
         },
         true},
        {"flipped", [&] { sprite->setFlippedX(true); }, true},
        {"flipped upside down", [&] { sprite->setFlippedY(true); }, true},
        {"a new picture", [&] { sprite->setTexture("pictures/none.png"); }, true},
        {"new words", [&] { text->setString("bye"); }, true},
        {"a bigger font", [&] { text->setFontSize(30); }, true},
        {"a fixed-size text's font", [&] { boxed->setFontName("fonts/other.ttf"); }, true},
        {"a fixed-size text's font size", [&] { boxed->setFontSize(30); }, true},
        {"a panel colour",
         [&] {
             panel->setBackgroundColor(Color4B{1, 2, 3, 4});
         },
         true},
        {"a button pressed", [&] { button->setHighlighted(true); }, true},
        {"a button's title", [&] { button->setTitleText("go"); }, true},
        {"a stencil", [&] { clip->setStencil(Sprite::create()); }, true},
        {"clipping inverted", [&] { clip->setInverted(true); }, true},
        {"a layer's fill",
         [&] {
             layer->setFillColor(Color4B{9, 9, 9, 9});
         },
         true},
        {"reordered", [&] { sprite->setLocalZOrder(5); }, true},
        {"a child added", [&] { scene->addChild(Node::create(), 0, "child"); }, true},
        {"a child removed", [&] { scene->removeChildByName("child"); }, true},
        {"named", [&] { sprite->setName("renamed"); }, false},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        // The epoch is shared by all nodes, so nothing but the change itself may run between this
        // reading and the comparison.
        const std::uint64_t before = Node::getDrawEpoch();
        c.apply();
        EXPECT_EQ(Node::getDrawEpoch() != before, c.shows);
    }
}

// Live particles change the picture every frame, and stop changing it once they are gone.
TEST_F(DrawEpochTest, ParticlesChangeThePictureWhileAnyLive) {
    Scene* scene = runScene();
    auto* particles = ParticleSystem::createWithTotalParticles(5);
    // Emission ends after 0.1 s and each particle lives 0.2 s, so the last is gone by about 0.3 s,
    // well inside the full second stepped below.
    particles->setDuration(0.1f);
    particles->setEmissionRate(50);
    particles->setLifetime(0.2f);
    scene->addChild(particles);
    std::uint64_t before = Node::getDrawEpoch();
    stepFrames(1);
    EXPECT_NE(Node::getDrawEpoch(), before);
    stepSeconds(1);
    // Read again once the particles have died, so that the three idle frames are measured alone.
    before = Node::getDrawEpoch();
    stepFrames(3);
    EXPECT_EQ(Node::getDrawEpoch(), before);
}

// A host may sleep until the scene's next change: none while actions or per-frame updates
// run, the next timer otherwise, and for ever when nothing is scheduled.
TEST_F(DrawEpochTest, TheNextChangeIsTheNextThingScheduled) {
    Scene* scene = runScene();
    // One frame lets the new scene settle; with nothing scheduled the wait is then infinite.
    stepFrames(1);
    EXPECT_TRUE(std::isinf(engine()->getSecondsToNextChange()));
    auto* node = Node::create();
    scene->addChild(node);
    node->scheduleOnce([](float) {}, 2, "later");
    EXPECT_NEAR(engine()->getSecondsToNextChange(), 2, 1e-6);
    stepSeconds(0.5f);
    // 2 s less the 0.5 s stepped leaves 1.5 s. The tolerance is wider than before because time has
    // now moved in frames.
    EXPECT_NEAR(engine()->getSecondsToNextChange(), 1.5, 1e-3);
    // The timer of a paused node does not count, and it is the only one, so the wait becomes
    // infinite until the node resumes.
    node->pause();
    EXPECT_TRUE(std::isinf(engine()->getSecondsToNextChange()));
    node->resume();
    node->runAction(MoveBy::create(1, Vec2(10, 0)));
    EXPECT_EQ(engine()->getSecondsToNextChange(), 0);
    // Outlasts the one-second action, so the timer decides again: 2 - 0.5 - 1.1 leaves 0.4 s.
    stepSeconds(1.1f);
    EXPECT_NEAR(engine()->getSecondsToNextChange(), 0.4, 0.05);
    node->scheduleUpdate();
    EXPECT_EQ(engine()->getSecondsToNextChange(), 0);
    node->unscheduleUpdate();
    stepFrames(1);
    // No frame is stepped between the request and the question, so a scene waiting to be swapped
    // in must itself count as an immediate change, whatever timers remain.
    engine()->replaceScene(Scene::create());
    EXPECT_EQ(engine()->getSecondsToNextChange(), 0);
}

}  // namespace
}  // namespace axle::testing
