/*
 * Plays the balloon celebration inside a running level, from the waiting balloons to the opening
 * of the next level. onLevelEnded starts the launches; a balloon is finished when it is popped or
 * its flight ends, and once all 30 are finished the end is reported and the next level follows a
 * frame later. The tests step frames or touch the screen, then read the layer's counts and the
 * recorded sounds and service calls. Those records are cleared after the level opens, so that
 * later checks see what the test itself caused.
 */
#include <string>
#include <vector>

#include "ShellTest.h"
#include "audio/ComAudioEffectWrapper.h"
#include "axle/input/TouchArea.h"
#include "axle/scene/Timeline.h"
#include "axle/ui/ParticleSystem.h"
#include "axle/ui/Sprite.h"
#include "core/AUtils.h"
#include "shell/BalloonLayer.h"

namespace {

using vroomly::testing::ShellTest;

constexpr const char* kWin = "Sounds/win.wav";
constexpr const char* kPop = "Sounds/BalloonSound.wav";
constexpr int kLaunchFrames = 15;   // 0.25 s
constexpr int kFlightFrames = 300;  // the flight timeline of "Baloons/Balloon.csb"
// The last balloon launches at frame 30 x 15 = 450 and flies for 300 frames, so the whole
// celebration lasts 750 if nothing is popped.
constexpr int kLastFlightEnds = 30 * kLaunchFrames + kFlightFrames;

class BalloonLayerTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        startLevel("TaxiScene");
        // The pointer belongs to this first level. Once another level opens, its layer has to be
        // asked for anew.
        layer = runningLevel()->getBalloonLayer();
        ASSERT_NE(layer, nullptr);
        ASSERT_EQ(layer->getBalloons().size(), 30u);
        clearServiceCalls();
        clearSounds();
    }

    axle::Node* balloon(std::size_t i) const { return layer->getBalloons()[i]; }
    // The drawn sprite sits two levels below the balloon's node, so positions and sizes on screen
    // are measured on it and not on the node.
    static axle::Node* picture(const axle::Node* balloon) {
        return balloon->getChildByName("BaloonAnimationNode")->getChildByName("Balloon");
    }
    // Moves a waiting balloon so that the middle of its picture is at `at`.
    void placeAt(std::size_t i, axle::Vec2 at) const {
        axle::Node* b = balloon(i);
        // Shifts the node by the gap between the wanted and the present centre of the picture, so
        // the picture's own offset inside the node need not be known.
        b->setPosition(b->getPosition() + at - centreOf(picture(b)));
    }
    static bool onScreen(axle::Vec2 p) { return p.x > 0 && p.x < 1136 && p.y > 0 && p.y < 640; }

    int screens(const std::string& name) const {
        int n = 0;
        for (const std::string& line : serviceLines("screen")) n += line == "screen " + name;
        return n;
    }
    // The analytics a player's services saw, screens and events only.
    std::vector<std::string> analytics() const {
        // The order of the calls is kept, so a test can compare the whole sequence; timings and
        // other kinds of call are left out.
        std::vector<std::string> lines;
        for (const std::string& line : serviceLines())
            if (line.starts_with("screen ") || line.starts_with("event ")) lines.push_back(line);
        return lines;
    }
    // Frames until the celebration reports its end (or `limit` frames); returns the frames stepped.
    int stepUntilEnd(int limit) {
        int frames = 0;
        // Stops in the very frame that reports the end, before the next level has replaced this
        // one. A result equal to the limit can also mean that no end came.
        while (frames < limit && screens("BalloonsEnd") == 0) {
            stepFrames(1);
            ++frames;
        }
        return frames;
    }

    BalloonLayer* layer = nullptr;
};

