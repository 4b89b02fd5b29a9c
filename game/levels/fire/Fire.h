#pragma once
// One fire: a flame, a smoke plume, a touch area and a crackling sound, placed in a scene
// file by class name (reader "FireReader"). While sprayed it burns down, the smoke's start
// size shrinking; after five seconds of spraying in total it hides, stops its sound and
// calls its extinguished callback, once. Real touches on "TouchArea" spray it, or, with
// touch emulation on, only the owner's fake touches do.
//
// Its sound plays while the flame is on screen and stops while it is off screen.

#include <functional>

#include "audio/ComAudioEffectWrapper.h"
#include "core/TouchableNode.h"

namespace axle {
class ParticleSystem;
class Sprite;
}  // namespace axle

class Fire : public TouchableNode {
public:
    static constexpr float kSecondsToPutOut = 5;

    static Fire* create();
    bool init() override;
    void onEnter() override;
    void update(float dt) override;

    // Called once when the fire goes out; a fire without one still goes out.
    void setExtinguishedCallback(std::function<void()> callback) { _extinguished = std::move(callback); }
    // Called when a real or fake touch begins or ends on the fire; either may be empty.
    void setFireTouchCallbacks(std::function<void()> began, std::function<void()> ended);
    // On: real touches are ignored (the fire's own listener is off) and every area test succeeds.
    void setTouchEmulationEnabled(bool enabled);
    bool isTouchEmulationEnabled() const { return _touchEmulation; }

    // Inside the touch area's box, or else whether touch emulation is on.
    bool isAreaTouched(axle::Touch* touch) const;
    // The flame's position lies in the window, edges included.
    bool isOnScreen() const;

    void onTouchBeganAction();
    void onTouchEndedAction();
    void onFakeTouchBegan() { onTouchBeganAction(); }
    void onFakeTouchEnded() { onTouchEndedAction(); }

    bool onTouchBegan(axle::Touch* touch) override;
    void onTouchMoved(axle::Touch* touch) override;
    void onTouchEnded(axle::Touch* touch) override;

    bool isBeingSprayed() const { return _beingSprayed; }
    float getSprayedTime() const { return _sprayedTime; }
    const ComAudioEffectWrapper& getFireSound() const { return _fireSound; }

public:
    Fire() = default;

private:
    void soundWhileOnScreen();
    void goOut();

    axle::Sprite* _touchArea = nullptr;
    axle::ParticleSystem* _flame = nullptr;
    axle::ParticleSystem* _smoke = nullptr;
    float _shrinkStep = 0;
    std::function<void()> _extinguished;
    std::function<void()> _touchBegan;
    std::function<void()> _touchEnded;
    bool _beingSprayed = false;
    float _sprayedTime = 0;
    ComAudioEffectWrapper _fireSound;
    bool _touchEmulation = false;
};
