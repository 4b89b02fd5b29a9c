/*
 * Checks the audio engine by driving its public calls and then reading the results back from a
 * recording backend, which keeps the state of each effect, the music state, the volumes and a list
 * of calls. Observers give a second view: they hear what was asked of the engine, while the
 * backend's list holds what reached the device, and the two can differ. Effects age only as frames
 * are stepped, so the duration test needs a running scene. The engine is one shared instance, so
 * it is reset around each test to keep ids, music and observers from leaking into the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "axle/audio/AudioEngine.h"
#include "axle/audio/RecordingAudioBackend.h"

using namespace axle;
using axle::testing::EngineTest;
using State = RecordingAudioBackend::State;

// Resets the shared audio engine inside the lifetime of the base fixture: after its set-up and
// before its tear-down. Ids therefore begin at 1 in each test, which the literal ids below rely
// on.
class AudioEngineTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        AudioEngine::reset();
    }
    void TearDown() override {
        AudioEngine::reset();
        EngineTest::TearDown();
    }
    // Looked up on every call and not kept, because some tests reset the engine halfway through
    // and must then talk to the current instance.
    AudioEngine* audio() const { return AudioEngine::getInstance(); }
    // The cast gives null if the backend is of another type, and the tests use the result
    // unchecked, so they need the recording backend to be installed.
    RecordingAudioBackend* recording() const { return dynamic_cast<RecordingAudioBackend*>(audio()->getBackend()); }
};

TEST_F(AudioEngineTest, EffectIdsCountFromOneAndEachKeepsItsOwnState) {
    unsigned horn = audio()->playEffect("horn.mp3");
    unsigned engineLoop = audio()->playEffect("engine.mp3", true);
    unsigned splash = audio()->playEffect("splash.mp3");
    EXPECT_EQ(horn, 1u);
    EXPECT_EQ(engineLoop, 2u);
    EXPECT_EQ(splash, 3u);

    // Only two of the three effects are touched, so the horn still playing shows that a call acts
    // on its own id alone.
    audio()->pauseEffect(engineLoop);
    audio()->stopEffect(splash);
    EXPECT_EQ(recording()->state(horn), State::Playing);
    EXPECT_EQ(recording()->state(engineLoop), State::Paused);
    EXPECT_EQ(recording()->state(splash), State::Stopped);

    audio()->resumeEffect(engineLoop);
    audio()->resumeEffect(splash);
    EXPECT_EQ(recording()->state(engineLoop), State::Playing);
    EXPECT_EQ(recording()->state(splash), State::Stopped) << "a stopped effect cannot come back";
    EXPECT_EQ(audio()->playEffect("horn.mp3"), 4u) << "ids are not reused";

    // An empty file name plays nothing and returns 0, which is never the id of a real effect since
    // ids start at 1.
    EXPECT_EQ(audio()->playEffect(""), 0u);
    // Stopping id 0 or an id that was never handed out changes nothing.
    audio()->stopEffect(0);
    audio()->stopEffect(99);
    EXPECT_EQ(recording()->state(0), State::Stopped);
    // Three remain: the first horn (1), the resumed loop (2) and the second horn (4). The splash
    // (3) was stopped and no longer counts.
    EXPECT_EQ(recording()->activeEffectCount(), 3u);
}

TEST_F(AudioEngineTest, FramesEndNonLoopingEffectsAfterTheirDuration) {
    runScene();
    // Set before the effects are played, so that all three start with a length of one second.
    recording()->setEffectDuration(1.0f);
    unsigned once = audio()->playEffect("horn.mp3");
    unsigned looping = audio()->playEffect("engine.mp3", true);
    unsigned paused = audio()->playEffect("splash.mp3");
    audio()->pauseEffect(paused);

    // The end is checked with a frame to spare on both sides: still playing after 59 frames,
    // stopped after 61. Testing at exactly 60 would hang on how the summed frame times round.
    stepFrames(59);
    EXPECT_EQ(recording()->state(once), State::Playing);
    stepFrames(2);
    EXPECT_EQ(recording()->state(once), State::Stopped);
    EXPECT_EQ(recording()->state(looping), State::Playing);

    stepSeconds(3);
    EXPECT_EQ(recording()->state(looping), State::Playing);
    ASSERT_EQ(recording()->state(paused), State::Paused) << "a paused effect does not age";
    audio()->resumeEffect(paused);
    // The effect was paused before any frame ran, so its age is still 0 here. After 0.5 s it is
    // below the one-second length; another 0.6 s makes 1.1 s and ends it.
    stepSeconds(0.5f);
    EXPECT_EQ(recording()->state(paused), State::Playing);
    stepSeconds(0.6f);
    EXPECT_EQ(recording()->state(paused), State::Stopped);
}

TEST_F(AudioEngineTest, AllEffectsPauseResumeAndStopTogether) {
    // A braced list is evaluated from left to right, so the ids are 1 and 2 in that order.
    std::vector<unsigned> ids{audio()->playEffect("a.mp3"), audio()->playEffect("b.mp3", true)};
    // One effect is paused on its own first: pausing all must leave it paused, and resuming all
    // must wake it as well.
    audio()->pauseEffect(ids[0]);

    audio()->pauseAllEffects();
    for (unsigned id : ids) EXPECT_EQ(recording()->state(id), State::Paused) << id;
    audio()->resumeAllEffects();
    for (unsigned id : ids) EXPECT_EQ(recording()->state(id), State::Playing) << id;
    audio()->stopAllEffects();
    for (unsigned id : ids) EXPECT_EQ(recording()->state(id), State::Stopped) << id;
    EXPECT_EQ(recording()->activeEffectCount(), 0u);
    // Stopping everything does not restart the numbering: after 1 and 2 comes 3.
    EXPECT_EQ(audio()->playEffect("a.mp3"), 3u);
}

TEST_F(AudioEngineTest, MusicWillPlayFromPlayUntilStopThroughPauses) {
    // One call and the two answers expected after it. They differ only while paused, when music
    // will play but is not playing.
    struct Step {
        const char* call;
        bool willPlay;
        bool playing;
    };
    // The steps run on one engine in sequence, so each row depends on those before it. Resuming
    // does nothing when nothing was played or after a stop, and a second pause changes nothing.
    const std::vector<Step> steps{
        {"preload", false, false}, {"resume", false, false}, {"play", true, true},
        {"pause", true, false},    {"pause", true, false},   {"resume", true, true},
        {"stop", false, false},    {"resume", false, false}, {"play", true, true},
    };
    EXPECT_FALSE(audio()->willPlayBackgroundMusic());
    for (const Step& step : steps) {
        // Made a std::string so that the comparisons below look at the text and not at pointers.
        std::string call = step.call;
        if (call == "preload") audio()->preloadBackgroundMusic("MenuScene/background1.mp3");
        if (call == "play") audio()->playBackgroundMusic("MenuScene/background1.mp3");
        if (call == "pause") audio()->pauseBackgroundMusic();
        if (call == "resume") audio()->resumeBackgroundMusic();
        if (call == "stop") audio()->stopBackgroundMusic();
        EXPECT_EQ(audio()->willPlayBackgroundMusic(), step.willPlay) << "after " << call;
        EXPECT_EQ(audio()->isBackgroundMusicPlaying(), step.playing) << "after " << call;
    }
    EXPECT_EQ(recording()->musicFile(), "MenuScene/background1.mp3");
    // The play calls above pass no loop argument, so this pins looping as the default for music.
    EXPECT_TRUE(recording()->musicLoops());

    audio()->setBackgroundMusicVolume(0.25f);
    audio()->setEffectsVolume(0.5f);
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 0.25f);
    EXPECT_FLOAT_EQ(recording()->musicVolume(), 0.25f);
    EXPECT_FLOAT_EQ(recording()->effectsVolume(), 0.5f);
}

// What reaches the device when a track is asked for after another request: the same looping track
// plays on, a paused one resumes, anything else starts from the beginning. Observers see every request.
TEST_F(AudioEngineTest, TheLoopingTrackAskedForAgainPlaysOnFromWhereItIs) {
    struct Case {
        const char* what;
        std::vector<std::string> before;  // "play FILE", "play-once FILE", "pause", "stop"
        std::string file;
        bool loop;
        std::vector<std::string> device;  // the backend's music calls for the last request
    };
    const std::string menu = "MenuScene/background1.mp3", xmas = "ChristmasScene/Sounds/HappyUkulele.mp3";
    const std::vector<Case> cases{
        {"nothing playing", {}, menu, true, {"play " + menu}},
        {"the same track looping", {"play " + menu}, menu, true, {}},
        {"the same track paused", {"play " + menu, "pause"}, menu, true, {"resume " + menu}},
        {"another track", {"play " + menu}, xmas, true, {"play " + xmas}},
        {"the same track after a stop", {"play " + menu, "stop"}, menu, true, {"play " + menu}},
        {"the same track played once", {"play-once " + menu}, menu, true, {"play " + menu}},
        {"the same track asked once", {"play " + menu}, menu, false, {"play " + menu}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Besides clearing the music, this drops the observer of the previous case, whose captured
        // list went out of scope with that pass of the loop.
        AudioEngine::reset();
        for (const std::string& step : c.before) {
            // Finding the prefix at position 0 means the step starts with it. The trailing space
            // keeps "play " from matching "play-once ", and 5 and 10 are the prefix lengths, so
            // the rest is the file name.
            if (step.rfind("play ", 0) == 0) audio()->playBackgroundMusic(step.substr(5), true);
            if (step.rfind("play-once ", 0) == 0) audio()->playBackgroundMusic(step.substr(10), false);
            if (step == "pause") audio()->pauseBackgroundMusic();
            if (step == "stop") audio()->stopBackgroundMusic();
        }
        // Forgets the calls made by the preparing steps, and the observer is added only
        // afterwards, so both lists hold the last request alone.
        recording()->clearCalls();
        std::vector<std::string> heard;
        audio()->addObserver([&](const AudioCall& call) { heard.push_back(call.action + " " + call.file); });
        audio()->playBackgroundMusic(c.file, c.loop);
        std::vector<std::string> device;
        for (const AudioCall& call : recording()->calls()) device.push_back(call.action + " " + call.file);
        EXPECT_EQ(device, c.device);
        // One request is heard in every case, even where the device list is empty or says
        // "resume".
        EXPECT_EQ(heard, std::vector<std::string>{"play " + c.file});
        EXPECT_EQ(recording()->musicState(), State::Playing);
        EXPECT_EQ(recording()->musicFile(), c.file);
        EXPECT_TRUE(audio()->willPlayBackgroundMusic());
    }
}

TEST_F(AudioEngineTest, ObserversSeeEachCallWithItsIdAndMayDetachWhileCalled) {
    std::vector<std::string> seen;
    std::vector<std::string> once;
    // Captured by reference because the id is known only once addObserver returns; the callback
    // reads it later, when it is first called.
    int onceId = 0;
    audio()->addObserver(
        [&](const AudioCall& call) { seen.push_back(call.action + ":" + call.file + ":" + std::to_string(call.id)); });
    onceId = audio()->addObserver([&](const AudioCall& call) {
        once.push_back(call.action);
        audio()->removeObserver(onceId);
    });

    audio()->playBackgroundMusic("MenuScene/background1.mp3");
    unsigned id = audio()->playEffect("horn.mp3", false, 1.5f, -0.5f, 0.8f);
    audio()->stopEffect(id);
    audio()->pauseBackgroundMusic();

    // Music calls carry id 0 and effect calls their own id. Stopping an effect reports no file,
    // hence the empty middle part of "stop::1".
    EXPECT_EQ(seen, (std::vector<std::string>{"play:MenuScene/background1.mp3:0", "play:horn.mp3:1", "stop::1",
                                              "pause:MenuScene/background1.mp3:0"}));
    // Four calls were made but this observer heard only the first, having removed itself during
    // it, while the other observer missed none.
    EXPECT_EQ(once, std::vector<std::string>{"play"});

    // Index 0 is the music, so index 1 is the horn with the pitch, pan and volume it was given.
    const AudioCall& played = recording()->calls().at(1);
    EXPECT_EQ(played.kind, AudioCall::Kind::Effect);
    EXPECT_FLOAT_EQ(played.pitch, 1.5f);
    EXPECT_FLOAT_EQ(played.pan, -0.5f);
    EXPECT_FLOAT_EQ(played.volume, 0.8f);

    AudioEngine::reset();
    audio()->playEffect("horn.mp3");
    EXPECT_EQ(seen.size(), 4u) << "reset drops observers";
}
