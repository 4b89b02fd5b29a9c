/*
 * Launches the real application object on the shipped content and checks what start-up leaves
 * behind and in which order it works. The central test attaches observers to services, log, audio
 * engine and settings, all appending to one list, so that steps of different subsystems can be
 * compared as a single sequence. The others cover a view supplied by the host, the stored sound
 * switch, going to the background and back, and the entry symbol of the shared library. Whatever
 * start-up is meant to pick up, such as a view or a stored setting, is put in place before the
 * launch.
 */
#include <dlfcn.h>

#include <cstdint>
#include <string>
#include <vector>

#include "GameTest.h"
#include "app/GameApplication.h"
#include "audio/ComAudioEffectWrapper.h"
#include "axle/audio/AudioEngine.h"
#include "axle/platform/Clock.h"
#include "axle/platform/FileSystem.h"
#include "axle/platform/Log.h"
#include "axle/platform/Settings.h"
#include "axle/scene/ReaderRegistry.h"

namespace {

using axle::ResolutionPolicy;

class StartupTest : public vroomly::testing::GameTest {
protected:
    // The shipped content, without search paths: start-up appends its own.
    void SetUp() override {
        GameTest::SetUp();
        axle::FileSystem::getInstance()->setResourceRoot(VROOMLY_CONTENT_DIR);
    }

    // Everything start-up does that a service, the log, the audio engine or the settings
    // see, in one list; the engine's set-up is read when the first reader is registered.
    std::vector<std::string> launchAndRecord(GameApplication& app) {
        std::vector<std::string> seen;
        int services = axle::ServiceLog::addObserver([&](const axle::ServiceCall& c) { seen.push_back(describe(c)); });
        int log = axle::log::addRecorder([&](const axle::LogLine& line) {
            // Takes a snapshot when the first reader is logged, and adds it before that log line.
            // Anything start-up configured later would be absent from it and fail the comparison.
            if (line.text.starts_with("Custom Class: StarsPanelLayer")) seen.push_back(engineSetUp());
            if (line.text.starts_with("Custom Class") || line.text.starts_with("Reader Name"))
                seen.push_back("log " + line.text);
        });
        int sound = axle::AudioEngine::getInstance()->addObserver([&](const axle::AudioCall& c) {
            // A volume call is recorded by its value and other music calls by their file. Effect
            // calls are left out.
            if (c.kind == axle::AudioCall::Kind::Music)
                seen.push_back("music " + c.action + " " + (c.action == "volume" ? std::to_string(c.volume) : c.file));
        });
        int settings = axle::Settings::getInstance()->addObserver(
            [&](const std::string& key, const std::string& value) { seen.push_back("setting " + key + "=" + value); });
        EXPECT_TRUE(app.applicationDidFinishLaunching());
        // This marker separates what happens inside the launch call from what waits for the first
        // frame.
        seen.push_back("frame");
        stepFrames(1);  // the first scene enters with the first frame
        // The observers hold a reference to the local list, so they have to be removed before this
        // function returns.
        axle::ServiceLog::removeObserver(services);
        axle::log::removeRecorder(log);
        axle::AudioEngine::getInstance()->removeObserver(sound);
        axle::Settings::getInstance()->removeObserver(settings);
        return seen;
    }

