/*
 * Checks the AUtils helpers for localised names, the platform name, a node's rectangle on screen,
 * its custom property and the button animation. The first group calls a helper and compares its
 * result at once. The button tests pass touch events to btnAnimation and step frames, because the
 * scale changes and the call-backs happen over time. Release and cancel are tested after a
 * finished press, so that they spring back from the full 1.2.
 */
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "GameTest.h"
#include "axle/actions/CallFunc.h"
#include "axle/platform/Platform.h"
#include "axle/scene/ExtensionData.h"
#include "axle/ui/Button.h"
#include "core/AUtils.h"

namespace {

using axle::LanguageType;
using Type = axle::Widget::TouchEventType;

class AUtilsTest : public vroomly::testing::GameTest {};

TEST_F(AUtilsTest, LocalisedChildIsTheDeviceLanguagesOneAndEnglishForAnyOther) {
    const std::vector<std::pair<LanguageType, std::string>> cases{
        {LanguageType::Russian, "DescriptionRU"},    {LanguageType::English, "DescriptionEN"},
        {LanguageType::German, "DescriptionDE"},     {LanguageType::French, "DescriptionFR"},
        {LanguageType::Spanish, "DescriptionES"},    {LanguageType::Italian, "DescriptionIT"},
        {LanguageType::Portuguese, "DescriptionPT"}, {LanguageType::Polish, "DescriptionPL"},
        {LanguageType::Ukrainian, "DescriptionUK"},  {LanguageType::Turkish, "DescriptionTR"},
        {LanguageType::Chinese, "DescriptionZH"},    {LanguageType::Japanese, "DescriptionJA"},
        {LanguageType::Dutch, "DescriptionEN"},
    };
    // Dutch has no suffix of its own in the table, so it stands for any language that falls back
    // to English.
    for (const auto& [language, expected] : cases) {
        axle::Platform::setLanguage(language);
        EXPECT_EQ(AUtils::getLocalisationString("Description"), expected) << static_cast<int>(language);
    }
    EXPECT_EQ(AUtils::getPlatformString(), "Android");
}

TEST_F(AUtilsTest, WorldRectangleFollowsScaleAndPlaceOfNodeAndParent) {
    struct Case {
        const char* what;
        float parentScale, nodeScale;
        axle::Rect expected;
    };
    // A 40x20 node anchored at its centre, at (10, 10) in a parent placed at (100, 50).
    const std::vector<Case> cases{
        {"plain", 1, 1, axle::Rect(90, 50, 40, 20)},
        {"node scaled 2", 1, 2, axle::Rect(70, 40, 80, 40)},
        {"parent scaled 0.5", 0.5f, 1, axle::Rect(95, 50, 20, 10)},
    };
    // Scaling the node keeps its centre at (110, 60), so 80 x 40 starts at (70, 40). Scaling the
    // parent also moves the node: its centre is at 100 + 10 x 0.5 and 50 + 10 x 0.5, and a 20 x 10
    // box around (105, 55) starts at (95, 50).
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        axle::RefPtr<axle::Node> parent = axle::Node::create();
        parent->setPosition(100, 50);
        parent->setScale(c.parentScale);
        axle::Node* node = axle::Node::create();
        node->setContentSize(axle::Size(40, 20));
        node->setAnchorPoint(axle::Vec2(0.5f, 0.5f));
        node->setPosition(10, 10);
        node->setScale(c.nodeScale);
        parent->addChild(node);
        axle::Rect world = AUtils::convertNodeToWorldSpaceRect(node);
        EXPECT_FLOAT_EQ(world.origin.x, c.expected.origin.x);
        EXPECT_FLOAT_EQ(world.origin.y, c.expected.origin.y);
        EXPECT_FLOAT_EQ(world.size.width, c.expected.size.width);
        EXPECT_FLOAT_EQ(world.size.height, c.expected.size.height);
    }
}

