/*
 * Checks the two ways game code plays effects, a wrapper bound to one audio component and a
 * manager holding a list of them, against an audio backend that records calls and sound states.
 * Most tests share a board of child nodes whose names and components match, differ or are absent,
 * and compare remembered sound ids with what the backend reports. The on/off switch belongs to the
 * wrapper class rather than to one wrapper, so tests set it explicitly where it matters. Further
 * tests run the whole application, to follow the switch through background, foreground and
 * relaunch.
 */
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "GameTest.h"
#include "TestScene.h"
#include "app/GameApplication.h"
#include "audio/AComAudioManager.h"
#include "audio/ComAudioEffectWrapper.h"
#include "audio/NamedSound.h"
#include "axle/audio/AudioEngine.h"
#include "axle/input/EventDispatcher.h"
#include "axle/platform/FileSystem.h"
#include "axle/platform/Settings.h"
#include "axle/scene/AudioComponent.h"

namespace {

using State = axle::RecordingAudioBackend::State;
using vroomly::testing::TestScene;

// A node holding the children a scene file gives sounds: child X with audio component X.
axle::Node* soundBoard() {
    axle::Node* board = axle::Node::create();
    auto add = [board](const std::string& child, const char* component, const std::string& file) {
        axle::Node* node = axle::Node::create();
        node->setName(child);
        // This tests the pointer, not the text: nullptr leaves the child without a component,
        // while "" gives it one with an empty name.
        if (component) node->addComponent(axle::AudioComponent::create(component, file));
        board->addChild(node);
    };
    add("Horn", "Horn", "sfx/horn.mp3");
    add("Siren", "Siren", "sfx/siren.mp3");
    add("Silent", nullptr, "");
    // The child can be found by this name but its component cannot, so binding has to fail at the
    // second lookup.
    add("Misnamed", "Other", "sfx/other.mp3");
    add("", "", "sfx/nameless.mp3");
    return board;
}

class SoundTest : public vroomly::testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        board = soundBoard();
    }
    // Counts the recorded effect calls of one action since the calls were last cleared. Music
    // calls are left out, so background music cannot disturb the numbers.
    std::size_t effectCalls(const std::string& action) const {
        std::size_t n = 0;
        for (const axle::AudioCall& call : audio().calls())
            if (call.kind == axle::AudioCall::Kind::Effect && call.action == action) ++n;
        return n;
    }

    // Holds a reference for the whole test, because the board is not put into a scene that would
    // own it.
    axle::RefPtr<axle::Node> board;
};

TEST_F(SoundTest, WrapperBindsToTheChildsComponentOfTheSameName) {
    struct Case {
        const char* name;
        bool bound;
    };
    for (const Case& c :
         std::vector<Case>{{"Horn", true}, {"Silent", false}, {"Misnamed", false}, {"Nowhere", false}}) {
        SCOPED_TRACE(c.name);
        ComAudioEffectWrapper wrapper = ComAudioEffectWrapper::audioByName(board.get(), c.name, true);
        EXPECT_EQ(wrapper.isBound(), c.bound);
        // An id of 0 means that no sound is remembered. Binding alone starts nothing; after play()
        // the id is nonzero for a bound wrapper and still 0 for an unbound one, where the call is
        // harmless.
        EXPECT_EQ(wrapper.getSoundId(), 0u);
        wrapper.play();
        EXPECT_EQ(wrapper.getSoundId() != 0, c.bound);
    }
    auto* horn = board->getChildByName("Horn")->getComponent<axle::AudioComponent>("Horn");
    ComAudioEffectWrapper once = ComAudioEffectWrapper::audioByName(board.get(), "Horn", false);
    EXPECT_FALSE(horn->isLoop());
    // The loop flag is written to the component, which both wrappers share, so the latest binding
    // decides it: false after the first, true after the second.
    ComAudioEffectWrapper looping = ComAudioEffectWrapper::audioByName(board.get(), "Horn", true);
    EXPECT_TRUE(horn->isLoop());
}

