/*
 * Checks what a level's scene does when it is entered, when it is left and when its level ends.
 * Scenes are swapped through the engine under a clock set by hand, and the outcome is read from
 * the recorded service calls and the recording audio backend. What an entry reports depends on the
 * scene left before it, so the order of entries within a test matters.
 */
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "GameTest.h"
#include "TestScene.h"
#include "audio/ComAudioEffectWrapper.h"
#include "axle/platform/Clock.h"
#include "core/AScene.h"
#include "shell/BalloonLayer.h"

namespace {

using vroomly::testing::TestScene;
using State = axle::RecordingAudioBackend::State;

// Stands in for the real layer and records the calls without passing them on, so no balloons are
// reset or launched.
class BalloonSpy : public BalloonLayer {
public:
    void resetBalloons(int count, axle::Node* node) override { resets.emplace_back(count, node); }
    void startBalloonsAnimation() override { ++starts; }
    std::vector<std::pair<int, axle::Node*>> resets;
    int starts = 0;
};

class ASceneTest : public vroomly::testing::GameTest {
protected:
    // The cases add whole seconds to this start, which a double holds exactly, so the reported
    // milliseconds come out exact.
    static constexpr double kStart = 1'900'000'000.0;

    // The next scene enters at the next frame, with the clock at `seconds`.
    void enterAt(axle::Scene* scene, double seconds) {
        // The clock is set before the frame in which the old scene leaves and the new one enters,
        // so both see the same time.
        axle::Clock::set(seconds);
        engine()->replaceScene(scene);
        stepFrames(1);
    }
};

TEST_F(ASceneTest, TimeOnSceneIsReportedInBuckets) {
    struct Case {
        std::int64_t seconds;
        const char* expected;
    };
    // A limit belongs to the bucket above it: 9 s is still Less10sec and 10 s is More10Sec. The
    // time is reported in milliseconds, and a negative one falls into the lowest bucket.
    const std::vector<Case> cases{
        {0, "timing Time On Scene|0|TaxiScene|Less10sec"},
        {9, "timing Time On Scene|9000|TaxiScene|Less10sec"},
        {10, "timing Time On Scene|10000|TaxiScene|More10Sec"},
        {999, "timing Time On Scene|999000|TaxiScene|More10Sec"},
        {1000, "timing Time On Scene|1000000|TaxiScene|More1000Sec"},
        {-120, "timing Time On Scene|-120000|TaxiScene|Less10sec"},  // the clock was set back
    };
    for (const Case& c : cases) {
        enterAt(TestScene::createScene("TaxiScene"), kStart);
        // Drops what was recorded up to the entry, so the single timing line left comes from
        // leaving TaxiScene.
        clearServiceCalls();
        enterAt(TestScene::createScene("MenuScene"), kStart + static_cast<double>(c.seconds));
        EXPECT_EQ(serviceLines("timing"), std::vector<std::string>{c.expected}) << c.seconds << " s";
    }
}

TEST_F(ASceneTest, EntryIsNewUnlessTheSameSceneLeftLast) {
    // The previous name starts empty, so a first scene without a name counts as a restart.
    const std::vector<std::pair<std::string, std::string>> visits{
        {"", "event runScene||restart|0"},
        {"MenuScene", "event runScene|MenuScene| new|0"},
        {"TaxiScene", "event runScene|TaxiScene| new|0"},
        {"TaxiScene", "event runScene|TaxiScene|restart|0"},
        {"MenuScene", "event runScene|MenuScene| new|0"},
        {"TaxiScene", "event runScene|TaxiScene| new|0"},
    };
    std::vector<std::string> expected;
    for (const auto& [name, line] : visits) {
        enterAt(TestScene::createScene(name), kStart);
        expected.push_back(line);
    }
    EXPECT_EQ(serviceLines("event"), expected);
    // Index 1 is the second visit. The word for a new entry carries its own leading space, which
    // is why there are two spaces here and one after the bar in the event lines.
    EXPECT_EQ(serviceLines("flurry")[1], "flurry runScene MenuScene  new");
}

TEST_F(ASceneTest, EveryEntryAsksForTheMenuMusicHeldBackWhileSoundIsOff) {
    enterAt(TestScene::createScene("MenuScene"), kStart);
    EXPECT_EQ(audio().musicState(), State::Playing);
    EXPECT_EQ(audio().musicFile(), "MenuScene/background1.mp3");
    EXPECT_TRUE(audio().musicLoops());

    ComAudioEffectWrapper::disableSound();
    // The first entry really started the music; clearing leaves just what the entry with sound off
    // does.
    audio().clearCalls();
    enterAt(TestScene::createScene("TaxiScene"), kStart);
    EXPECT_EQ(audio().musicState(), State::Paused);
    // Nothing reaches the device, not even a start paused in the same frame.
    ASSERT_EQ(audio().calls().size(), 1u);
    EXPECT_EQ(audio().calls()[0].action, "preload");

    // The request made while sound was off is kept, so turning sound on is enough to start the
    // music without entering a scene again.
    ComAudioEffectWrapper::enableSound();
    EXPECT_EQ(audio().musicState(), State::Playing);
    EXPECT_EQ(audio().musicFile(), "MenuScene/background1.mp3");
    EXPECT_TRUE(audio().musicLoops());
}

// The menu's music plays on from one scene to the next instead of starting over at each entry.
TEST_F(ASceneTest, TheMenuMusicPlaysOnAcrossScenes) {
    enterAt(TestScene::createScene("MenuScene"), kStart);
    // The first entry may start the music, so its calls are dropped before the later entries are
    // watched.
    audio().clearCalls();
    for (const char* name : {"TaxiScene", "TaxiScene", "MenuScene"}) enterAt(TestScene::createScene(name), kStart);
    for (const axle::AudioCall& call : audio().calls())
        EXPECT_FALSE(call.kind == axle::AudioCall::Kind::Music && call.action == "play") << call.file;
    EXPECT_EQ(audio().musicState(), State::Playing);
    EXPECT_EQ(audio().musicFile(), "MenuScene/background1.mp3");
}

TEST_F(ASceneTest, LevelEndStartsTheBalloonLayerOnlyWhenThereIsOne) {
    struct Case {
        const char* what;
        axle::Node* child;
        bool found;
    };
    // Kept here: each case's scene goes at the next case's first frame.
    axle::RefPtr<axle::Node> plain = axle::Node::create();
    plain->setName("BalloonLayer");
    axle::RefPtr<BalloonSpy> elsewhere = axle::makeAutoreleased<BalloonSpy>();
    elsewhere->setName("Balloons");
    axle::RefPtr<BalloonSpy> spy = axle::makeAutoreleased<BalloonSpy>();
    spy->setName("BalloonLayer");
    // The layer must match by name and by type: the plain node has the right name with the wrong
    // type, and the second spy the reverse.
    const std::vector<Case> cases{
        {"no balloon layer", nullptr, false},
        {"a plain node named BalloonLayer", plain.get(), false},
        {"a balloon layer under another name", elsewhere.get(), false},
        {"a balloon layer", spy.get(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        axle::Scene* scene = TestScene::createScene("TaxiScene", c.child);
        enterAt(scene, kStart);
        TestScene* level = TestScene::layerOf(scene);
        EXPECT_EQ(level->getBalloonLayer() != nullptr, c.found);
        // In the first three cases there is no layer to start, and the call has to pass without
        // one.
        level->onLevelEnded();
    }
    EXPECT_TRUE(elsewhere->resets.empty());
    EXPECT_EQ(elsewhere->starts, 0);
    // One reset for 30 balloons with no node, then one start, from the single case in which the
    // layer was found.
    EXPECT_EQ(spy->resets, (std::vector<std::pair<int, axle::Node*>>{{30, nullptr}}));
    EXPECT_EQ(spy->starts, 1);
}

TEST_F(ASceneTest, SceneFileGivesTheSceneItsNameAndBalloonLayer) {
    axle::Scene* scene = TestScene::createSceneFromFile("SceneBase/LevelScene.csb");
    enterAt(scene, kStart);
    TestScene* level = TestScene::layerOf(scene);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->getSceneName(), "LevelScene");
    EXPECT_NE(level->getBalloonLayer(), nullptr);
    // Nothing was entered before, so the previous name is still empty and the name from the file
    // counts as new.
    EXPECT_EQ(serviceLines("event"), std::vector<std::string>{"event runScene|LevelScene| new|0"});
    EXPECT_TRUE(logged("Custom Class: BalloonLayer"));
    EXPECT_TRUE(logged("Reader Name: BalloonLayerReader"));
}

}  // namespace
