/*
 * Checks the two ice cream scene files without playing them: the nodes, node types, sounds and
 * animations the levels look up by name must be there. SceneContract loads a file and reports what
 * is absent, while expectAnimations reads the same file's timeline separately. A renamed node or
 * animation therefore fails here by name, and not as a stalled level in a play test.
 */
#include <memory>
#include <string>

#include "IcecreamTest.h"
#include "SceneContract.h"
#include "axle/scene/SceneReader.h"
#include "axle/scene/Timeline.h"
#include "axle/ui/Button.h"
#include "axle/ui/ScrollView.h"
#include "axle/ui/Sprite.h"
#include "core/ACustomObjectReader.h"
#include "core/AUtils.h"
#include "shell/BalloonLayer.h"
#include "shell/GameMenuLayer.h"
#include "shell/StarsPanelLayer.h"
#include "shell/SunCloudLayer.h"

namespace {

using vroomly::testing::SceneContract;

class IcecreamContentTest : public vroomly::testing::IcecreamTest {
protected:
    // The reader has to be registered before a scene file is loaded, since these tests load files
    // without initialising a scene.
    void SetUp() override {
        IcecreamTest::SetUp();
        // The scene base registers this one when a scene initialises.
        ACustomObjectReader<BalloonLayer>::registerReader("BalloonLayer");
    }

    static void expectAnimations(const char* file, std::initializer_list<const char*> names) {
        axle::RefPtr<axle::Timeline> timeline(axle::SceneReader::createTimeline(file));
        // A failed ASSERT leaves only this helper, so the calling test carries on with its next
        // check.
        ASSERT_TRUE(timeline) << file;
        for (const char* name : names) EXPECT_TRUE(timeline->hasAnimation(name)) << file << ": " << name;
    }
};

TEST_F(IcecreamContentTest, VanFilesHoldWhatTheArrivalLooksUp) {
    SceneContract scene("IcecreamScene.csb");
    ASSERT_TRUE(scene.loaded());
    EXPECT_EQ(scene.root()->getName(), "IcecreamScene");
    scene.expect<SunCloudLayer>("SunCloudLayer");
    scene.expect<GameMenuLayer>("GameMenuLayer");
    scene.expect<BalloonLayer>("BalloonLayer");
    axle::Node* van = scene.expect("IcecreamCar");
    // These names are looked up below the van node, so the inner "IcecreamCar" is a different node
    // from the van that holds it.
    for (const char* part : {"IcecreamCar", "IcecreamCarWheel1", "IcecreamCarWheel2", "Rollet", "icecreamcarlight",
                             "icecreamcarlightsmall2", "icecreamcarlightsmall"})
        scene.expect(part, van);
    for (const char* sound : {"taxiCar", "rolletSound", "wow3", "click"}) scene.expectSound("IcecreamCar", sound);
    scene.expectFilesShipped();
    expectAnimations("IcecreamScene.csb", {"IcecreamCarIn"});
    expectAnimations("IcecreamScene/IcecreamCar.csb", {"IcecreamCarWheelRolling", "RolletUp"});
}

TEST_F(IcecreamContentTest, EatingFileHoldsWhatTheEatingLooksUp) {
    SceneContract scene("IcecreamCarScene.csb");
    ASSERT_TRUE(scene.loaded());
    EXPECT_EQ(scene.root()->getName(), "IcecreamCarScene");
    scene.expect<StarsPanelLayer>("StarsPanelLayer");
    scene.expect<GameMenuLayer>("GameMenuLayer");
    scene.expect<BalloonLayer>("BalloonLayer");
    scene.expect("arrow/arrow");
    scene.expect<axle::Button>("ButtonEatv");
    scene.expect<axle::Sprite>("RightPinNode/nep");
    scene.expect<axle::Sprite>("RightPinNode/spoon/IcecreamInspoon");
    scene.expectVisible("mask", false);
    for (const char* sound : {"Click", "yum"}) scene.expectSound("", sound);

    int buttons = 0;
    // The three cream buttons share one name, so a lookup by name could not tell them apart; the
    // children are walked and counted instead.
    for (axle::Node* child : scene.root()->getChildren()) {
        if (child->getName() != "btncream") continue;
        ++buttons;
        SCOPED_TRACE("btncream " + std::to_string(buttons));
        EXPECT_NE(dynamic_cast<axle::Button*>(child), nullptr);
        scene.expect<axle::Sprite>("wafercone", child);
        // The button's user data names its scoop node: with "icecream2" the next lookup is
        // "icecream2/Ice" below that button.
        const std::string scoop = AUtils::readUserData(child);
        scene.expect<axle::Sprite>(scoop + "/Ice", child);
        scene.expectSound(scoop, "wow3", child);
    }
    EXPECT_EQ(buttons, 3);

    auto* panel = scene.expect<axle::ScrollView>("ScrollNode/Scroll");
    // This one must stop the test, because the panel is dereferenced next.
    ASSERT_NE(panel, nullptr);
    int flakes = 0;
    for (axle::Node* topping : panel->getContentChildren()) {
        EXPECT_NE(dynamic_cast<axle::Sprite*>(topping), nullptr) << topping->getName();
        // Flakes are recognised by user data, not by node name, and exactly one topping may carry
        // it.
        if (AUtils::readUserData(topping) == "flakes") ++flakes;
    }
    EXPECT_EQ(flakes, 1);
    scene.expectFilesShipped();
    expectAnimations("IcecreamCarScene.csb", {"wafercone", "icecreamFilling", "napkinanimation", "napkinanimationOn",
                                              "spoonMoveTo", "spoonHint", "inSpoonVisible"});
}

}  // namespace