TEST_F(BalloonLayerTest, ThirtyBalloonsWaitBelowTheScreenInTheLayersColours) {
    axle::Node* colours = find("BalloonLayer/SpritesNode");
    // The balloon from the scene file is a hidden pattern: the thirty wait at its height, but it
    // is not shown itself.
    EXPECT_FALSE(find("BalloonLayer/Balloon")->isVisible());
    for (axle::Node* b : layer->getBalloons()) {
        EXPECT_FLOAT_EQ(b->getPositionY(), find("BalloonLayer/Balloon")->getPositionY());
        EXPECT_GE(b->getPositionX(), 1);
        EXPECT_LT(b->getPositionX(), 1136);
        // The top edge of the picture is below 0, so no part of a waiting balloon shows.
        EXPECT_LT(AUtils::convertNodeToWorldSpaceRect(picture(b)).getMaxY(), 0);
        auto* shown = dynamic_cast<axle::Sprite*>(picture(b));
        ASSERT_NE(shown, nullptr);
        bool known = false;
        // A balloon's colour is its texture, which has to be one of those used by the sprites
        // under SpritesNode.
        for (axle::Node* c : colours->getChildren())
            known = known || static_cast<axle::Sprite*>(c)->getTexture() == shown->getTexture();
        EXPECT_TRUE(known);
    }
}

// The balloons of the next level are built while this one plays, one a frame; the next level
// takes them and builds its successor's in turn.
TEST_F(BalloonLayerTest, TheNextLevelsBalloonsAreBuiltAheadWhileALevelPlays) {
    // One balloon is built per frame, so this many frames fill the store with one to spare.
    stepFrames(BalloonLayer::kBuiltAhead + 1);
    ASSERT_EQ(BalloonLayer::builtAhead(), BalloonLayer::kBuiltAhead);
    startLevel("FireScene");
    BalloonLayer* next = runningLevel()->getBalloonLayer();
    ASSERT_NE(next, nullptr);
    ASSERT_EQ(next->getBalloons().size(), 30u);
    EXPECT_LT(BalloonLayer::builtAhead(), BalloonLayer::kBuiltAhead) << "taken by the level";
    for (axle::Node* b : next->getBalloons()) {
        // Balloons built during the earlier level must now hang under the new layer, with nothing
        // left pointing to the old one.
        EXPECT_EQ(b->getParent(), next);
        EXPECT_NE(dynamic_cast<axle::Timeline*>(b->getUserObject()), nullptr) << "its own flight";
        EXPECT_NE(picture(b), nullptr);
    }
    stepFrames(BalloonLayer::kBuiltAhead + 1);
    EXPECT_EQ(BalloonLayer::builtAhead(), BalloonLayer::kBuiltAhead);
}

TEST_F(BalloonLayerTest, BalloonsLaunchEveryQuarterSecondAndFlyAcrossTheScreen) {
    runningLevel()->onLevelEnded();
    EXPECT_EQ(analytics(), std::vector<std::string>{"screen BalloonsStart"});
    EXPECT_EQ(effectsPlayed(kWin), 1);
    struct Check {
        int frame;
        int launched;
    };
    // Counts the frames stepped so far, so the checks can name frames from the start of the
    // celebration. The first launch comes after a full interval, at frame 15 and not at 0, and the
    // thirtieth at 450.
    int at = 0;
    for (const Check& c :
         {Check{14, 0}, Check{15, 1}, Check{30, 2}, Check{435, 29}, Check{449, 29}, Check{450, 30}, Check{600, 30}}) {
        stepFrames(c.frame - at);
        at = c.frame;
        EXPECT_EQ(layer->getLaunchedCount(), c.launched) << "at frame " << c.frame;
    }
    // The first balloon has crossed the screen from below to above by the end of its flight.
    stepFrames(kFlightFrames + kLaunchFrames - at);
    EXPECT_GT(AUtils::convertNodeToWorldSpaceRect(picture(balloon(0))).getMinY(), 640);
}

TEST_F(BalloonLayerTest, WithNonePoppedTheNextLevelOpensWhenTheLastFlightEnds) {
    runningLevel()->onLevelEnded();
    // Stops at frame 744, six before the last flight ends, to show that the end does not come
    // early.
    stepFrames(kLastFlightEnds - 6);
    ASSERT_EQ(screens("BalloonsEnd"), 0);
    EXPECT_LE(stepUntilEnd(12), 6);
    // Read before the next step, because that frame replaces the level the layer belongs to.
    EXPECT_EQ(layer->getFinishedCount(), 30);
    stepFrames(1);
    EXPECT_EQ(runningLevel()->getSceneName(), "FireScene");
    // The "All balloons blasted" event is sent here although none was popped, so it marks the end
    // of a celebration and not a player's success.
    const std::vector<std::string> expected{"screen BalloonsStart", "event All balloons blasted|TaxiScene||0",
                                            "screen BalloonsEnd", "screen GameScene",
                                            "event runScene|FireScene| new|0"};
    EXPECT_EQ(analytics(), expected);
}