TEST_F(SoundTest, PlayStartsOnceAndPlayOnceRestarts) {
    ComAudioEffectWrapper siren = ComAudioEffectWrapper::audioByName(board.get(), "Siren", true);
    siren.play();
    unsigned first = siren.getSoundId();
    // A sound is already remembered, so this neither changes the id nor reaches the engine; the
    // count of play calls stays at 1.
    siren.playNoRestart();
    EXPECT_EQ(siren.getSoundId(), first);
    EXPECT_EQ(effectCalls("play"), 1u);

    ComAudioEffectWrapper horn = ComAudioEffectWrapper::audioByName(board.get(), "Horn", false);
    horn.playOnce();
    unsigned a = horn.getSoundId();
    // Unlike play(), playOnce() stops the remembered sound and starts a new one, so the first id
    // ends up stopped and the second playing.
    horn.playOnce();
    unsigned b = horn.getSoundId();
    EXPECT_NE(a, b);
    EXPECT_EQ(audio().state(a), State::Stopped);
    EXPECT_EQ(audio().state(b), State::Playing);

    std::size_t stops = effectCalls("stop");
    // Shares the Horn component but has played nothing itself. Its stop() must make no engine
    // call, even though another wrapper's horn is sounding.
    ComAudioEffectWrapper idle = ComAudioEffectWrapper::audioByName(board.get(), "Horn", false);
    idle.stop();
    EXPECT_EQ(effectCalls("stop"), stops);
}

TEST_F(SoundTest, AnEndedSoundStaysRememberedUntilStopped) {
    ComAudioEffectWrapper horn = ComAudioEffectWrapper::audioByName(board.get(), "Horn", false);
    horn.play();
    unsigned id = horn.getSoundId();
    // Long enough for a sound that does not loop to run out in the recording backend, which the
    // next assertion confirms.
    stepSeconds(1.1f);
    ASSERT_EQ(audio().state(id), State::Stopped);
    // play() looks at the remembered id, not at whether the sound is still audible, so it does
    // nothing here. Only stop() resets the id to 0 and lets the following play() start a sound.
    horn.play();
    EXPECT_EQ(horn.getSoundId(), id);
    horn.stop();
    EXPECT_EQ(horn.getSoundId(), 0u);
    horn.play();
    EXPECT_EQ(audio().state(horn.getSoundId()), State::Playing);
}

// Every way the game starts an effect consults the switch; with sound on each one starts one.
TEST_F(SoundTest, NothingStartsWhileSoundIsOff) {
    const std::vector<std::pair<const char*, std::function<void(axle::Node*)>>> ways{
        {"wrapper playOnce", [](axle::Node* n) { ComAudioEffectWrapper::audioByName(n, "Horn", false).playOnce(); }},
        {"wrapper play", [](axle::Node* n) { ComAudioEffectWrapper::audioByName(n, "Horn", true).play(); }},
        {"wrapper playNoRestart",
         [](axle::Node* n) { ComAudioEffectWrapper::audioByName(n, "Horn", true).playNoRestart(); }},
        {"manager PlayEffect",
         [](axle::Node* n) {
             // The manager lives only inside this lambda. The check counts recorded calls instead
             // of sounding effects, so its destruction does not hide the play.
             AComAudioManager manager;
             manager.LoadEffectFromNode(n, "Horn");
             manager.PlayEffect("Horn", false);
         }},
        {"straight from the component", [](axle::Node* n) { startNamedSound(n, "Horn"); }},
    };
    for (const auto& [way, start] : ways) {
        for (bool off : {true, false}) {
            SCOPED_TRACE(std::string(way) + (off ? ", sound off" : ", sound on"));
            off ? ComAudioEffectWrapper::disableSound() : ComAudioEffectWrapper::enableSound();
            // Cleared for each combination, so the expected count is exactly 0 or 1 and not a
            // running total.
            audio().clearCalls();
            start(board.get());
            EXPECT_EQ(effectCalls("play"), off ? 0u : 1u);
        }
    }
}

// Going to the background silences everything; coming back resumes what the switch allows.
TEST_F(SoundTest, BackgroundPausesMusicAndEffectsForegroundResumesWhatTheSwitchAllows) {
    for (bool off : {false, true}) {
        SCOPED_TRACE(off ? "sound off" : "sound on");
        relaunch();
        axle::FileSystem::getInstance()->setResourceRoot(VROOMLY_CONTENT_DIR);
        GameApplication app;
        app.applicationDidFinishLaunching();
        stepFrames(1);
        if (off) ComAudioEffectWrapper::disableSound();
        // Asking the engine directly bypasses the switch, so the siren sounds in both rounds and
        // there is an effect to pause.
        unsigned siren = axle::AudioEngine::getInstance()->playEffect("sfx/siren.mp3", true);
        ASSERT_EQ(audio().state(siren), State::Playing);

        app.applicationDidEnterBackground();
        EXPECT_EQ(audio().musicState(), State::Paused);
        EXPECT_EQ(audio().state(siren), State::Paused);

        app.applicationWillEnterForeground();
        // With the switch off, coming back leaves music and siren paused where they were; they are
        // not stopped.
        const State expected = off ? State::Paused : State::Playing;
        EXPECT_EQ(audio().musicState(), expected);
        EXPECT_EQ(audio().state(siren), expected);
    }
}

