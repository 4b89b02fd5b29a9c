#pragma once
// The menu's settings panel: the sound check box bound to the game-wide sound
// switch, the rating button that leads through the parental gate to the store
// page, and the exit button. The scene file holds it hidden; the menu shows it. Where
// links out are not offered (the desktop player's lock) the rating button is not shown.
//
// Expects the rows "Level1" (button "RatingBtn", check box "Sound") and "Level4"
// (button "Exit"), and the gate "CalculatorLayer".

#include "axle/core/Scene.h"

class CalculatorLayer;

namespace axle {
class EventListenerTouchOneByOne;
}

class SettingsLayer : public axle::Layer {
public:
    static constexpr const char* kLinksFile = "links.plist";
    static constexpr const char* kSoundOnMusic = "Sounds/SummerSidewalk.mp3";

    SettingsLayer() = default;
    ~SettingsLayer() override;

    // Registers the gate's reader, so the gate inside the panel is built as the game's class.
    bool init() override;
    void onEnter() override;
    void onLayout() override;

    // Shown, with the panel's blocker taking every touch its own controls do not.
    void ShowLayer();
    // Hidden, with the panel's own blocker paused.
    void HideLayer();
    // Opens the address stored in "links.plist" under the platform's name.
    void rateTouchEventHandler();

private:
    void placeRows();
    // The panel's close button, inside its top right corner; after placeRows().
    void placeExit();
    static constexpr float kCloseInset = 14;
    void setUpSoundBox();

    CalculatorLayer* _calculator = nullptr;
    axle::EventListenerTouchOneByOne* _blocker = nullptr;  // retained while set
};
