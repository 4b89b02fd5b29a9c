#pragma once
// The end of a day's play time: the menu's road at dusk, the sun going down, the cars parking, a
// lullaby (silent with sound off). Nothing to press: a touch only makes a star twinkle where it
// lands. The gear opens the sum gate, and past it the grown-up's choice: more time today (back to
// the menu) or stopping for the day. No analytics: it is not a level.
//
// Content: "GoodnightScene.csb" with "Sun", "Moon", "Dusk" (a colour layer), "Stars" (pictures
// shown one by one), "Cars" (each child drives in from the nearer side to its parking place,
// its "customProperty" as a fraction of the width), "SettingsBtn", the sound "twinkle" and the
// picture "Goodnight/star.png".

#include "axle/core/Scene.h"

namespace axle {
class Touch;
}

class GoodnightScene : public axle::Layer {
public:
    static constexpr const char* kFile = "GoodnightScene.csb";
    static constexpr const char* kName = "GoodnightScene";
    static constexpr const char* kLullaby = "Goodnight/lullaby.mp3";
    static constexpr float kSunsetSeconds = 20;

    static axle::Scene* createScene();
    // Replaces the running scene with a goodnight scene, unless one runs or is on its way.
    static void open();
    // Whether the running scene is the goodnight scene.
    static bool isRunning();

    bool init() override;
    void onEnter() override;

    // The gate, then the grown-up's choice. `quit` ends the game (the host's own, from the
    // child lock; the application's quit request otherwise).
    static void askGrownUp(std::function<void()> quit);

private:
    void answerTouch(axle::Touch* touch);

    axle::Node* _root = nullptr;
};
