// The digger reaches each next house soon after the last one falls, and a tap while it is
// busy still gets a small answer: on every screen shape.

#include <vector>

#include "DemolitionTest.h"
#include "audio/ComAudioEffectWrapper.h"
#include "axle/core/Engine.h"
#include "axle/core/Node.h"
#include "core/AUtils.h"
#include "levels/demolition/BrickCount.h"
#include "levels/demolition/DemolitionScene.h"

namespace {

using vroomly::testing::kScreenSizes;
using vroomly::testing::ScreenSize;
using vroomly::testing::screenSizeName;

class DemolitionReachTest : public vroomly::testing::DemolitionTest,
                            public ::testing::WithParamInterface<ScreenSize> {};

// A child who taps the moment the digger is free: after a house falls, the next one loses a
// brick within three taps (the drive past the empty ground between them included).
TEST_P(DemolitionReachTest, TheNextHouseIsReachedWithinThreeTapsOfTheLastFalling) {
    useScreen(GetParam());
    DemolitionScene* demolition = startLevel();
    ASSERT_NE(demolition, nullptr);
    const axle::RefVector<axle::Node>& houses = demolition->getHouses();
    ASSERT_EQ(houses.size(), 3u);
    std::vector<int> whole;
    for (axle::Node* house : houses) whole.push_back(BrickCount::of(house));

    int taps = 0, fallenAtTap = -1;
    std::size_t next = 1;  // the house the digger is on its way to once the one before falls
    while (next < houses.size() && taps < 40) {
        tap(kSky);
        ++taps;
        stepFrames(kBusyFrames + 1);
        if (fallenAtTap < 0 && demolition->getObjectivesCompleted() >= static_cast<int>(next)) fallenAtTap = taps;
        if (fallenAtTap >= 0 && BrickCount::of(houses[next]) < whole[next]) {
            EXPECT_LE(taps - fallenAtTap, 3)
                << "house " << next + 1 << " reached " << taps - fallenAtTap << " taps after house " << next << " fell";
            fallenAtTap = demolition->getObjectivesCompleted() > static_cast<int>(next) ? taps : -1;
            ++next;
        }
    }
    EXPECT_EQ(next, houses.size()) << "after " << taps << " taps";
}

// Whenever a brick breaks, the house it belongs to shows whole: every brick of it still
// unbroken lies within the screen's width, so the child sees what it knocks down.
TEST_P(DemolitionReachTest, TheHouseBeingKnockedIsWhollyInView) {
    useScreen(GetParam());
    DemolitionScene* demolition = startLevel();
    ASSERT_NE(demolition, nullptr);
    const axle::RefVector<axle::Node>& houses = demolition->getHouses();
    std::vector<int> left;
    for (axle::Node* house : houses) left.push_back(BrickCount::of(house));
    const float width = engine()->getVisibleSize().width;
    int checks = 0;
    for (int taps = 0; taps < 40 && demolition->getObjectivesCompleted() < 3; ++taps) {
        tap(kSky);
        for (int frame = 0; frame <= kBusyFrames; ++frame) {
            stepFrames(1);
            for (std::size_t i = 0; i < houses.size(); ++i) {
                const int now = BrickCount::of(houses[i]);
                if (now == left[i]) continue;
                left[i] = now;
                ++checks;
                for (axle::Node* brick : houses[i]->getChildren()) {
                    if (brick->getChildrenCount() == 0) continue;  // broken: its picture is gone
                    const axle::Rect box = AUtils::convertNodeToWorldSpaceRect(brick);
                    EXPECT_GE(box.getMinX(), -0.5f) << "house " << i + 1 << " at tap " << taps + 1;
                    EXPECT_LE(box.getMaxX(), width + 0.5f) << "house " << i + 1 << " at tap " << taps + 1;
                }
            }
        }
    }
    EXPECT_EQ(demolition->getObjectivesCompleted(), 3);
    EXPECT_GT(checks, 20);
}

// Taps while the digger is busy are refused, each with a short toot; with sound off, silently.
TEST_P(DemolitionReachTest, ARefusedTapToots) {
    for (bool soundOff : {false, true}) {
        SCOPED_TRACE(soundOff ? "sound off" : "sound on");
        useScreen(GetParam());
        if (soundOff) ComAudioEffectWrapper::disableSound();
        ASSERT_NE(startLevel(), nullptr);
        tap(kSky);
        stepFrames(30);
        const int before = plays("DemolitionScene/busy.wav");
        for (int i = 0; i < 3; ++i) {
            tap(kSky);
            stepFrames(20);
        }
        EXPECT_EQ(plays("DemolitionScene/busy.wav") - before, soundOff ? 0 : 3);
        stepFrames(kBusyFrames);
        const int free = plays("DemolitionScene/busy.wav");
        tap(kSky);
        stepFrames(2);
        EXPECT_EQ(plays("DemolitionScene/busy.wav"), free) << "an accepted tap drives, it does not toot";
        ComAudioEffectWrapper::enableSound();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, DemolitionReachTest, ::testing::ValuesIn(kScreenSizes), screenSizeName);

}  // namespace