TEST_F(SoundTest, MovingHandsTheSoundOverAndStopsNothing) {
    ComAudioEffectWrapper siren = ComAudioEffectWrapper::audioByName(board.get(), "Siren", true);
    siren.play();
    unsigned sirenId = siren.getSoundId();
    // The moved-from wrapper is left unbound with id 0, so it can no longer stop the siren when it
    // is destroyed.
    ComAudioEffectWrapper holder(std::move(siren));
    EXPECT_FALSE(siren.isBound());
    EXPECT_EQ(siren.getSoundId(), 0u);
    EXPECT_EQ(holder.getSoundId(), sirenId);

    ComAudioEffectWrapper horn = ComAudioEffectWrapper::audioByName(board.get(), "Horn", true);
    horn.play();
    // Assigning over a wrapper that remembers a sound replaces the id without stopping that sound:
    // the siren keeps playing although holder now remembers the horn.
    holder = std::move(horn);
    EXPECT_EQ(audio().state(sirenId), State::Playing);
    EXPECT_NE(holder.getSoundId(), sirenId);
}

// A level node that plays a looping sound from the moment it enters the stage.
class SirenNode : public axle::Node {
public:
    void onEnter() override {
        Node::onEnter();
        // The lookup is among this node's own children, so the "Siren" child has to be attached
        // before the scene runs.
        _siren = ComAudioEffectWrapper::audioByName(this, "Siren", true);
        _siren.play();
        id = _siren.getSoundId();
    }
    // Static, so that the test can still read the id after the scene and this node have been
    // destroyed.
    static inline unsigned id = 0;

private:
    // Being a member, the wrapper is destroyed with the node, and that is what stops the loop.
    ComAudioEffectWrapper _siren;
};

TEST_F(SoundTest, DestroyingASceneStopsTheLoopingSoundsOfItsWrappers) {
    auto* truck = axle::makeAutoreleased<SirenNode>();
    axle::Node* child = axle::Node::create();
    child->setName("Siren");
    child->addComponent(axle::AudioComponent::create("Siren", "sfx/siren.mp3"));
    truck->addChild(child);
    engine()->runWithScene(TestScene::createScene("FireScene", truck));
    // Longer than the 1.1 seconds after which a sound that does not loop has ended, so still
    // playing here shows that the siren loops.
    stepSeconds(2);
    ASSERT_EQ(audio().state(SirenNode::id), State::Playing);

    engine()->replaceScene(TestScene::createScene("MenuScene"));
    // The frame lets the replacement take effect and the old scene go, taking the node and its
    // wrapper with it.
    stepFrames(1);
    EXPECT_EQ(audio().state(SirenNode::id), State::Stopped);
}

TEST_F(SoundTest, SwitchSurvivesARelaunchOnlyWhenTheAppWentToTheBackground) {
    // startsOff equals switchedOff when the app went to the background and storedOff otherwise. In
    // the second case sound is stored on, switched off and the app killed, so the next launch
    // starts with sound on.
    struct Case {
        bool storedOff, switchedOff, background, startsOff;
    };
    const std::vector<Case> cases{
        {false, true, true, true},
        {false, true, false, false},
        {true, false, false, true},
        {true, false, true, false},
    };
    // Start-up runs the menu, whose scene file is the shipped one.
    axle::FileSystem::getInstance()->setResourceRoot(VROOMLY_CONTENT_DIR);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("stored ") + (c.storedOff ? "off" : "on") + ", switched " +
                     (c.switchedOff ? "off" : "on") + (c.background ? ", background" : ", killed"));
        axle::Settings::getInstance()->setBool("isSoundDisabled", c.storedOff);
        {
            // The inner block ends this application before the relaunch, so the two launches never
            // overlap.
            GameApplication app;
            app.applicationDidFinishLaunching();
            stepFrames(1);
            c.switchedOff ? ComAudioEffectWrapper::disableSound() : ComAudioEffectWrapper::enableSound();
            if (c.background) app.applicationDidEnterBackground();
        }
        relaunch();
        GameApplication app;
        app.applicationDidFinishLaunching();
        stepFrames(1);
        EXPECT_EQ(ComAudioEffectWrapper::isSoundDisabled(), c.startsOff);
        // Started off, the music is held back rather than started and paused.
        EXPECT_EQ(audio().musicState(), c.startsOff ? State::Stopped : State::Playing);
    }
}