TEST_F(AUtilsTest, UserDataIsTheEditorCustomProperty) {
    axle::RefPtr<axle::Node> node = axle::Node::create();
    // A node without the component gives an empty string, so callers need no check of their own.
    EXPECT_EQ(AUtils::readUserData(node.get()), "");
    node->addComponent(axle::ExtensionData::create("static;box"));
    EXPECT_EQ(AUtils::readUserData(node.get()), "static;box");
}

class ButtonAnimationTest : public vroomly::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        button = axle::Button::create();
        runScene()->addChild(button);
    }
    // Sends one touch event to the animation with a new pair of call-backs. An entry in calls
    // reads like "first at 1.20", so a test sees both the order and the moment.
    void press(Type type) {
        // Each call-back notes the button's scale when it runs.
        auto note = [this](const char* name) {
            return axle::CallFunc::create([this, name] { calls.push_back(name + std::string(" at ") + scale()); });
        };
        AUtils::btnAnimation(button, type, note("first"), note("second"));
    }
    std::string scale() const {
        char text[16];
        // Two decimals hide the tiny float errors left by the easing, so the entries can be
        // compared as text.
        std::snprintf(text, sizeof text, "%.2f", button->getScale());
        return text;
    }
    // Steps `seconds` of frames and returns the smallest scale seen.
    float stepWatchingScale(float seconds) {
        float smallest = button->getScale();
        // Adding 0.5 rounds to the nearest whole frame, since a product just under a whole number
        // would otherwise lose one. The scale before the first step counts too.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) {
            stepFrames(1);
            smallest = std::min(smallest, button->getScale());
        }
        return smallest;
    }

    axle::Button* button = nullptr;
    std::vector<std::string> calls;
};

TEST_F(ButtonAnimationTest, PressGrowsQuicklyAndMovingChangesNothing) {
    press(Type::Began);
    // Two frames are 0.033 s of a growth lasting 0.07 s, so a straight line would be at about
    // 1.095 here.
    stepFrames(2);
    // Eased out: past the straight line from 1.0 to 1.2 after 2 of its ~4 frames.
    EXPECT_GT(button->getScale(), 1.0f + 0.2f * (2 / 60.0f) / 0.07f);
    // Five frames in all are 0.083 s, enough for the growth to finish.
    stepFrames(3);
    EXPECT_FLOAT_EQ(button->getScale(), 1.2f);

    press(Type::Moved);
    // The growth is over, so any running action could only have come from the move.
    EXPECT_EQ(button->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(calls.empty());
}

TEST_F(ButtonAnimationTest, ReleaseRunsTheFirstActionSpringsBackThenRunsTheSecond) {
    press(Type::Began);
    stepFrames(5);
    press(Type::Ended);
    stepFrames(1);
    // The first call-back runs before the spring has changed the scale, hence the full 1.20.
    EXPECT_EQ(calls, std::vector<std::string>{"first at 1.20"});
    // The spring had its first frame with the first call-back; one frame of it is left after these.
    float smallest = stepWatchingScale(0.8f - 2 / 60.0f);
    // With the frame above, 47 of the spring's 48 frames have passed, so the second call-back must
    // still be waiting.
    EXPECT_EQ(calls.size(), 1u);
    stepFrames(1);
    EXPECT_LT(smallest, 1.0f) << "an elastic ease overshoots";
    EXPECT_EQ(calls, (std::vector<std::string>{"first at 1.20", "second at 1.00"}));
    EXPECT_NEAR(button->getScale(), 1.0f, 1e-4);
}

TEST_F(ButtonAnimationTest, CancelledPressSpringsBackWithoutEitherAction) {
    press(Type::Began);
    stepFrames(5);
    press(Type::Cancelled);
    // This is 51 frames, longer than the 48 of a release, so a call-back run at the end of the
    // spring would be caught as well.
    float smallest = stepWatchingScale(0.85f);
    EXPECT_LT(smallest, 1.0f);
    EXPECT_NEAR(button->getScale(), 1.0f, 1e-4);
    EXPECT_TRUE(calls.empty());
}

}  // namespace
