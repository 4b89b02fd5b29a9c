/*
 * Sets up the engine at launch, picks the first scene and passes application events on to the
 * parts that handle them. Launch runs in one fixed order: services, view, search paths, scene
 * readers, music and ad clock, and then the first scene. No state is kept here; everything is
 * reached through singletons and static helpers.
 */
#include "app/GameApplication.h"

#include "app/AdPacing.h"
#include "app/AnalyticsHelper.h"
#include "app/ChartBoostHelper.h"
#include "audio/ComAudioEffectWrapper.h"
#include "axle/audio/AudioEngine.h"
#include "axle/core/Engine.h"
#include "axle/platform/FileSystem.h"
#include "axle/platform/Log.h"
#include "core/ACustomObjectReader.h"
#include "core/AScene.h"
#include "menu/GoodnightScene.h"
#include "menu/MenuScene.h"
#include "menu/ParentalGate.h"
#include "menu/PlayTime.h"
#include "shell/GameMenuLayer.h"
#include "shell/StarsPanelLayer.h"
#include "shell/SunCloudLayer.h"

GameApplication::GameApplication() = default;

GameApplication::~GameApplication() = default;

void GameApplication::initGLContextAttrs() {
    axle::GLContextAttrs attrs;
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    setGLContextAttrs(attrs);
}

axle::Scene* GameApplication::createFirstScene() {
    // A start on a day whose play time is used up opens on the evening.
    if (PlayTime::isUsedUp()) {
        axle::Scene* evening = GoodnightScene::createScene();
        // An evening scene without children counts as not loaded, and the start then falls through
        // to the menu.
        if (!evening->getChildren().empty()) return evening;
    }
    return MenuScene::createScene();
}

bool GameApplication::applicationDidFinishLaunching() {
    ChartBoostHelper::init();
    AnalyticsHelper::init();
    ComAudioEffectWrapper::init();

    axle::Engine* engine = axle::Engine::getInstance();
    // A view that is already set is kept; only the design resolution below is applied to it.
    if (!engine->getView())
        engine->setView(axle::View::create("Vroomly", axle::Rect(0, 0, kDesignWidth, kDesignHeight), 1.0f));
    engine->getView()->setDesignResolutionSize(kDesignWidth, kDesignHeight, axle::ResolutionPolicy::FixedHeight);
    engine->setDisplayStats(false);
    engine->setAnimationInterval(1.0f / 60);

    axle::FileSystem::getInstance()->addSearchPath("res");
    axle::FileSystem::getInstance()->addSearchPath("res/FireScene");

    // Registered before createFirstScene runs, so a scene built there can already find these
    // classes by name.
    ACustomObjectReader<StarsPanelLayer>::registerReader("StarsPanelLayer");
    ACustomObjectReader<SunCloudLayer>::registerReader("SunCloudLayer");
    ACustomObjectReader<GameMenuLayer>::registerReader("GameMenuLayer");

    auto* audio = axle::AudioEngine::getInstance();
    audio->preloadBackgroundMusic(AScene::kBackgroundMusic);
    audio->setBackgroundMusicVolume(1.0f);

    AdPacing::startClock();

    // Without its menu the game has nothing to show: a start-up failure, not an empty screen.
    axle::Scene* first = createFirstScene();
    // The evening scene is let through by name because createFirstScene returns it only when it
    // has children; anything else must pass loadedIn. On failure neither the scene change nor the
    // "StartApp" report happens.
    if (first->getName() != GoodnightScene::kName && !AScene::loadedIn(first)) {
        axle::log::error("The menu could not be loaded; the game cannot start");
        return false;
    }
    // Handed over like any scene change: it enters with the first frame, after "StartApp" is reported.
    engine->replaceScene(first);
    AnalyticsHelper::logScreen("StartApp");
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    axle::Engine::getInstance()->stopAnimation();
    ComAudioEffectWrapper::onEnterBackground();
    // Stored on the way out, since the system may end a background process without another call.
    PlayTime::store();
}

void GameApplication::applicationWillEnterForeground() {
    axle::Engine::getInstance()->startAnimation();
    ComAudioEffectWrapper::onExitBackground();
}

// The callback is moved into exactly one gate. The evening branch reports true at once, otherwise
// the result is ParentalGate's own.
bool GameApplication::askGrownUp(std::function<void()> granted) {
    // In the evening the gate leads to the choice: more time today, or leaving.
    if (GoodnightScene::isRunning()) {
        GoodnightScene::askGrownUp(std::move(granted));
        return true;
    }
    return ParentalGate::ask(std::move(granted));
}
