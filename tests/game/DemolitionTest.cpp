/*
 * Starts the demolition level for the tests built on it and answers questions about its touches,
 * stars and sounds. SetUp registers the readers that the level file needs, and useFixtureLevel()
 * changes where files are searched for, so both have to come before startLevel(). level() is null
 * unless a demolition level is running.
 */
#include "DemolitionTest.h"

#include "axle/audio/RecordingAudioBackend.h"
#include "axle/input/EventListener.h"
#include "axle/input/Touch.h"
#include "axle/platform/FileSystem.h"
#include "core/ACustomObjectReader.h"
#include "levels/demolition/DemolitionScene.h"
#include "shell/GameMenuLayer.h"
#include "shell/StarsPanelLayer.h"
#include "shell/SunCloudLayer.h"

namespace vroomly::testing {

void DemolitionTest::SetUp() {
    ShippedContentTest::SetUp();
    ACustomObjectReader<StarsPanelLayer>::registerReader("StarsPanelLayer");
    ACustomObjectReader<SunCloudLayer>::registerReader("SunCloudLayer");
    ACustomObjectReader<GameMenuLayer>::registerReader("GameMenuLayer");
}

void DemolitionTest::useFixtureLevel() {
    // The fixture folder is searched first, so its level file hides the shipped one, while files
    // it lacks still come from "res".
    axle::FileSystem::getInstance()->setSearchPaths({VROOMLY_FIXTURES_DIR "/game/Demolition", "res"});
}

DemolitionScene* DemolitionTest::startLevel() {
    run(DemolitionScene::createScene());
    return level();
}

DemolitionScene* DemolitionTest::level() const { return dynamic_cast<DemolitionScene*>(runningLevel()); }

bool DemolitionTest::touchBegins() {
    DemolitionScene* demolition = level();
    axle::EventListenerTouchOneByOne* listener = demolition ? demolition->getTouchListener() : nullptr;
    // Without a running level or a handler the answer is false, the same as for a refused tap.
    if (!listener || !listener->onTouchBegan) return false;
    axle::RefPtr<axle::Touch> touch(new axle::Touch(0, kSky));
    // Drops the reference that came with `new`; the RefPtr holds its own and frees the touch on
    // return.
    touch->release();
    return listener->onTouchBegan(touch.get());
}

int DemolitionTest::litStars() const {
    auto* panel = find<StarsPanelLayer>("StarsPanelLayer");
    // -1 tells a missing panel from a panel with no star lit.
    return panel ? panel->getLightedStarsCount() : -1;
}

// Counts starts only, so a looping sound counts once however long it plays.
int DemolitionTest::plays(const std::string& file) const {
    int count = 0;
    for (const axle::AudioCall& call : audio().calls())
        if (call.kind == axle::AudioCall::Kind::Effect && call.action == "play" && call.file == file) ++count;
    return count;
}

}  // namespace vroomly::testing