TEST_F(BalloonLayerTest, PoppingAllOpensTheNextLevelAtTheThirtieth) {
    runningLevel()->onLevelEnded();
    int frames = 0;
    int popped = 0;
    while (screens("BalloonsEnd") == 0 && frames < kLastFlightEnds) {
        stepFrames(1);
        ++frames;
        for (axle::Node* b : layer->getBalloons()) {
            axle::Vec2 at = centreOf(picture(b));
            // Popped balloons are hidden, and balloons not yet launched or already gone are off
            // the screen; neither can be touched.
            if (!b->isVisible() || !onScreen(at)) continue;
            touchDown(at);
            touchUp(at);
            ++popped;
            // At most one touch per frame, and the positions are read afresh in the next one
            // because the balloons move.
            break;
        }
    }
    // The limit is 750 - 150 = 600 frames, so the end came from the pops and not from the last
    // flight.
    EXPECT_LT(frames, kLastFlightEnds - kFlightFrames / 2);
    EXPECT_EQ(layer->getFinishedCount(), 30);
    // Thirty pop sounds mean that no balloon finished by flying off. There can be fewer touches
    // than that, since one touch may pop two balloons that overlap.
    EXPECT_EQ(effectsPlayed(kPop), 30);
    EXPECT_LE(popped, 30);
    EXPECT_EQ(screens("BalloonsEnd"), 1);
    stepFrames(1);
    EXPECT_EQ(runningLevel()->getSceneName(), "FireScene");
}

TEST_F(BalloonLayerTest, OneTouchPopsOverlappingBalloonsWithOneBlast) {
    placeAt(0, {500, 300});
    placeAt(1, {530, 320});
    placeAt(2, {900, 300});
    // Halfway between the centres at (500, 300) and (530, 320), so both pictures are under the
    // finger. The celebration has not started, which shows that waiting balloons can be popped
    // too.
    const axle::Vec2 touch(515, 310);
    tap(touch);

    EXPECT_FALSE(balloon(0)->isVisible());
    EXPECT_FALSE(balloon(1)->isVisible());
    EXPECT_TRUE(balloon(2)->isVisible());
    EXPECT_EQ(layer->getFinishedCount(), 2);
    // The sound and the count go by balloon, while the blast is a single node placed at the touch.
    EXPECT_EQ(effectsPlayed(kPop), 2);
    auto* blast = find<axle::ParticleSystem>("BalloonLayer/Blast");
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(blast->getPosition(), touch);
    EXPECT_EQ(blast->getLocalZOrder(), 100);
    EXPECT_GT(blast->getParticleCount(), 0u);

    // The popped pair is hidden now: another touch and a drag over it pop nothing more.
    touchDown(touch);
    touchMove(touch + axle::Vec2(10, 0));
    touchUp(touch + axle::Vec2(10, 0));
    stepFrames(1);
    EXPECT_EQ(layer->getFinishedCount(), 2);
    EXPECT_EQ(effectsPlayed(kPop), 2);
}

// A finger just beside a balloon pops it, the nearest of two, and not both.
TEST_F(BalloonLayerTest, AFingerBesideABalloonPopsTheNearestOne) {
    placeAt(0, {500, 300});
    placeAt(1, {620, 300});
    const axle::Rect box = AUtils::convertNodeToWorldSpaceRect(picture(balloon(0)));
    // The test only makes sense if the picture is narrower than the smallest touch area; then a
    // point 4 beside it is outside the picture but still within reach.
    ASSERT_LT(box.size.width, axle::kMinTouchSide);
    const axle::Vec2 beside(box.getMaxX() + 4, 300);
    ASSERT_FALSE(box.containsPoint(beside));
    tap(beside);
    EXPECT_FALSE(balloon(0)->isVisible());
    EXPECT_TRUE(balloon(1)->isVisible());
    EXPECT_EQ(layer->getFinishedCount(), 1);
}

