// The construction level answers the child: the jeep's fire burns on the jeep and goes with
// it; a placed piece, the jeep and the earthquake each sound (silent with sound off). On
// every screen shape.

#include <algorithm>
#include <string>
#include <vector>

#include "ConstructionTest.h"
#include "audio/ComAudioEffectWrapper.h"
#include "axle/input/TouchArea.h"
#include "axle/ui/ParticleSystem.h"
#include "axle/ui/ScrollView.h"
#include "core/AUtils.h"
#include "levels/construction/BlueJeep.h"
#include "levels/construction/ConstructionScene.h"
#include "levels/fire/Fire.h"

namespace {

using axle::Vec2;
using vroomly::testing::kScreenSizes;
using vroomly::testing::ScreenSize;
using vroomly::testing::screenSizeName;

class ConstructionAnswersTest : public vroomly::testing::ConstructionTest,
                                public ::testing::WithParamInterface<ScreenSize> {
protected:
    void SetUp() override {
        ConstructionTest::SetUp();
        useScreen(GetParam());
        ASSERT_NE(startLevel(), nullptr);
    }
    axle::Node* panelPicture(const std::string& name) const {
        for (axle::Node* picture : find<axle::ScrollView>("Scroll")->getContentChildren())
            if (picture->getName() == name) return picture;
        ADD_FAILURE() << "no panel picture " << name;
        return nullptr;
    }
    Fire* fire() const { return find<Fire>("BlueJeep/Fire"); }
    // Where the flame stands on the screen.
    Vec2 flame() const {
        const axle::Node* emitter = fire()->getChildByName("FireEmitter");
        return fire()->convertToWorldSpace(emitter->getPosition());
    }
    void expectFlameOnTheBonnet(const std::string& when) const {
        const axle::Rect nose = AUtils::convertNodeToWorldSpaceRect(find("BlueJeep/BlueJeep"));
        const Vec2 at = flame();
        EXPECT_GE(at.x, nose.getMinX()) << when;
        EXPECT_LE(at.x, nose.getMaxX()) << when;
        EXPECT_NEAR(at.y, nose.getMaxY(), 12) << when;
    }
    enum class Act { PlacePiece, DropOffSite, SendJeep, Earthquake, WaitJeepOut, MovePlacedPiece };
    void act(Act what) {
        switch (what) {
            case Act::PlacePiece:
                dropFromPanel("BrickRed", kOnSite);
                break;
            case Act::DropOffSite:
                dropFromPanel("BrickRed", Vec2(kOnSite.x, 10));
                break;
            case Act::SendJeep:
                press("btn_excavator");
                break;
            case Act::Earthquake:
                press("btn_volcano");
                break;
            case Act::WaitJeepOut:
                stepSeconds(ConstructionScene::kJeepSeconds + 2);
                break;
            case Act::MovePlacedPiece: {
                dropFromPanel("BrickRed", kOnSite);
                stepSeconds(2);
                const Vec2 at = centreOf(placedPieces().back());
                const int before = plays("ConstructionScene/knock.wav");
                drag(at, {at + Vec2(-60, 40)});
                // Only the let-go counts here: the drop before it knocked too.
                EXPECT_EQ(plays("ConstructionScene/knock.wav") - before,
                          ComAudioEffectWrapper::isSoundDisabled() ? 0 : 1);
                break;
            }
        }
    }
    bool waitForTheFire(float seconds) {
        for (int frame = 0; frame < seconds * 60; ++frame) {
            if (fire()->isVisible()) return true;
            stepFrames(1);
        }
        return fire()->isVisible();
    }
};

TEST_P(ConstructionAnswersTest, TheJeepsFireBurnsOnItsBonnetMovesWithItAndHidesWithIt) {
    struct Row {
        const char* name;
        bool obstacle;  // a window block mid-site stops the jeep; else the kerb does
        Act hide;
    };
    const Row rows[] = {
        {"stopped by a piece, hidden by the earthquake", true, Act::Earthquake},
        {"stopped by the kerb, hidden when its time is up", false, Act::WaitJeepOut},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NE(startLevel(), nullptr);
        if (row.obstacle) dropFromPanel("Window", Vec2(kOnSite.x, 140));
        press("btn_excavator");
        ASSERT_TRUE(waitForTheFire(4)) << "the crash lights the fire";
        expectFlameOnTheBonnet("lit");
        stepSeconds(1);
        expectFlameOnTheBonnet("a second later");

        press("btn_excavator");
        stepFrames(3);
        EXPECT_TRUE(fire()->isVisible());
        expectFlameOnTheBonnet("racing in again");

        act(row.hide);
        stepFrames(2);
        EXPECT_FALSE(jeep()->isVisible());
        EXPECT_FALSE(fire()->isVisible()) << "the fire goes with the jeep";
        EXPECT_EQ(fire()->getFireSound().getSoundId(), 0u) << "and its crackle with it";
        stepSeconds(3);
        EXPECT_FALSE(fire()->isVisible()) << "a contact waiting out its 2 s lights no fire on a hidden jeep";
    }
}

TEST_P(ConstructionAnswersTest, APlacedPieceTheJeepAndTheEarthquakeSoundSilentlyWithSoundOff) {
    struct Row {
        const char* name;
        const char* file;
        int times;
        Act act;
    };
    const Row rows[] = {
        {"a piece placed", "ConstructionScene/knock.wav", 1, Act::PlacePiece},
        {"a piece let go off the site", "ConstructionScene/knock.wav", 0, Act::DropOffSite},
        {"the jeep sent in", "ConstructionScene/jeep_engine.wav", 1, Act::SendJeep},
        {"the earthquake", "ConstructionScene/rumble.wav", 1, Act::Earthquake},
        {"a placed piece moved and let go", "ConstructionScene/knock.wav", 2, Act::MovePlacedPiece},
    };
    for (bool soundOff : {false, true}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.name) + (soundOff ? ", sound off" : ""));
            if (soundOff) ComAudioEffectWrapper::disableSound();
            const int before = plays(row.file);
            act(row.act);
            stepFrames(2);
            EXPECT_EQ(plays(row.file) - before, soundOff ? 0 : row.times);
            ComAudioEffectWrapper::enableSound();
            stepSeconds(2.5f);  // the buttons take touches again
        }
    }
}

