#pragma once
// The raccoon's factories on the shipped content, with a child's hand that drives them
// stage by stage (for the jam factory: tipper, pouring, washing, platform, apple, jar and
// start). Places are in world points; the machinery sits within the 853 points of a 4:3 screen.

#include <string>

#include "ShippedContentTest.h"
#include "axle/base/Geometry.h"

class FactoryScene;
class JamScene;

namespace vroomly::testing {

class FactoryTest : public ShippedContentTest {
protected:
    // A spot clear of the machinery and the game menu: taps there only drive the stages.
    static constexpr axle::Vec2 kClear{180, 380};
    // Just above the mouths of the apple and the jar intakes on the autoclave.
    static constexpr axle::Vec2 kAppleIntake{655, 420};
    static constexpr axle::Vec2 kJarIntake{795, 430};
    static constexpr const char* kWowSound = "JamScene/wow.wav";
    static constexpr const char* kYumSound = "JamScene/yum.wav";
    static constexpr const char* kEndSound = "JamScene/end.wav";

    void SetUp() override;

    // Runs a fresh level and lets it enter.
    JamScene* startLevel();
    JamScene* level() const;
    // The running factory level, jam or Christmas.
    FactoryScene* factory() const;
    // A node below the level's layer node, which has the name of the level's scene node.
    axle::Node* layerChild(const std::string& path) const { return find(runningSceneName() + "/" + path); }

    // Walks the menu's pages right `pages` times and presses play.
    void playFromMenu(int pages);
    // Frames until the level's state is `state`; false when it does not come within `seconds`.
    bool waitForState(int state, float seconds = 10);
    // Taps a stage along and waits for the next one: tipper in, pour, tipper away, wash, platform up.
    void tapToNextStage(int expected);
    // From TipperArrive to the washed apples lying on the raised platform (GrabApple).
    void bringApplesUp();
    // Carries the apple that is furthest right over the apple intake and lets it drop in.
    void deliverApple();
    // Takes a jar from the cupboard and drops it into the jar intake.
    void deliverJar();
    void pressStart();
    // Frames until the raccoon has run off with the jar; false when it has not within `seconds`.
    bool waitForRaccoon(float seconds = 15);
    // Whether the balloon celebration has started ("BalloonsStart" reported).
    bool balloonsStarted() const;
    // Frames until every apple has rolled off the conveyor.
    bool waitForApplesGone(float seconds = 15);
};

}  // namespace vroomly::testing
