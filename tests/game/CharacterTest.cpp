/*
 * Runs the same checks on each character that waits in a level: it breathes, squashes when
 * touched, plays its sound and returns to its resting size. A table row names the scene to create,
 * the picture to watch and how long to step until the character has arrived. The tests then follow
 * the breath and the squash through action tags and the picture's scale. Santa has a fixture of
 * his own, because what matters there is that his laugh doesn't overlap itself.
 */
#include <algorithm>
#include <string>

#include "ShippedContentTest.h"
#include "audio/ComAudioEffectWrapper.h"
#include "axle/input/TouchArea.h"
#include "core/AUtils.h"
#include "core/Character.h"
#include "levels/fire/FireScene.h"
#include "levels/icecream/IcecreamScene.h"
#include "levels/jamfactory/ChristmasScene.h"
#include "levels/jamfactory/JamScene.h"
#include "levels/taxi/TaxiScene.h"

namespace {

struct Cast {
    const char* name;
    axle::Scene* (*create)();
    std::string picture;  // the node that breathes and squashes
    const char* sound;
    float enterSeconds;  // until the character is on the screen (the van leaves its street 5.5 s in)
    float scale = 1;     // the picture's scale at rest, from its scene file
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Cast; a
// failure then prints the row's name instead of its bytes.
void PrintTo(const Cast& cast, std::ostream* out) { *out << cast.name; }

const Cast kCast[] = {
    {"TaxiDriver", TaxiScene::createScene, "RightPinNode/Taxi/yellowtaxi_1/Driver", "Sounds/driver_hello.wav", 9.0f},
    {"FireTruckDriver", FireScene::createScene, "World/FireTruck/Body/Driver", "Sounds/driver_hello.wav", 1.0f},
    {"IcecreamSeller", IcecreamScene::createScene, "IcecreamCar/IcecreamCar/Driver", "Sounds/driver_hello.wav", 2.5f,
     1.4f},
    {"JamRaccoon", JamScene::createScene, "JamLayer/Raccoon/Figure", "JamScene/raccoon_hello.wav", 1.0f},
    {"ChristmasRaccoon", ChristmasScene::createScene, "ChristmasLayer/Raccoon/Figure", "JamScene/raccoon_hello.wav",
     1.0f},
};

class CharacterTest : public vroomly::testing::ShippedContentTest, public ::testing::WithParamInterface<Cast> {
protected:
    // Sound is switched through static calls, so a test that turned it off would otherwise leave
    // it off for the next one.
    void TearDown() override {
        ComAudioEffectWrapper::enableSound();
        ShippedContentTest::TearDown();
    }

