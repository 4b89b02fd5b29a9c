#pragma once
// The main menu: one page per level in "ScrollMenu", arrows, play, settings and
// more-games. It also owns the level sequence the whole game uses: the level
// names in page order (read from the pages' "Btn" custom properties the first
// time a menu enters the stage) and the index of the current level.

#include <functional>
#include <string>

#include "audio/ComAudioEffectWrapper.h"
#include "axle/platform/Value.h"
#include "core/AScene.h"

namespace axle {
class Button;
class PageView;
}  // namespace axle

class MenuScene : public AScene {
public:
    using LevelFactory = std::function<axle::Scene*()>;

    // Level names in page order; filled once per process, never cleared.
    static inline axle::ValueVector _sceneNames;
    // Index of the current level in _sceneNames; 0 whenever a menu enters the stage.
    static inline int _currentSceneIndex = 0;

    static axle::Scene* createScene();
    bool init() override;
    void onEnter() override;

    // Replaces the running scene with the named level and reports "GameScene". Any other
    // name, or a level not built into this game yet, does nothing.
    static void openSceneByName(const std::string& name);
    // The level after the current one, wrapping to the first.
    static void nextScene();
    // A fresh instance of the current level.
    static void reloadScene();
    // Both arrows enabled, then the left one off on the first page and the right one on the last.
    void updateScrollButtonsState();

    // Test-only: makes one of the level names open `factory` instead of its level (an empty
    // factory puts the level back). False, and nothing changes, for any other name.
    static bool setLevelFactoryForTesting(const std::string& name, LevelFactory factory);
    static void clearLevelFactoriesForTesting();

    // A level (or a level's next scene) that could not be loaded: says so in the log and keeps
    // (or brings back) the menu.
    static void leaveForTheMenu(const std::string& name);

protected:
    // At once, unless a grown-up has the settings panel or the gate open.
    bool givesWayToGoodnight() const override;

private:
    void setUpPages(axle::PageView* pages);

    axle::Button* _leftButton = nullptr;
    axle::Button* _rightButton = nullptr;
    ComAudioEffectWrapper _clickSound;
};
