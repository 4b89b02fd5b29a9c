#pragma once
// A level made of nothing but the shared layers (tests/fixtures/game/ShellLevel.json
// nests the files of content/res/Shared), set up the way a level sets up its shell,
// and a fixture that runs it as the menu's levels "TaxiScene", "FireScene" and
// "DemolitionScene", with the readers and the ad clock that start-up and the scene
// base provide.

#include <string>
#include <vector>

#include "ShippedContentTest.h"
#include "core/AScene.h"

namespace vroomly::testing {

class ShellLevel : public AScene {
public:
    explicit ShellLevel(std::string name) : _name(std::move(name)) {}
    // A scene holding a ShellLevel whose scene node is named `name`.
    static axle::Scene* createScene(const std::string& name);
    bool init() override;

private:
    std::string _name;
};

class ShellTest : public ShippedContentTest {
protected:
    static constexpr const char* kLevels[] = {"TaxiScene", "FireScene", "DemolitionScene"};

    void SetUp() override;

    // Runs a fresh level named `name` and lets it enter; the menu's current level follows.
    AScene* startLevel(const std::string& name = kLevels[0]);

    // Sound files started as effects since the last clearSounds().
    std::vector<std::string> effectsPlayed() const;
    int effectsPlayed(const std::string& file) const;
    void clearSounds();
    // "admob enabled" lines written so far.
    int adsShown() const;
};

}  // namespace vroomly::testing
