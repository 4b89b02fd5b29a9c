/*
 * Shared helpers for the fire level tests: they start the level, list its fires and answer what
 * can be heard from the recorded audio calls. The counts read the whole recording of the test, so
 * a test that wants a difference must note the earlier count itself.
 */
#include "FireLevelTest.h"

#include <map>

#include "axle/audio/RecordingAudioBackend.h"
#include "levels/fire/Fire.h"
#include "levels/fire/FireScene.h"
#include "shell/StarsPanelLayer.h"

namespace vroomly::testing {

void FireLevelTest::SetUp() {
    ShippedContentTest::SetUp();
    registerShellReaders();
}

FireScene* FireLevelTest::startLevel() {
    run(FireScene::createScene());
    return level();
}

// Gives null when the running level is of another class, for example after the next level has
// opened.
FireScene* FireLevelTest::level() const { return dynamic_cast<FireScene*>(runningLevel()); }

// The order of the places comes from FireScene::kPlaces, so an index into this list means the same
// fire in each test.
std::vector<Fire*> FireLevelTest::firesInOrder() const {
    std::vector<Fire*> fires;
    for (const char* place : FireScene::kPlaces)
        for (Fire* fire : descendantsOf<Fire>(find(std::string("World/") + place))) fires.push_back(fire);
    return fires;
}

// A recorded play stays in the list after its sound has ended, so the backend is asked for each
// id's present state. The map counts an id once even if it was recorded twice.
int FireLevelTest::playing(const std::string& file) const {
    std::map<unsigned, std::string> started;
    for (const axle::AudioCall& call : audio().calls())
        if (call.kind == axle::AudioCall::Kind::Effect && call.action == "play" && call.file == file)
            started[call.id] = file;
    int count = 0;
    for (const auto& [id, name] : started) count += audio().state(id) == axle::RecordingAudioBackend::State::Playing;
    return count;
}

int FireLevelTest::plays(const std::string& file) const {
    int count = 0;
    for (const axle::AudioCall& call : audio().calls())
        if (call.kind == axle::AudioCall::Kind::Effect && call.action == "play" && call.file == file) ++count;
    return count;
}

// -1 tells a missing panel apart from a panel with no star lit.
int FireLevelTest::litStars() const {
    auto* panel = find<StarsPanelLayer>("StarsPanelLayer");
    return panel ? panel->getLightedStarsCount() : -1;
}

}  // namespace vroomly::testing