// A touch on nothing that takes it (the sky, the ground, the panel between its pictures)
// makes the panel's pictures hop, once at a time; a touch that takes a piece does not.
TEST_P(ConstructionAnswersTest, ATouchOnNothingMakesThePanelHop) {
    const axle::Rect window = AUtils::convertNodeToWorldSpaceRect(panelPicture("Window"));
    const axle::Rect door = AUtils::convertNodeToWorldSpaceRect(panelPicture("DoorPurple"));
    struct Row {
        const char* name;
        Vec2 at;
        bool hops;
    };
    const Row rows[] = {
        {"the sky over the site", Vec2(kOnSite.x, 450), true},
        {"the ground under the foundation", Vec2(kOnSite.x, 12), true},
        {"the panel between two pictures", Vec2(window.getMidX(), (window.getMaxY() + door.getMinY()) / 2), true},
        {"a panel picture", Vec2(door.getMidX(), door.getMidY()), false},
    };
    axle::Node* top = panelPicture("RoofWide");
    const float resting = top->getScaleX();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        touchDown(row.at);
        stepFrames(4);
        EXPECT_EQ(top->getScaleX() > resting * 1.02f, row.hops);
        touchUp(row.at);
        stepSeconds(1);
        EXPECT_FLOAT_EQ(top->getScaleX(), resting) << "back to its size";
    }
}

// The building area is as wide as the screen leaves beside the panel: a piece let go near
// its right end, far beyond the 853 points of a 4:3 screen on a wide one, stands on the
// foundation there.
TEST_P(ConstructionAnswersTest, APieceBuildsAnywhereAcrossTheWidth) {
    const float siteRight = AUtils::convertNodeToWorldSpaceRect(find("Scroll")).getMinX();
    const std::size_t before = placedPieces().size();
    dropFromPanel("BrickRed", Vec2(siteRight - 80, 300));
    stepSeconds(2);
    const std::vector<axle::Node*> pieces = placedPieces();
    ASSERT_EQ(pieces.size(), before + 1);
    const axle::Rect box = AUtils::convertNodeToWorldSpaceRect(pieces.back());
    EXPECT_GT(box.getMidX(), siteRight - 200) << "where it was let go";
    EXPECT_LT(box.getMaxX(), siteRight + 1);
    EXPECT_LT(box.getMinY(), 200) << "down on the foundation";
}

// A half brick standing on the site is taken by a finger that lands just beside it.
TEST_P(ConstructionAnswersTest, ASmallPlacedPieceIsTakenByAFingerBesideIt) {
    dropFromPanel("BrickHalf", kOnSite);
    stepSeconds(2);
    std::vector<axle::Node*> pieces = placedPieces();
    ASSERT_FALSE(pieces.empty());
    axle::Node* piece = pieces.back();
    const axle::Rect box = AUtils::convertNodeToWorldSpaceRect(piece->getChildByName("body"));
    ASSERT_LT(box.size.height, axle::kMinTouchSide);
    const Vec2 beside(box.getMidX(), box.getMaxY() + 12);
    const Vec2 to = beside + Vec2(120, 150);
    drag(beside, {to});
    EXPECT_GT(AUtils::convertNodeToWorldSpaceRect(piece->getChildByName("body")).getMidX(), box.getMidX() + 60)
        << "carried along";
}

// The earthquake shakes the striped site no faster than three times a second.
TEST_P(ConstructionAnswersTest, TheEarthquakeShakesAtThreeHertzAtMost) {
    axle::Node* site = find("ConstructionSceneBg");
    const float rest = site->getPositionX();
    press("btn_volcano");
    int swings = 0;
    bool left = false;
    float furthest = 0;
    for (int frame = 0; frame < 90; ++frame) {
        stepFrames(1);
        const float offset = site->getPositionX() - rest;
        furthest = std::min(furthest, offset);
        if (!left && offset < -5) ++swings;
        left = offset < -5 ? true : (offset > -1 ? false : left);
    }
    EXPECT_LT(furthest, -5) << "it shakes";
    EXPECT_LE(swings, 3) << "swings in 1.5 s";
}

// The thin roofs and the half brick answer a finger that lands beside them, within a small
// finger's size of the picture's middle.
TEST_P(ConstructionAnswersTest, ASmallPieceAnswersAFingerBesideIt) {
    for (const char* name : {"RoofWide", "Roof", "BrickHalf"}) {
        SCOPED_TRACE(name);
        const axle::Rect picture = AUtils::convertNodeToWorldSpaceRect(panelPicture(name));
        ASSERT_LT(picture.size.height, axle::kMinTouchSide);
        const Vec2 beside(picture.getMidX(), picture.getMidY() - picture.size.height / 2 - 10);
        ASSERT_FALSE(picture.containsPoint(beside));
        touchDown(beside);
        stepFrames(1);
        EXPECT_NE(draggedPiece(), nullptr);
        touchUp(beside);
        stepSeconds(1);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, ConstructionAnswersTest, ::testing::ValuesIn(kScreenSizes), screenSizeName);

}  // namespace
