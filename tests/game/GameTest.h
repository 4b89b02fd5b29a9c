#pragma once
// A fresh game per test: on top of a fresh engine, stored settings in a temporary
// file, the audio engine's recording backend, empty search paths under the game
// fixtures, English, a fixed random seed, the class-wide game state back to its
// start, and every service call recorded.

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "TempDir.h"
#include "axle/audio/RecordingAudioBackend.h"
#include "axle/platform/ServiceLog.h"

namespace vroomly::testing {

class GameTest : public axle::testing::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // "type field|field|...", e.g. "event runScene|TaxiScene| new|0".
    static std::string describe(const axle::ServiceCall& call);

    const std::vector<axle::ServiceCall>& serviceCalls() const { return _calls; }
    // describe() of each call since SetUp (or the last clear), of one type or of all.
    std::vector<std::string> serviceLines(const std::string& type = "") const;
    void clearServiceCalls() { _calls.clear(); }

    axle::RecordingAudioBackend& audio() const;
    const axle::testing::TempDir& dir() const { return _dir; }
    std::string settingsPath() const { return _dir.file("settings.json"); }

    // What a new process sees: the settings file read again, the class-wide game state
    // back to its start, a fresh engine and audio engine. Service recording goes on.
    void relaunch();

private:
    void resetGameState();

    axle::testing::TempDir _dir;
    std::vector<axle::ServiceCall> _calls;
    int _observer = 0;
};

}  // namespace vroomly::testing