TEST_F(BalloonLayerTest, APopOverAnOverlayButtonDoesNotPressItAndTheButtonStillWorksWithoutOne) {
    axle::Node* reload = find("GameMenuLayer/BtnReload");
    ASSERT_NE(reload, nullptr);
    const axle::Vec2 at = centreOf(reload);
    // Kept just to be compared: another pointer later means that the reload button has opened a
    // new level.
    AScene* level = runningLevel();
    placeAt(0, at);
    tap(at);
    stepFrames(2);
    EXPECT_FALSE(balloon(0)->isVisible());
    EXPECT_EQ(runningLevel(), level) << "the pop also pressed the reload button";

    // The balloon is hidden now, so the same tap goes through to the button.
    tap(at);
    stepFrames(2);
    EXPECT_NE(runningLevel(), level) << "a tap with no balloon over the button reaches it";
}

TEST_F(BalloonLayerTest, DraggingAFingerPopsTheBalloonsItCrosses) {
    placeAt(0, {300, 300});
    placeAt(1, {700, 300});
    touchDown({100, 300});
    // The finger goes down at x = 100, where there is no balloon, and moves in steps of 50, which
    // land exactly on 300 and 700.
    for (float x = 150; x <= 900; x += 50) touchMove({x, 300});
    touchUp({900, 300});
    stepFrames(1);
    EXPECT_EQ(layer->getFinishedCount(), 2);
}

TEST_F(BalloonLayerTest, WithSoundOffThereIsNoSoundButTheBlastStillShows) {
    ComAudioEffectWrapper::disableSound();
    runningLevel()->onLevelEnded();
    // Balloon 29 is the last to launch, at frame 450, so no flight moves it away from where it was
    // placed.
    placeAt(29, {600, 300});
    tap({600, 300});
    EXPECT_EQ(effectsPlayed(kWin), 0);
    EXPECT_EQ(effectsPlayed(kPop), 0);
    EXPECT_EQ(layer->getFinishedCount(), 1);
    auto* blast = find<axle::ParticleSystem>("BalloonLayer/Blast");
    EXPECT_EQ(blast->getPosition(), axle::Vec2(600, 300));
    EXPECT_GT(blast->getParticleCount(), 0u);
}

// A balloon popped while it waits on screen is still launched later; its flight's end
// used to count it a second time and end the celebration while the last balloon flew.
TEST_F(BalloonLayerTest, ABalloonPoppedBeforeItsLaunchCountsOnce) {
    placeAt(0, {400, 200});
    tap({400, 200});
    ASSERT_EQ(layer->getFinishedCount(), 1);
    runningLevel()->onLevelEnded();
    stepFrames(kLastFlightEnds - 6);
    ASSERT_EQ(screens("BalloonsEnd"), 0) << "ended while the last balloon still flew";
    // At frame 744 the popped balloon and the flights of balloons 1 to 28 are finished; number 28
    // ended at 29 x 15 + 300 = 735. Counting the popped one twice would already give 30.
    EXPECT_EQ(layer->getFinishedCount(), 29);
    EXPECT_LE(stepUntilEnd(12), 6);
    // Two more seconds would bring out a second end if one were still to come.
    stepSeconds(2);
    EXPECT_EQ(screens("BalloonsEnd"), 1);
}

// The demolition and ice-cream levels report their end again after their last star.
TEST_F(BalloonLayerTest, FurtherStartsOfARunningCelebrationAreIgnored) {
    runningLevel()->onLevelEnded();
    runningLevel()->onLevelEnded();
    stepFrames(kLaunchFrames);
    // After one interval a single balloon is up; a second start taken seriously would have
    // launched more or begun the count again.
    EXPECT_EQ(layer->getLaunchedCount(), 1);
    stepSeconds(3);
    runningLevel()->onLevelEnded();
    EXPECT_EQ(screens("BalloonsStart"), 1);
    EXPECT_EQ(effectsPlayed(kWin), 1);
    stepUntilEnd(kLastFlightEnds);
    stepSeconds(1);
    EXPECT_EQ(screens("BalloonsEnd"), 1);
    // The next level's screen is the last one reported, so the repeated starts did not open a
    // level twice or bring the celebration back.
    EXPECT_EQ(serviceLines("screen").back(), "screen GameScene");
}

}  // namespace