    // Returns a value and so can't use ASSERT itself; each test checks the picture for null before
    // using it.
    axle::Node* enter() {
        registerShellReaders();
        run(GetParam().create());
        stepSeconds(GetParam().enterSeconds);
        return find(GetParam().picture);
    }
};

TEST_P(CharacterTest, BreathesWhileItWaits) {
    axle::Node* picture = enter();
    ASSERT_NE(picture, nullptr);
    EXPECT_NE(picture->getActionByTag(Character::kBreathTag), nullptr);
    float low = picture->getScaleY(), high = low;
    for (int frame = 0; frame < 120; ++frame) {
        stepFrames(1);
        low = std::min(low, picture->getScaleY());
        high = std::max(high, picture->getScaleY());
    }
    // The limits are on the scale itself, not relative to its rest: at a rest of 1.4 the swing of
    // 0.02 to 0.06 is about 1.4 to 4.3 percent.
    EXPECT_GT(high - low, 0.02f) << "a breath is seen";
    EXPECT_LT(high - low, 0.06f) << "but stays a breath";
}

TEST_P(CharacterTest, ATouchSquashesItAndPlaysItsSoundUnlessSoundIsOff) {
    axle::Node* picture = enter();
    ASSERT_NE(picture, nullptr);
    // The raccoons wait below the screen until the end: bring them up where a finger can be.
    if (!AUtils::convertNodeToWorldSpaceRect(picture).intersectsRect(axle::Rect(0, 0, 853, 640)))
        picture->getParent()->setPosition(400, 320);
    for (bool silent : {false, true}) {
        if (silent) ComAudioEffectWrapper::disableSound();
        const int before = plays(GetParam().sound);
        tap(centreOf(picture));
        EXPECT_NE(picture->getActionByTag(Character::kAnswerTag), nullptr);
        EXPECT_EQ(plays(GetParam().sound) - before, silent ? 0 : 1);
        // Long enough for the squash to end, so the silent pass starts without an answer action
        // left over from this one.
        stepSeconds(1.0f);
        EXPECT_EQ(picture->getActionByTag(Character::kAnswerTag), nullptr);
        EXPECT_NE(picture->getActionByTag(Character::kBreathTag), nullptr) << "breathes again after its answer";
    }
}

// A small character answers a finger that lands beside it, within a small finger's size of
// its middle.
TEST_P(CharacterTest, AFingerBesideASmallCharacterIsAnswered) {
    axle::Node* picture = enter();
    ASSERT_NE(picture, nullptr);
    if (!AUtils::convertNodeToWorldSpaceRect(picture).intersectsRect(axle::Rect(0, 0, 853, 640)))
        picture->getParent()->setPosition(400, 320);
    // Measured after the possible move above, since the box is in world coordinates.
    const axle::Rect box = AUtils::convertNodeToWorldSpaceRect(picture);
    // Just inside the 100-point square round its middle, outside the picture of a small one.
    const axle::Vec2 beside(box.getMidX() + axle::kMinTouchSide / 2 - 2, box.getMidY());
    // With a side of 100 the finger lands 48 points right of the middle. On a picture wider than
    // 96 points that is still inside it, and the test is then an ordinary touch.
    tap(beside);
    EXPECT_NE(picture->getActionByTag(Character::kAnswerTag), nullptr);
}

TEST_P(CharacterTest, TouchesInTheMiddleOfABreathLeaveItTheSizeItWas) {
    axle::Node* picture = enter();
    ASSERT_NE(picture, nullptr);
    if (!AUtils::convertNodeToWorldSpaceRect(picture).intersectsRect(axle::Rect(0, 0, 853, 640)))
        picture->getParent()->setPosition(400, 320);
    // Taps 0.3 s apart catch the breath at different points. A squash that took the scale of the
    // moment as its rest would add up its error over the three.
    for (int touch = 0; touch < 3; ++touch) {
        stepSeconds(0.3f);
        tap(centreOf(picture));
    }
    stepSeconds(0.6f);  // the last squash springs back
    float widest = 0;
    for (int frame = 0; frame < 60; ++frame, stepFrames(1)) widest = std::max(widest, picture->getScaleX());
    // The widest point of a breath is the resting width, so the seller, at 1.4, must reach between
    // 1.386 and 1.414.
    EXPECT_NEAR(widest, GetParam().scale, 0.01f * GetParam().scale);
}

// The row's name becomes the end of the test's name, so names in the table must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(EveryCharacter, CharacterTest, ::testing::ValuesIn(kCast),
                         [](const ::testing::TestParamInfo<Cast>& row) { return std::string(row.param.name); });

}  // namespace

namespace {

class SantaTest : public vroomly::testing::ShippedContentTest {};

TEST_F(SantaTest, LaughsWhenTouchedButNotOverHimself) {
    registerShellReaders();
    run(ChristmasScene::createScene());
    stepSeconds(1.0f);
    constexpr const char* kLaugh = "ChristmasScene/ohoho.wav";
    // The spot is worked out once and used for all three taps.
    const axle::Vec2 santa = centreOf(find("ChristmasLayer/Santa"));
    tap(santa);
    EXPECT_EQ(plays(kLaugh), 1);
    tap(santa);
    EXPECT_EQ(plays(kLaugh), 1) << "still laughing";
    // Together with the frames stepped so far, this lets the first laugh finish, so the third tap
    // may start another.
    stepSeconds(2.5f);
    tap(santa);
    EXPECT_EQ(plays(kLaugh), 2);
}

}  // namespace