    std::string engineSetUp() const {
        axle::View* view = engine()->getView();
        std::string out = "engine view=" + view->getName();
        out += " design=" + std::to_string(int(view->getDesignResolutionSize().width)) + "x" +
               std::to_string(int(view->getDesignResolutionSize().height));
        out += " policy=" + std::to_string(static_cast<int>(view->getResolutionPolicy()));
        out += " stats=" + std::string(engine()->isDisplayStats() ? "on" : "off");
        // The interval is computed in float and then widened to double, which differs slightly
        // from 1.0 / 60, so the comparison has to repeat the same rounding.
        out += " interval=" + std::string(engine()->getAnimationInterval() == double(1.0f / 60) ? "1/60f" : "other");
        out += " paths=";
        for (const std::string& path : axle::FileSystem::getInstance()->getSearchPaths()) out += path + ";";
        return out;
    }
};

TEST_F(StartupTest, LaunchRunsItsStepsInOrder) {
    // Statistics and interval begin at values start-up does not use, so the recorded "off" and
    // "1/60f" can only come from the launch itself.
    engine()->setDisplayStats(true);
    engine()->setAnimationInterval(1.0 / 30);
    // Read before the launch because the stored ad time is expected to be exactly 30 seconds
    // earlier: a launch at second 1000 stores 970.
    const std::int64_t launch = axle::Clock::nowSeconds();
    const std::string root = axle::FileSystem::getInstance()->getResourceRoot();
    GameApplication app;

    // The whole sequence is compared, so an extra, missing or swapped step fails. Music is
    // preloaded and given its volume during launch but played only after "frame", when the menu
    // enters.
    const std::vector<std::string> expected{
        "service chartboost.init",
        "service ga.init",
        "service ga.session",
        "service flurry.init",
        "engine view=Vroomly design=1136x640 policy=3 stats=off interval=1/60f paths=" + root + ";" + root + "/res;" +
            root + "/res/FireScene;",
        "log Custom Class: StarsPanelLayer",
        "log Reader Name: StarsPanelLayerReader",
        "log Custom Class: SunCloudLayer",
        "log Reader Name: SunCloudLayerReader",
        "log Custom Class: GameMenuLayer",
        "log Reader Name: GameMenuLayerReader",
        "music preload MenuScene/background1.mp3",
        "music volume " + std::to_string(1.0f),
        "setting timeFromLastAds=" + std::to_string(launch - 30),
        "log Custom Class: BalloonLayer",
        "log Reader Name: BalloonLayerReader",
        "log Custom Class: SettingsLayer",
        "log Reader Name: SettingsLayerReader",
        "log Custom Class: MoreGamesBtn",
        "log Reader Name: MoreGamesBtnReader",
        "log Custom Class: CalculatorLayer",
        "log Reader Name: CalculatorLayerReader",
        "screen StartApp",
        "frame",
        "music play MenuScene/background1.mp3",
        "event runScene|MenuScene| new|0",
        "service ga.dispatch",
        "flurry runScene MenuScene  new",
        "screen MenuScene",
    };
    EXPECT_EQ(launchAndRecord(app), expected);

    EXPECT_EQ(engine()->getView()->getFrameSize(), axle::Size(1136, 640));
    EXPECT_FLOAT_EQ(engine()->getView()->getFrameZoomFactor(), 1.0f);
    EXPECT_EQ(engine()->getAnimationInterval(), 0.016666668f);
    EXPECT_EQ(axle::Settings::getInstance()->getInteger("timeFromLastAds"), launch - 30);
    ASSERT_NE(engine()->getRunningScene(), nullptr);
    EXPECT_EQ(engine()->getRunningScene()->getChildrenCount(), 1u);
    for (const char* reader : {"StarsPanelLayerReader", "SunCloudLayerReader", "GameMenuLayerReader"})
        EXPECT_TRUE(axle::ReaderRegistry::hasReader(reader)) << reader;
}

TEST_F(StartupTest, AViewTheHostMadeIsKeptAndShowsTheFullHeight) {
    // A 19.5:9 phone: wider than 1136:640, so more than 1136 points across.
    axle::View* host = axle::View::create("Host", axle::Rect(0, 0, 2340, 1080));
    // The view has to be set before the launch, since start-up creates its own, named "Vroomly",
    // when there is none.
    engine()->setView(host);
    GameApplication app;
    app.applicationDidFinishLaunching();

    ASSERT_EQ(engine()->getView(), host);
    EXPECT_EQ(host->getName(), "Host");
    EXPECT_EQ(host->getResolutionPolicy(), ResolutionPolicy::FixedHeight);
    EXPECT_FLOAT_EQ(engine()->getVisibleSize().height, 640);
    // Height stays at 640 points, so the scale is 1080 / 640 = 1.6875 pixels per point and the
    // width is 2340 / 1.6875, about 1386.67 points.
    EXPECT_NEAR(engine()->getVisibleSize().width, 2340 * 640 / 1080.0, 0.01);
    EXPECT_EQ(engine()->getAnimationInterval(), 0.016666668f);
    // The root, its res folder and res/FireScene. The fixture adds no search paths, so these are
    // all that a launch leaves.
    EXPECT_EQ(axle::FileSystem::getInstance()->getSearchPaths().size(), 3u);
}

TEST_F(StartupTest, AsksForEightBitChannelsDepth24AndStencil8) {
    // Starts from values that differ from the expected ones in all six fields, so each must really
    // be written. No launch is needed for this call.
    axle::Application::setGLContextAttrs({1, 1, 1, 1, 1, 1});
    GameApplication app;
    app.initGLContextAttrs();
    EXPECT_EQ(axle::Application::getGLContextAttrs(), (axle::GLContextAttrs{8, 8, 8, 8, 24, 8}));
}

TEST_F(StartupTest, StoredSoundSwitchIsLoadedAtLaunchAndTheFirstSceneStaysSilent) {
    axle::Settings::getInstance()->setBool("isSoundDisabled", true);
    GameApplication app;
    app.applicationDidFinishLaunching();
    stepFrames(1);
    EXPECT_TRUE(ComAudioEffectWrapper::isSoundDisabled());
    // Held back, not started and paused in one frame.
    EXPECT_EQ(audio().musicState(), axle::RecordingAudioBackend::State::Stopped);
    // Covers music and effects alike: not a single play call may reach the engine, not even one
    // paused straight afterwards.
    for (const axle::AudioCall& call : audio().calls()) EXPECT_NE(call.action, "play");
}

TEST_F(StartupTest, BackgroundStopsTheLoopAndStoresTheSwitchForegroundRestartsAndAppliesIt) {
    GameApplication app;
    app.applicationDidFinishLaunching();
    stepFrames(1);
    // Started through the engine while sound is still on, to have a looping effect beside the
    // music.
    unsigned effect = axle::AudioEngine::getInstance()->playEffect("fx.mp3", true);
    ComAudioEffectWrapper::disableSound();

    app.applicationDidEnterBackground();
    EXPECT_FALSE(engine()->isAnimating());
    EXPECT_TRUE(axle::Settings::getInstance()->getBool("isSoundDisabled"));

    app.applicationWillEnterForeground();
    EXPECT_TRUE(engine()->isAnimating());
    EXPECT_TRUE(ComAudioEffectWrapper::isSoundDisabled());
    // Both were playing before the switch went off, so they are held as paused, unlike after a
    // silent launch, where music was never started.
    EXPECT_EQ(audio().musicState(), axle::RecordingAudioBackend::State::Paused);
    EXPECT_EQ(audio().state(effect), axle::RecordingAudioBackend::State::Paused);

    ComAudioEffectWrapper::enableSound();
    // With the switch on again, a second trip through background and foreground must bring both
    // sounds back.
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    EXPECT_EQ(audio().musicState(), axle::RecordingAudioBackend::State::Playing);
    EXPECT_EQ(audio().state(effect), axle::RecordingAudioBackend::State::Playing);
}

// The shared library as a host loads it: only the entry is visible, and calling it logs its
// own name under "main" and creates the application object.
TEST_F(StartupTest, SharedLibraryExportsTheEntryThatCreatesTheApplication) {
    // RTLD_NOW resolves the library's undefined functions at once, so a missing one fails here and
    // not in a later call. RTLD_LOCAL keeps its symbols from serving libraries loaded afterwards.
    void* library = dlopen(VROOMLY_GAME_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    // Neither an internal method nor an internal static member may be found by its mangled name.
    EXPECT_EQ(dlsym(library, "_ZN15GameApplication16createFirstSceneEv"), nullptr);
    EXPECT_EQ(dlsym(library, "_ZN6AScene14_prevSceneNameE"), nullptr);
    auto entry = reinterpret_cast<void (*)()>(dlsym(library, axle::Application::kEntrySymbol));
    ASSERT_NE(entry, nullptr);

    // No application may exist yet, or the instance found after the call would not prove that the
    // entry created it.
    ASSERT_EQ(axle::Application::getInstance(), nullptr);
    entry();
    axle::Application* app = axle::Application::getInstance();
    EXPECT_NE(app, nullptr);
    ASSERT_FALSE(logLines().empty());
    // The entry's own message has to be the last line logged, so creating the application object
    // must log nothing after it.
    EXPECT_EQ(logLines().back().priority, axle::LogPriority::Debug);
    EXPECT_EQ(logLines().back().tag, "main");
    EXPECT_EQ(logLines().back().text, "axle_app_main");
    // Its code lives in the library, which therefore stays loaded.
    delete app;
}

}  // namespace
