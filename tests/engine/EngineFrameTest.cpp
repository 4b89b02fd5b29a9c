/*
 * Steps an engine frame by frame and checks which frame each effect lands on: scene changes,
 * timers, per-frame updates, the visible size and the release of autoreleased objects. Most tests
 * set something up, call stepFrames and then compare counts or recorded frame numbers. The scene
 * test has its scenes write to a list owned by the fixture, and compares the order of the entries.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "axle/actions/Actions.h"
#include "axle/core/Scheduler.h"

using namespace axle;
using axle::testing::EngineTest;

namespace {

class EngineFrameTest : public EngineTest {
protected:
    std::vector<std::string> log;  // outlives the engine reset in TearDown
};

class NamedScene : public Scene {
public:
    // The log is borrowed and has to be set before the scene runs, because onEnter, onExit and the
    // destructor write through it without a null check.
    static NamedScene* make(const std::string& name, std::vector<std::string>* log) {
        auto* scene = makeAutoreleased<NamedScene>();
        scene->setName(name);
        scene->_log = log;
        return scene;
    }
    void onEnter() override {
        Scene::onEnter();
        _log->push_back("enter " + getName());
    }
    void onExit() override {
        _log->push_back("exit " + getName());
        Scene::onExit();
    }
    ~NamedScene() override { _log->push_back("destroyed " + getName()); }

private:
    std::vector<std::string>* _log = nullptr;
};

}  // namespace

TEST_F(EngineFrameTest, ReplacementWaitsForTheNextFrameAndTheOldSceneGoesFirst) {
    engine()->runWithScene(NamedScene::make("menu", &log));
    stepFrames(1);
    engine()->replaceScene(NamedScene::make("taxi", &log));
    EXPECT_EQ(engine()->getRunningScene()->getName(), "menu");  // handlers finish on a live scene
    stepFrames(1);
    // One step does the whole change: the menu scene has left and been destroyed before the taxi
    // scene enters.
    EXPECT_EQ(log, (std::vector<std::string>{"enter menu", "exit menu", "destroyed menu", "enter taxi"}));
    EXPECT_EQ(engine()->getRunningScene()->getName(), "taxi");
}

TEST_F(EngineFrameTest, TimersFireOneIntervalAfterSchedulingAndOnlyOnStage) {
    Scene* scene = runScene();
    RefPtr<Node> node = Node::create();
    std::vector<std::uint64_t> frames;
    node->schedule([&](float) { frames.push_back(engine()->getTotalFrames()); }, 0.25f, "launch");
    stepFrames(30);  // not on the stage yet: time does not pass for it
    EXPECT_TRUE(frames.empty());
    scene->addChild(node.get());
    std::uint64_t added = engine()->getTotalFrames();
    stepFrames(60);
    ASSERT_EQ(frames.size(), 4u);
    // An interval of 0.25 s takes 15 frames of 1/60 s. The 15th frame after the node joins the
    // scene still reads added + 14, and the fourth call comes in the 60th, at added + 59.
    EXPECT_EQ(frames[0], added + 14);  // frame counter is read before it advances
    EXPECT_EQ(frames[3], added + 59);
    // Scheduling the same key again changes only the interval.
    node->schedule([&](float) { frames.push_back(0); }, 0.5f, "launch");
    frames.clear();
    stepFrames(60);
    // At 0.5 s, 60 frames hold two calls. The first callback records the frame number and the
    // second a 0, so a non-zero entry shows that the first callback was kept.
    EXPECT_EQ(frames.size(), 2u);
    EXPECT_NE(frames[0], 0u);
    node->unschedule("launch");
    stepFrames(60);
    EXPECT_EQ(frames.size(), 2u);
}

TEST_F(EngineFrameTest, OneShotDelaysAndPerFrameUpdatesPauseWithTheNode) {
    struct Counter : Node {
        int updates = 0;
        void update(float) override { ++updates; }
    };
    Scene* scene = runScene();
    auto* node = makeAutoreleased<Counter>();
    scene->addChild(node);
    node->scheduleUpdate();
    int once = 0;
    node->scheduleOnce([&](float) { ++once; }, 1.0f, "later");
    stepFrames(30);
    node->pause();
    stepFrames(60);
    node->resume();
    stepFrames(60);
    // The 60 paused frames add nothing, which leaves 30 + 60. The 1 s delay also counts running
    // frames: 30 before the pause and 30 after it.
    EXPECT_EQ(node->updates, 90);
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(node->isScheduled("later"));
}

TEST_F(EngineFrameTest, ATimerMayUnscheduleItselfAndRemoveItsNode) {
    Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    int calls = 0;
    node->schedule(
        [&](float) {
            ++calls;
            node->unschedule("t");
            node->removeFromParent();
        },
        0.0f, "t");
    stepFrames(5);
    EXPECT_EQ(calls, 1);
}

TEST_F(EngineFrameTest, FixedHeightKeepsTheFullHeightAndWidensWithTheScreen) {
    struct Case {
        Size frame;
        Size visible;
    };
    // The width is 640 times the aspect ratio of the frame: 2400x1080 gives about 1422, and
    // 1024x768 about 853, which is narrower than the design's 1136.
    for (const Case& c : {Case{{1136, 640}, {1136, 640}}, Case{{2400, 1080}, {2400.0f * 640 / 1080, 640}},
                          Case{{1024, 768}, {1024.0f * 640 / 768, 640}}}) {
        View* view = View::create("Vroomly", Rect(0, 0, c.frame.width, c.frame.height));
        engine()->setView(view);
        view->setDesignResolutionSize(1136, 640, ResolutionPolicy::FixedHeight);
        EXPECT_NEAR(engine()->getVisibleSize().width, c.visible.width, 0.01f);
        EXPECT_FLOAT_EQ(engine()->getVisibleSize().height, 640);
        EXPECT_NEAR(engine()->getWinSize().width, c.visible.width, 0.01f);
        EXPECT_EQ(engine()->getVisibleOrigin(), Vec2::zero());
    }
}

TEST_F(EngineFrameTest, AutoreleasedObjectsLiveUntilTheFrameEnds) {
    Node* loose = Node::create();
    RefPtr<Node> kept = Node::create();
    EXPECT_TRUE(AutoreleasePool::shared().contains(loose));
    stepFrames(1);
    // The pool's reference is gone and the RefPtr's remains. Nothing else held loose, so the test
    // doesn't touch it after the step.
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    EXPECT_EQ(AutoreleasePool::shared().size(), 0u);
}
