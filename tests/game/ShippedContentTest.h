#pragma once
// A game test on the shipped content: the resource root is content/ with the search
// paths start-up appends, on a 1136x640 screen fitted as start-up fits it. Scenes are
// reached through their AScene layer and nodes by paths of names below its scene node.

#include <string>
#include <vector>

#include "GameTest.h"
#include "SceneContract.h"
#include "axle/base/Geometry.h"

class AScene;

namespace vroomly::testing {

class ShippedContentTest : public GameTest {
protected:
    void SetUp() override;

    // A screen of that many pixels with the 1136x640 design height kept, as at start-up.
    void useScreen(float width, float height);
    // Makes each of the menu's level names open a TestScene of that name, until TearDown.
    static void standInForEveryLevel();
    // Runs the scene (it enters at once) and steps one frame.
    void run(axle::Scene* scene);

    // The AScene layer of the running scene, or null.
    AScene* runningLevel() const;
    // The running scene's scene-node name ("" when there is none).
    std::string runningSceneName() const;
    // The node at `path` below the running scene's scene node; a failure when missing.
    axle::Node* find(const std::string& path) const;
    template <class T>
    T* find(const std::string& path) const {
        return dynamic_cast<T*>(find(path));
    }

    // The centre of the node's box in world space.
    static axle::Vec2 centreOf(const axle::Node* node);
    // A tap on the centre of the node at `path`.
    void tapNode(const std::string& path);
    // Press at `from`, drag in a few steps to `to`, release, and let a page turn finish.
    void swipe(axle::Vec2 from, axle::Vec2 to);

    // Screens, events and timers in order, the timers without their milliseconds (which
    // depend on the pace of play).
    std::vector<std::string> analyticsTrail() const;
    // Taps the first balloon on screen, as a child would; false when none is.
    bool popABalloon();
    // Pops balloons as they come, for at most `seconds`, until another scene runs; the taps.
    int popBalloonsUntilTheNextLevel(float seconds);
    // analyticsTrail() of a launch, the menu's play button opening `level`, its balloons,
    // and `next` opening when they are over.
    static std::vector<std::string> playthroughTrail(const std::string& level, const std::string& next);
    // The readers start-up registers for the shared layers of every level.
    static void registerShellReaders();
};

}  // namespace vroomly::testing
