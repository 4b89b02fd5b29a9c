#pragma once
// The sky of several levels: tapping the sun ("Sun") or a cloud (any child whose
// name holds "Cloud") wobbles it with the animation "SunRotate" of
// "SunCloudLayer.csb" and plays "sun" or "drops"; other children only wobble.
// Taps are off until the level calls setTapEnabled, and never claimed, so the
// level below sees them too.

#include "audio/ComAudioEffectWrapper.h"
#include "axle/core/Scene.h"

namespace axle {
class Touch;
}

class SunCloudLayer : public axle::Layer {
public:
    static constexpr const char* kAnimationFile = "SunCloudLayer.csb";

    SunCloudLayer() = default;
    bool init() override;
    void onEnter() override;

    // Taps count from now on, for the rest of the level.
    void setTapEnabled() { _tapsDisabled = false; }
    bool isTapEnabled() const { return !_tapsDisabled; }
    // Wobbles the child unless it is still wobbling from the last tap.
    void startAnimation(axle::Node* child);

private:
    bool onTouchBegan(axle::Touch* touch);

    bool _tapsDisabled = true;
    ComAudioEffectWrapper _sunSound;
    ComAudioEffectWrapper _rainSound;
};