TEST_F(SoundTest, ManagerLoadsEachEffectWithoutStartingItAndFindsTheFirstOfAName) {
    AComAudioManager manager;
    manager.LoadEffectFromNode(board.get(), "Horn");
    // Loading the same name twice is not merged: it gives two entries and two preload calls, and
    // lookups return the first.
    manager.LoadEffectFromNode(board.get(), "Horn");
    ASSERT_EQ(manager.getEffects().size(), 2u);
    const std::vector<std::string> calls{"preload sfx/horn.mp3", "preload sfx/horn.mp3"};
    std::vector<std::string> seen;
    for (const axle::AudioCall& call : audio().calls())
        seen.push_back(call.action + (call.file.empty() ? "" : " " + call.file));
    EXPECT_EQ(seen, calls);
    AudioEffectEntry* horn = manager.getEffectByName("Horn");
    EXPECT_EQ(horn, manager.getEffects()[0].get());
    EXPECT_EQ(horn->file, "sfx/horn.mp3");
    EXPECT_EQ(horn->soundId, 0u);
    manager.StopEffect("Horn");  // before any play: stops nothing

    manager.PlayEffect("Horn", true);
    EXPECT_EQ(audio().state(horn->soundId), State::Playing);
    EXPECT_TRUE(audio().calls().back().loop);
    manager.StopEffect("Horn");
    EXPECT_EQ(audio().state(horn->soundId), State::Stopped);

    // Unknown names are ignored by both calls, and the lookup returns null.
    manager.PlayEffect("Nowhere", false);
    manager.StopEffect("Nowhere");
    EXPECT_EQ(manager.getEffectByName("Nowhere"), nullptr);
}

TEST_F(SoundTest, ManagerNeverFindsTheEmptyName) {
    AComAudioManager manager;
    // The board does have a child and a component with empty names, so the load adds an entry; it
    // is the lookup that refuses the empty name.
    manager.LoadEffectFromNode(board.get(), "");
    EXPECT_EQ(manager.getEffects().size(), 1u);
    EXPECT_EQ(manager.getEffectByName(""), nullptr);
}

TEST_F(SoundTest, ManagerDoesNothingWhenSoundEnabledIsStoredFalse) {
    // A separate setting from "isSoundDisabled", which the wrapper's switch uses. It is stored
    // before the manager is constructed.
    axle::Settings::getInstance()->setBool("SoundEnabled", false);
    axle::AudioEngine::getInstance()->playBackgroundMusic("MenuScene/background1.mp3");
    audio().clearCalls();
    {
        AComAudioManager manager;
        EXPECT_FALSE(manager.isEnabled());
        manager.LoadEffectFromNode(board.get(), "Horn");
        manager.PlayEffect("Horn", false);
        manager.StopAllEffect();
        manager.PauseBackGround();
        engine()->getEventDispatcher()->dispatchCustomEvent("ButtonSoundOff");
        EXPECT_TRUE(manager.getEffects().empty());
        EXPECT_EQ(manager.getEffectByName("Horn"), nullptr);
        EXPECT_TRUE(audio().calls().empty());
    }
    // Checked after the block, so the destructor of a disabled manager is covered too: it leaves
    // the music alone.
    EXPECT_EQ(audio().musicState(), State::Playing);
}

TEST_F(SoundTest, ManagerListensForTheFourEventsUntilItGoes) {
    auto* music = axle::AudioEngine::getInstance();
    music->playBackgroundMusic("MenuScene/background1.mp3");
    unsigned effect = music->playEffect("sfx/loop.mp3", true);
    // Created with new so that the test can delete it halfway and look at what its destructor
    // does.
    auto* manager = new AComAudioManager();
    auto* events = engine()->getEventDispatcher();
    // The order matters: music starts out playing and each event flips it, so an event that went
    // unheard would leave the previous state and fail its case.
    const std::vector<std::pair<const char*, State>> cases{
        {"ApplicationDidEnterBackground", State::Paused},
        {"ApplicationWillEnterForeground", State::Playing},
        {"ButtonSoundOff", State::Paused},
        {"ButtonSoundOn", State::Playing},
    };
    for (const auto& [event, state] : cases) {
        events->dispatchCustomEvent(event);
        EXPECT_EQ(audio().musicState(), state) << event;
    }
    music->stopBackgroundMusic();
    events->dispatchCustomEvent("ButtonSoundOn");
    EXPECT_EQ(audio().musicState(), State::Stopped) << "music that was stopped is not resumed";

    // Going removes every listener of the four names, someone else's too.
    int heardByOthers = 0;
    events->addCustomEventListener("ButtonSoundOff", [&](axle::EventCustom*) { ++heardByOthers; });
    music->playBackgroundMusic("MenuScene/background1.mp3");
    delete manager;
    // The effect was started through the engine and never loaded into the manager, yet the
    // manager's destructor stops it.
    EXPECT_EQ(audio().state(effect), State::Stopped);
    events->dispatchCustomEvent("ButtonSoundOff");
    EXPECT_EQ(audio().musicState(), State::Playing);
    EXPECT_EQ(heardByOthers, 0);
}

}  // namespace
